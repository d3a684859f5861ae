#pragma once
#include "platform/platform_plugin.h"

class PluginRegistrar;

// Video playback.
// Registered as a stand-in until this desktop build has a real one.
class APP_EXPORT VideoPlayerPlugin : public PlatformPlugin {
    Q_OBJECT
public:
    using PlatformPlugin::PlatformPlugin;
    static void registerWith(PluginRegistrar* registrar);
    QString pluginName() const override { return QStringLiteral("VideoPlayerPlugin"); }
    bool isAvailable() const override { return false; }
};
