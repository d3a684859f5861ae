#pragma once
#include "platform/platform_plugin.h"

class PluginRegistrar;

// Opens a local file with its default application.
class APP_EXPORT OpenFilePlugin : public PlatformPlugin {
    Q_OBJECT
public:
    using PlatformPlugin::PlatformPlugin;
    static void registerWith(PluginRegistrar* registrar);
    QString pluginName() const override { return QStringLiteral("OpenFilePlugin"); }
    // False when the file does not exist or nothing could open it.
    virtual bool open(const QString& filePath);
};
