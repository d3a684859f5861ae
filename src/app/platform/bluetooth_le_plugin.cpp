#include "platform/bluetooth_le_plugin.h"
#include "platform/plugin_registry.h"
#include <QDebug>

void BluetoothLePlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<BluetoothLePlugin>());
}
