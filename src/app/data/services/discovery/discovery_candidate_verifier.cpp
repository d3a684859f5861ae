#include "data/services/discovery/discovery_candidate_verifier.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "data/services/discovery/discovery_candidate_verification_policy.h"
#include "data/services/discovery/discovery_device_registry.h"
#include "core/net/network_utils.h"
#include <QPointer>
#include "core/log/log_categories.h"
#include "core/log/peer_input_log.h"

namespace {
const QString kVerifierTag = QStringLiteral("[MdnsDeviceProvider] ");
}

DiscoveryCandidateVerifier::DiscoveryCandidateVerifier(DiscoveryDeviceRegistry& registry, QObject* parent)
    : DiscoveryCandidateVerifier(registry, Probes(), parent) {}

DiscoveryCandidateVerifier::DiscoveryCandidateVerifier(DiscoveryDeviceRegistry& registry, Probes probes,
                                                       QObject* parent)
    : QObject(parent), m_registry(registry), m_probes(std::move(probes)) {
    if (!m_probes.localAddress) m_probes.localAddress = [](const QString& t) { return NetworkUtils::getLocalIPAddress(t); };
    if (!m_probes.health) m_probes.health = &NetworkUtils::isDeviceHttpServiceHealthy;
    if (!m_probes.serial) m_probes.serial = &NetworkUtils::getDeviceHttpSerialNumber;
    if (!m_probes.identity) m_probes.identity = &NetworkUtils::getDeviceHttpIdentity;
}

QCoro::Task<bool> DiscoveryCandidateVerifier::verify(ServiceInfo candidate, int session, bool force) {
    if (m_registry.sessionGeneration() != session) co_return false;
    const QString endpoint = DiscoveryKeys::endpointKey(candidate);
    if (!force && m_registry.verifiedEndpoint(session, candidate) == endpoint) co_return true;
    // Per claim: another announcement of this serial and address under another
    // name is checked on its own, never in place of this one.
    const QString key = QString::number(session) + "|" + DiscoveryDeviceRegistry::claimKey(candidate);
    if (m_inFlight.contains(key)) co_return false;
    // A claim the registry's bound left waiting is not checked now: it is offered again as a check ends.
    if (!m_registry.beginCheck(candidate)) co_return false;
    m_inFlight.insert(key);
    QPointer<DiscoveryCandidateVerifier> self(this);
    const auto stale = [&] { return !self || m_registry.sessionGeneration() != session; };
    const auto done = [&](bool result) {
        if (self) {
            m_inFlight.remove(key);
            m_registry.endCheck(candidate, result);
            offerWaiting(session);
        }
        return result;
    };

    const bool fresh = m_registry.wasDiscoveredInSession(session, candidate);
    const std::optional<QString> local = m_probes.localAddress(candidate.address);
    const auto route = DiscoveryCandidateVerificationPolicy::routeFor(candidate.address, local);
    const QString serial = DiscoveryKeys::trimmedSerial(candidate);
    const auto proof = DiscoveryCandidateVerificationPolicy::proofFor(
        serial.isEmpty() ? std::nullopt : std::optional<QString>(serial),
        fresh ? DiscoveryCandidateOrigin::freshMdns : DiscoveryCandidateOrigin::persistedHistory, route);
    const int port = int(candidate.httpPort());
    const QString where = " (" + candidate.address + ":" + QString::number(port) + ")";

    bool verified = false, discard = false;
    ServiceInfo published = candidate;
    switch (proof) {
    case DiscoveryIdentityProof::rejected:
        PeerInputLog::debug(lcDiscovery, "[MdnsDeviceProvider] candidate rejected", m_registry.clock().nowMs(),
                            kVerifierTag + "拒绝发现候选: " + candidate.name + " (本机=" + local.value_or("none") +
                                ", 设备=" + candidate.address + ", freshMdns=" + (fresh ? "true" : "false") + ")");
        break;
    case DiscoveryIdentityProof::httpSerialRequired: {
        const auto read = co_await m_probes.serial(candidate.address, port, kProbeTimeoutMs);
        if (stale()) co_return done(false);
        const QString readSerial = read ? read->trimmed() : QString();
        if (readSerial.isEmpty()) {
            PeerInputLog::debug(lcDiscovery, "[MdnsDeviceProvider] candidate no identity", m_registry.clock().nowMs(),
                                kVerifierTag + "候选HTTP未提供身份，不发布: " + candidate.name + where);
        } else if (!serial.isEmpty()) {
            verified = DiscoveryCandidateVerificationPolicy::serialMatches(serial, readSerial);
            if (!verified) {
                discard = true;
                PeerInputLog::debug(lcDiscovery, "[MdnsDeviceProvider] candidate serial mismatch", m_registry.clock().nowMs(),
                                    kVerifierTag + "候选身份验证失败: " + candidate.name + " (期望SN=" + serial +
                                        ", 实际SN=" + readSerial + ")");
            }
        } else {
            published.sn = readSerial;
            verified = m_registry.promoteDiscoveredIdentity(session, candidate, published);
            if (!verified)
                PeerInputLog::debug(lcDiscovery, "[MdnsDeviceProvider] candidate stale promotion", m_registry.clock().nowMs(),
                                    kVerifierTag + "候选身份提升已过期或冲突，不发布: " + candidate.name + " (" +
                                        candidate.address + ":" + QString::number(port) + ", SN=" + readSerial + ")");
        }
        break;
    }
    case DiscoveryIdentityProof::httpHealth: {
        // Another player may answer at an address mDNS paired with this name
        // (a stale or shared reply): its ping reply must not contradict it.
        const auto answer = co_await m_probes.identity(candidate.address, port, kProbeTimeoutMs);
        if (stale()) co_return done(false);
        if (answer && contradicts(candidate, *answer)) {
            discard = true;
            PeerInputLog::debug(lcDiscovery, "[MdnsDeviceProvider] candidate contradicted", m_registry.clock().nowMs(),
                                kVerifierTag + "候选身份与应答不符: " + candidate.name + where + " (应答名称=" +
                                    answer->name + ")");
            break;
        }
        verified = answer && answer->healthy;
        for (int attempt = 0; attempt < 2 && !verified; ++attempt) {
            if (attempt > 0) {
                co_await m_registry.clock().sleep(kRetryPauseMs);
                if (stale()) co_return done(false);
            }
            verified = co_await m_probes.health(candidate.address, port, kProbeTimeoutMs);
            if (stale()) co_return done(false);
        }
        break;
    }
    }

    if (verified && m_registry.isLatestCandidate(published)) {
        if (m_registry.recordVerified(session, published)) emit verifiedDevicesChanged();
        qCDebug(lcDiscovery).noquote() << kVerifierTag + "候选设备HTTP验证通过: " + published.toString();
        co_return done(true);
    }
    const bool changed = discard ? m_registry.discardCandidate(session, candidate)
                                 : m_registry.removeVerified(session, candidate);
    if (changed) emit verifiedDevicesChanged();
    PeerInputLog::debug(lcDiscovery, "[MdnsDeviceProvider] candidate failed", m_registry.clock().nowMs(),
                        kVerifierTag + "候选设备HTTP验证失败，不发布到设备列表: " + candidate.name + " (" + candidate.address +
                            ":" + QString::number(candidate.port) + ")");
    co_return done(false);
}

void DiscoveryCandidateVerifier::offerWaiting(int session) {
    // A check that ends at once while claims are offered leaves the offering to this loop.
    if (m_offering || m_registry.sessionGeneration() != session) return;
    m_offering = true;
    const QList<ServiceInfo> waiting = m_registry.takeWaiting();
    for (const ServiceInfo& c : waiting) {
        if (m_registry.sessionGeneration() != session) break;
        if (m_probes.heldOffline && m_probes.heldOffline(c)) continue;
        if (m_registry.rememberDiscovered(session, c)) emit verifiedDevicesChanged();
        Async::startDetached(verify(c, session), "waiting candidate verification");
    }
    m_offering = false;
}

bool DiscoveryCandidateVerifier::contradicts(const ServiceInfo& candidate,
                                             const NetworkUtils::DeviceHttpIdentity& answer) {
    const QString serial = DiscoveryKeys::trimmedSerial(candidate);
    if (!serial.isEmpty() && !answer.serial.isEmpty() &&
        !DiscoveryCandidateVerificationPolicy::serialMatches(serial, answer.serial))
        return true;
    const QString name = candidate.name.trimmed();
    return !name.isEmpty() && !answer.name.isEmpty() && name.compare(answer.name.trimmed(), Qt::CaseInsensitive) != 0;
}
#include "moc_discovery_candidate_verifier.cpp"
