#pragma once
#include "app_export.h"
#include "data/services/discovery/discovery_environment.h"
#include "data/models/device/service_info.h"
#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class ClockTimer;
class CustomMdnsScanner;
class MdnsDeviceScanner;

// Outcome of starting both child scanners at once.
struct APP_EXPORT MdnsParallelStartResult {
    std::optional<QString> primaryError;
    std::optional<QString> unicastError;
    bool hasActiveTransport() const { return !primaryError || !unicastError; }
};

// Runs both starts at once and waits for both; a start's error is recorded, not passed on.
APP_EXPORT QCoro::Task<MdnsParallelStartResult> startMdnsTransportsInParallel(
    std::function<QCoro::Task<QString>()> primaryStart, std::function<QCoro::Task<QString>()> unicastStart);

// Whether a failed start reads as the OS refusing local-network access.
APP_EXPORT bool looksLikePermissionError(const QString& error);

// The mDNS scan of the app: the DNS-SD client scanner and our own multicast
// scanner side by side, their lists merged into one, a player found by both
// listed once. Each claim (a serial, or an address, under a name) is an entry:
// other names announcing a player's serial and address are listed beside it,
// for each to be checked on its own.
class APP_EXPORT DualMdnsScanner : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMergeDelayMs = 200;
    static constexpr qint64 kAutoStopMs = 60'000;

    explicit DualMdnsScanner(DiscoveryEnvironment env, QObject* parent = nullptr);
    ~DualMdnsScanner() override;

    // Empty on success, else why the start failed. While scanning it only
    // waits for the queued steps.
    QCoro::Task<QString> startScanning();
    QCoro::Task<> stopScanning();
    void dispose();
    bool isScanning() const { return m_isScanning; }
    QList<ServiceInfo> devices() const { return m_mergedList; }

    MdnsDeviceScanner& primaryScanner() { return *m_primary; }
    CustomMdnsScanner& multicastScanner() { return *m_multicastScanner; }

    static QString mergeKey(const ServiceInfo& d) { return DiscoveryKeys::mergeKey(d); }
    // Field-wise merge of an existing entry and an incoming record.
    static ServiceInfo mergeFields(const ServiceInfo& existing, const ServiceInfo& incoming);

signals:
    void deviceFound(const ServiceInfo& device);
    void deviceLost(const ServiceInfo& device);
    void devicesChanged(const QList<ServiceInfo>& devices);
    void permissionError(const QString& error);
    void stepFinished(quint64 step);

private:
    using Step = std::function<QCoro::Task<QString>()>;
    quint64 enqueue(Step step);
    QCoro::Task<> pump();
    QCoro::Task<QString> waitForStep(quint64 step);
    QCoro::Task<QString> runStart(quint64 generation);
    QCoro::Task<QString> runStop();
    QCoro::Task<> stopChildren();
    bool isCurrentActive(quint64 generation) const;
    void scheduleMerge();
    void merge(quint64 generation);
    void clearMerged();

    const QString m_serviceType = QStringLiteral("_vsnctrl._tcp");
    Clock& m_clock;
    std::unique_ptr<MdnsDeviceScanner> m_primary;
    std::unique_ptr<CustomMdnsScanner> m_multicastScanner;
    QList<ServiceInfo> m_mergedList;
    QList<QPair<QString, ServiceInfo>> m_mergedMap;  // insertion-ordered
    bool m_isScanning = false;
    quint64 m_generation = 0;
    std::optional<quint64> m_activeGeneration;
    std::unique_ptr<ClockTimer> m_autoStopTimer, m_mergeTimer;

    std::deque<std::pair<quint64, Step>> m_queue;
    QHash<quint64, QString> m_stepResults;
    quint64 m_nextStep = 0;
    quint64 m_lastQueuedStep = 0;
    bool m_pumping = false;
};
