/*
 * Looks up two functions by name in a library loaded at run time and treats a missing one as no
 * Bluetooth.
 */
#include "platform/bluetooth_le_plugin.h"
#include "data/services/ble/ble_central.h"
#include "platform/plugin_registry.h"

BluetoothLePlugin::BluetoothLePlugin(const QString& libraryPath, QObject* parent)
    : PlatformPlugin(parent), m_library(libraryPath) {}

void BluetoothLePlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<BluetoothLePlugin>());
}

bool BluetoothLePlugin::isAvailable() const {
    using HasAdapter = bool (*)();
    // The cast is unchecked: the exported function must take no arguments and return bool.
    const auto hasAdapter = reinterpret_cast<HasAdapter>(m_library.resolve("vsnHasBluetoothAdapter"));
    return hasAdapter && hasAdapter();
}

std::unique_ptr<BleCentral> BluetoothLePlugin::createCentral() {
    using Create = BleCentral* (*)();
    const auto create = reinterpret_cast<Create>(m_library.resolve("vsnCreateBleCentral"));
    // The raw pointer the library returns is owned by the caller from here on.
    return std::unique_ptr<BleCentral>(create ? create() : nullptr);
}
#include "moc_bluetooth_le_plugin.cpp"
