#pragma once
#include "platform/platform_plugin.h"

class PluginRegistrar;

// Where the app's SQLite databases live.
class APP_EXPORT SqlitePlugin : public PlatformPlugin {
    Q_OBJECT
public:
    using PlatformPlugin::PlatformPlugin;
    static void registerWith(PluginRegistrar* registrar);
    QString pluginName() const override { return QStringLiteral("SqlitePlugin"); }
    // The folder for database files; created on first use.
    virtual QString databasesPath() const;
};
