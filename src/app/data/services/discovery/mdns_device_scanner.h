/*
 * Holds the state of a scanner that browses in repeated passes and ages its results. Separate
 * timers are kept for passes, timeout checks and the automatic stop, next to the device list and a
 * table of last-seen times. The getters answer straight from members, while starting and stopping
 * are coroutines.
 */
#pragma once
#include "app_export.h"
#include "data/services/discovery/discovery_environment.h"
#include "data/services/discovery/mdns_scanner.h"
#include "data/models/device/service_info.h"
#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <QObject>
#include <QPointer>
#include <memory>

class ClockTimer;
class ServiceDiscoveryPlugin;
struct ResolvedService;

// Browses one DNS-SD service type through the platform's DNS-SD browser and
// keeps the resolved instances (host, port, addresses, TXT) with an online
// flag that times out.
class APP_EXPORT MdnsDeviceScanner : public MdnsScanner {
    Q_OBJECT
public:
    static constexpr qint64 kDefaultScanIntervalMs = 5'000;
    static constexpr qint64 kTimeoutCheckMs = 10'000;
    // Spans six default scan intervals and three timeout checks, so these constants need weighing
    // together when one of them changes.
    static constexpr qint64 kOfflineAfterMs = 30'000;
    static constexpr qint64 kAutoStopMs = 60'000;

    MdnsDeviceScanner(QString serviceType, DiscoveryEnvironment env,
                      qint64 scanIntervalMs = kDefaultScanIntervalMs, QObject* parent = nullptr);
    // Defined out of line because the unique_ptr members point to types that are only forward
    // declared here, and deleting them needs the complete types.
    ~MdnsDeviceScanner() override;

    // Empty on success, else the start's error.
    QCoro::Task<QString> startScanning() override;
    QCoro::Task<> stopScanning() override;
    QCoro::Task<> dispose() { return stopScanning(); }
    bool isScanning() const override { return m_isScanning; }
    int passCount() const { return m_passCount; }
    QList<ServiceInfo> discoveredDevices() const override { return m_devices; }

private:
    void stopNow();
    void reset();
    void checkNetwork() const;
    void runPass(quint64 generation);
    void onResolved(const ResolvedService& service);
    void onPassFinished(const QString& type);
    void onBrowseFailed(const QString& type, const QString& reason, bool fatal);
    void addOrUpdate(const ServiceInfo& r);
    void checkTimeouts();

    QString m_serviceType;
    // A reference, so the clock has to outlive the scanner.
    Clock& m_clock;
    NetworkInterfaceSource* m_interfaces;
    // Turns null by itself when the plugin is destroyed elsewhere, so test it before use.
    QPointer<ServiceDiscoveryPlugin> m_plugin;
    std::unique_ptr<ServiceDiscoveryPlugin> m_standIn;
    qint64 m_scanIntervalMs;
    bool m_clientStarted = false;
    // Declared after m_standIn and therefore destroyed before it.
    std::unique_ptr<ClockTimer> m_passTimer, m_timeoutTimer, m_autoStopTimer;
    QList<ServiceInfo> m_devices;
    QHash<QString, QDateTime> m_lastSeen;
    QSet<QString> m_floodLogged;  // hosts whose entries past the bound were ignored
    bool m_isScanning = false;
    bool m_starting = false;
    quint64 m_generation = 0;
    int m_passCount = 0;
    QString m_lastFailure;
};
