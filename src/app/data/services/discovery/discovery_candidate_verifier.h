#pragma once
#include "app_export.h"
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
        Clock* clock = nullptr;
    };

    explicit DiscoveryCandidateVerifier(DiscoveryDeviceRegistry& registry, QObject* parent = nullptr);
    DiscoveryCandidateVerifier(DiscoveryDeviceRegistry& registry, Probes probes, QObject* parent = nullptr);

    // True when the candidate (or its promoted copy) is now verified.
    QCoro::Task<bool> verify(ServiceInfo candidate, int session, bool force = false);

signals:
    // The registry's verified devices changed: republish them.
    void verifiedDevicesChanged();

private:
    DiscoveryDeviceRegistry& m_registry;
    Probes m_probes;
    QSet<QString> m_inFlight;
};
