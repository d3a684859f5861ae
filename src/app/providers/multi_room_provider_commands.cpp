// The user's commands of MultiRoomProvider: members, unlinking and the
// volumes, each confirmed by re-reading the host's state. Kept apart from the
// binding and polling in multi_room_provider.cpp so neither is slow to build.
#include "providers/multi_room_provider.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "data/repositories/multi_room_repository_contract.h"
#include "my_app.h"
#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>

namespace {
// Compared as sets, so the order in which the host lists its members does not matter.
QSet<QString> multiRoomIdSet(const QStringList& ids) { return QSet<QString>(ids.cbegin(), ids.cend()); }
}  // namespace

MultiRoomProvider* MultiRoomProvider::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::multiRoomProvider);
}

// --- confirmation -----------------------------------------------------------------

QCoro::Task<std::optional<MultiRoomState>> MultiRoomProvider::waitForConfirmedState(
    QString address, quint64 binding, std::function<bool()> operationCurrent,
    std::function<bool(const MultiRoomState&)> applied) {
    // The provider can be destroyed while a read or a sleep is suspended. `self` turns null then,
    // and it has to be tested after each co_await before any member is touched.
    QPointer<MultiRoomProvider> self(this);
    Clock& clock = m_clock;
    // One budget for the whole wait: reads and pauses share these 4000 ms, and each read is given
    // only what is left of them.
    const qint64 deadline = clock.nowMs() + kConfirmTimeoutMs;
    ++m_activeConfirmations;
    // Runs on every way out, so the count of running confirmations cannot stay raised after a
    // break or an early return.
    const auto uncount = qScopeGuard([self] {
        if (self) --self->m_activeConfirmations;
    });

    // The order of the tests matters: `operationCurrent` captures a raw `this` in the callers, so
    // it may run only after `self` is known to be alive.
    while (self && bindingCurrent(address, binding) && operationCurrent()) {
        qint64 left = deadline - clock.nowMs();
        if (left <= 0) break;
        // Numbered before the request goes out, so the number tells when a read was started, not
        // when its answer arrived.
        const quint64 sequence = ++m_fetchSequence;
        const MultiRoomResult read = co_await m_repository.getState(address, left);
        if (!self) break;
        const bool stillCurrent = operationCurrent() && bindingCurrent(address, binding);
        if (read.ok()) {
            // A read with a lower number than the accepted one would put older state over newer.
            // It is dropped and the wait ends without a result.
            if (!stillCurrent || sequence < m_acceptedFetchSequence) break;
            acceptState(*read, sequence, address, binding);
            // The state is accepted even when it does not yet show the change; only a match ends
            // the wait with success.
            if (applied(*read)) co_return *read;
        } else if (!stillCurrent) {
            // A failed read alone does not end the wait: while the operation is still current, it
            // is tried again until the deadline.
            break;
        }
        // Measured again because the read used up time. With 100 ms left the pause is 100 ms
        // instead of 250, and the next pass then finds the deadline reached.
        left = deadline - clock.nowMs();
        if (left <= 0) break;
        co_await clock.sleep(std::min(kConfirmStepMs, left));
    }
    co_return std::nullopt;
}

// --- members ----------------------------------------------------------------------

QCoro::Task<bool> MultiRoomProvider::setMembers(QStringList deviceIds, bool startPlayback) {
    // Trims the ids and drops blanks and repeats, keeping first-seen order: " a ", "a", "" becomes
    // just "a". A list of nothing but blanks is refused below like an empty one.
    QStringList ids;
    for (const QString& id : std::as_const(deviceIds)) {
        const QString trimmed = id.trimmed();
        if (!trimmed.isEmpty() && !ids.contains(trimmed)) ids.append(trimmed);
    }
    if (m_disposed || !m_deviceAddress || !m_state || ids.isEmpty()) {
        setError(QStringLiteral("请选择可联动设备"));
        co_return false;
    }
    if (!canEditMembers()) {
        setError(QStringLiteral("当前设备不能编辑房间联动"));
        co_return false;
    }
    // All ids are checked before anything is sent, so one unknown or unselectable id refuses the
    // whole request and leaves the group as it was.
    for (const QString& id : std::as_const(ids)) {
        const bool selectable = std::any_of(m_state->peers.cbegin(), m_state->peers.cend(), [&id](const MultiRoomPeer& p) {
            return p.deviceId == id && p.isSelectable();
        });
        if (!selectable) {
            setError(QStringLiteral("所选设备已离线，请刷新后重试"));
            co_return false;
        }
    }

    // Copied because the binding can change during the awaits; the copies are what `current`
    // compares with.
    const QString address = *m_deviceAddress;
    const quint64 binding = m_bindingGeneration;
    // The counter is shared with unlink(): a later setMembers() or unlink() makes this one stale.
    // A stale operation returns false without reporting an error, since the newer one now speaks
    // for the group.
    const quint64 operation = ++m_membershipGeneration;
    // Named, not temporaries of the co_await below: GCC 12 destroys such
    // temporaries twice.
    const std::function<bool()> current = [this, address, binding, operation] {
        return bindingCurrent(address, binding) && m_membershipGeneration == operation;
    };
    QPointer<MultiRoomProvider> self(this);

    const MultiRoomResult sent = co_await m_repository.setMembers(address, ids);
    // `self` comes first, as `current` reads members through `this`.
    if (!self || !current()) co_return false;
    if (!sent.ok()) {
        setError(sent.error.message);
        co_return false;
    }
    const QSet<QString> wanted = multiRoomIdSet(ids);
    const std::function<bool(const MultiRoomState&)> applied = [wanted, startPlayback](const MultiRoomState& s) {
        // The match is exact: for wanted {a, b} a host showing b, a passes, while a, b, c or a
        // alone does not.
        return multiRoomIdSet(s.selectedPeerIds()) == wanted && (!startPlayback || s.isActiveLeader());
    };
    const auto confirmed = co_await waitForConfirmedState(address, binding, current, applied);
    if (!self) co_return false;
    if (confirmed) co_return true;
    if (current())
        setError(startPlayback ? QStringLiteral("联动设备已设置，但未能开始联动播放")
                               : QStringLiteral("联动设备设置未生效，请重试"));
    co_return false;
}

QCoro::Task<bool> MultiRoomProvider::unlink() {
    // Without a host there is nothing to dissolve, so this fails silently; a host that cannot be
    // unlinked gets an error text.
    if (m_disposed || !m_deviceAddress) co_return false;
    if (!canUnlink()) {
        setError(QStringLiteral("当前设备不能解除房间联动"));
        co_return false;
    }
    const QString address = *m_deviceAddress;
    const quint64 binding = m_bindingGeneration;
    const quint64 operation = ++m_membershipGeneration;
    const std::function<bool()> current = [this, address, binding, operation] {
        return bindingCurrent(address, binding) && m_membershipGeneration == operation;
    };
    QPointer<MultiRoomProvider> self(this);

    const MultiRoomResult sent = co_await m_repository.unlink(address);
    if (!self || !current()) co_return false;
    if (!sent.ok()) {
        setError(sent.error.message);
        co_return false;
    }
    const std::function<bool(const MultiRoomState&)> applied = [](const MultiRoomState& s) {
        // All three must hold: no members, no active session and no role. A host that has dropped
        // its members but still reports a role is read again.
        return s.selectedPeers().isEmpty() && !s.hasActiveSession() && s.role == MultiRoomState::RoleNone;
    };
    const auto confirmed = co_await waitForConfirmedState(address, binding, current, applied);
    if (!self) co_return false;
    if (!confirmed) {
        if (current()) setError(QStringLiteral("解除房间联动未生效，请重试"));
        co_return false;
    }
    // Done only after confirmation, so a failed unlink leaves the panel open and the pending
    // volumes in place. Once the group is gone, those volumes have nothing to apply to.
    m_isExpanded = false;
    m_pendingGroupVolumeDb.reset();
    m_pendingPeerVolumeDb.clear();
    notify();
    co_return true;
}

// --- volumes ------------------------------------------------------------------------

void MultiRoomProvider::updateGroupVolumeDb(int db, ErrorCallback onError) {
    if (m_disposed || !m_deviceAddress || !m_state || !canSetGroupVolume()) return;
    const QString address = *m_deviceAddress;
    const quint64 binding = m_bindingGeneration;
    // Makes every earlier group change stale, whether it is still waiting for its timer or already
    // sent.
    const quint64 generation = ++m_groupVolumeGeneration;
    const int target = std::clamp(db, kMinDb, kMaxDb);

    // The level, the member volumes and the backup are all collected before the pending values
    // below are written, so they describe the moment before this change.
    const int before = groupVolumeDb();
    QList<QPair<QString, int>> members;
    for (const MultiRoomPeer& p : m_state->selectedPeers()) members.append({p.deviceId, peerVolumeDb(p.deviceId)});
    const QHash<QString, int> backup = m_pendingPeerVolumeDb;

    // Members follow the group by the same step and keep their offsets.
    m_pendingGroupVolumeDb = target;
    // Example: the group goes from -20 to -14, a step of +6. A member at -30 moves to -24; one at
    // -3 would reach 3 and is held at 0, so its offset shrinks from 17 to 14.
    for (const auto& [id, memberDb] : std::as_const(members))
        m_pendingPeerVolumeDb.insert(id, std::clamp(memberDb + target - before, kMinDb, kMaxDb));
    notify();

    // Released rather than overwritten, because assigning to the unique_ptr would delete the old
    // timer at once. Each call starts the 140 ms again, so a drag sends only its last value.
    discardTimer(m_groupVolumeTimer.release());
    m_groupVolumeTimer = m_clock.createTimer();
    m_groupVolumeTimer->setSingleShot(true);
    connect(m_groupVolumeTimer.get(), &ClockTimer::timeout, this,
            [this, address, binding, generation, target, backup, onError = std::move(onError)] {
                // The coroutine takes its arguments by value and so owns them; it does not depend
                // on this lambda, which goes away with the timer.
                Async::startDetached(sendGroupVolume(address, binding, generation, target, backup, onError),
                                     "multi-room group volume");
            });
    m_groupVolumeTimer->start(kVolumeDebounceMs);
}

QCoro::Task<> MultiRoomProvider::sendGroupVolume(QString address, quint64 binding, quint64 generation, int db,
                                                 QHash<QString, int> memberBackup, ErrorCallback onError) {
    const std::function<bool()> current = [this, address, binding, generation] {
        return bindingCurrent(address, binding) && m_groupVolumeGeneration == generation;
    };
    if (!current()) co_return;
    QPointer<MultiRoomProvider> self(this);
    // Converted once; the confirmation compares this same percent with the host's, so no rounding
    // back to dB comes into it.
    const int percent = volumeDbToPercent(db);

    QString failure;
    const MultiRoomResult sent = co_await m_repository.setGroupVolume(address, percent);
    // A newer change has replaced the pending values by now, so they are left alone: neither
    // cleared nor rolled back.
    if (!self || !current()) co_return;
    if (!sent.ok()) {
        failure = sent.error.message;
    } else {
        const std::function<bool(const MultiRoomState&)> applied = [percent](const MultiRoomState& s) {
            return s.groupVolumePercent == percent;
        };
        const auto confirmed = co_await waitForConfirmedState(address, binding, current, applied);
        if (!self || !current()) co_return;
        if (confirmed) {
            m_pendingGroupVolumeDb.reset();
            // Only members whose volume the host reported lose their pending value; one with a
            // negative percent keeps showing it.
            for (const MultiRoomPeer& p : confirmed->selectedPeers())
                if (p.volumePercent >= 0) m_pendingPeerVolumeDb.remove(p.deviceId);
            notify();
            co_return;
        }
        failure = QStringLiteral("联动音量设置未生效");
    }

    // Refusal and missing confirmation both end here: the group's pending value goes and the
    // members return to the backup taken when the change was made.
    m_pendingGroupVolumeDb.reset();
    m_pendingPeerVolumeDb = memberBackup;
    notify();
    setError(failure);
    if (onError) onError(failure);
    // The callback is foreign code and may have destroyed the provider, so this is checked before
    // the signal and the re-read.
    if (!self) co_return;
    emit groupVolumeFailed(failure);
    Async::startDetached(refreshSilently(), "multi-room re-read after a refused volume");
}

void MultiRoomProvider::updatePeerVolumeDb(const QString& deviceId, int db, ErrorCallback onError) {
    if (m_disposed || !m_deviceAddress || !m_state) return;
    const auto peer = m_state->peerById(deviceId);
    if (!peer || !peer->selected || !peer->isJoinable() || !canSetGroupVolume()) return;

    const QString address = *m_deviceAddress;
    const quint64 binding = m_bindingGeneration;
    // Counted per member, so moving one member's slider does not cancel another's change. The
    // first operation gets 1, as 0 stands for none.
    const quint64 operation = m_peerVolumeOperationIds.value(deviceId, 0) + 1;
    m_peerVolumeOperationIds.insert(deviceId, operation);
    // Taken before the pending value is replaced, because this is the level put back if the change
    // fails.
    const int rollbackDb = peerVolumeDb(deviceId);
    const int target = std::clamp(db, kMinDb, kMaxDb);
    m_pendingPeerVolumeDb.insert(deviceId, target);
    notify();

    discardTimer(m_peerVolumeTimers.take(deviceId));
    // The map holds a bare pointer, so from here the timer is freed through discardTimer(), not by
    // a smart pointer.
    ClockTimer* timer = m_clock.createTimer().release();
    m_peerVolumeTimers.insert(deviceId, timer);
    timer->setSingleShot(true);
    connect(timer, &ClockTimer::timeout, this,
            [this, address, binding, deviceId, host = peer->host, operation, target, rollbackDb,
             onError = std::move(onError)] {
                Async::startDetached(
                    sendPeerVolume(address, binding, deviceId, host, operation, target, rollbackDb, onError),
                    "multi-room member volume");
            });
    timer->start(kVolumeDebounceMs);
}

bool MultiRoomProvider::peerOperationCurrent(const QString& deviceId, const QString& address, quint64 binding,
                                             quint64 operation, const QString& peerHost) const {
    // Stricter than the group check: the member must also still be selected and at the host
    // address it had when the change was made. Otherwise the answer is ignored.
    if (!bindingCurrent(address, binding) || m_peerVolumeOperationIds.value(deviceId, 0) != operation) return false;
    if (!m_state) return false;
    const auto peer = m_state->peerById(deviceId);
    return peer && peer->selected && peer->host.trimmed() == peerHost.trimmed();
}

void MultiRoomProvider::finishPeerOperation(const QString& deviceId, quint64 operation) {
    // Only the latest operation may clean up. If 1 is still awaiting its answer while 2 waits in
    // the timer, 1 ends here; going on would discard the timer of 2 and lose that change.
    if (m_peerVolumeOperationIds.value(deviceId, 0) != operation) return;
    m_peerVolumeOperationIds.remove(deviceId);
    discardTimer(m_peerVolumeTimers.take(deviceId));
}

QCoro::Task<> MultiRoomProvider::sendPeerVolume(QString address, quint64 binding, QString deviceId, QString peerHost,
                                                quint64 operation, int db, int rollbackDb, ErrorCallback onError) {
    QPointer<MultiRoomProvider> self(this);
    // Covers every exit, including the stale one before anything is sent. That exit can run inside
    // the timer's own timeout, which is why the timer is deleted later and not on the spot.
    const auto finish = qScopeGuard([self, deviceId, operation] {
        if (self) self->finishPeerOperation(deviceId, operation);
    });
    const std::function<bool()> current = [this, deviceId, address, binding, operation, peerHost] {
        return peerOperationCurrent(deviceId, address, binding, operation, peerHost);
    };
    if (!current()) co_return;
    const int percent = volumeDbToPercent(db);

    QString failure;
    const MultiRoomResult sent = co_await m_repository.setPeerVolume(address, deviceId, percent);
    if (!self || !current()) co_return;
    if (!sent.ok()) {
        failure = sent.error.message.trimmed();
    } else {
        const std::function<bool(const MultiRoomState&)> applied = [deviceId, percent](const MultiRoomState& s) {
            const auto p = s.peerById(deviceId);
            // The percent alone is not enough: the member must also be selected and ready.
            return p && p->selected && p->ready && p->volumePercent == percent;
        };
        const auto confirmed = co_await waitForConfirmedState(address, binding, current, applied);
        if (!self) co_return;
        if (confirmed) {
            m_pendingPeerVolumeDb.remove(deviceId);
            notify();
            co_return;
        }
        failure = peerName(deviceId) + QStringLiteral("音量设置未生效");
    }
    // If a newer change took over or the member left the group, there is no rollback and no error.
    if (!current()) co_return;

    m_pendingPeerVolumeDb.insert(deviceId, rollbackDb);
    notify();
    // A refusal may carry a blank message; the text then names the member instead.
    if (failure.isEmpty()) failure = peerName(deviceId) + QStringLiteral("音量设置失败");
    setError(failure);
    if (onError) onError(failure);
    if (self) emit peerVolumeFailed(deviceId, failure);
}
