#include "data/services/discovery/discovery_device_registry.h"
#include "core/async/clock.h"
#include <algorithm>

// ServiceInfo copies are deep (QMap is copied on write), so what the registry
// hands out never shares its attribute maps with its own entries.

DiscoveryDeviceRegistry::DiscoveryDeviceRegistry(Clock* clock) : m_clock(clock ? clock : &Clock::system()) {}

qsizetype DiscoveryDeviceRegistry::indexOf(const QString& identity) const {
    for (qsizetype i = 0; i < m_candidates.size(); ++i)
        if (m_candidates[i].first == identity) return i;
    return -1;
}

void DiscoveryDeviceRegistry::remember(const ServiceInfo& device) {
    const QString key = identityKey(device);
    if (const qsizetype i = indexOf(key); i >= 0) m_candidates.removeAt(i);
    m_candidates.append({key, device});
    while (m_candidates.size() > kMaxCandidates) m_candidates.removeFirst();
}

void DiscoveryDeviceRegistry::rememberAll(const QList<ServiceInfo>& devices) {
    for (const auto& d : devices) remember(d);
}

int DiscoveryDeviceRegistry::beginSession(const QList<ServiceInfo>& devices) {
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

bool DiscoveryDeviceRegistry::rememberHistorical(int generation, const ServiceInfo& device) {
    if (!current(generation)) return false;
    if (indexOf(identityKey(device)) >= 0) return false;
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
    for (qsizetype i = m_candidates.size() - 1; i >= 0; --i) {
        const auto& [key, c] = m_candidates[i];
        if (key == identity || endpointKey(c) != endpoint) continue;
        if (m_verified.remove(key) > 0) displacedVerified = true;
        m_sessionDeviceKeys.remove(DiscoveryKeys::sessionKey(c));
        m_candidates.removeAt(i);
    }
    remember(device);
    m_sessionDeviceKeys.insert(DiscoveryKeys::sessionKey(device));
    return displacedVerified;
}

bool DiscoveryDeviceRegistry::promoteDiscoveredIdentity(int generation, const ServiceInfo& candidate,
                                                        const ServiceInfo& verified) {
    if (!current(generation) || !isLatestCandidate(candidate)) return false;
    if (DiscoveryKeys::trimmedSerial(verified).isEmpty()) return false;
    const QString endpoint = endpointKey(verified);
    if (endpointKey(candidate) != endpoint) return false;
    if (const qsizetype i = indexOf(identityKey(verified)); i >= 0) {
        const ServiceInfo& other = m_candidates[i].second;
        if (endpointKey(other) != endpoint && m_sessionDeviceKeys.contains(DiscoveryKeys::sessionKey(other)))
            return false;  // the same serial was announced elsewhere in this scan
    }
    rememberDiscovered(generation, verified);
    return true;
}

bool DiscoveryDeviceRegistry::recordVerified(int generation, const ServiceInfo& device) {
    if (!current(generation) || !isLatestCandidate(device)) return false;
    ServiceInfo copy = device;
    copy.isOnline = true;
    copy.lastSeen = m_clock->now();
    remember(copy);
    m_verified.insert(identityKey(copy), copy);
    return true;
}

bool DiscoveryDeviceRegistry::removeVerified(int generation, const ServiceInfo& device) {
    if (!current(generation)) return false;
    const auto it = m_verified.constFind(identityKey(device));
    if (it == m_verified.constEnd() || endpointKey(it.value()) != endpointKey(device)) return false;
    m_verified.erase(it);
    return true;
}

bool DiscoveryDeviceRegistry::discardCandidate(int generation, const ServiceInfo& device) {
    if (!current(generation) || !isLatestCandidate(device)) return false;
    const QString key = identityKey(device);
    m_candidates.removeAt(indexOf(key));
    m_sessionDeviceKeys.remove(DiscoveryKeys::sessionKey(device));
    return m_verified.remove(key) > 0;
}

bool DiscoveryDeviceRegistry::isLatestCandidate(const ServiceInfo& device) const {
    const qsizetype i = indexOf(identityKey(device));
    return i >= 0 && endpointKey(m_candidates[i].second) == endpointKey(device);
}

bool DiscoveryDeviceRegistry::wasDiscoveredInSession(int generation, const ServiceInfo& device) const {
    return current(generation) && m_sessionDeviceKeys.contains(DiscoveryKeys::sessionKey(device));
}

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
    std::stable_sort(out.begin(), out.end(), [](const ServiceInfo& a, const ServiceInfo& b) {
        return a.lastSeen > b.lastSeen;
    });
    return out;
}
