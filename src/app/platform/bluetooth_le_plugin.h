#pragma once
#include "platform/platform_plugin.h"

class PluginRegistrar;

// Bluetooth LE central for DAC set-up: Qt Bluetooth over BlueZ (QtBleCentral).
// Available when the machine has a Bluetooth adapter.
class APP_EXPORT BluetoothLePlugin : public PlatformPlugin {
    Q_OBJECT
public:
    using PlatformPlugin::PlatformPlugin;
    static void registerWith(PluginRegistrar* registrar);
    QString pluginName() const override { return QStringLiteral("BluetoothLePlugin"); }
    bool isAvailable() const override;
};
