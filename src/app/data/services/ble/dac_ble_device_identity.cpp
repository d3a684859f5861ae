/*
 * Recognises a DAC in a scan result by name or set-up service, and chooses the name to show for
 * it.
 */
#include "data/services/ble/dac_ble_device_identity.h"
#include "data/services/ble/ble_service.h"
#include <QUuid>

namespace {
bool sameUuid(const QString& a, const QString& b) {
    // Both sides are parsed, so letter case does not matter. Strings that cannot be parsed all
    // become the null UUID; without the null check two of them would count as equal.
    return QUuid::fromString(a) == QUuid::fromString(b) && !QUuid::fromString(a).isNull();
}
}  // namespace

bool DacBleDeviceIdentity::matches(const BleScanResult& result, const QString& advertisedName) {
    for (const QString& name : {result.device.platformName, result.localName, advertisedName})
        if (name.toLower().contains(u"vessany")) return true;
    for (const QString& uuid : result.serviceUuids)
        if (sameUuid(uuid, BleService::kSetupServiceUuid)) return true;
    for (auto it = result.serviceData.begin(); it != result.serviceData.end(); ++it)
        if (sameUuid(it.key(), BleService::kSetupServiceUuid)) return true;
    return false;
}

QString DacBleDeviceIdentity::displayName(const BleDevice& device, const QString& advertisedName) {
    const QString advertised = advertisedName.trimmed();
    if (!advertised.isEmpty()) return advertised;
    return device.platformName.trimmed();
}
