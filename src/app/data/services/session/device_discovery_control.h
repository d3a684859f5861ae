#pragma once
#include "data/models/device/service_info.h"
#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

// The players a person picks from: the ones discovered, the scan that finds
// them, the players saved by earlier connections, and the lease a manual pick
// holds while automatic reconnects wait. The session is the app's one.
class DeviceDiscoveryControl {
public:
    virtual ~DeviceDiscoveryControl() = default;

    virtual QList<ServiceInfo> discoveredDevices() const = 0;
    virtual bool isScanning() const = 0;
    // A screen that needs discovery takes over a running scan or starts one;
    // the lease it gets back lets only its own stop end the scan.
    virtual QCoro::Task<std::optional<qint64>> startOrClaimScanning(QString reason) = 0;
    virtual QCoro::Task<> stopScanning(QString reason, std::optional<qint64> expectedLeaseId = std::nullopt) = 0;

    // A player put into standby counts as offline for a while after it took
    // the command, whatever still answers at its address as it goes down.
    virtual bool isHeldOffline(const ServiceInfo& device) const = 0;

    // A saved player or a configured DAC exists: the splash opens the tab shell.
    virtual bool hasSavedDevice() const = 0;

    virtual int acquireManualDeviceSelectionLease() = 0;
    virtual void releaseManualDeviceSelectionLease(int lease) = 0;
    virtual bool isManualSelectionActive() const = 0;

    // This computer's address toward `target` (any LAN when empty), through
    // the lookup the root gave the session.
    virtual std::optional<QString> localAddressFor(const QString& target) const = 0;
};
