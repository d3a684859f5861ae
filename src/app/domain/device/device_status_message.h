#pragma once

// Progress and failure messages of device scanning, recovery and connection.
enum class DeviceStatusMessage {
    scanningDevices,
    scanningDevicesWithCount,
    targetDeviceFound,
    targetDeviceSearching,
    targetDeviceNotFound,
    targetDeviceNotFoundWithCount,
    scanDevicesFailed,
    networkSubnetMismatch,
    networkSubnetMismatchShort,
    deviceUnreachable,
    checkingDeviceIp,
    checkingLocalIp,
    verifyingSubnet,
    subnetMismatch,
    connectingToDevice,
    connectionFailed,
    deviceNetworkUnreachable,
};
