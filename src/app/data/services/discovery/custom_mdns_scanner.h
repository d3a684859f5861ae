#pragma once
#include "app_export.h"
#include "data/services/discovery/discovery_environment.h"
#include "data/services/discovery/mdns_scanner.h"
#include "data/models/device/service_info.h"
#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <QObject>
#include <memory>

class ClockTimer;
struct DnsMessage;

// The DNS-SD PTR question for `serviceName` with the unicast-response bit set.
APP_EXPORT QByteArray buildMdnsPtrQuery(const QString& serviceName);

// The app's own mDNS browser: a PTR question every 5 s to 224.0.0.251:5353,
// sent out of every multicast-capable interface, replies read with our own
// parser into a device list whose entries time out. Without a DNS-SD daemon
// it is the only scanner, so a TXT record in a reply (either section) gives
// the player's serial, model and preferred address.
class APP_EXPORT CustomMdnsScanner : public MdnsScanner {
    Q_OBJECT
public:
    static constexpr qint64 kQueryIntervalMs = 5'000;
    static constexpr qint64 kTimeoutCheckMs = 10'000;
    static constexpr qint64 kOfflineAfterMs = 30'000;
    static constexpr qint64 kRemoveAfterMs = 60'000;
    static constexpr qint64 kAutoStopMs = 60'000;

    CustomMdnsScanner(QString serviceName, DiscoveryEnvironment env, QObject* parent = nullptr);
    ~CustomMdnsScanner() override;

    // Empty on success, else the start's error. Does nothing while a scan runs or starts.
    QCoro::Task<QString> startScanning() override;
    QCoro::Task<> stopScanning() override;
    bool isScanning() const override { return m_isScanning; }
    QList<ServiceInfo> discoveredDevices() const override { return m_devices; }
    // Reads one reply; public so the parser path can be driven directly.
    void handleDatagram(const QByteArray& datagram, const QString& sourceAddress);

private:
    void stopNow();
    void reset();
    void sendQuery(quint64 generation);
    void sendQueryOn(const QList<NetworkInterfaceInfo>& interfaces, quint64 generation);
    void readPending(quint64 generation);
    void checkTimeouts();
    void onInterfacesChanged();
    int joinInterfaces(const QList<NetworkInterfaceInfo>& interfaces, quint64 generation);
    QList<NetworkInterfaceInfo> multicastInterfaces() const;
    void addDevice(const QString& address, const QString& name, qint64 port, const DnsMessage& message,
                   const QString& instance, const QString& sender);

    QString m_serviceName;
    QString m_serviceType;  // the name without ".local"
    Clock& m_clock;
    DatagramTransport::Factory m_transportFactory;
    NetworkInterfaceSource* m_interfaces;
    std::unique_ptr<NetworkInterfaceSource> m_ownInterfaces;
    std::unique_ptr<DatagramTransport> m_socket;
    std::unique_ptr<ClockTimer> m_queryTimer, m_timeoutTimer, m_autoStopTimer;
    QList<NetworkInterfaceInfo> m_joined;
    QList<ServiceInfo> m_devices;
    QList<QString> m_heardAt;  // per device: its instance name (lower case), ":", port, "@", sender
    QList<QString> m_heardFrom;  // per device: the address its announcement came from
    QSet<QString> m_floodLogged;  // senders whose instances past the bound were ignored
    QHash<QString, QDateTime> m_lastSeen;  // by heard-at key
    bool m_isScanning = false;
    bool m_starting = false;
    quint64 m_generation = 0;
};
