#pragma once
#include "app_export.h"
#include "data/services/ble/ble_central.h"

// Which Bluetooth LE advertisers are DACs waiting for set-up, and the name a
// person sees for one.
class APP_EXPORT DacBleDeviceIdentity {
public:
    // A name with the brand word, else the set-up service among the
    // advertised services, else the service in the advertised service data.
    static bool matches(const BleScanResult& result, const QString& advertisedName);
    // The advertised name, else the system's name, trimmed; may be empty.
    static QString displayName(const BleDevice& device, const QString& advertisedName);
};
