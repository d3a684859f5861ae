/*
 * Follows the speaker group of one bound device: it reads the group's state, polls it while
 * someone watches and the link is online, and searches for peers. Every answer goes through
 * acceptState(), which drops it when the device was bound anew or a later request has already
 * answered. Reads and searches run as detached coroutines; callers that ask meanwhile share the
 * running one through its latch. Volumes the user has just set are kept as pending values and win
 * over the host's until they are cleared. Coroutines check a QPointer after each wait before
 * touching members.
 */
#include "providers/multi_room_provider.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/repositories/multi_room_repository_contract.h"
#include "data/services/session/current_device_source.h"
#include <QPointer>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>

namespace {
const QString kMultiRoomProviderTag = QStringLiteral("[MultiRoomService] ");

}  // namespace

// Callers give up ownership first, with release() or by clearing their map. The timer is deleted
// later and not at once, because this can run inside its own timeout handler; null is accepted.
void MultiRoomProvider::discardTimer(ClockTimer* timer) {
    if (!timer) return;
    timer->stop();
    timer->disconnect();
    timer->deleteLater();
}

MultiRoomProvider::MultiRoomProvider(MultiRoomRepositoryContract& repository, Clock& clock, QObject* parent)
    : QObject(parent), m_repository(repository), m_clock(clock) {}

MultiRoomProvider::~MultiRoomProvider() { dispose(); }

// --- conversions --------------------------------------------------------------

int MultiRoomProvider::volumePercentToDb(int percent) {
    // Spreads 0 to 100 percent evenly over 64 dB, before the clamp to the allowed range: 0 gives
    // -64, 50 gives -32, 75 gives -16 and 100 gives 0.
    const double p = std::clamp(percent, 0, 100);
    return std::clamp(static_cast<int>(std::lround(p * 64.0 / 100.0 - 64.0)), kMinDb, kMaxDb);
}

int MultiRoomProvider::volumeDbToPercent(int db) {
    // The inverse, -32 giving 50, but not an exact one, as there are fewer dB steps than percents:
    // 1 percent becomes -63 dB, which comes back as 2 percent.
    const double d = std::clamp(db, kMinDb, kMaxDb);
    return std::clamp(static_cast<int>(std::lround((d + 64.0) / 64.0 * 100.0)), 0, 100);
}

// --- derived values -----------------------------------------------------------

bool MultiRoomProvider::isLinked() const {
    // A device that follows another's group does not count as linked here, even with peers
    // selected.
    return m_state && !m_state->selectedPeers().isEmpty() && !m_state->isActiveFollower();
}

bool MultiRoomProvider::canEditMembers() const {
    return m_state && m_state->available && m_state->featureEnabled && !m_state->isActiveFollower();
}

bool MultiRoomProvider::canUnlink() const {
    if (!m_state || !m_state->available || !m_state->featureEnabled) return false;
    if (m_state->selectedPeers().isEmpty() || m_state->isActiveFollower()) return false;
    // With no session running the group can be dissolved freely; during one, only by the leader
    // and only when the state allows it.
    return !m_state->hasActiveSession() || (m_state->isActiveLeader() && m_state->canDissolveWhileActive());
}

bool MultiRoomProvider::canSetGroupVolume() const {
    return m_state && m_state->available && m_state->featureEnabled && m_state->isActiveLeader() &&
           !m_state->selectedPeers().isEmpty() && m_state->canSetVolumes();
}

QList<MultiRoomPeer> MultiRoomProvider::availablePeers() const {
    QList<MultiRoomPeer> out;
    if (!m_state) return out;
    for (const MultiRoomPeer& p : m_state->peers)
        if (p.isSelectable()) out.append(p);
    return out;
}

QList<MultiRoomPeer> MultiRoomProvider::selectedPeers() const {
    return m_state ? m_state->selectedPeers() : QList<MultiRoomPeer>();
}

QStringList MultiRoomProvider::selectedPeerIds() const { return m_state ? m_state->selectedPeerIds() : QStringList(); }

int MultiRoomProvider::groupVolumeDb() const {
    // The user's value not yet settled comes first, so the slider does not jump back to the host's
    // old one.
    if (m_pendingGroupVolumeDb) return *m_pendingGroupVolumeDb;
    return volumePercentToDb(m_state ? m_state->groupVolumePercent : kDefaultGroupVolumePercent);
}

int MultiRoomProvider::peerVolumeDb(const QString& deviceId) const {
    // Looks for the user's pending value, then the host's reading for this peer, then the group
    // volume. A negative percent means the host gave no reading.
    if (const auto it = m_pendingPeerVolumeDb.constFind(deviceId); it != m_pendingPeerVolumeDb.cend()) return *it;
    if (m_state)
        if (const auto peer = m_state->peerById(deviceId); peer && peer->volumePercent >= 0)
            return volumePercentToDb(peer->volumePercent);
    return groupVolumeDb();
}

bool MultiRoomProvider::isSelectedPeerHost(const QString& address) const {
    const QString wanted = address.trimmed();
    for (const MultiRoomPeer& p : selectedPeers())
        if (p.host.trimmed() == wanted) return true;
    return false;
}

QString MultiRoomProvider::peerName(const QString& deviceId) const {
    if (!m_state) return {};
    const auto peer = m_state->peerById(deviceId);
    return peer ? peer->name : QString();
}

namespace {
// volumePercent is passed on raw and may be negative; volumeDb is already resolved by
// peerVolumeDb() and can be shown as it is.
QVariantMap multiRoomPeerMap(const MultiRoomPeer& p, int volumeDb) {
    return {{"deviceId", p.deviceId},
            {"name", p.name},
            {"host", p.host},
            {"port", p.port},
            {"selected", p.selected},
            {"ready", p.ready},
            {"volumePercent", p.volumePercent},
            {"volumeDb", volumeDb},
            {"selectable", p.isSelectable()},
            {"joinable", p.isJoinable()}};
}
}  // namespace

QVariantList MultiRoomProvider::availablePeersForQml() const {
    QVariantList out;
    for (const MultiRoomPeer& p : availablePeers()) out.append(multiRoomPeerMap(p, peerVolumeDb(p.deviceId)));
    return out;
}

QVariantList MultiRoomProvider::selectedPeersForQml() const {
    QVariantList out;
    for (const MultiRoomPeer& p : selectedPeers()) out.append(multiRoomPeerMap(p, peerVolumeDb(p.deviceId)));
    return out;
}

// --- bookkeeping --------------------------------------------------------------

bool MultiRoomProvider::bindingCurrent(const QString& address, quint64 binding) const {
    // The address alone is not enough: after binding A, then B, then A again it matches once more,
    // but the generation has moved on by two, so a late answer to the first binding is still
    // dropped.
    return !m_disposed && m_deviceAddress == address && m_bindingGeneration == binding;
}

void MultiRoomProvider::notify() {
    if (!m_disposed) emit changed();
}

void MultiRoomProvider::setError(const QString& message) {
    // Logged even after dispose(), when no signal goes out any more.
    qCDebug(lcDeviceApi).noquote() << kMultiRoomProviderTag + QStringLiteral("command failed: ") + message;
    if (m_disposed) return;
    emit errorOccurred(message);
    emit changed();
}

void MultiRoomProvider::stopTimers() {
    stopPoll();
    discardTimer(m_groupVolumeTimer.release());
    for (ClockTimer* t : std::as_const(m_peerVolumeTimers)) discardTimer(t);
    m_peerVolumeTimers.clear();
}

// --- the poll ---------------------------------------------------------------------

qint64 MultiRoomProvider::pollDelayAfter(int failures) {
    // Doubles the interval for each failure in a row: two failures give four times
    // kPollIntervalMs, unless kPollBackoffMaxMs is lower. The loop ends at the cap, so a long run
    // of failures cannot overflow the delay.
    qint64 delay = kPollIntervalMs;
    for (int i = 0; i < failures && delay < kPollBackoffMaxMs; ++i) delay *= 2;
    return std::min(delay, kPollBackoffMaxMs);
}

bool MultiRoomProvider::pollWanted() const {
    return !m_disposed && m_deviceAddress && m_watchers > 0 && m_linkOnline;
}

void MultiRoomProvider::stopPoll() {
    discardTimer(m_pollTimer.release());
    // A poll still out finishes, but changes nothing.
    ++m_pollSerial;
}

// The poll repeats at `delayMs` until the pace changes.
void MultiRoomProvider::schedulePoll(qint64 delayMs) {
    if (!m_pollTimer) {
        m_pollTimer = m_clock.createTimer();
        // The timer repeats so that the poll lives on through rounds in which pollNow() returns
        // without a read.
        m_pollTimer->setSingleShot(false);
        connect(m_pollTimer.get(), &ClockTimer::timeout, this, &MultiRoomProvider::pollNow);
    }
    m_pollIntervalMs = delayMs;
    m_pollTimer->start(delayMs);
}

// Starts, keeps or stops the poll after a change of watchers, link or binding.
void MultiRoomProvider::updatePolling(bool readNow) {
    if (!pollWanted()) {
        stopPoll();
        return;
    }
    if (readNow) pollNow();
    // A timer already running keeps its pace; a caller that wants a new one must stop it first, as
    // bindDevice() and followLink() do.
    if (!m_pollTimer || !m_pollTimer->isActive()) schedulePoll(pollDelayAfter(m_pollFailures));
}

void MultiRoomProvider::pollNow() {
    if (!pollWanted()) return;
    // A read for an earlier binding does not count, as its answer will be dropped.
    const bool refreshing = m_refresh && m_refresh->address == *m_deviceAddress &&
                            m_refresh->binding == m_bindingGeneration;
    // A read still out answers for this round.
    if (m_isLoading || m_activeConfirmations > 0 || refreshing) return;
    // The new serial takes the pace away from any older poll still out: that one may still deliver
    // a state, but no longer changes the failure count or the timer.
    Async::startDetached(runPoll(++m_pollSerial), "multi-room poll");
}

QCoro::Task<> MultiRoomProvider::runPoll(quint64 serial) {
    QPointer<MultiRoomProvider> self(this);
    const bool ok = co_await refreshState(true);
    if (!self || serial != m_pollSerial) co_return;
    m_pollFailures = ok ? 0 : m_pollFailures + 1;
    const qint64 next = pollDelayAfter(m_pollFailures);
    // The timer is started again only when it is not running or the delay differs. After a first
    // failure the delay doubles; the next success brings back the base interval.
    if (pollWanted() && (!m_pollTimer || !m_pollTimer->isActive() || next != m_pollIntervalMs)) schedulePoll(next);
}

void MultiRoomProvider::beginWatching() {
    if (m_disposed) return;
    // Only the first watcher starts the poll, with a read at once; later ones share it.
    if (++m_watchers == 1) updatePolling(true);
}

void MultiRoomProvider::endWatching() {
    // An end without a matching begin is ignored, so the count does not drop below zero.
    if (m_watchers == 0) return;
    if (--m_watchers == 0) updatePolling(false);
}

void MultiRoomProvider::followLink(bool online, quint64 generation, bool readNow) {
    // A new generation while still online also counts: the link was replaced without an offline
    // report in between.
    const bool reconnected = online && (!m_linkOnline || generation != m_linkGeneration);
    m_linkOnline = online;
    m_linkGeneration = generation;
    if (!online) {
        stopPoll();
        return;
    }
    if (!reconnected) return;
    // A new binding reads by itself and starts its own back-off.
    if (!readNow) {
        updatePolling(false);
        return;
    }
    // A new connection may find the group changed, and the service back.
    m_pollFailures = 0;
    // Drops the timer with its backed-off delay, so updatePolling() schedules a new one at the
    // base interval.
    stopPoll();
    updatePolling(true);
}

bool MultiRoomProvider::acceptState(const MultiRoomState& state, quint64 sequence, const QString& address,
                                    quint64 binding) {
    // Sequences are handed out when a request is sent. Once the answer to request 5 is in, a late
    // answer to request 4 is refused, so an older state cannot cover a newer one.
    if (!bindingCurrent(address, binding) || sequence < m_acceptedFetchSequence) return false;
    m_acceptedFetchSequence = sequence;
    m_state = state;
    // Forgets pending volumes of peers that are no longer in the state.
    for (auto it = m_pendingPeerVolumeDb.begin(); it != m_pendingPeerVolumeDb.end();) {
        if (!state.peerById(it.key()))
            it = m_pendingPeerVolumeDb.erase(it);
        else
            ++it;
    }
    // Members with nothing of the user's in flight show the host's value again.
    if (!m_pendingGroupVolumeDb) {
        // A member without a reading keeps the user's value, as the host gave nothing to put in
        // its place.
        for (const MultiRoomPeer& p : state.selectedPeers())
            if (!m_peerVolumeOperationIds.contains(p.deviceId) && !m_peerVolumeTimers.contains(p.deviceId) &&
                p.volumePercent >= 0)
                m_pendingPeerVolumeDb.remove(p.deviceId);
    }
    notify();
    return true;
}

// --- binding and reads ----------------------------------------------------------

QCoro::Task<> MultiRoomProvider::bindDevice(QString address) {
    if (m_disposed) co_return;
    const QString trimmed = address.trimmed();
    const std::optional<QString> next = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    // Binding the same address again does nothing, so the state and the running poll survive; an
    // empty address unbinds.
    if (next == m_deviceAddress) co_return;

    // Raised before anything is cleared, so that answers still on their way for the old device
    // fail bindingCurrent().
    ++m_bindingGeneration;
    ++m_membershipGeneration;
    ++m_groupVolumeGeneration;
    stopTimers();
    m_pollFailures = 0;
    m_deviceAddress = next;
    m_state.reset();
    m_isLoading = false;
    m_isExpanded = false;
    m_pendingGroupVolumeDb.reset();
    m_pendingPeerVolumeDb.clear();
    m_peerVolumeOperationIds.clear();
    // Tells QML about the emptied state before the first read, so the old device's group does not
    // stay on show meanwhile.
    notify();
    if (!next) co_return;

    const quint64 binding = m_bindingGeneration;
    QPointer<MultiRoomProvider> self(this);
    const bool read = co_await refreshState(false);
    if (!self || !bindingCurrent(*next, binding)) co_return;
    // The first read sets the pace of the poll.
    m_pollFailures = read ? 0 : 1;
    // The link may have started the poll during the read. Stopping the timer lets updatePolling()
    // set the pace that fits the outcome: the base interval after success, one doubling after a
    // failure.
    if (m_pollTimer) m_pollTimer->stop();
    updatePolling(false);
}

// Starts a read or joins one already out for this binding; true when its state was accepted.
// `silent` counts only for the call that starts the read.
QCoro::Task<bool> MultiRoomProvider::refreshState(bool silent) {
    if (m_disposed || !m_deviceAddress) co_return false;
    const QString address = *m_deviceAddress;
    const quint64 binding = m_bindingGeneration;
    std::shared_ptr<AsyncLatch> latch;
    // A running search is joined first, because it ends with a read of its own.
    if (m_discovery && m_discovery->address == address && m_discovery->binding == binding) {
        latch = m_discovery->latch;
    } else if (m_refresh && m_refresh->address == address && m_refresh->binding == binding) {
        latch = m_refresh->latch;
    } else {
        latch = AsyncLatch::create();
        // Recorded before the task is started, because runRefresh() clears it at its end and may
        // get there without ever waiting.
        m_refresh = InFlight{latch, address, binding};
        Async::startDetached(runRefresh(address, binding, silent, latch), "multi-room refresh");
    }
    co_await AsyncLatch::wait(latch, m_clock, -1);
    co_return latch->outcome() == 1;
}

QCoro::Task<> MultiRoomProvider::runRefresh(QString address, quint64 binding, bool silent,
                                            std::shared_ptr<AsyncLatch> latch) {
    QPointer<MultiRoomProvider> self(this);
    bool accepted = false;
    if (!silent) {
        m_isLoading = true;
        notify();
    }
    const quint64 sequence = ++m_fetchSequence;
    const MultiRoomResult result = co_await m_repository.getState(address);
    if (self) {
        if (result.ok()) accepted = acceptState(*result, sequence, address, binding);
        if (!silent && bindingCurrent(address, binding)) {
            m_isLoading = false;
            notify();
        }
        // After a new binding m_refresh may belong to another read, so only its own entry is
        // cleared. This comes before the latch opens, so that a resumed caller can start a fresh
        // read.
        if (m_refresh && m_refresh->latch == latch) m_refresh.reset();
    }
    // Opened even when the provider is gone or the read failed, as callers would otherwise wait on
    // it for good.
    latch->openWith(accepted ? 1 : 0);
}

QCoro::Task<> MultiRoomProvider::refreshSilently() { co_await refreshState(true); }

// --- peer search ----------------------------------------------------------------

QCoro::Task<bool> MultiRoomProvider::discoverPeers() {
    if (m_disposed || !m_deviceAddress) co_return false;
    const QString address = *m_deviceAddress;
    const quint64 binding = m_bindingGeneration;
    std::shared_ptr<AsyncLatch> latch;
    if (m_discovery && m_discovery->address == address && m_discovery->binding == binding) {
        latch = m_discovery->latch;
    } else {
        latch = AsyncLatch::create();
        m_discovery = InFlight{latch, address, binding};
        Async::startDetached(runDiscovery(address, binding, latch), "multi-room peer search");
    }
    co_await AsyncLatch::wait(latch, m_clock, -1);
    co_return latch->outcome() == 1;
}

QCoro::Task<> MultiRoomProvider::runDiscovery(QString address, quint64 binding, std::shared_ptr<AsyncLatch> latch) {
    QPointer<MultiRoomProvider> self(this);
    const bool found = co_await discoveryBody(address, binding);
    if (self) {
        if (bindingCurrent(address, binding)) {
            // Cleared here and not in discoveryBody(), so that one place covers all its early
            // returns.
            m_isLoading = false;
            notify();
        }
        if (m_discovery && m_discovery->latch == latch) m_discovery.reset();
    }
    latch->openWith(found ? 1 : 0);
}

QCoro::Task<bool> MultiRoomProvider::discoveryBody(QString address, quint64 binding) {
    QPointer<MultiRoomProvider> self(this);
    // Lets a read already out finish first; a read that is not silent clears m_isLoading at its
    // end and would do so in the middle of the search.
    if (m_refresh && m_refresh->address == address && m_refresh->binding == binding) {
        co_await AsyncLatch::wait(m_refresh->latch, m_clock, -1);
        if (!self || !bindingCurrent(address, binding)) co_return false;
    }
    m_isLoading = true;
    notify();

    quint64 sequence = ++m_fetchSequence;
    const MultiRoomResult searched = co_await m_repository.refreshPeers(address);
    if (!self || !searched.ok() || !acceptState(*searched, sequence, address, binding)) co_return false;

    Clock& clock = m_clock;
    // The answer to the search is shown at once; the read after this pause picks up peers that the
    // device lists only later.
    co_await clock.sleep(kDiscoveryWaitMs);
    if (!self || !bindingCurrent(address, binding)) co_return false;

    // A fresh number places this read after the search, so its state replaces the earlier one.
    sequence = ++m_fetchSequence;
    const MultiRoomResult read = co_await m_repository.getState(address);
    if (!self || !read.ok() || !acceptState(*read, sequence, address, binding)) co_return false;
    // The state is kept either way; the result is true only when the device also offers the
    // feature and has it switched on.
    co_return read->available && read->featureEnabled;
}

// --- the rest -------------------------------------------------------------------------

void MultiRoomProvider::setExpanded(bool expanded) {
    if (m_isExpanded == expanded) return;
    m_isExpanded = expanded;
    notify();
}

void MultiRoomProvider::dispose() {
    if (m_disposed) return;
    // Set first, so that notify() and bindingCurrent() already refuse while the rest is taken
    // down. Coroutines still waiting are not cancelled; they end at their checks. The destructor
    // calls this too, and a second call does nothing.
    m_disposed = true;
    ++m_bindingGeneration;
    ++m_membershipGeneration;
    ++m_groupVolumeGeneration;
    stopTimers();
}

void MultiRoomProvider::followSession(CurrentDeviceSource& session) {
    auto follow = [this, s = &session] {
        const QString address = s->currentDeviceAddress().trimmed();
        const bool rebinding = address != deviceAddress();
        // The bind runs up to its first wait at once, so followLink() already sees the new
        // address. It is told not to read, because the bind does that itself.
        if (rebinding) requestBind(address);
        followLink(s->linkState() == DeviceLinkState::online, s->currentDeviceValue().generation, !rebinding);
    };
    session.observeCurrentDevice(this, follow);
    // Takes over the session's present state, without waiting for its next change.
    follow();
}

void MultiRoomProvider::requestBind(const QString& address) {
    // The request methods return at once and leave the work to a detached coroutine. Refresh,
    // search, members and unlink report their result by a finished signal; the bind shows only
    // through changed().
    Async::startDetached(runRequestedBind(address), "multi-room bind");
}
void MultiRoomProvider::requestRefresh() { Async::startDetached(runRequestedRefresh(), "multi-room refresh"); }
void MultiRoomProvider::requestDiscoverPeers() { Async::startDetached(runRequestedDiscovery(), "multi-room peer search"); }
void MultiRoomProvider::requestSetMembers(const QStringList& deviceIds, bool startPlayback) {
    Async::startDetached(runRequestedSetMembers(deviceIds, startPlayback), "multi-room members");
}
void MultiRoomProvider::requestUnlink() { Async::startDetached(runRequestedUnlink(), "multi-room unlink"); }
void MultiRoomProvider::changeGroupVolumeDb(int db) { updateGroupVolumeDb(db); }
void MultiRoomProvider::changePeerVolumeDb(const QString& deviceId, int db) { updatePeerVolumeDb(deviceId, db); }

// The address is taken by value, since the coroutine can outlive the caller's string.
QCoro::Task<> MultiRoomProvider::runRequestedBind(QString address) { co_await bindDevice(std::move(address)); }

QCoro::Task<> MultiRoomProvider::runRequestedRefresh() {
    QPointer<MultiRoomProvider> self(this);
    const bool ok = co_await refreshState(false);
    // The wait can outlast the provider, so the signal goes out only while it still exists; the
    // three wrappers below do the same.
    if (self) emit refreshFinished(ok);
}

QCoro::Task<> MultiRoomProvider::runRequestedDiscovery() {
    QPointer<MultiRoomProvider> self(this);
    const bool ok = co_await discoverPeers();
    if (self) emit discoverPeersFinished(ok);
}

QCoro::Task<> MultiRoomProvider::runRequestedSetMembers(QStringList deviceIds, bool startPlayback) {
    QPointer<MultiRoomProvider> self(this);
    const bool ok = co_await setMembers(std::move(deviceIds), startPlayback);
    if (self) emit setMembersFinished(ok);
}

QCoro::Task<> MultiRoomProvider::runRequestedUnlink() {
    QPointer<MultiRoomProvider> self(this);
    const bool ok = co_await unlink();
    if (self) emit unlinkFinished(ok);
}
#include "moc_multi_room_provider.cpp"
