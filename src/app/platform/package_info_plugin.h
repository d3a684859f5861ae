/*
 * Declares the plug-in that tells the application's name, package, version and build number,
 * through virtual getters that a subclass can override to give other values.
 */
#pragma once
#include "platform/platform_plugin.h"

class PluginRegistrar;

// Name, version and build number of this application.
class APP_EXPORT PackageInfoPlugin : public PlatformPlugin {
    Q_OBJECT
public:
    using PlatformPlugin::PlatformPlugin;
    static void registerWith(PluginRegistrar* registrar);
    QString pluginName() const override { return QStringLiteral("PackageInfoPlugin"); }
    virtual QString appName() const;
    virtual QString packageName() const;
    virtual QString version() const;
    virtual QString buildNumber() const;
};
