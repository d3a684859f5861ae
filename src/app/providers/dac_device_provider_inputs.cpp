// The DAC provider's input sources: the DAC's input list read page by page,
// switching with read-back and roll-back.
#include "providers/dac_device_provider.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "core/async/detached_task.h"
#include "data/services/dac/dac_notification_batch.h"
#include "data/services/dac/dac_tunnel_transactions.h"
#include <QPointer>
#include <algorithm>

namespace {
using DacResult = Expected<bool, DacNetRemoteError>;
}  // namespace


// The label comes from the last mode list read, so an id is unlabelled until
// refreshSourceModesForTarget has filled m_sourceModes. An absent id and an id the list lacks both
// give nullopt; callers can't tell the two apart.
std::optional<QString> DacDeviceProvider::sourceLabelFor(std::optional<qint64> sourceId) const {
    if (!sourceId) return std::nullopt;
    for (const DacSourceMode& m : m_sourceModes)
        if (m.key == *sourceId) return m.displayLabel();
    return std::nullopt;
}

// The target is resolved here and the reading left to refreshSourceModesForTarget. False means no
// list was read: without a device or session nothing shown changes, while an unresolvable target
// also sets the error message.
QCoro::Task<bool> DacDeviceProvider::refreshSourceModes() {
    if (m_disposed || !m_connectedDevice || !m_hasSession) {
        qCDebug(lcSession).noquote() << "[DAC] DAC validModes refresh skipped: no active NetRemote device";
        co_return false;
    }
    // Captured before the first suspension, so the answer can later be matched against the
    // connection it was asked on.
    const ConnectionContext context = captureConnectionContext();
    const auto target = resolveNetRemoteTarget(*m_connectedDevice);
    if (!target) {
        qCWarning(lcSession).noquote() << "[DAC] DAC validModes refresh target failed " + target.error().message;
        m_errorMessage = target.error().message;
        emit changed();
        co_return false;
    }
    co_return co_await refreshSourceModesForTarget(*target, context);
}

QCoro::Task<bool> DacDeviceProvider::refreshSourceModesForTarget(DacNetRemoteTarget target, ConnectionContext context) {
    // A second caller doesn't wait for the running read. Its result only says whether an earlier
    // list is there to use, not whether the current read succeeds.
    if (m_sourceModesRefreshing) {
        qCDebug(lcSession).noquote() << "[DAC] DAC validModes refresh skipped: already running";
        co_return !m_sourceModes.isEmpty();
    }
    m_sourceModesRefreshing = true;
    emit changed();
    qCDebug(lcSession).noquote() << "[DAC] DAC validModes refresh start " + target.scheme.value_or(QStringLiteral("auto")) +
                                        "://" + target.host + u':' + QString::number(target.port) + target.fsapiPath;
    QPointer<DacDeviceProvider> self(this);
    // runInChain hands back just a bool or an error, so the list itself travels out through this
    // shared pointer. Being shared, it stays valid for the read even if this coroutine is gone.
    auto items = std::make_shared<QList<DacNetRemoteListItem>>();
    const DacNetRemoteClient& client = m_client;
    // The captures live in the closure, not in the coroutine it starts, so the closure must
    // outlive the read; it is moved into runInChain, which takes it by value. It doesn't capture
    // the provider.
    std::function<QCoro::Task<DacResult>()> read = [&client, target, items]() -> QCoro::Task<DacResult> {
        const QString node = kValidModesNode;
        auto list = co_await client.getList(target.fsapiPath, target.host, node, target.port, target.scheme);
        if (!list) co_return DacResult::failure(list.error());
        *items = *list;
        co_return DacResult::success(true);
    };
    const auto result = co_await runInChain(std::move(read));
    // The provider may have been destroyed while the read was suspended, so no member may be
    // touched before this check.
    if (!self) co_return false;
    const bool current = isConnectionContextCurrent(context);
    bool ok = false;
    if (!current) {
        qCDebug(lcSession).noquote() << "[DAC] DAC协议 输入源列表刷新丢弃 原因=连接已变化";
    } else if (!result) {
        qCWarning(lcSession).noquote() << "[DAC] DAC validModes refresh failed " + result.error().message;
        m_errorMessage = result.error().message;
    } else {
        QList<DacSourceMode> modes;
        for (const DacNetRemoteListItem& item : *items) modes << DacSourceMode::fromListItem(item);
        // The list is replaced as a whole and only after a successful, current read. A failed or
        // outdated one leaves the previous modes in place.
        m_sourceModes = modes;
        // An input may have been shown before its name was known. The new list fills in a label
        // that is missing or that shouldProbeLabel marks as worth replacing; any other label
        // stays, and so does the old one when the list has no entry for the id.
        if (m_playback.sourceId && (!m_playback.sourceLabel || DacSourceMode::shouldProbeLabel(m_playback.sourceLabel)))
            if (const auto label = sourceLabelFor(m_playback.sourceId)) m_playback.sourceLabel = label;
        const auto selectable = std::count_if(modes.begin(), modes.end(), [](const DacSourceMode& m) { return m.selectable; });
        qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC validModes refresh success total=%1 selectable=%2")
                                            .arg(modes.size()).arg(selectable);
        for (const DacSourceMode& m : modes)
            qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC validModes item key=%1 id=%2 label=%3 selectable=%4 streamable=%5 modeType=%6")
                                                .arg(m.key).arg(m.id, m.displayLabel())
                                                .arg(m.selectable).arg(m.streamable)
                                                .arg(m.modeType ? QString::number(*m.modeType) : QStringLiteral("null"));
        m_errorMessage.reset();
        ok = true;
    }
    if (current) m_sourceModesRefreshing = false;
    emit changed();
    co_return ok;
}

// Shows the new input at once, sends it, then reads it back from the DAC. True means the DAC
// reported the key, by read or by notification. False covers a refused start, a newer request, a
// failed call and an unconfirmed switch; the last two roll the shown state back if this request
// still owns it.
QCoro::Task<bool> DacDeviceProvider::setSource(qint64 key) {
    QPointer<DacDeviceProvider> self(this);
    if (m_notifyRecovery) {
        // The local copy keeps the latch alive during the wait, whatever happens to the member
        // meanwhile. The connection checks come after it because recovery may have changed what
        // they test.
        auto running = m_notifyRecovery;
        co_await AsyncLatch::wait(running, m_clock, -1);
        if (!self || !m_notifyRecoveryOk) co_return false;
    }
    if (m_disposed || m_notifyRecoveryFailed || !m_connectedDevice || !m_hasSession) co_return false;
    // Numbers this request; a later setSource moves the counter on, which is how an earlier one
    // finds out after each await that it has been replaced.
    const quint64 request = ++m_sourceRequestRevision;
    // The snapshot must be taken before the shown state is changed below, as it is what a failed
    // set puts back. The notify count beside it is also a starting mark: only a higher count later
    // proves that an input notification came in after this point.
    const DacPlaybackState before = m_playback;
    const int notifiesBefore = m_modeNotifyCount;
    const QString label = sourceLabelFor(key).value_or(QStringLiteral("--"));
    // An unknown current input compares unequal to the key, so it counts as a change. Choosing the
    // input already shown keeps the track and the source revision, but the value is still sent and
    // read back.
    const bool changesSource = key != m_playback.sourceId;
    if (changesSource) ++m_sourceRevision;
    const int inputRevision = m_sourceRevision;
    m_pendingSource = key;
    DacPlaybackState next = changesSource ? m_playback.withoutTrack() : m_playback;
    next.sourceId = key;
    next.sourceLabel = label;
    if (next.audioInfo) next.audioInfo = next.audioInfo->copyWith();
    m_playback = next;
    qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC输入源设置开始 请求版本=%1 输入源版本=%2 请求编号=%3 请求名称=%4 原编号=%5 原名称=%6")
                                        .arg(request).arg(inputRevision).arg(key).arg(label)
                                        .arg(before.sourceId ? QString::number(*before.sourceId) : QStringLiteral("<空>"))
                                        .arg(before.sourceLabel.value_or(QStringLiteral("<空>")));
    emit changed();

    // Still current means no newer request, no other move of the source revision, and no different
    // key pending. An empty pending key is accepted, so clearing it alone doesn't invalidate this
    // request.
    const auto isCurrent = [this, request, inputRevision, key] {
        return m_sourceRequestRevision == request && m_sourceRevision == inputRevision && (!m_pendingSource || *m_pendingSource == key);
    };
    // Clears the pending key only while it belongs to this request, so an outdated one can call
    // this without wiping its successor's choice.
    const auto finish = [this, request, key] {
        if (m_sourceRequestRevision == request && m_pendingSource == key) m_pendingSource.reset();
    };
    // Copied because m_connectedDevice can change or empty during the awaits, and the read-back
    // needs the device the set began with.
    const ServiceInfo device = *m_connectedDevice;
    // One input SET at a time: two on parallel connections may reach the DAC in either order,
    // and the DAC would end on the older choice.
    while (m_sourceSetInFlight) {
        const std::shared_ptr<AsyncLatch> running = m_sourceSetInFlight;
        co_await AsyncLatch::wait(running, m_clock, -1);
        if (!self) co_return false;
    }
    // A request overtaken while waiting is never sent. With input 3 being set, 5 waiting and then
    // 7 chosen, the request for 5 wakes to a newer request number and returns false, so 7 is the
    // next one written.
    if (!isCurrent()) {
        finish();
        co_return false;
    }
    const std::shared_ptr<AsyncLatch> setDone = AsyncLatch::create();
    m_sourceSetInFlight = setDone;
    const auto sent = co_await setNodeValue(kModeNode, key);
    // Opened before the provider check so that waiters are released on every outcome; the latch is
    // held locally and needs no member.
    setDone->open();
    if (!self) co_return false;
    // Compared first, so that a latch another request has since stored is not removed.
    if (m_sourceSetInFlight == setDone) m_sourceSetInFlight.reset();
    std::optional<DacNetRemoteError> failure;
    if (!sent) failure = sent.error();
    // Only a successful but outdated set is dropped here. An outdated failure goes on to the
    // failure branch, where it is logged and the restore refuses to touch the newer state.
    if (!failure && !isCurrent()) {
        qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC输入源设置结果丢弃 原因=已有更新请求 请求版本=%1 输入源版本=%2 请求编号=%3")
                                            .arg(request).arg(inputRevision).arg(key);
        finish();
        co_return false;
    }
    std::optional<qint64> read;
    if (!failure) {
        const auto target = resolveNetRemoteTarget(device);
        if (!target) failure = target.error();
        else read = co_await readDacInputSource(*target);
        if (!self) co_return false;
        if (!failure && !isCurrent()) {
            qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC输入源设置确认结果丢弃 原因=请求已失效 请求版本=%1 输入源版本=%2 请求编号=%3")
                                                .arg(request).arg(inputRevision).arg(key);
            finish();
            co_return false;
        }
    }
    if (failure) {
        const bool restored = restoreSourceAfterFailedSet(before, request, key, changesSource, inputRevision);
        qCWarning(lcSession).noquote() << QStringLiteral("[DAC] DAC输入源设置异常 请求版本=%1 输入源版本=%2 请求编号=%3 请求名称=%4 已恢复=%5 错误=%6")
                                              .arg(request).arg(inputRevision).arg(key).arg(label).arg(restored).arg(failure->message);
        // The error is shown only if the state was rolled back, so an overtaken request can't put
        // its error over a newer choice.
        if (restored) m_errorMessage = failure->message;
        finish();
        emit changed();
        co_return false;
    }
    // A read that timed out still counts when the DAC announced the input meanwhile.
    if (!read && m_modeNotifyCount > notifiesBefore && m_lastNotifiedSourceId) read = m_lastNotifiedSourceId;
    // An empty read also differs from the key, so no answer counts as unconfirmed just like a
    // different input does.
    if (read != key) {
        qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC协议 输入源设置未确认 请求版本=%1 请求=%2 设备=%3")
                                            .arg(request).arg(key)
                                            .arg(read ? QString::number(*read) : QStringLiteral("<空>"));
        restoreSourceAfterFailedSet(before, request, key, changesSource, inputRevision);
        finish();
        emit changed();
        co_return false;
    }
    if (m_pendingSource == key) m_pendingSource.reset();
    qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC输入源设置确认成功 请求版本=%1 输入源版本=%2 设备编号=%3 设备名称=%4")
                                        .arg(request).arg(inputRevision).arg(*read)
                                        .arg(m_playback.sourceLabel.value_or(QStringLiteral("<空>")));
    // Runs detached: the caller gets its result without waiting for the follow-up reads. The input
    // revision goes along to tie them to this switch.
    Async::startDetached(refreshAfterSourceSwitch(key, label, inputRevision), "DAC source switch refresh");
    if (DacSourceMode::isBluetoothLabel(m_playback.sourceLabel))
        Async::startDetached(refreshBluetoothStatus(QStringLiteral("切换到蓝牙输入源")), "DAC Bluetooth");
    m_errorMessage.reset();
    emit changed();
    co_return true;
}

// Reads the input through the request chain and, when it is valid, writes it to the shown state as
// well. A changed connection, a failed call and an unusable value all return nullopt and leave
// that state as it was.
QCoro::Task<std::optional<qint64>> DacDeviceProvider::readDacInputSource(DacNetRemoteTarget target) {
    const ConnectionContext context = captureConnectionContext();
    if (!isConnectionContextCurrent(context)) co_return std::nullopt;
    qCDebug(lcSession).noquote() << "[DAC] DAC协议 输入源读取开始 原因=设置输入源确认 节点=netRemote.sys.mode 连接代次=" +
                                        QString::number(context.generation);
    QPointer<DacDeviceProvider> self(this);
    auto value = std::make_shared<QVariant>();
    const DacNetRemoteClient& client = m_client;
    std::function<QCoro::Task<DacResult>()> read = [&client, target, value]() -> QCoro::Task<DacResult> {
        const QString node = kModeNode;
        auto got = co_await client.get(target.fsapiPath, target.host, node, target.port, target.scheme, kModeReadTimeoutMs);
        if (!got) co_return DacResult::failure(got.error());
        *value = *got;
        co_return DacResult::success(true);
    };
    const auto result = co_await runInChain(std::move(read));
    if (!self) co_return std::nullopt;
    if (!isConnectionContextCurrent(context)) {
        qCDebug(lcSession).noquote() << "[DAC] DAC协议 输入源读取丢弃 原因=连接已变化";
        co_return std::nullopt;
    }
    if (!result) {
        qCDebug(lcSession).noquote() << "[DAC] DAC协议 输入源读取失败 原因=设置输入源确认 错误=" + result.error().message;
        co_return std::nullopt;
    }
    auto id = DacNotificationBatch::readInteger(*value);
    // A negative id or kNoSource means no input: a reading of -1 becomes nullopt here and is never
    // shown or compared as a key.
    if (id && (*id < 0 || *id == DacNotificationBatch::kNoSource)) id.reset();
    const auto label = sourceLabelFor(id);
    qCDebug(lcSession).noquote() << "[DAC] DAC协议 输入源读取返回 原因=设置输入源确认 节点=netRemote.sys.mode 输入源=" +
                                        label.value_or(QStringLiteral("<未映射>")) + " 编号值=" +
                                        (id ? QString::number(*id) : QStringLiteral("<空>"));
    if (!id) co_return std::nullopt;
    // What the DAC reads back is what the state shows, switch confirmed or not.
    DacPlaybackState next = m_playback;
    if (*id != next.sourceId && next.audioInfo) next.audioInfo = next.audioInfo->copyWith();
    next.sourceId = id;
    next.sourceLabel = label;
    // Announced only on a real difference; after a confirmed switch the shown state usually holds
    // the id already.
    if (next != m_playback) {
        m_playback = next;
        emit changed();
    }
    co_return id;
}

// Puts back the whole snapshot, not just the input fields, and returns whether it did. A newer
// request, a moved source revision or another pending key makes it return false with nothing
// changed. The caller emits changed().
bool DacDeviceProvider::restoreSourceAfterFailedSet(const DacPlaybackState& before, quint64 requestRevision, qint64 key,
                                                    bool changesSource, int inputRevision) {
    if (m_sourceRequestRevision != requestRevision || m_sourceRevision != inputRevision || (m_pendingSource && *m_pendingSource != key))
        return false;
    m_pendingSource.reset();
    m_playback = before;
    // The revision goes forward again instead of back. If the switch moved it from 7 to 8, the
    // rollback makes it 9, so answers gathered under 8 don't pass for answers about the restored
    // input.
    if (changesSource) ++m_sourceRevision;
    qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC输入源设置状态已恢复 请求版本=%1 失败编号=%2 恢复编号=%3 当前输入源版本=%4")
                                        .arg(requestRevision).arg(key)
                                        .arg(before.sourceId ? QString::number(*before.sourceId) : QStringLiteral("<空>"))
                                        .arg(m_sourceRevision);
    return true;
}

