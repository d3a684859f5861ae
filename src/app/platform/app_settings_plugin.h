#pragma once
#include "platform/platform_plugin.h"

class PluginRegistrar;

// Opens the system's settings pages (network, Bluetooth, privacy).
// Registered as a stand-in until this desktop build has a real one.
class APP_EXPORT AppSettingsPlugin : public PlatformPlugin {
    Q_OBJECT
public:
    using PlatformPlugin::PlatformPlugin;
    static void registerWith(PluginRegistrar* registrar);
    QString pluginName() const override { return QStringLiteral("AppSettingsPlugin"); }
    bool isAvailable() const override { return false; }
    enum class Page { General, Network, Wifi, Bluetooth, Privacy };
    // False when this desktop cannot open that page.
    virtual bool openSettings(Page page);
};
