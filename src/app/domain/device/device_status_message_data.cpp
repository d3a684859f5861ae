/*
 * Turns a status message and its optional parameters into display text from the catalogue object
 * passed in. Parameters are looked up by name in a map, and a missing one has a fallback instead
 * of causing a failure. The switch names each message without a default, so a new enum value needs
 * its own case here or it yields an empty string.
 */
#include "domain/device/device_status_message_data.h"
#include "app_localizations.h"

QString DeviceStatusMessageData::toLocalizedString(const S& s) const {
    using M = DeviceStatusMessage;
    const QVariantMap p = params.value_or(QVariantMap());
    // Without a count the counted messages show 0.
    const QVariant count = p.value(QStringLiteral("count"), 0);
    switch (message) {
    case M::scanningDevices: return s.scanningDevices();
    case M::scanningDevicesWithCount: return s.deviceScanningDevicesWithCount(count);
    case M::targetDeviceFound: return s.deviceTargetDeviceFound();
    case M::targetDeviceSearching: {
        const QVariant remaining = p.value(QStringLiteral("remainingSeconds"));
        // Tests for presence, not for zero: a remaining time of 0 is still shown, and only a
        // missing value selects the text without a time.
        if (!remaining.isValid()) return s.deviceTargetDeviceSearching();
        return s.deviceTargetDeviceSearchingWithTime(s.deviceTargetDeviceSearching(), remaining);
    }
    case M::targetDeviceNotFound: return s.deviceTargetDeviceNotFound();
    case M::targetDeviceNotFoundWithCount: return s.deviceTargetDeviceNotFoundWithCount(count);
    case M::scanDevicesFailed: return s.deviceScanDevicesFailed();
    case M::networkSubnetMismatch: return s.deviceNetworkSubnetMismatch();
    case M::networkSubnetMismatchShort: return s.deviceNetworkSubnetMismatchShort();
    case M::deviceUnreachable: return s.deviceUnreachable();
    case M::checkingDeviceIp: return s.deviceCheckingDeviceIp();
    case M::checkingLocalIp: return s.deviceCheckingLocalIp();
    case M::verifyingSubnet: return s.deviceVerifyingSubnet();
    case M::subnetMismatch: return s.deviceSubnetMismatch();
    case M::connectingToDevice: return s.deviceConnectingToDevice();
    case M::connectionFailed: return s.deviceConnectionFailed();
    case M::deviceNetworkUnreachable: return s.deviceNetworkUnreachable();
    }
    return {};
}
