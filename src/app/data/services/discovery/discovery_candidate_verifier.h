#pragma once
#include "app_export.h"
#include "core/net/network_utils.h"
#include "data/models/device/service_info.h"
#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <functional>
#include <optional>

class Clock;
class DiscoveryDeviceRegistry;

// Tests one discovery candidate over HTTP as the verification policy asks
// (a health probe, or the device's serial number) and records it in the
// registry. The probes and the local-address lookup are injectable.
class APP_EXPORT DiscoveryCandidateVerifier : public QObject {
    Q_OBJECT
public:
    static constexpr int kProbeTimeoutMs = 800;
    static constexpr int kRetryPauseMs = 120;

    struct Probes {
        std::function<std::optional<QString>(const QString& targetIp)> localAddress;
        std::function<QCoro::Task<bool>(QString host, int port, int timeoutMs)> health;
        std::function<QCoro::Task<std::optional<QString>>(QString host, int port, int timeoutMs)> serial;
        // Who answers the ping at the candidate's address (its serial and name).
        std::function<QCoro::Task<std::optional<NetworkUtils::DeviceHttpIdentity>>(QString host, int port,
                                                                                   int timeoutMs)>
            identity;
        // A player held offline (gone to standby) is not offered again from the waiting claims.
        std::function<bool(const ServiceInfo&)> heldOffline;
    };

    explicit DiscoveryCandidateVerifier(DiscoveryDeviceRegistry& registry, QObject* parent = nullptr);
    DiscoveryCandidateVerifier(DiscoveryDeviceRegistry& registry, Probes probes, QObject* parent = nullptr);

    // True when the candidate (or its promoted copy) is now verified.
    QCoro::Task<bool> verify(ServiceInfo candidate, int session, bool force = false);
    // True when the answer names another serial or another name than the candidate announced.
    static bool contradicts(const ServiceInfo& candidate, const NetworkUtils::DeviceHttpIdentity& answer);

signals:
    // The registry's verified devices changed: republish them.
    void verifiedDevicesChanged();

private:
    // Offers the claims the registry's bound left waiting, now that a check ended.
    void offerWaiting(int session);

    DiscoveryDeviceRegistry& m_registry;
    Probes m_probes;
    QSet<QString> m_inFlight;
    bool m_offering = false;
};
