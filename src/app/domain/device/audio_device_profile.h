#pragma once
#include "app_export.h"
#include <QString>

// The key the device-settings state keeps one device's audio settings under.
class APP_EXPORT AudioDeviceProfile {
public:
    // "sn:<SERIAL>|model:<MODEL>", or "ip:<address>|model:<MODEL>" without a serial.
    static QString buildDeviceKey(const QString& address, const QString& model, const QString& serialNumber);
    static QString normalizeModel(const QString& model);
    // The serial a key was built from; empty for an address key.
    static QString serialOfDeviceKey(const QString& deviceKey);
    // The key with its serial masked, for log lines.
    static QString maskedDeviceKey(const QString& deviceKey);
};
