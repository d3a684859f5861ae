#include "platform/bluetooth_le_plugin.h"
#include "platform/plugin_registry.h"
#include <QBluetoothLocalDevice>

void BluetoothLePlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<BluetoothLePlugin>());
}

bool BluetoothLePlugin::isAvailable() const {
    return !QBluetoothLocalDevice::allDevices().isEmpty();
}
