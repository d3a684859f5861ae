#pragma once
#include "platform/platform_plugin.h"

class PluginRegistrar;

// Standard directories of this application. Each getter creates the folder.
class APP_EXPORT PathProviderPlugin : public PlatformPlugin {
    Q_OBJECT
public:
    using PlatformPlugin::PlatformPlugin;
    static void registerWith(PluginRegistrar* registrar);
    QString pluginName() const override { return QStringLiteral("PathProviderPlugin"); }
    virtual QString applicationSupportDirectory() const;
    virtual QString applicationDocumentsDirectory() const;
    virtual QString temporaryDirectory() const;
    // Desktops have no external storage: always empty.
    virtual QString externalStorageDirectory() const { return {}; }
};
