/*
 * Checks announced players over HTTP before they are listed, a limited number at a time. offer
 * keeps the claims that wait, takeTurns picks the next and starts runTurn, which awaits verify and
 * then calls takeTurns again. verify asks the policy what proof is needed, probes the device and
 * reports the result to the registry. The session number ties all this together: work from an
 * older session ends without publishing. Since checks suspend, this object may be gone when they
 * resume, which is tested after each wait.
 */
#include "data/services/discovery/discovery_candidate_verifier.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "data/services/discovery/discovery_candidate_verification_policy.h"
#include "data/services/discovery/discovery_device_registry.h"
#include "core/net/network_utils.h"
#include <QPointer>
#include <algorithm>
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
    // Any probe the caller leaves empty gets the real network function. heldOffline has no
    // default; takeTurns tests it before calling.
    if (!m_probes.localAddress) m_probes.localAddress = [](const QString& t) { return NetworkUtils::getLocalIPAddress(t); };
    if (!m_probes.health) m_probes.health = &NetworkUtils::isDeviceHttpServiceHealthy;
    if (!m_probes.serial) m_probes.serial = &NetworkUtils::getDeviceHttpSerialNumber;
    if (!m_probes.identity) m_probes.identity = &NetworkUtils::readDeviceHttpIdentity;
}

// Returns true only when the candidate is verified now or was already. False may also mean that
// the session changed, the same claim is being checked, or there was no room, so it is not proof
// of a bad device.
QCoro::Task<bool> DiscoveryCandidateVerifier::verify(ServiceInfo candidate, int session, bool force) {
    if (m_registry.sessionGeneration() != session) co_return false;
    const QString endpoint = DiscoveryKeys::endpointKey(candidate);
    // An earlier success counts only for the same endpoint; a changed one is checked again. force
    // skips this shortcut.
    if (!force && m_registry.verifiedEndpoint(session, candidate) == endpoint) co_return true;
    // Per claim: another announcement of this serial and address under another
    // name is checked on its own, never in place of this one.
    const QString key = QString::number(session) + "|" + DiscoveryDeviceRegistry::claimKey(candidate);
    if (m_inFlight.contains(key)) co_return false;
    // A claim the registry's bound left waiting is not checked now: it is offered again as a check ends.
    if (!m_registry.beginCheck(candidate)) co_return false;
    // Entered before the first wait, so a second call for this claim turns back above.
    m_inFlight.insert(key);
    QPointer<DiscoveryCandidateVerifier> self(this);
    // The order matters: self is tested first, because once the object is destroyed m_registry can
    // no longer be reached through it.
    const auto stale = [&] { return !self || m_registry.sessionGeneration() != session; };
    // Every exit from here on must go through done. It frees the claim's key and ends the check in
    // the registry, also when the session has changed; skipping it would block the claim from
    // later checks.
    const auto done = [&](bool result) {
        if (self) {
            m_inFlight.remove(key);
            m_registry.endCheck(candidate, result);
        }
        return result;
    };

    // Whether the claim was heard in this session decides its origin: anything else is treated as
    // remembered history and needs a serial.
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
        // A missing or blank serial fails the check but does not discard the claim, since it does
        // not show that another player answered.
        const QString readSerial = read ? read->trimmed() : QString();
        if (readSerial.isEmpty()) {
            PeerInputLog::debug(lcDiscovery, "[MdnsDeviceProvider] candidate no identity", m_registry.clock().nowMs(),
                                kVerifierTag + "候选HTTP未提供身份，不发布: " + candidate.name + where);
        } else if (!serial.isEmpty()) {
            // Another serial at this address means another device, so the claim is discarded and
            // not merely left unverified.
            verified = DiscoveryCandidateVerificationPolicy::serialMatches(serial, readSerial);
            if (!verified) {
                discard = true;
                PeerInputLog::debug(lcDiscovery, "[MdnsDeviceProvider] candidate serial mismatch", m_registry.clock().nowMs(),
                                    kVerifierTag + "候选身份验证失败: " + candidate.name + " (期望SN=" + serial +
                                        ", 实际SN=" + readSerial + ")");
            }
        } else {
            // The claim came without a serial, so the one just read becomes its identity. The
            // registry may refuse the promotion, and then nothing is published.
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
        const DiscoveryCheckDeadline deadline(m_registry.clock());
        // The first read has a short limit for the first byte and a longer one for the whole
        // reply, so a mute host is noticed early while a slow but talking one may finish.
        const NetworkUtils::DeviceHttpRead read = co_await m_probes.identity(
            candidate.address, port, DiscoveryCheckDeadline::kFirstByteMs, 2 * kProbeTimeoutMs);
        if (stale()) co_return done(false);
        std::optional<NetworkUtils::DeviceHttpIdentity> answer = read.identity;
        const auto contradicted = [&] {
            if (!answer || !contradicts(candidate, *answer)) return false;
            PeerInputLog::debug(lcDiscovery, "[MdnsDeviceProvider] candidate contradicted", m_registry.clock().nowMs(),
                                kVerifierTag + "候选身份与应答不符: " + candidate.name + where + " (应答名称=" +
                                    answer->name + ")");
            return true;
        };
        // Tested before health: a healthy reply from the wrong player must not verify this claim.
        if (contradicted()) {
            discard = true;
            break;
        }
        verified = answer && answer->healthy;
        // A host that accepted and said nothing gives its place up now, not after every retry.
        if (!verified && !deadline.goesOn(read.silent ? DiscoveryProbeOutcome::silent : DiscoveryProbeOutcome::answered)) {
            PeerInputLog::debug(lcDiscovery, "[MdnsDeviceProvider] candidate silent", m_registry.clock().nowMs(),
                                kVerifierTag + "候选主机无应答，结束验证: " + candidate.name + where);
            break;
        }
        // At most two rounds. The first follows the identity read at once; the second comes after
        // a pause and only if the deadline still allows it. A round with no identity so far reads
        // that again before it asks for health.
        for (int attempt = 0; attempt < 2 && !verified; ++attempt) {
            if (attempt > 0) {
                co_await m_registry.clock().sleep(kRetryPauseMs);
                if (stale()) co_return done(false);
                if (!deadline.goesOn(DiscoveryProbeOutcome::answered)) break;
            }
            // The other health paths take any player's answer: while the ping has named no one
            // (its connection dropped, its reply cut short), it is read again first, so a host
            // that is another player is never listed under this claim.
            if (!answer) {
                answer = (co_await m_probes.identity(candidate.address, port, kProbeTimeoutMs, 2 * kProbeTimeoutMs)).identity;
                if (stale()) co_return done(false);
                if (contradicted()) {
                    discard = true;
                    break;
                }
                if (answer && answer->healthy) {
                    verified = true;
                    break;
                }
            }
            verified = co_await m_probes.health(candidate.address, port, kProbeTimeoutMs);
            if (stale()) co_return done(false);
        }
        break;
    }
    }

    // A newer announcement may have replaced this claim while the probes ran; a success for the
    // old one is then not recorded and takes the failure path below.
    if (verified && m_registry.isLatestCandidate(published)) {
        if (m_registry.recordVerified(session, published)) emit verifiedDevicesChanged();
        qCDebug(lcDiscovery).noquote() << kVerifierTag + "候选设备HTTP验证通过: " + published.toString();
        co_return done(true);
    }
    // Only a reply that contradicts the claim discards it. Silence, poor health, a refused
    // promotion or a rejected route go to removeVerified.
    const bool changed = discard ? m_registry.discardCandidate(session, candidate)
                                 : m_registry.removeVerified(session, candidate);
    if (changed) emit verifiedDevicesChanged();
    PeerInputLog::debug(lcDiscovery, "[MdnsDeviceProvider] candidate failed", m_registry.clock().nowMs(),
                        kVerifierTag + "候选设备HTTP验证失败，不发布到设备列表: " + candidate.name + " (" + candidate.address +
                            ":" + QString::number(candidate.port) + ")");
    co_return done(false);
}

// Clears the waiting claims, their order and the per-host counts. m_running stays, because checks
// from the old session still run and count themselves down when they end; setting it to zero here
// would make it go negative.
void DiscoveryCandidateVerifier::resetTurns(int session) {
    m_turnsSession = session;
    m_waiting.clear();
    m_heardOrder.clear();
    m_startedPerHost.clear();
    m_heardCount = 0;
}

// Takes the whole current list each time, not just the news. Known claims keep their place in the
// order, new ones are numbered behind them, and waiting claims no longer listed are dropped.
void DiscoveryCandidateVerifier::offer(const QList<ServiceInfo>& heard, int session, const DiscoveryKnownPlayers& known) {
    if (m_registry.sessionGeneration() != session) return;
    if (m_turnsSession != session) resetTurns(session);
    // The list runs newest heard first; the claims new in it take their order
    // by when they were heard, oldest first (those heard at one instant keep
    // the list's order, which is the order they were first heard in).
    QList<qsizetype> fresh;
    QSet<QString> latest;
    for (qsizetype i = 0; i < heard.size(); ++i) {
        const QString key = DiscoveryDeviceRegistry::claimKey(heard[i]);
        if (!m_heardOrder.contains(key) && !latest.contains(key)) fresh << i;
        latest.insert(key);
    }
    // For new claims A heard at 12 s, then B and C both at 5 s, the numbers given are B 1, C 2, A
    // 3. The stable sort keeps B before C.
    std::stable_sort(fresh.begin(), fresh.end(),
                     [&](qsizetype a, qsizetype b) { return heard[a].lastSeen < heard[b].lastSeen; });
    for (const qsizetype i : std::as_const(fresh)) m_heardOrder.insert(DiscoveryDeviceRegistry::claimKey(heard[i]), ++m_heardCount);
    // The number in m_heardOrder is kept when a waiting claim goes, so one that comes back in the
    // same session regains its old place.
    for (auto it = m_waiting.begin(); it != m_waiting.end();) it = latest.contains(it.key()) ? std::next(it) : m_waiting.erase(it);
    const QString inFlight = QString::number(session) + QLatin1Char('|');
    for (const ServiceInfo& d : heard) {
        const QString key = DiscoveryDeviceRegistry::claimKey(d);
        if (m_inFlight.contains(inFlight + key)) continue;
        if (m_registry.verifiedEndpoint(session, d) == DiscoveryKeys::endpointKey(d)) {
            m_waiting.remove(key);
            continue;
        }
        // Overwrites an entry already waiting, so the check uses the newest details while the
        // order number stays the same.
        m_waiting.insert(key, Waiting{d, DiscoveryTurn{d.address.trimmed().toLower(), m_heardOrder.value(key), known.contains(d)}});
    }
    takeTurns(session);
}

void DiscoveryCandidateVerifier::takeTurns(int session) {
    // A check that ends at once while turns are taken leaves the next turns to this loop.
    if (m_taking) return;
    m_taking = true;
    // Both session tests are repeated on each pass because the signals sent in the loop may lead
    // to a new session. m_running rises inside runTurn.
    while (m_running < DiscoveryCheckTurns::kMaxRunning && m_turnsSession == session &&
           m_registry.sessionGeneration() == session) {
        QList<QString> keys;
        QList<DiscoveryTurn> turns;
        for (auto it = m_waiting.cbegin(); it != m_waiting.cend(); ++it) {
            keys << it.key();
            turns << it->turn;
        }
        const qsizetype i = DiscoveryCheckTurns::next(turns, m_startedPerHost);
        // A negative index means no waiting claim may start now.
        if (i < 0) break;
        const Waiting w = m_waiting.take(keys[i]);
        // A held claim is already out of m_waiting and stays out until a later offer brings it
        // again.
        if (m_probes.heldOffline && m_probes.heldOffline(w.device)) continue;
        // The registry holds it while it is checked; with no room (every place
        // held by a check or an answer) it keeps its turn until a check ends.
        if (m_registry.rememberDiscovered(session, w.device)) emit verifiedDevicesChanged();
        // No room: the claim goes back with its turn unchanged, and the loop ends, as trying again
        // at once would pick it up over and over. The end of a running check calls takeTurns
        // again.
        if (!m_registry.isLatestCandidate(w.device)) {
            m_waiting.insert(keys[i], w);
            break;
        }
        // Counts checks started per host in this session and is not lowered when one ends, so the
        // next choice can take into account how often a host has had its turn.
        ++m_startedPerHost[w.turn.host];
        Async::startDetached(runTurn(w.device, session), "discovery check");
    }
    m_taking = false;
}

// Counts one running check from start to end, whatever verify returns. Afterwards it takes turns
// for m_turnsSession and not for its own session, so a check left over from an old session frees
// its place for the current one.
QCoro::Task<> DiscoveryCandidateVerifier::runTurn(ServiceInfo candidate, int session) {
    ++m_running;
    QPointer<DiscoveryCandidateVerifier> self(this);
    co_await verify(candidate, session);
    if (!self) co_return;
    --m_running;
    takeTurns(m_turnsSession);
}

// Only fields filled in on both sides can contradict. Equal serials do not settle it, since the
// names must agree too: "Hall" and "hall" pass, "Hall" and "Kitchen" do not. A reply with neither
// serial nor name contradicts nothing.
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
