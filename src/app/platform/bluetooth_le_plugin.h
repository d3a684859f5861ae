#pragma once
#include "platform/platform_plugin.h"

class PluginRegistrar;

// Bluetooth LE central for DAC set-up.
// Registered as a stand-in until this desktop build has a real one.
class APP_EXPORT BluetoothLePlugin : public PlatformPlugin {
    Q_OBJECT
public:
    using PlatformPlugin::PlatformPlugin;
    static void registerWith(PluginRegistrar* registrar);
    QString pluginName() const override { return QStringLiteral("BluetoothLePlugin"); }
    bool isAvailable() const override { return false; }
};
