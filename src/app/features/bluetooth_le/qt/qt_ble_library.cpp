// The entry points the Bluetooth LE plug-in resolves when the DAC set-up first
// asks for Bluetooth (platform/bluetooth_le_plugin), so the App library links
// no Qt Bluetooth.
#include "features/bluetooth_le/qt/qt_ble_central.h"
#include <QBluetoothLocalDevice>

extern "C" Q_DECL_EXPORT BleCentral* vsnCreateBleCentral() { return new QtBleCentral; }

extern "C" Q_DECL_EXPORT bool vsnHasBluetoothAdapter() { return !QBluetoothLocalDevice::allDevices().isEmpty(); }
