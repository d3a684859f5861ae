#pragma once
#include "platform/platform_plugin.h"

class PluginRegistrar;

// An embedded web view with a script channel.
// Registered as a stand-in until this desktop build has a real one.
class APP_EXPORT WebViewPlugin : public PlatformPlugin {
    Q_OBJECT
public:
    using PlatformPlugin::PlatformPlugin;
    static void registerWith(PluginRegistrar* registrar);
    QString pluginName() const override { return QStringLiteral("WebViewPlugin"); }
    bool isAvailable() const override { return false; }
};
