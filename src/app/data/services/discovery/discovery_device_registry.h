#pragma once
#include "app_export.h"
#include "data/models/device/service_info.h"
#include <QHash>
#include <QSet>
#include <optional>

class Clock;

// Discovery candidates (from the scan and from the saved history), the
// devices verified in the current scan session and which candidates mDNS
// found in it. Every call that takes a session generation refuses work
// from an older session.
// A candidate is one claim: an identity at an endpoint under a name. Another
// announcement of the same serial or address under another name is a claim of
// its own, checked on its own: it never takes a verified player's place, and
// dropping it drops only itself.
class APP_EXPORT DiscoveryDeviceRegistry {
public:
    static constexpr int kMaxCandidates = 64;

    explicit DiscoveryDeviceRegistry(Clock* clock = nullptr);

    static QString identityKey(const ServiceInfo& d) { return DiscoveryKeys::identityKey(d); }
    static QString endpointKey(const ServiceInfo& d) { return DiscoveryKeys::endpointKey(d); }
    // Identity, endpoint and the announced name (case folded).
    static QString claimKey(const ServiceInfo& d);

    int sessionGeneration() const { return m_sessionGeneration; }

    void remember(const ServiceInfo& device);
    void rememberAll(const QList<ServiceInfo>& devices);
    int beginSession(const QList<ServiceInfo>& devices);
    void invalidateSession();
    bool rememberHistorical(int generation, const ServiceInfo& device);
    // True when a verified device was displaced from the same endpoint: only a
    // listing by address, by the serial announced there.
    bool rememberDiscovered(int generation, const ServiceInfo& device);
    bool promoteDiscoveredIdentity(int generation, const ServiceInfo& candidate, const ServiceInfo& verified);
    bool recordVerified(int generation, const ServiceInfo& device);
    bool removeVerified(int generation, const ServiceInfo& device);
    // True when the dropped candidate had been verified.
    bool discardCandidate(int generation, const ServiceInfo& device);
    // Whether this claim is still a candidate.
    bool isLatestCandidate(const ServiceInfo& device) const;
    bool wasDiscoveredInSession(int generation, const ServiceInfo& device) const;
    std::optional<QString> verifiedEndpoint(int generation, const ServiceInfo& device) const;
    QList<ServiceInfo> candidates() const;
    // Newest lastSeen first.
    QList<ServiceInfo> verifiedDevices() const;

private:
    bool current(int generation) const { return generation == m_sessionGeneration; }
    qsizetype indexOf(const QString& claim) const;
    qsizetype indexOfIdentity(const QString& identity) const;
    // The verified entry of `device`'s identity, when it is this very claim.
    bool isVerifiedClaim(const ServiceInfo& device) const;

    Clock* m_clock;
    QList<QPair<QString, ServiceInfo>> m_candidates;  // by claim key, oldest first
    QHash<QString, ServiceInfo> m_verified;            // by identity key
    QSet<QString> m_sessionDeviceKeys;
    int m_sessionGeneration = 0;
};
