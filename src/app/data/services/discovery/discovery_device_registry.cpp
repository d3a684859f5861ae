/*
 * Keeps a list of claims ordered by when they were last remembered, and beside it the verified
 * devices, the keys heard in the session, the running checks and the failed ones. A claim enters
 * through one of the remember calls, is held by beginCheck and endCheck while it is probed, and
 * becomes verified through recordVerified, which requires it to be still listed. Starting or
 * invalidating a session clears the verified devices and session keys and raises the generation,
 * so late results carrying an old generation are refused. Candidates, check counts and failure
 * marks outlive the session.
 */
#include "data/services/discovery/discovery_device_registry.h"
#include "core/async/clock.h"
#include <algorithm>
#include <tuple>

// ServiceInfo copies are deep (QMap is copied on write), so what the registry
// hands out never shares its attribute maps with its own entries.

DiscoveryDeviceRegistry::DiscoveryDeviceRegistry(Clock& clock) : m_clock(clock) {}

QString DiscoveryDeviceRegistry::claimKey(const ServiceInfo& d) {
    return DiscoveryKeys::sessionKey(d) + QLatin1Char('|') + d.name.trimmed().toCaseFolded();
}

// The index holds until the list next changes: remember moves even a known claim to the end.
qsizetype DiscoveryDeviceRegistry::indexOf(const QString& claim) const {
    for (qsizetype i = 0; i < m_candidates.size(); ++i)
        if (m_candidates[i].first == claim) return i;
    return -1;
}

// Several claims may share an identity; this finds the one remembered longest ago.
qsizetype DiscoveryDeviceRegistry::indexOfIdentity(const QString& identity) const {
    for (qsizetype i = 0; i < m_candidates.size(); ++i)
        if (identityKey(m_candidates[i].second) == identity) return i;
    return -1;
}

// One verified entry exists per identity, so finding the identity is not enough: the same serial
// under another name or endpoint has a different claim key and gives false.
bool DiscoveryDeviceRegistry::isVerifiedClaim(const ServiceInfo& device) const {
    const auto it = m_verified.constFind(identityKey(device));
    return it != m_verified.constEnd() && claimKey(it.value()) == claimKey(device);
}

// Remembering a listed claim again replaces its data and makes it the newest. Its check count and
// failure mark are held by key elsewhere, so they survive the move.
bool DiscoveryDeviceRegistry::remember(const ServiceInfo& device) {
    const QString key = claimKey(device);
    if (const qsizetype i = indexOf(key); i >= 0) m_candidates.removeAt(i);
    m_candidates.append({key, device});
    return enforceBounds(key);
}

int DiscoveryDeviceRegistry::dropRank(qsizetype i) const {
    const auto& [key, c] = m_candidates[i];
    if (m_checking.value(key) > 0 || isVerifiedClaim(c)) return -1;
    return m_failedChecks.contains(key) ? 0 : 1;
}

bool DiscoveryDeviceRegistry::enforceBounds(const QString& keep) {
    // The claim a bound drops among those `eligible`: the lowest rank, from the
    // host holding the most, oldest first; `keep` (the newcomer) only last.
    const auto pick = [&](const auto& eligible) -> qsizetype {
        // Counted afresh on each pick, since the previous drop changed the totals.
        QHash<QString, int> perHost;
        for (const auto& c : std::as_const(m_candidates)) ++perHost[hostKey(c.second)];
        qsizetype best = -1;
        std::tuple<bool, int, int> bestOrder{};
        for (qsizetype i = 0; i < m_candidates.size(); ++i) {
            if (!eligible(i)) continue;
            const int rank = dropRank(i);
            if (rank < 0) continue;
            // The smallest tuple is dropped. Rank outweighs host size: a failed claim alone on its
            // host (false, 0, -1) goes before an unchecked one on a host with 8 (false, 1, -8).
            // The count is negated so that the fullest host sorts first, and the strict comparison
            // below leaves ties to the oldest.
            const std::tuple<bool, int, int> order{m_candidates[i].first == keep, rank,
                                                   -perHost.value(hostKey(m_candidates[i].second))};
            if (best < 0 || order < bestOrder) {
                best = i;
                bestOrder = order;
            }
        }
        return best;
    };
    bool kept = true;
    const auto drop = [&](qsizetype i) {
        // The key is read before removeAt, which shifts the later entries down to this index.
        if (m_candidates[i].first == keep) kept = false;
        m_failedChecks.remove(m_candidates[i].first);
        m_candidates.removeAt(i);
    };
    // Per host first: only the newcomer's host can be past its bound.
    if (const qsizetype at = indexOf(keep); at >= 0) {
        // A copy of the host, because the loop may drop the very entry it was read from.
        const QString host = hostKey(m_candidates[at].second);
        const auto onHost = [&](qsizetype j) { return hostKey(m_candidates[j].second) == host; };
        for (;;) {
            qsizetype count = 0;
            for (qsizetype j = 0; j < m_candidates.size(); ++j) count += onHost(j) ? 1 : 0;
            if (count <= kMaxCandidatesPerHost) break;
            const qsizetype i = pick(onHost);
            // With every claim on this host being checked or verified, nothing may go and the host
            // stays above its bound.
            if (i < 0) break;
            drop(i);
        }
    }
    // Then in all. Claims being checked or that answered are never dropped: past
    // the bound only when they alone fill it, and a newcomer then waits outside.
    while (m_candidates.size() > kMaxCandidates) {
        const qsizetype i = pick([](qsizetype) { return true; });
        if (i < 0) break;
        drop(i);
    }
    return kept;
}

bool DiscoveryDeviceRegistry::beginCheck(const ServiceInfo& device) {
    const QString key = claimKey(device);
    if (indexOf(key) < 0) return false;
    // A count rather than a flag, so that when two checks of one claim overlap, the first to end
    // does not lift the protection of the second.
    ++m_checking[key];
    return true;
}

void DiscoveryDeviceRegistry::endCheck(const ServiceInfo& device, bool answered) {
    const QString key = claimKey(device);
    if (auto it = m_checking.find(key); it != m_checking.end() && --it.value() <= 0) m_checking.erase(it);
    // A claim dropped or discarded during its check gets no failure mark, which would otherwise
    // remain for a key no longer listed.
    if (answered || indexOf(key) < 0)
        m_failedChecks.remove(key);
    else
        m_failedChecks.insert(key);
}

bool DiscoveryDeviceRegistry::isChecking(const ServiceInfo& device) const {
    return m_checking.value(claimKey(device)) > 0;
}

void DiscoveryDeviceRegistry::rememberAll(const QList<ServiceInfo>& devices) {
    for (const auto& d : devices) remember(d);
}

int DiscoveryDeviceRegistry::beginSession(const QList<ServiceInfo>& devices) {
    // Runs before the verified devices are cleared, so those of the previous session still cannot
    // be dropped to make room for this list.
    rememberAll(devices);
    m_verified.clear();
    m_sessionDeviceKeys.clear();
    return ++m_sessionGeneration;
}

void DiscoveryDeviceRegistry::invalidateSession() {
    m_verified.clear();
    m_sessionDeviceKeys.clear();
    ++m_sessionGeneration;
}

// History yields to what is already listed: an identity or endpoint already held by a candidate
// refuses the saved device. No session key is added, so a saved device does not count as
// discovered in this scan.
bool DiscoveryDeviceRegistry::rememberHistorical(int generation, const ServiceInfo& device) {
    if (!current(generation)) return false;
    if (indexOfIdentity(identityKey(device)) >= 0) return false;
    const QString endpoint = endpointKey(device);
    for (const auto& [key, c] : m_candidates)
        if (endpointKey(c) == endpoint) return false;
    remember(device);
    return true;
}

bool DiscoveryDeviceRegistry::rememberDiscovered(int generation, const ServiceInfo& device) {
    if (!current(generation)) return false;
    const QString identity = identityKey(device);
    const QString endpoint = endpointKey(device);
    bool displacedVerified = false;
    // The serial of a player listed by its address until now replaces that
    // listing. A claim of another identity there is checked beside it instead.
    if (!DiscoveryKeys::trimmedSerial(device).isEmpty()) {
        // Walks backwards so that removing an entry does not shift those still to be visited.
        for (qsizetype i = m_candidates.size() - 1; i >= 0; --i) {
            const ServiceInfo c = m_candidates[i].second;
            // What remains after this test is a listing without a serial at the same endpoint. A
            // claim with a different serial there stays.
            if (identityKey(c) == identity || endpointKey(c) != endpoint || !DiscoveryKeys::trimmedSerial(c).isEmpty())
                continue;
            if (m_verified.remove(identityKey(c)) > 0) displacedVerified = true;
            m_sessionDeviceKeys.remove(DiscoveryKeys::sessionKey(c));
            m_failedChecks.remove(m_candidates[i].first);
            m_candidates.removeAt(i);
        }
    }
    // A newcomer the bounds turned away at once is not marked as discovered.
    if (remember(device)) m_sessionDeviceKeys.insert(DiscoveryKeys::sessionKey(device));
    return displacedVerified;
}

// Replaces a candidate with the identity its check found, at the same endpoint. All refusals come
// before the first change, so a false result leaves the registry as it was.
bool DiscoveryDeviceRegistry::promoteDiscoveredIdentity(int generation, const ServiceInfo& candidate,
                                                        const ServiceInfo& verified) {
    if (!current(generation) || !isLatestCandidate(candidate)) return false;
    if (DiscoveryKeys::trimmedSerial(verified).isEmpty()) return false;
    const QString endpoint = endpointKey(verified);
    if (endpointKey(candidate) != endpoint) return false;
    const QString identity = identityKey(verified);
    // A saved listing of this serial at another endpoint does not block the promotion unless its
    // session key was heard in this scan.
    for (const auto& [key, other] : m_candidates)
        if (identityKey(other) == identity && endpointKey(other) != endpoint &&
            m_sessionDeviceKeys.contains(DiscoveryKeys::sessionKey(other)))
            return false;  // the same serial was announced elsewhere in this scan
    rememberDiscovered(generation, verified);
    return true;
}

bool DiscoveryDeviceRegistry::recordVerified(int generation, const ServiceInfo& device) {
    if (!current(generation) || !isLatestCandidate(device)) return false;
    ServiceInfo copy = device;
    copy.isOnline = true;
    copy.lastSeen = m_clock.now();
    remember(copy);
    // Keyed by identity, so this replaces an entry verified earlier for the same identity under
    // another name or endpoint.
    m_verified.insert(identityKey(copy), copy);
    return true;
}

// The claim stays a candidate and can be checked again; another claim verified under the same
// identity is left alone.
bool DiscoveryDeviceRegistry::removeVerified(int generation, const ServiceInfo& device) {
    if (!current(generation) || !isVerifiedClaim(device)) return false;
    m_verified.remove(identityKey(device));
    return true;
}

bool DiscoveryDeviceRegistry::discardCandidate(int generation, const ServiceInfo& device) {
    if (!current(generation) || !isLatestCandidate(device)) return false;
    const bool wasVerified = isVerifiedClaim(device);
    m_failedChecks.remove(claimKey(device));
    m_candidates.removeAt(indexOf(claimKey(device)));
    const QString session = DiscoveryKeys::sessionKey(device);
    // Claims that differ just in name share a session key, so it goes with the last of them.
    if (std::none_of(m_candidates.cbegin(), m_candidates.cend(),
                     [&](const auto& c) { return DiscoveryKeys::sessionKey(c.second) == session; }))
        m_sessionDeviceKeys.remove(session);
    if (wasVerified) m_verified.remove(identityKey(device));
    return wasVerified;
}

bool DiscoveryDeviceRegistry::isLatestCandidate(const ServiceInfo& device) const {
    return indexOf(claimKey(device)) >= 0;
}

bool DiscoveryDeviceRegistry::wasDiscoveredInSession(int generation, const ServiceInfo& device) const {
    return current(generation) && m_sessionDeviceKeys.contains(DiscoveryKeys::sessionKey(device));
}

// Looked up by identity and not by claim, so the endpoint returned may differ from the one in the
// device passed in.
std::optional<QString> DiscoveryDeviceRegistry::verifiedEndpoint(int generation, const ServiceInfo& device) const {
    if (!current(generation)) return std::nullopt;
    const auto it = m_verified.constFind(identityKey(device));
    if (it == m_verified.constEnd()) return std::nullopt;
    return endpointKey(it.value());
}

QList<ServiceInfo> DiscoveryDeviceRegistry::candidates() const {
    QList<ServiceInfo> out;
    for (const auto& entry : m_candidates) out << entry.second;
    return out;
}

QList<ServiceInfo> DiscoveryDeviceRegistry::verifiedDevices() const {
    QList<ServiceInfo> out = m_verified.values();
    // The hash gives its values in no defined order, so devices with equal lastSeen may come out
    // either way round.
    std::stable_sort(out.begin(), out.end(), [](const ServiceInfo& a, const ServiceInfo& b) {
        return a.lastSeen > b.lastSeen;
    });
    return out;
}
