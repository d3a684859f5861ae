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
// The candidates are bounded, per host (the address a check goes to) first and
// then in all, but a bound never drops a claim whose check is running or that
// answered as itself: a claim whose check failed goes first, then one never
// checked, oldest first, from the host holding the most. A LAN of many
// announcing hosts cannot push out a player whose check is under way; who is
// checked next is the verifier's turn order (DiscoveryCheckTurns).
class APP_EXPORT DiscoveryDeviceRegistry {
public:
    static constexpr int kMaxCandidates = 64;
    // As many as one host may announce to a scanner (MdnsScanner::kMaxInstancesPerHost).
    static constexpr int kMaxCandidatesPerHost = 8;

    // On the root's clock (a test's fake); the session's verifier waits on it too.
    explicit DiscoveryDeviceRegistry(Clock& clock);
    Clock& clock() const { return m_clock; }

    static QString identityKey(const ServiceInfo& d) { return DiscoveryKeys::identityKey(d); }
    static QString endpointKey(const ServiceInfo& d) { return DiscoveryKeys::endpointKey(d); }
    // Identity, endpoint and the announced name (case folded).
    static QString claimKey(const ServiceInfo& d);

    int sessionGeneration() const { return m_sessionGeneration; }

    // False when the bound leaves no room for it (every other claim is being checked or answered): the
    // verifier keeps its turn until a check ends.
    bool remember(const ServiceInfo& device);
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
    // A check of this claim starts (false, and nothing starts, when it is no
    // candidate) or ends; while one runs, and once it answered, no bound drops it.
    bool beginCheck(const ServiceInfo& device);
    void endCheck(const ServiceInfo& device, bool answered);
    bool isChecking(const ServiceInfo& device) const;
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
    // Drops claims past the bounds, never `keep`'s claim unless nothing else can go; false when `keep` went.
    bool enforceBounds(const QString& keep);
    // The claim at `i` that a bound may drop: 0 a failed check, 1 never checked; -1 none (checking or answered).
    int dropRank(qsizetype i) const;
    static QString hostKey(const ServiceInfo& d) { return d.address.trimmed().toLower(); }

    Clock& m_clock;
    QList<QPair<QString, ServiceInfo>> m_candidates;  // by claim key, oldest first
    QHash<QString, ServiceInfo> m_verified;            // by identity key
    QSet<QString> m_sessionDeviceKeys;
    QHash<QString, int> m_checking;  // claim key → checks running
    QSet<QString> m_failedChecks;    // claims whose last check did not answer as them
    int m_sessionGeneration = 0;
};
