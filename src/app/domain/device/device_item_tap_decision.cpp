/*
 * Checks the flags in a fixed order, so the current device is ignored even while connecting or
 * offline.
 */
#include "domain/device/device_item_tap_decision.h"

DeviceItemTapDecision decideDeviceItemTap(bool isCurrentDevice, bool isConnecting, bool isOnline) {
    if (isCurrentDevice) return DeviceItemTapDecision::ignoreCurrent;
    if (isConnecting) return DeviceItemTapDecision::showConnecting;
    return isOnline ? DeviceItemTapDecision::connect : DeviceItemTapDecision::showOffline;
}
