#pragma once
#include "app_export.h"
#include "core/net/network_utils.h"
#include "data/models/device/service_info.h"
#include "data/services/discovery/discovery_check_turns.h"
#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <functional>
#include <optional>

class Clock;
class DiscoveryDeviceRegistry;

// Tests one discovery candidate over HTTP as the verification policy asks
// (a health probe, or the device's serial number) and records it in the
// registry. The claims heard by the scan take their turns for a check
// (DiscoveryCheckTurns), a few at once, so that many announcing or silent
// hosts cannot keep a player from its check. The probes and the
// local-address lookup are injectable.
class APP_EXPORT DiscoveryCandidateVerifier : public QObject {
    Q_OBJECT
public:
    static constexpr int kProbeTimeoutMs = 800;
    static constexpr int kRetryPauseMs = 120;

    struct Probes {
        std::function<std::optional<QString>(const QString& targetIp)> localAddress;
        std::function<QCoro::Task<bool>(QString host, int port, int timeoutMs)> health;
        std::function<QCoro::Task<std::optional<QString>>(QString host, int port, int timeoutMs)> serial;
        // Who answers the ping at the candidate's address (its serial and name), or that it stayed silent.
        std::function<QCoro::Task<NetworkUtils::DeviceHttpRead>(QString host, int port, int firstByteMs, int wholeMs)>
            identity;
        // A player held offline (gone to standby) is not checked when its turn comes.
        std::function<bool(const ServiceInfo&)> heldOffline;
    };

    explicit DiscoveryCandidateVerifier(DiscoveryDeviceRegistry& registry, QObject* parent = nullptr);
    DiscoveryCandidateVerifier(DiscoveryDeviceRegistry& registry, Probes probes, QObject* parent = nullptr);

    // The claims of the scan's latest list: each not listed yet waits for its turn; one no longer heard stops
    // waiting. A known player goes ahead of strangers.
    void offer(const QList<ServiceInfo>& heard, int session, const DiscoveryKnownPlayers& known = {});
    // Claims waiting for their turn, and checks running that took one.
    int waitingCount() const { return int(m_waiting.size()); }
    int runningCount() const { return m_running; }

    // True when the candidate (or its promoted copy) is now verified.
    QCoro::Task<bool> verify(ServiceInfo candidate, int session, bool force = false);
    // True when the answer names another serial or another name than the candidate announced.
    static bool contradicts(const ServiceInfo& candidate, const NetworkUtils::DeviceHttpIdentity& answer);

signals:
    // The registry's verified devices changed: republish them.
    void verifiedDevicesChanged();

private:
    struct Waiting {
        ServiceInfo device;
        DiscoveryTurn turn;
    };
    // Starts the checks whose turn it is while places are free.
    void takeTurns(int session);
    QCoro::Task<> runTurn(ServiceInfo candidate, int session);
    void resetTurns(int session);

    DiscoveryDeviceRegistry& m_registry;
    Probes m_probes;
    QSet<QString> m_inFlight;
    // The turns of one scan session, by claim key.
    int m_turnsSession = -1;
    QHash<QString, Waiting> m_waiting;
    QHash<QString, quint64> m_heardOrder;
    QHash<QString, int> m_startedPerHost;
    quint64 m_heardCount = 0;
    int m_running = 0;
    bool m_taking = false;
};
