#pragma once
#include "app_export.h"
#include "data/models/device/service_info.h"
#include <QCoroTask>
#include <QList>
#include <QObject>

// What every mDNS scanner offers: start and stop, the devices it currently
// knows and the signals that report changes to them. The dual scanner runs
// two of these side by side.
class APP_EXPORT MdnsScanner : public QObject {
    Q_OBJECT
public:
    // Instances one host may list; the rest it announces are ignored (logged
    // once a scan), so a host on the LAN cannot flood the list or the checks
    // behind it.
    static constexpr int kMaxInstancesPerHost = 8;

    using QObject::QObject;
    ~MdnsScanner() override;

    // Empty on success, else the start's error.
    virtual QCoro::Task<QString> startScanning() = 0;
    virtual QCoro::Task<> stopScanning() = 0;
    virtual bool isScanning() const = 0;
    virtual QList<ServiceInfo> discoveredDevices() const = 0;

signals:
    void deviceFound(const ServiceInfo& device);
    void deviceLost(const ServiceInfo& device);
    void devicesChanged(const QList<ServiceInfo>& devices);
};
