// The DAC's inputs: the input list read page by page, switching with
// read-back and roll-back; the output port, the audio format and the Bluetooth receiver.
#include "providers/dac_inputs_provider.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/dac/dac_bluetooth_reader.h"
#include "data/services/dac/dac_notification_batch.h"
#include "data/services/dac/dac_tunnel_transactions.h"
#include "my_app.h"
#include "providers/dac_notify_session.h"
#include <QPointer>
#include <algorithm>
#include <utility>

namespace {
using DacInputsResult = Expected<bool, DacNetRemoteError>;

// Log text for an optional value: an absent one prints as the placeholder, so an id of 0 and an
// unknown id stay apart in the log.
QString dacInputsOrEmpty(const std::optional<QString>& text) { return text ? *text : QStringLiteral("<空>"); }
QString dacInputsOrEmpty(const std::optional<qint64>& n) { return n ? QString::number(*n) : QStringLiteral("<空>"); }
}  // namespace

DacInputsProvider::DacInputsProvider(DacDeviceProvider& link, DacNotifySession& notifies, QObject* parent)
    : QObject(parent), m_link(link), m_notifies(notifies) {
    // Nothing in this class's code here emits changed on its own account; listeners of this object
    // hear the link's signal passed on, which is why the methods below report through
    // m_link.notifyChanged().
    connect(&link, &DacDeviceProvider::changed, this, &DacInputsProvider::changed);
    connect(&link, &DacDeviceProvider::boundDeviceChanged, this, &DacInputsProvider::forget);
    connect(&notifies, &DacNotifySession::recovering, this, &DacInputsProvider::dropReadsInFlight);
    // Read within the connection, so no request of it outlives the client; the input list is read once here.
    link.setLinkRead([this]() -> QCoro::Task<> { co_await refreshSourceModes(); });
}

DacInputsProvider* DacInputsProvider::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::dacInputsProvider); }

// Clears what was learned from the previous device. The two revision bumps matter as much as the
// resets: a setSource or setOutputPort still waiting for an answer compares its own number on
// resuming, finds it outdated and gives up. m_sourceSetInFlight is left alone, because the call
// that created the latch opens and clears it itself.
void DacInputsProvider::forget() {
    m_bluetoothConnected.reset();
    m_cachedAudioInfo.reset();
    m_audioNotificationSourceId.reset();
    m_audioQuery.reset();
    m_pendingSource.reset();
    m_pendingOutputPort.reset();
    m_confirmedOutputPort.reset();
    m_bluetoothRefreshing = false;
    m_queuedBluetoothTrigger.reset();
    m_lastBluetoothLine.clear();
    // Support is a property of the device, so a new one is assumed to have the list node until it
    // answers that the node does not exist.
    m_bluetoothListSupported = true;
    ++m_outputRevision;
    ++m_sourceRequestRevision;
    m_sourceModes.clear();
    m_sourceModesRefreshing = false;
    m_lastNotifiedSourceId.reset();
}

// Lighter than forget(): the input list, the confirmed port and the Bluetooth state stay, and only
// work under way is abandoned. A setSource past its recovery wait now fails its isCurrent check
// and returns false, while one still in waitForRecovery has not taken a request number yet and
// goes on normally. The output revision is not touched.
void DacInputsProvider::dropReadsInFlight() {
    ++m_sourceRequestRevision;
    m_pendingSource.reset();
    m_sourceModesRefreshing = false;
    m_bluetoothRefreshing = false;
    m_queuedBluetoothTrigger.reset();
}

// The count grows even when the id is empty or the same as before. setSource notes the count at
// its start and uses the notified id only if the count has grown since, so an older announcement
// is not taken for a confirmation.
void DacInputsProvider::noteSourceNotified(std::optional<qint64> id) {
    ++m_modeNotifyCount;
    m_lastNotifiedSourceId = id;
}

std::optional<QString> DacInputsProvider::sourceLabelFor(std::optional<qint64> sourceId) const {
    if (!sourceId) return std::nullopt;
    for (const DacSourceMode& m : m_sourceModes)
        if (m.key == *sourceId) return m.displayLabel();
    return std::nullopt;
}

QCoro::Task<bool> DacInputsProvider::refreshSourceModes() {
    if (m_link.isDisposed() || !m_link.connectedDevice() || !m_link.hasSession()) {
        qCDebug(lcSession).noquote() << "[DAC] DAC validModes refresh skipped: no active NetRemote device";
        co_return false;
    }
    // Captured before the request goes out and handed along, so that the answer is checked against
    // the connection it was asked on and not the one present when it arrives.
    const DacDeviceProvider::ConnectionContext context = m_link.captureConnectionContext();
    const auto target = m_link.resolveNetRemoteTarget(*m_link.connectedDevice());
    if (!target) {
        qCWarning(lcSession).noquote() << "[DAC] DAC validModes refresh target failed " + target.error().message;
        m_link.setErrorMessage(target.error().message);
        m_link.notifyChanged();
        co_return false;
    }
    co_return co_await refreshSourceModesForTarget(*target, context);
}

// Reads the list of inputs from the given target and replaces m_sourceModes with it. One read runs
// at a time: a second caller does not wait, but returns at once with true if an earlier list is
// there and false if there is none. After a failed or outdated read the earlier list stays as it
// is.
QCoro::Task<bool> DacInputsProvider::refreshSourceModesForTarget(DacNetRemoteTarget target, DacDeviceProvider::ConnectionContext context) {
    if (m_sourceModesRefreshing) {
        qCDebug(lcSession).noquote() << "[DAC] DAC validModes refresh skipped: already running";
        co_return !m_sourceModes.isEmpty();
    }
    m_sourceModesRefreshing = true;
    m_link.notifyChanged();
    qCDebug(lcSession).noquote() << "[DAC] DAC validModes refresh start " + target.scheme.value_or(QStringLiteral("auto")) +
                                        "://" + target.host + u':' + QString::number(target.port) + target.fsapiPath;
    QPointer<DacInputsProvider> self(this);
    // The reader handed to runInChain can report only success or an error, so the list itself
    // travels through this shared object. The lambda is a coroutine whose captures live in the
    // closure, so the std::function has to stay alive until the read has finished.
    auto items = std::make_shared<QList<DacNetRemoteListItem>>();
    const DacNetRemoteClient& client = m_link.netRemoteClient();
    std::function<QCoro::Task<DacInputsResult>()> read = [&client, target, items]() -> QCoro::Task<DacInputsResult> {
        const QString node = kValidModesNode;
        auto list = co_await client.getList(target.fsapiPath, target.host, node, target.port, target.scheme);
        if (!list) co_return DacInputsResult::failure(list.error());
        *items = *list;
        co_return DacInputsResult::success(true);
    };
    const auto result = co_await m_link.runInChain(std::move(read));
    // The provider may have been destroyed during the wait. After a co_await, self has to be
    // checked before a member is touched.
    if (!self) co_return false;
    const bool current = m_link.isConnectionContextCurrent(context);
    bool ok = false;
    if (!current) {
        qCDebug(lcSession).noquote() << "[DAC] DAC协议 输入源列表刷新丢弃 原因=连接已变化";
    } else if (!result) {
        qCWarning(lcSession).noquote() << "[DAC] DAC validModes refresh failed " + result.error().message;
        m_link.setErrorMessage(result.error().message);
    } else {
        QList<DacSourceMode> modes;
        for (const DacNetRemoteListItem& item : *items) modes << DacSourceMode::fromListItem(item);
        m_sourceModes = modes;
        // The current input may have been shown before its name was known. It gets its name from
        // the new list only if it has none or one that shouldProbeLabel picks out; if the list has
        // no matching key, the label stays unchanged.
        if (m_link.shownState().sourceId && (!m_link.shownState().sourceLabel || DacSourceMode::shouldProbeLabel(m_link.shownState().sourceLabel)))
            if (const auto label = sourceLabelFor(m_link.shownState().sourceId)) m_link.shownState().sourceLabel = label;
        const auto selectable = std::count_if(modes.begin(), modes.end(), [](const DacSourceMode& m) { return m.selectable; });
        qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC validModes refresh success total=%1 selectable=%2")
                                            .arg(modes.size()).arg(selectable);
        for (const DacSourceMode& m : modes)
            qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC validModes item key=%1 id=%2 label=%3 selectable=%4 streamable=%5 modeType=%6")
                                                .arg(m.key).arg(m.id, m.displayLabel())
                                                .arg(m.selectable).arg(m.streamable)
                                                .arg(m.modeType ? QString::number(*m.modeType) : QStringLiteral("null"));
        m_link.setErrorMessage(std::nullopt);
        ok = true;
    }
    // After a connection change the flag may already belong to a newer read, so an outdated one
    // must not clear it.
    if (current) m_sourceModesRefreshing = false;
    m_link.notifyChanged();
    co_return ok;
}

// Switches the input in four steps: show the new input at once, send the SET, read the input back,
// then confirm or roll back. It returns true only if the read-back, or an announcement made
// meanwhile, names the requested key. A request overtaken by a newer one returns false and leaves
// the newer one's state alone.
QCoro::Task<bool> DacInputsProvider::setSource(qint64 key) {
    QPointer<DacInputsProvider> self(this);
    const bool settled = co_await m_notifies.waitForRecovery();
    if (!self || !settled) co_return false;
    // Checked after the wait and not before it, since the link may have been lost or disposed of
    // while recovery ran.
    if (m_link.isDisposed() || m_notifies.recoveryFailed() || !m_link.connectedDevice() || !m_link.hasSession()) co_return false;
    // Two numbers identify a request. With input 2 shown, setSource(5) takes a new request number
    // and bumps the source revision. A second setSource(5) finds 5 already shown, so it takes only
    // a new request number. That alone is enough to make the first call outdated.
    const quint64 request = ++m_sourceRequestRevision;
    const DacPlaybackState before = m_link.shownState();
    const int notifiesBefore = m_modeNotifyCount;
    const QString label = sourceLabelFor(key).value_or(QStringLiteral("--"));
    // An empty sourceId compares unequal to every key, so choosing an input while the current one
    // is unknown counts as a change.
    const bool changesSource = key != m_link.shownState().sourceId;
    if (changesSource) m_link.bumpSourceRevision();
    const int inputRevision = m_link.sourceRevision();
    // While this is set, queryTunnelAudioFormat refuses to ask, since an audio format read during
    // a switch could belong to either input.
    m_pendingSource = key;
    // The track shown belongs to the input being left. Choosing the same input again keeps it.
    DacPlaybackState next = changesSource ? m_link.shownState().withoutTrack() : m_link.shownState();
    next.sourceId = key;
    next.sourceLabel = label;
    if (next.audioInfo) next.audioInfo = next.audioInfo->copyWith();
    m_link.shownState() = next;
    qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC输入源设置开始 请求版本=%1 输入源版本=%2 请求编号=%3 请求名称=%4 原编号=%5 原名称=%6")
                                        .arg(request).arg(inputRevision).arg(key).arg(label)
                                        .arg(before.sourceId ? QString::number(*before.sourceId) : QStringLiteral("<空>"))
                                        .arg(before.sourceLabel.value_or(QStringLiteral("<空>")));
    m_link.notifyChanged();

    // The request still counts while no newer one was made and the source revision is unchanged. A
    // cleared m_pendingSource does not speak against it, but one naming another key does. This
    // lambda and finish hold a bare this, so they may be called only after self has been checked.
    const auto isCurrent = [this, request, inputRevision, key] {
        return m_sourceRequestRevision == request && m_link.sourceRevision() == inputRevision && (!m_pendingSource || *m_pendingSource == key);
    };
    // Clears the pending input only if it is still this request's own; otherwise it would remove
    // the mark of a newer request.
    const auto finish = [this, request, key] {
        if (m_sourceRequestRevision == request && m_pendingSource == key) m_pendingSource.reset();
    };
    // Copied, because the connected device can change during the waits below and the read-back
    // must go to the one this request was made for.
    const ServiceInfo device = *m_link.connectedDevice();
    // One input SET at a time: two on parallel connections may reach the DAC in either order,
    // and the DAC would end on the older choice.
    while (m_sourceSetInFlight) {
        // The local copy keeps the latch alive while waiting. Several calls may wait on the same
        // latch and another may have started its own SET by the time this one resumes, hence the
        // loop and not a single check.
        const std::shared_ptr<AsyncLatch> running = m_sourceSetInFlight;
        co_await AsyncLatch::wait(running, m_link.clock(), -1);
        if (!self) co_return false;
    }
    // Only the newest of the waiting requests is sent. If 2, 5 and 7 are chosen quickly, 2 is in
    // flight while 5 and 7 wait; 5 then finds itself overtaken and ends without a SET, and 7 goes
    // out.
    if (!isCurrent()) {
        finish();
        co_return false;
    }
    const std::shared_ptr<AsyncLatch> setDone = AsyncLatch::create();
    m_sourceSetInFlight = setDone;
    const auto sent = co_await m_link.setNodeValue(kModeNode, key);
    // Opened before the self check, so that calls waiting on the latch are released even if the
    // provider is gone. The local pointer makes this possible without touching a member.
    setDone->open();
    if (!self) co_return false;
    if (m_sourceSetInFlight == setDone) m_sourceSetInFlight.reset();
    std::optional<DacNetRemoteError> failure;
    if (!sent) failure = sent.error();
    // Only a successful SET is dropped here. A failed one goes on to the failure branch even when
    // overtaken, where restoreSourceAfterFailedSet makes the same comparison and refuses to roll
    // back over the newer request.
    if (!failure && !isCurrent()) {
        qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC输入源设置结果丢弃 原因=已有更新请求 请求版本=%1 输入源版本=%2 请求编号=%3")
                                            .arg(request).arg(inputRevision).arg(key);
        finish();
        co_return false;
    }
    std::optional<qint64> read;
    if (!failure) {
        const auto target = m_link.resolveNetRemoteTarget(device);
        // An unresolved target counts as a failure with a message of its own. A read that brings
        // nothing does not: it leaves read empty, and an announcement may still fill it.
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
        // The message is shown only when the rollback took place. An overtaken request must not
        // put its error over the state of the newer one.
        if (restored) m_link.setErrorMessage(failure->message);
        finish();
        m_link.notifyChanged();
        co_return false;
    }
    // A read that timed out still counts when the DAC announced the input meanwhile.
    if (!read && m_modeNotifyCount > notifiesBefore && m_lastNotifiedSourceId) read = m_lastNotifiedSourceId;
    // An empty read is unequal to key too, so a DAC that neither answers nor announces anything
    // leaves the switch unconfirmed. The error message is not set in this case.
    if (read != key) {
        qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC协议 输入源设置未确认 请求版本=%1 请求=%2 设备=%3")
                                            .arg(request).arg(key)
                                            .arg(read ? QString::number(*read) : QStringLiteral("<空>"));
        restoreSourceAfterFailedSet(before, request, key, changesSource, inputRevision);
        finish();
        m_link.notifyChanged();
        co_return false;
    }
    // Must come before the detached refresh starts, because its audio query gives up while an
    // input is pending.
    if (m_pendingSource == key) m_pendingSource.reset();
    qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC输入源设置确认成功 请求版本=%1 输入源版本=%2 设备编号=%3 设备名称=%4")
                                        .arg(request).arg(inputRevision).arg(*read)
                                        .arg(m_link.shownState().sourceLabel.value_or(QStringLiteral("<空>")));
    // Runs on its own, so the caller learns of the confirmed switch without waiting for the audio
    // format. The key and revision go along to let the refresh notice a later switch.
    Async::startDetached(refreshAfterSourceSwitch(key, label, inputRevision), "DAC source switch refresh");
    if (DacSourceMode::isBluetoothLabel(m_link.shownState().sourceLabel))
        Async::startDetached(refreshBluetoothStatus(QStringLiteral("切换到蓝牙输入源")), "DAC Bluetooth");
    m_link.setErrorMessage(std::nullopt);
    m_link.notifyChanged();
    co_return true;
}

// Reads the input the DAC is on and, on success, writes it into the shown state itself. An empty
// result covers a failed read, a changed connection and an answer that names no input; in these
// cases the shown state is not touched.
QCoro::Task<std::optional<qint64>> DacInputsProvider::readDacInputSource(DacNetRemoteTarget target) {
    const DacDeviceProvider::ConnectionContext context = m_link.captureConnectionContext();
    if (!m_link.isConnectionContextCurrent(context)) co_return std::nullopt;
    qCDebug(lcSession).noquote() << "[DAC] DAC协议 输入源读取开始 原因=设置输入源确认 节点=netRemote.sys.mode 连接代次=" +
                                        QString::number(context.generation);
    QPointer<DacInputsProvider> self(this);
    auto value = std::make_shared<QVariant>();
    const DacNetRemoteClient& client = m_link.netRemoteClient();
    std::function<QCoro::Task<DacInputsResult>()> read = [&client, target, value]() -> QCoro::Task<DacInputsResult> {
        const QString node = kModeNode;
        auto got = co_await client.get(target.fsapiPath, target.host, node, target.port, target.scheme, kModeReadTimeoutMs);
        if (!got) co_return DacInputsResult::failure(got.error());
        *value = *got;
        co_return DacInputsResult::success(true);
    };
    const auto result = co_await m_link.runInChain(std::move(read));
    if (!self) co_return std::nullopt;
    if (!m_link.isConnectionContextCurrent(context)) {
        qCDebug(lcSession).noquote() << "[DAC] DAC协议 输入源读取丢弃 原因=连接已变化";
        co_return std::nullopt;
    }
    if (!result) {
        qCDebug(lcSession).noquote() << "[DAC] DAC协议 输入源读取失败 原因=设置输入源确认 错误=" + result.error().message;
        co_return std::nullopt;
    }
    auto id = DacNotificationBatch::readInteger(*value);
    // A negative number or kNoSource is a valid answer that names no input, and is treated like no
    // answer at all.
    if (id && (*id < 0 || *id == DacNotificationBatch::kNoSource)) id.reset();
    const auto label = sourceLabelFor(id);
    qCDebug(lcSession).noquote() << "[DAC] DAC协议 输入源读取返回 原因=设置输入源确认 节点=netRemote.sys.mode 输入源=" +
                                        label.value_or(QStringLiteral("<未映射>")) + " 编号值=" +
                                        (id ? QString::number(*id) : QStringLiteral("<空>"));
    if (!id) co_return std::nullopt;
    // What the DAC reads back is what the state shows, switch confirmed or not.
    DacPlaybackState next = m_link.shownState();
    if (*id != next.sourceId && next.audioInfo) next.audioInfo = next.audioInfo->copyWith();
    next.sourceId = id;
    next.sourceLabel = label;
    // Listeners are told only of a real difference. There can be one even when the id matches: for
    // a key that is not in the list, setSource shows the label "--", while this read sets no
    // label.
    if (next != m_link.shownState()) {
        m_link.shownState() = next;
        m_link.notifyChanged();
    }
    co_return id;
}

bool DacInputsProvider::restoreSourceAfterFailedSet(const DacPlaybackState& before, quint64 requestRevision, qint64 key,
                                                    bool changesSource, int inputRevision) {
    // The same test as isCurrent in setSource, repeated because the caller may reach this point
    // with an overtaken request. False means nothing was changed.
    if (m_sourceRequestRevision != requestRevision || m_link.sourceRevision() != inputRevision || (m_pendingSource && *m_pendingSource != key))
        return false;
    m_pendingSource.reset();
    m_link.shownState() = before;
    // Bumped once more and not put back to its old value, so that queries begun while the failed
    // input was shown no longer match.
    if (changesSource) m_link.bumpSourceRevision();
    qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC输入源设置状态已恢复 请求版本=%1 失败编号=%2 恢复编号=%3 当前输入源版本=%4")
                                        .arg(requestRevision).arg(key)
                                        .arg(before.sourceId ? QString::number(*before.sourceId) : QStringLiteral("<空>"))
                                        .arg(m_link.sourceRevision());
    return true;
}

// Shows the port at once, then sets and queries it in one tunnel exchange. Unlike setSource, a
// second call does not wait here for the first: it raises the revision, and the earlier call then
// returns false without touching the pending or shown port.
QCoro::Task<bool> DacInputsProvider::setOutputPort(DacOutputPort port) {
    if (m_link.isDisposed() || !m_link.isConnected() || !m_link.hasSession() || !m_link.connectedDevice()) co_return false;
    const ServiceInfo device = *m_link.connectedDevice();
    const quint64 revision = ++m_outputRevision;
    m_pendingOutputPort = port;
    m_link.shownState().outputPort = port;
    m_link.setErrorMessage(std::nullopt);
    m_link.notifyChanged();
    QPointer<DacInputsProvider> self(this);
    DacTunnelTransactions::Query q;
    q.bytes = DacTunnelMessage::buildOutputPortQuery();
    q.reason = QStringLiteral("设置输出端口确认");
    q.sourceRevision = m_link.sourceRevision();
    // The exchange may ask this after the provider is gone, so self is tested before the revision
    // is read through it.
    q.isCurrent = [self, revision] { return self && self->m_outputRevision == revision; };
    // The setting and its confirming read run as one tunnel operation, nothing in between.
    q.beforeQuery = [self, device, port]() -> QCoro::Task<DacInputsResult> {
        if (!self) co_return DacInputsResult::success(false);
        co_return co_await self->m_link.setTunnelBytes(device, QStringLiteral("outputPort"), DacOutputPorts::bytes(port));
    };
    const auto answer = co_await m_link.tunnel().exchange(q);
    // The pending and shown port belong to the newer call by now, so this one leaves without
    // clearing or restoring anything.
    if (!self || m_outputRevision != revision) co_return false;
    m_pendingOutputPort.reset();
    // The DAC's answer has already become the confirmed port; nothing else counts.
    const bool confirmed = answer && answer->snapshot.outputPort && m_confirmedOutputPort == port;
    // The answer has to carry a port as well as match, because m_confirmedOutputPort may hold the
    // same port from an earlier exchange. Setting that port again with no answer is therefore
    // still unconfirmed.
    if (!confirmed) {
        // Back to what the DAC last confirmed, which is where it is now, not what was shown before.
        m_link.shownState().outputPort = m_confirmedOutputPort;
        qCDebug(lcSession).noquote() << "[DAC] DAC协议 输出端口设置未确认 请求=" + DacOutputPorts::label(port) + " 设备=" +
                                            (m_confirmedOutputPort ? DacOutputPorts::label(*m_confirmedOutputPort) : QStringLiteral("<空>"));
    }
    m_link.notifyChanged();
    co_return confirmed;
}

// With no format shown, the cached one is returned without comparing inputs. The shown one is
// returned as it is when the ids agree or when either is unknown; only two known, different ids
// lead to the copyWith() result.
std::optional<DacAudioFormatInfo> DacInputsProvider::audioInfoForSource(std::optional<qint64> sourceId) const {
    const DacPlaybackState& shown = m_link.playbackState();
    if (!shown.audioInfo) return m_cachedAudioInfo;
    if (shown.sourceId && sourceId && *shown.sourceId != *sourceId) return shown.audioInfo->copyWith();
    return shown.audioInfo;
}

// ---------------------------------------------------------------- tunnel queries of the input

QCoro::Task<std::optional<DacTunnelSnapshot>> DacInputsProvider::runTunnelQuery(QList<int> bytes, QString reason,
                                                                                 std::function<bool()> isCurrent) {
    // The query carries the source revision and, if known, the input shown at the moment of
    // asking. After the wait only the local answer is used, so no self check is needed, and an
    // error reaches the caller simply as an empty result.
    DacTunnelTransactions::Query q;
    q.bytes = std::move(bytes);
    q.reason = std::move(reason);
    q.isCurrent = std::move(isCurrent);
    q.sourceRevision = m_link.sourceRevision();
    if (m_link.shownState().sourceId) q.sourceId = int(*m_link.shownState().sourceId);
    const auto answer = co_await m_link.tunnel().exchange(std::move(q));
    if (!answer) co_return std::nullopt;
    co_return std::as_const(answer->snapshot);
}

// Callers asking while a query for the same connection and input is running share its answer and
// send no second one. The result is empty if a switch is pending or the exchange fails.
QCoro::Task<std::optional<DacTunnelSnapshot>> DacInputsProvider::queryTunnelAudioFormat(QString reason) {
    if (m_pendingSource) co_return std::nullopt;
    QPointer<DacInputsProvider> self(this);
    // Joining needs both the connection generation and the source revision to match. A query begun
    // under revision 4 is of no use once a switch has led to 5, so the caller starts its own and
    // replaces the entry.
    if (m_audioQuery && m_audioQuery->generation == m_link.captureConnectionContext().generation && m_audioQuery->sourceRevision == m_link.sourceRevision()) {
        // Copied, since m_audioQuery may be reset or replaced during the wait; the copy keeps both
        // the latch and the result alive.
        const AudioQueryInFlight shared = *m_audioQuery;
        co_await AsyncLatch::wait(shared.done, m_link.clock(), -1);
        co_return std::as_const(*shared.result);
    }
    const AudioQueryInFlight mine{m_link.captureConnectionContext().generation, m_link.sourceRevision(), AsyncLatch::create(),
                                  std::make_shared<std::optional<DacTunnelSnapshot>>()};
    // Stored before the query is awaited, so that a caller arriving meanwhile finds it and joins.
    m_audioQuery = mine;
    const int revision = m_link.sourceRevision();
    const auto sourceId = m_link.shownState().sourceId;
    const auto isCurrent = [self, revision, sourceId] {
        return self && self->m_link.sourceRevision() == revision && self->m_link.shownState().sourceId == sourceId && !self->m_pendingSource;
    };
    *mine.result = co_await runTunnelQuery(DacTunnelMessage::buildAudioFormatQuery(), reason, isCurrent);
    // The result is written before the latch opens, because those waiting read it as soon as they
    // resume. This also holds when the provider is gone, as mine is local.
    mine.done->open();
    // A newer query may have taken the place of this one, so the entry is removed only if it still
    // carries this latch.
    if (self && m_audioQuery && m_audioQuery->done == mine.done) m_audioQuery.reset();
    co_return std::as_const(*mine.result);
}

// ---------------------------------------------------------------- after an input switch

QCoro::Task<> DacInputsProvider::refreshAfterSourceSwitch(qint64 key, QString label, int revision) {
    const DacDeviceProvider::ConnectionContext context = m_link.captureConnectionContext();
    // Checked before asking and again after the answer, because another switch can happen in
    // between and its own refresh then does the work.
    if (m_link.sourceRevision() != revision || m_link.shownState().sourceId != key) {
        qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC输入源切换后台刷新跳过 原因=输入源已变化 输入源版本=%1 输入源编号=%2").arg(revision).arg(key);
        co_return;
    }
    qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC输入源切换后台刷新开始 输入源版本=%1 输入源编号=%2 输入源名称=%3").arg(revision).arg(key).arg(label);
    QPointer<DacInputsProvider> self(this);
    const auto snapshot = co_await queryTunnelAudioFormat(QStringLiteral("切换输入源后主动刷新采样率"));
    if (!self) co_return;
    if (!m_link.isConnectionContextCurrent(context)) {
        qCDebug(lcSession).noquote() << "[DAC] DAC输入源切换后台刷新丢弃 原因=连接已变化 输入源编号=" + QString::number(key);
        co_return;
    }
    if (m_link.sourceRevision() != revision || m_link.shownState().sourceId != key) {
        qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC输入源切换后台刷新丢弃 原因=输入源已变化 输入源版本=%1 输入源编号=%2 当前版本=%3 当前编号=%4")
                                            .arg(revision).arg(key).arg(m_link.sourceRevision()).arg(dacInputsOrEmpty(m_link.shownState().sourceId));
        co_return;
    }
    // The format is used here only for the log. The playback refresh below is requested even when
    // the query brought nothing.
    const auto info = snapshot ? snapshot->audioInfo : std::nullopt;
    qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC输入源切换采样率查询结果 输入源版本=%1 输入源=%2 音频=%3 采样率=%4 显示=%5")
                                        .arg(revision).arg(label)
                                        .arg(info ? info->format : QStringLiteral("<空>"),
                                             info ? QString::number(info->sampleRate) : QStringLiteral("<空>"),
                                             info ? info->compactLabel() : QStringLiteral("<空>"));
    emit playbackRefreshWanted(QStringLiteral("输入源设置成功后刷新播放信息"));
}

// ---------------------------------------------------------------- Bluetooth status

QCoro::Task<bool> DacInputsProvider::refreshBluetoothStatus(QString trigger) {
    // Reads the receiver state and, where supported, the device list, and derives from them
    // whether Bluetooth is connected. True means that at least one of the two was read and
    // applied; a request that was only queued returns false.
    if (!m_link.connectedDevice() || !m_link.hasSession()) {
        qCDebug(lcSession).noquote() << "[DAC] DAC蓝牙状态刷新跳过 原因=设备未连接 触发=" + trigger;
        co_return false;
    }
    if (m_bluetoothRefreshing) {
        // Only the latest trigger is kept, so several requests during one refresh lead to a single
        // further refresh.
        m_queuedBluetoothTrigger = trigger;
        qCDebug(lcSession).noquote() << "[DAC] DAC蓝牙状态刷新已排队 原因=已有请求进行中 触发=" + trigger;
        co_return false;
    }
    const DacDeviceProvider::ConnectionContext context = m_link.captureConnectionContext();
    m_bluetoothRefreshing = true;
    QPointer<DacInputsProvider> self(this);
    bool ok = false;
    const auto target = m_link.resolveNetRemoteTarget(*m_link.connectedDevice());
    // Logged without returning, so that the code at the end still clears the running flag and
    // handles a queued request.
    if (!target) {
        qCWarning(lcSession).noquote() << "[DAC] DAC蓝牙状态刷新异常 触发=" + trigger + " 错误=" + target.error().message;
    } else {
        qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC蓝牙状态刷新开始 触发=%1 地址=%2:%3").arg(trigger, target->host).arg(target->port);
        const DacNetRemoteClient& client = m_link.netRemoteClient();
        const DacNetRemoteTarget t = *target;
        auto state = std::make_shared<QVariant>();
        std::function<QCoro::Task<DacInputsResult>()> readState = [&client, t, state]() -> QCoro::Task<DacInputsResult> {
            auto got = co_await DacBluetoothReader::readReceiver(client, t, kBluetoothReadTimeoutMs);
            if (!got) co_return DacInputsResult::failure(got.error());
            *state = *got;
            co_return DacInputsResult::success(true);
        };
        const auto stateRead = co_await m_link.runInChain(std::move(readState));
        if (!self) co_return false;
        if (stateRead) qCDebug(lcSession).noquote() << "[DAC] DAC蓝牙节点读取成功 节点=" + DacBluetoothReader::kReceiverNode + " 原始值=" + state->toString().trimmed();
        else qCDebug(lcSession).noquote() << "[DAC] DAC蓝牙节点读取失败 节点=" + DacBluetoothReader::kReceiverNode + " 错误=" + stateRead.error().message;
        std::optional<QList<DacNetRemoteListItem>> devices;
        if (m_bluetoothListSupported) {
            auto items = std::make_shared<QList<DacNetRemoteListItem>>();
            std::function<QCoro::Task<DacInputsResult>()> readList = [&client, t, items]() -> QCoro::Task<DacInputsResult> {
                auto got = co_await DacBluetoothReader::readDevices(client, t, kBluetoothReadTimeoutMs);
                if (!got) co_return DacInputsResult::failure(got.error());
                *items = *got;
                co_return DacInputsResult::success(true);
            };
            const auto listRead = co_await m_link.runInChain(std::move(readList));
            if (!self) co_return false;
            if (listRead) {
                devices = *items;
                qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC蓝牙设备列表读取成功 节点=%1 数量=%2").arg(DacBluetoothReader::kConnectedDevicesNode).arg(items->size());
            } else if (listRead.error().message.contains(QLatin1String("FS_NODE_DOES_NOT_EXIST"))) {
                m_bluetoothListSupported = false;
                qCDebug(lcSession).noquote() << "[DAC] DAC蓝牙设备列表节点不受支持 后续仅读取蓝牙连接状态 节点=" + DacBluetoothReader::kConnectedDevicesNode;
            } else {
                qCDebug(lcSession).noquote() << "[DAC] DAC蓝牙设备列表读取失败 节点=" + DacBluetoothReader::kConnectedDevicesNode + " 错误=" + listRead.error().message;
            }
        }
        if (!m_link.isConnectionContextCurrent(context)) {
            qCDebug(lcSession).noquote() << "[DAC] DAC蓝牙状态刷新丢弃 原因=连接已变化 触发=" + trigger;
            m_bluetoothRefreshing = false;
            m_queuedBluetoothTrigger.reset();
            co_return false;
        }
        const auto receiver = stateRead ? DacNotificationBatch::readInteger(*state) : std::nullopt;
        // Either answer is enough: a missing list is walked as an empty one below, and a missing
        // receiver value is passed on as empty. Only when both are missing does the earlier
        // connected state stay.
        if (!receiver && !devices) {
            qCDebug(lcSession).noquote() << "[DAC] DAC蓝牙状态刷新失败 原因=设备未返回蓝牙节点 触发=" + trigger;
        } else {
            const DacBluetoothReader::Devices walked = DacBluetoothReader::walk(devices.value_or(QList<DacNetRemoteListItem>()));
            const bool connected = DacBluetoothReader::connected(walked, receiver);
            // The name of a connected device goes before that of the first one in the list.
            const auto name = walked.connectedName ? walked.connectedName : walked.firstName;
            const QString line = QStringLiteral("触发=%1,接收状态=%2,已连接=%3,名称=%4,列表=%5")
                                     .arg(trigger, dacInputsOrEmpty(receiver), connected ? QStringLiteral("true") : QStringLiteral("false"),
                                          dacInputsOrEmpty(name), walked.entries.join(u';'));
            // Repeated refreshes with the same outcome are logged once. The trigger is part of the
            // line, so the same outcome from another trigger is logged again.
            if (line != m_lastBluetoothLine) {
                m_lastBluetoothLine = line;
                qCDebug(lcSession).noquote() << "[DAC] DAC蓝牙状态刷新结果 " + line;
            }
            applyBluetoothConnected(connected);
            ok = true;
        }
    }
    // Cleared before the queued request starts; with the flag still set, that request would only
    // queue itself again.
    m_bluetoothRefreshing = false;
    if (m_queuedBluetoothTrigger) {
        const QString next = *std::exchange(m_queuedBluetoothTrigger, std::nullopt);
        // A request queued under a connection that has since changed is dropped, having already
        // been taken out of the queue.
        if (m_link.isConnectionContextCurrent(context)) {
            qCDebug(lcSession).noquote() << "[DAC] DAC蓝牙状态刷新开始执行排队请求 触发=" + next;
            Async::startDetached(refreshBluetoothStatus(next), "DAC Bluetooth");
        }
    }
    co_return ok;
}

// Empty means unknown and differs from false, so going from unknown to not connected is a change
// that listeners are told of.
void DacInputsProvider::applyBluetoothConnected(std::optional<bool> connected) {
    if (m_bluetoothConnected == connected) return;
    m_bluetoothConnected = connected;
    m_link.notifyChanged();
}

#include "moc_dac_inputs_provider.cpp"
