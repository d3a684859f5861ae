#pragma once
#include "app_export.h"

// What a tap on a device card of the Devices tab does; first match wins.
enum class DeviceItemTapDecision { ignoreCurrent, showConnecting, showOffline, connect };

APP_EXPORT DeviceItemTapDecision decideDeviceItemTap(bool isCurrentDevice, bool isConnecting, bool isOnline);
