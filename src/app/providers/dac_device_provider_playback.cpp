/*
 * Keeps the provider's playback state in step with the connected DAC and sends it transport
 * commands. A full refresh reads a fixed list of netRemote nodes in one request, publishes a first
 * state from them, then runs tunnel queries one after another and publishes a merged state.
 * Position and Bluetooth status have their own smaller reads. Work suspends at co_await, so
 * coroutines that go on using the provider hold a QPointer to it, and the refresh paths also
 * compare connection context, source revision and source id before using an answer. Transport
 * commands write one node, adjust the local state on success and start a delayed refresh to read
 * the real values back.
 */
#include "core/async/async_latch.h"
#include <utility>
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/dac/dac_bluetooth_reader.h"
#include "data/services/dac/dac_notification_batch.h"
#include "data/services/dac/dac_tunnel_transactions.h"
#include "data/services/dac/dac_volume_scale.h"
#include "providers/dac_device_provider.h"
#include <QPointer>
#include <QUrl>
#include <algorithm>

namespace {
using DacPlaybackResult = Expected<bool, DacNetRemoteError>;


// Log text only: an absent value prints a placeholder, so it can be told from an empty string or a
// zero.
QString dacPlaybackOrEmpty(const std::optional<QString>& text) { return text ? *text : QStringLiteral("<空>"); }
QString dacPlaybackOrEmpty(const std::optional<qint64>& n) { return n ? QString::number(*n) : QStringLiteral("<空>"); }

// A timer on `clock` that starts `tick` on every period, without waiting for it.
std::unique_ptr<ClockTimer> dacRepeatingTimer(Clock& clock, qint64 periodMs, QObject* context,
                                              std::function<QCoro::Task<bool>()> tick, const char* what) {
    auto timer = clock.createTimer();
    timer->setSingleShot(false);
    // `context` ties the connection to the provider's lifetime. Destroying the returned timer
    // stops further ticks but not a coroutine already started, and a slow tick can still be
    // running when the next one fires, so each tick function needs its own busy flag.
    QObject::connect(timer.get(), &ClockTimer::timeout, context, [tick, what] { Async::startDetached(tick(), what); });
    timer->start(periodMs);
    return timer;
}

}  // namespace

// Typed values of one node read. An empty optional means the node gave nothing usable, which the
// merge code treats differently from 0.
struct DacDeviceProvider::PlaybackNodeValues {
    std::optional<qint64> legacyVolume, mute, mode, playStatus, caps, duration, position;
    std::optional<QString> friendlyName, version, title, text, artist, album, graphic, description, providerName;

    // The indexes are positions in playbackNodes(), so adding or moving a node there means
    // changing them here too. QList::value() yields an invalid QVariant past the end, so a short
    // answer does not read out of bounds.
    static PlaybackNodeValues from(const QList<QVariant>& v) {
        const auto i = [&](int n) { return DacNotificationBatch::readInteger(v.value(n)); };
        const auto t = [&](int n) { return DacNotificationBatch::readText(v.value(n)); };
        PlaybackNodeValues p;
        p.legacyVolume = i(0);
        p.mute = i(1);
        p.mode = i(2);
        // A negative id or kNoSource counts as "no source reported", which lets the refresh fall
        // back to the source it already knows.
        if (p.mode && (*p.mode < 0 || *p.mode == DacNotificationBatch::kNoSource)) p.mode.reset();
        p.playStatus = i(3);
        p.caps = i(4);
        p.friendlyName = t(5);
        p.version = t(6);
        p.title = t(7);
        p.text = t(8);
        if (const auto d = i(9)) p.duration = DacPlaybackState::durationFromNode(*d);
        p.artist = t(10);
        p.album = t(11);
        // Two spellings of the artwork node are requested; index 12 wins and index 13 is used only
        // when 12 has no text.
        p.graphic = t(12) ? t(12) : t(13);
        p.description = t(14);
        p.providerName = t(15);
        p.position = i(16);
        return p;
    }
};

// The order is a contract: the refresh sends this list, PlaybackNodeValues::from() reads the
// answers by index, and logPlaybackValues() pairs names with values by the same index.
const QStringList& DacDeviceProvider::playbackNodes() {
    static const QStringList nodes{
        QStringLiteral("netRemote.sys.audio.volume"),     QStringLiteral("netRemote.sys.audio.mute"),
        QStringLiteral("netRemote.sys.mode"),             QStringLiteral("netRemote.play.status"),
        QStringLiteral("netRemote.play.caps"),            QStringLiteral("netRemote.sys.info.friendlyName"),
        QStringLiteral("netRemote.sys.info.version"),     QStringLiteral("netRemote.play.info.name"),
        QStringLiteral("netRemote.play.info.text"),       QStringLiteral("netRemote.play.info.duration"),
        QStringLiteral("netRemote.play.info.artist"),     QStringLiteral("netRemote.play.info.album"),
        QStringLiteral("netRemote.play.info.graphicUri"), QStringLiteral("netRemote.play.info.graphicURI"),
        QStringLiteral("netRemote.play.info.description"), QStringLiteral("netRemote.play.info.providerName"),
        QStringLiteral("netRemote.play.position")};
    return nodes;
}

// ---------------------------------------------------------------- polls

void DacDeviceProvider::startPlaybackPolling() {
    // Only arms the timer and starts no read itself, unlike startPositionPolling(). Assigning the
    // new timer destroys a previous one, so two polls do not run side by side.
    m_playbackTimer = dacRepeatingTimer(m_clock, kPlaybackPollMs, this, [this] { return refreshPlayback(); }, "DAC playback poll");
}

void DacDeviceProvider::stopPlaybackPolling() {
    m_playbackTimer.reset();
    // A refresh that outlives its connection leaves this flag alone in finishPlaybackRefresh(), so
    // clearing it here lets refreshes start again.
    m_playbackRefreshing = false;
}

void DacDeviceProvider::syncPositionPolling() {
    // Position is polled for paused items too: a known duration or any media is enough, even when
    // isPlaying() is false.
    if (m_playback.isPlaying() || m_playback.durationMs || m_playback.hasMedia()) startPositionPolling();
    else stopPositionPolling();
}

void DacDeviceProvider::startPositionPolling() {
    // syncPositionPolling() runs after each completed refresh, so an existing timer is kept;
    // recreating it would restart its period and add an extra read every time.
    if (m_positionTimer) return;
    // One read goes out at once so the position does not have to wait for the first timer period.
    Async::startDetached(refreshPosition(), "DAC position");
    m_positionTimer = dacRepeatingTimer(m_clock, kPositionPollMs, this, [this] { return refreshPosition(); }, "DAC position poll");
}

void DacDeviceProvider::stopPositionPolling() {
    m_positionTimer.reset();
    m_positionRefreshing = false;
}

QCoro::Task<bool> DacDeviceProvider::refreshPosition() {
    // The busy flag makes a tick that arrives during a slow read return false instead of sending a
    // second request. The session and device checks come first because the device is dereferenced
    // next.
    if (!m_connectedDevice || !m_hasSession || m_positionRefreshing) co_return false;
    const auto target = resolveNetRemoteTarget(*m_connectedDevice);
    if (!target) co_return false;
    m_positionRefreshing = true;
    QPointer<DacDeviceProvider> self(this);
    const auto read = co_await m_client.get(target->fsapiPath, target->host, kPlayPositionNode, target->port, target->scheme,
                                            kPositionReadTimeoutMs);
    // The provider may have been destroyed during the read, so this check has to come before any
    // member is touched, including the busy flag.
    if (!self) co_return false;
    m_positionRefreshing = false;
    // A failed position read is only logged: the old position and the error message stay as they
    // are, and the next tick tries again.
    if (!read) {
        qCDebug(lcSession).noquote() << "[DAC] DAC refresh position failed " + read.error().message;
        co_return false;
    }
    // Listeners are told only when the value differs. An unset stored position counts as
    // different, so the first reading is published even if it is 0.
    if (const auto position = DacNotificationBatch::readInteger(*read); position && m_playback.positionMs != position) {
        m_playback.positionMs = position;
        m_errorMessage.reset();
        emit changed();
    }
    co_return true;
}

// ---------------------------------------------------------------- immediate and delayed refreshes

void DacDeviceProvider::requestImmediatePlaybackRefresh(const QString& reason) {
    if (m_playbackRefreshing) {
        // There is one slot and the latest reason wins. Three requests during one refresh lead to
        // a single follow-up refresh, logged with the third reason.
        m_queuedRefreshReason = reason;
        qCDebug(lcSession).noquote() << "[DAC] DAC播放状态立即刷新已排队 原因=" + reason;
        return;
    }
    Async::startDetached(runImmediatePlaybackRefresh(reason), "DAC immediate refresh");
}

// The reason is taken by value because the coroutine outlives the caller's string.
QCoro::Task<> DacDeviceProvider::runImmediatePlaybackRefresh(QString reason) {
    qCDebug(lcSession).noquote() << "[DAC] DAC播放状态立即刷新开始 原因=" + reason;
    QPointer<DacDeviceProvider> self(this);
    const bool ok = co_await refreshPlayback();
    if (!self) co_return;
    // refreshPlayback() returns false both when it failed and when it was turned away as busy. A
    // flag that is still set tells the second case, and the reason is then queued for the running
    // refresh to pick up at its end.
    if (ok || !m_playbackRefreshing) {
        const auto& info = m_playback.audioInfo;
        qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC播放状态立即刷新结束 原因=%1 成功=%2 标题=%3 歌手=%4 音频=%5 音频过期=%6")
                                            .arg(reason).arg(ok)
                                            .arg(dacPlaybackOrEmpty(m_playback.displayTitle()), dacPlaybackOrEmpty(m_playback.displayArtist()),
                                                 info ? info->compactLabel() : QStringLiteral("<空>"))
                                            .arg(!info || info->stale);
        co_return;
    }
    m_queuedRefreshReason = reason;
    qCDebug(lcSession).noquote() << "[DAC] DAC播放状态立即刷新转为排队 原因=" + reason;
}

QCoro::Task<> DacDeviceProvider::refreshPlaybackAfterDelay() {
    QPointer<DacDeviceProvider> self(this);
    co_await m_clock.sleep(kDelayedRefreshMs);
    // The provider may be gone or disconnected when the sleep ends. `self` is tested first so that
    // no member is read through a dead object.
    if (!self || !m_connected || !m_connectedDevice) co_return;
    co_await refreshPlayback();
}

void DacDeviceProvider::finishPlaybackRefresh(const ConnectionContext& context) {
    // With a changed connection, the busy flag and the queued reason may already belong to the
    // newer one, so a late refresh leaves both untouched.
    if (!isConnectionContextCurrent(context)) return;
    // Has to come before the queued refresh starts, which would otherwise find the flag set and
    // put itself back in the queue.
    m_playbackRefreshing = false;
    if (!m_queuedRefreshReason) return;
    // The slot is emptied before the new run, so a request made during that run is a new entry and
    // this one is not executed twice.
    const QString reason = *std::exchange(m_queuedRefreshReason, std::nullopt);
    qCDebug(lcSession).noquote() << "[DAC] DAC播放状态立即刷新开始执行排队请求 原因=" + reason;
    Async::startDetached(runImmediatePlaybackRefresh(reason), "DAC queued refresh");
}

// ---------------------------------------------------------------- the full refresh

bool DacDeviceProvider::isPlaybackRefreshSourceCurrent(int revisionAtStart, std::optional<qint64> pendingAtStart,
                                                       std::optional<qint64> readId, const QString& stage) const {
    // A changed revision means the input switched while the read was under way, so the values may
    // describe the previous input.
    if (m_sourceRevision != revisionAtStart) {
        qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC协议 播放状态刷新丢弃 原因=输入源版本已变化 阶段=%1 刷新版本=%2 当前版本=%3 设备编号=%4")
                                            .arg(stage).arg(revisionAtStart).arg(m_sourceRevision).arg(dacPlaybackOrEmpty(readId));
        return false;
    }
    // If a switch was pending at the start, only a reading that already names the target counts.
    // With target 3, a reading of 1 is dropped, and so is an empty one, because an empty optional
    // differs from 3. With nothing pending, any reading passes.
    if (pendingAtStart && readId != pendingAtStart) {
        qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC协议 播放状态刷新丢弃 原因=设备尚未切换到目标输入源 阶段=%1 目标编号=%2 设备编号=%3 输入源版本=%4")
                                            .arg(stage).arg(*pendingAtStart).arg(dacPlaybackOrEmpty(readId)).arg(m_sourceRevision);
        return false;
    }
    return true;
}

void DacDeviceProvider::logPlaybackValues(const QList<QVariant>& values) {
    QStringList entries;
    const QStringList& nodes = playbackNodes();
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const QString text = values.value(i).isValid() ? values.value(i).toString().trimmed() : QString();
        entries << nodes[i] + u'=' + (text.isEmpty() ? QStringLiteral("<空>") : text);
    }
    const QString line = entries.join(u'|');
    // Repeated polls with identical values are logged once. Position is one of the nodes, so an
    // item whose position moves still produces a new line per poll.
    if (line == m_lastPlaybackValuesLine) return;
    m_lastPlaybackValuesLine = line;
    qCDebug(lcSession).noquote() << "[DAC] DAC播放数据: " + entries.join(QStringLiteral(", "));
}

// Picks the volume by how much it can be relied on: a pending user change, this round's tunnel
// answer, the last tunnel value, an unverified value already shown, and last the coarser legacy
// node. A lower source is used only when those above it are empty.
std::optional<int> DacDeviceProvider::effectiveRemoteVolumeRaw(std::optional<int> tunnel, std::optional<int> legacy) const {
    const auto clamp = [](int v) { return std::clamp(v, 0, DacVolumeScale::kProtocolMax); };
    // Returned as it stands, so a poll that still reads the old volume does not make the display
    // jump back while the change waits for its confirmation.
    if (m_pendingVolumeRaw) return m_pendingVolumeRaw;
    if (tunnel) return clamp(*tunnel);
    // The first pass of a refresh has no tunnel answer yet. Using the remembered one keeps the
    // legacy value from briefly replacing a finer reading.
    if (m_tunnelVolumeRaw) return clamp(*m_tunnelVolumeRaw);
    if (m_volumeSource == ValueSource::getUnverified && m_playback.volumeRaw) return clamp(*m_playback.volumeRaw);
    return DacVolumeScale::legacyToProtocolRaw(legacy);
}

// Runs while m_playback still holds the state being replaced, so the comparison is between the old
// source and the new one. If either id is unknown, no change is assumed and the info is handed on
// as it is.
std::optional<DacAudioFormatInfo> DacDeviceProvider::audioInfoForSource(std::optional<qint64> sourceId) const {
    if (!m_playback.audioInfo) return m_cachedAudioInfo;
    if (m_playback.sourceId && sourceId && *m_playback.sourceId != *sourceId) return m_playback.audioInfo->copyWith();
    return m_playback.audioInfo;
}

DacPlaybackState DacDeviceProvider::buildPlaybackState(const PlaybackNodeValues& v, std::optional<qint64> sourceId,
                                                       std::optional<QString> sourceLabel,
                                                       std::optional<DacDeviceIdentity> identity,
                                                       const DacNetRemoteTarget& target) const {
    // Starts from an empty state, so whatever should survive a refresh has to be copied in
    // explicitly below or passed in by the caller.
    DacPlaybackState s;
    s.title = v.title;
    s.text = v.text;
    s.artist = v.artist;
    s.album = v.album;
    s.description = v.description;
    s.providerName = v.providerName;
    s.playStatus = v.playStatus;
    s.caps = v.caps;
    s.positionMs = v.position;
    s.durationMs = v.duration;
    // Comes from the member, not from v.legacyVolume, which is why refreshPlayback() calls
    // applyVolumeRaw() before building the state.
    s.volumeRaw = m_volumeRaw;
    // An empty optional does not equal 1, so a missing mute node reads as not muted.
    s.muted = v.mute == 1;
    s.sourceId = sourceId;
    s.sourceLabel = sourceLabel;
    s.identity = identity;
    s.audioInfo = audioInfoForSource(sourceId);
    // A requested port is shown until it is settled, then the one already displayed, then the last
    // confirmed one. The node read itself carries no port.
    s.outputPort = m_pendingOutputPort ? m_pendingOutputPort : m_playback.outputPort ? m_playback.outputPort : m_confirmedOutputPort;
    if (v.graphic) {
        QUrl base;
        base.setScheme(target.scheme.value_or(QStringLiteral("https")));
        base.setHost(target.host);
        // The usual port is left out of the base address: https with 443 gives just scheme and
        // host, while http with 8080 keeps ":8080". A target without a scheme is treated as https,
        // so port 80 would then be written out.
        const bool defaultPort = (base.scheme() == u"http" && target.port == 80) || (base.scheme() == u"https" && target.port == 443);
        if (!defaultPort) base.setPort(target.port);
        s.artworkUrl = DacNotificationBatch::resolveArtworkUrl(*v.graphic, base.toString());
    }
    return s;
}

QCoro::Task<bool> DacDeviceProvider::refreshPlayback() {
    // Beyond needing a device and session, a refresh is refused while another runs and during or
    // after a failed notification recovery. Callers see the same false as for a failed read.
    if (!m_connectedDevice || !m_hasSession || m_playbackRefreshing || m_notifyRecovery || m_notifyRecoveryFailed) co_return false;
    const ConnectionContext context = captureConnectionContext();
    // Not const: when this refresh itself discovers a new source below, it raises the revision and
    // has to move its own reference along with it.
    int revisionAtStart = m_sourceRevision;
    const std::optional<qint64> pendingAtStart = m_pendingSource;
    m_playbackRefreshing = true;
    QPointer<DacDeviceProvider> self(this);
    // Captures the raw `this`, so after an await it may be called only once `self` has been
    // checked.
    const auto dropped = [this, &context](const char* stage) {
        if (isConnectionContextCurrent(context)) return false;
        qCDebug(lcSession).noquote() << "[DAC] DAC协议 播放状态刷新丢弃 原因=连接已变化 阶段=" + QString::fromUtf8(stage);
        return true;
    };
    std::optional<QString> error;
    bool ok = false;
    // The loop body runs once; `break` leads to the shared ending, which reports the error and
    // releases the busy flag. Only a destroyed provider returns directly, as no member is left to
    // release.
    do {
        const auto target = resolveNetRemoteTarget(*m_connectedDevice);
        if (dropped("解析地址")) break;
        if (!target) {
            error = target.error().message;
            break;
        }
        // The source list is needed to turn an id into a label, so it is loaded here when still
        // empty.
        if (m_sourceModes.isEmpty()) {
            co_await refreshSourceModesForTarget(*target, context);
            if (!self) co_return false;
            if (dropped("输入源列表")) break;
        }
        // The chained task returns only success or an error, so the values travel through this
        // list, which both sides own.
        auto values = std::make_shared<QList<QVariant>>();
        const DacNetRemoteClient& client = m_client;
        const DacNetRemoteTarget t = *target;
        // A coroutine lambda keeps its captures in the closure object, not in its own frame. The
        // closure therefore has to stay alive until the task ends, which is why it is moved into
        // runInChain() and not left as a temporary.
        std::function<QCoro::Task<DacPlaybackResult>()> read = [&client, t, values]() -> QCoro::Task<DacPlaybackResult> {
            auto got = co_await client.getMultiple(t.fsapiPath, t.host, playbackNodes(), t.port, t.scheme);
            if (!got) co_return DacPlaybackResult::failure(got.error());
            *values = *got;
            co_return DacPlaybackResult::success(true);
        };
        const auto result = co_await runInChain(std::move(read));
        if (!self) co_return false;
        if (dropped("旧节点读取")) break;
        if (!result) {
            error = result.error().message;
            break;
        }
        logPlaybackValues(*values);
        const PlaybackNodeValues v = PlaybackNodeValues::from(*values);
        if (!isPlaybackRefreshSourceCurrent(revisionAtStart, pendingAtStart, v.mode, QStringLiteral("旧节点读取"))) {
            // While the busy flag is set, this call only queues the reason;
            // finishPlaybackRefresh() starts the new read after the loop is left.
            requestImmediatePlaybackRefresh(QStringLiteral("输入源变化后重新读取播放信息"));
            break;
        }

        // First state: what the nodes say, shown before the slower tunnel reads.
        const auto parsedIdentity = v.friendlyName ? DacDeviceIdentity::parse(*v.friendlyName, v.version) : std::nullopt;
        logIdentityValue(v.friendlyName, v.version, parsedIdentity);
        const auto legacyRaw = DacVolumeScale::legacyToProtocolRaw(v.legacyVolume ? std::optional(int(*v.legacyVolume)) : std::nullopt);
        // The device reports another source than the one shown. Raising the revision outdates work
        // begun for the old source, and updating revisionAtStart keeps this refresh from
        // discarding itself. With revision 4, source 1 shown and mode 3 read, both become 5, so
        // the later check compares 5 with 5.
        if (m_playback.sourceId && v.mode && *m_playback.sourceId != *v.mode) {
            revisionAtStart = ++m_sourceRevision;
            m_audioNotificationSourceId = v.mode;
            qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC播放状态刷新发现输入源变化 新版本=%1 原编号=%2 新编号=%3")
                                                .arg(m_sourceRevision).arg(*m_playback.sourceId).arg(*v.mode);
        }
        const auto firstSource = v.mode ? v.mode : m_playback.sourceId;
        const auto firstLabel = sourceLabelFor(firstSource) ? sourceLabelFor(firstSource) : m_playback.sourceLabel;
        // An identity confirmed by a notification ranks higher and is not downgraded by what the
        // friendly name says.
        if (m_identitySource != ValueSource::notifyConfirmed && parsedIdentity) m_identitySource = ValueSource::legacyFallback;
        // The legacy mark is set only if no better volume source is recorded and no volume change
        // is waiting.
        if ((!m_volumeSource || m_volumeSource == ValueSource::legacyFallback) && !m_pendingVolumeRaw && legacyRaw)
            m_volumeSource = ValueSource::legacyFallback;
        applyVolumeRaw(effectiveRemoteVolumeRaw(std::nullopt, legacyRaw));
        m_muted = v.mute == 1;
        // Assigned before the tunnel reads on purpose: readTunnelSnapshots() gives up unless
        // m_playback.sourceId equals the firstSource it is passed.
        m_playback = buildPlaybackState(v, firstSource, firstLabel, m_playback.identity ? m_playback.identity : parsedIdentity, t);
        emit changed();

        const auto snapshot = co_await readTunnelSnapshots(t, firstSource, revisionAtStart, context);
        if (!self) co_return false;
        if (dropped("新协议查询")) break;
        // The tunnel reads take several awaits, so the source is checked again with the same
        // v.mode; merging into a state for another input would mix two sources.
        if (!isPlaybackRefreshSourceCurrent(revisionAtStart, pendingAtStart, v.mode, QStringLiteral("新协议查询"))) {
            requestImmediatePlaybackRefresh(QStringLiteral("输入源变化后重新合并播放信息"));
            break;
        }

        // Final state: the tunnel's answers merged in.
        const auto current = m_playback.sourceId;
        // A source id that came with an audio notification and is still current outranks the node
        // read, which is older by now. With mode 1 but both the notification id and the current id
        // at 3, the result is 3.
        const auto sourceId = m_audioNotificationSourceId && m_audioNotificationSourceId == current ? current
                              : v.mode                                                            ? v.mode
                                                                                                  : current;
        auto label = sourceLabelFor(sourceId);
        // The old label is reused only for the same source, so a new input without a known name
        // does not inherit the previous one's.
        if (!label && sourceId == current) label = m_playback.sourceLabel;
        const auto identity = snapshot && snapshot->identity ? snapshot->identity
                              : m_playback.identity          ? m_playback.identity
                                                             : parsedIdentity;
        applyVolumeRaw(effectiveRemoteVolumeRaw(snapshot ? snapshot->volumeRaw : std::nullopt, legacyRaw));
        m_muted = v.mute == 1;
        m_playback = buildPlaybackState(v, sourceId, label, identity, t);
        // Reads m_playback, so it has to follow the assignment above to judge the new item and not
        // the old one.
        syncPositionPolling();
        m_errorMessage.reset();
        emit changed();
        // Started detached so the result of this refresh does not wait for Bluetooth; if such a
        // read is already running, the trigger is queued there.
        if (DacSourceMode::isBluetoothLabel(label))
            Async::startDetached(refreshBluetoothStatus(QStringLiteral("蓝牙输入源播放状态刷新")), "DAC Bluetooth");
        ok = true;
    } while (false);
    if (error) {
        // An error from a connection that has since changed is logged but not shown, since it says
        // nothing about the present one.
        if (!isConnectionContextCurrent(context)) {
            qCDebug(lcSession).noquote() << "[DAC] DAC协议 播放状态刷新错误丢弃 原因=连接已变化 错误=" + *error;
        } else {
            qCWarning(lcSession).noquote() << "[DAC] DAC refresh playback failed " + *error;
            m_errorMessage = error;
            emit changed();
        }
    }
    // Reached by each `break` as well as by success. Without it the busy flag would stay set and
    // later polls would be turned away.
    finishPlaybackRefresh(context);
    co_return ok;
}

// ---------------------------------------------------------------- tunnel reads of the refresh

QCoro::Task<std::optional<DacTunnelSnapshot>> DacDeviceProvider::runTunnelQuery(QList<int> bytes, QString reason,
                                                                                 std::function<bool()> isCurrent) {
    DacTunnelTransactions::Query q;
    q.bytes = std::move(bytes);
    q.reason = std::move(reason);
    q.isCurrent = std::move(isCurrent);
    // The query is stamped with the revision and source at the time of sending, so they describe
    // the input it was asked for and not the one current when the answer comes.
    q.sourceRevision = m_sourceRevision;
    if (m_playback.sourceId) q.sourceId = int(*m_playback.sourceId);
    const auto answer = co_await m_tunnel->exchange(std::move(q));
    if (!answer) co_return std::nullopt;
    co_return std::as_const(answer->snapshot);
}

QCoro::Task<std::optional<DacTunnelSnapshot>> DacDeviceProvider::queryTunnelAudioFormat(QString reason) {
    // During a pending switch it is unclear which input the answer would describe, so nothing is
    // asked.
    if (m_pendingSource) co_return std::nullopt;
    QPointer<DacDeviceProvider> self(this);
    // Callers with the same generation and revision share one query. A different revision means
    // another input, so it gets its own query instead of the old answer.
    if (m_audioQuery && m_audioQuery->generation == m_generation && m_audioQuery->sourceRevision == m_sourceRevision) {
        // A copy is taken because m_audioQuery can be reset or replaced during the wait; the
        // shared pointers in it keep the latch and the result alive.
        const AudioQueryInFlight shared = *m_audioQuery;
        co_await AsyncLatch::wait(shared.done, m_clock, -1);
        // Passed on as const so the value is copied and not moved out, leaving it in place for
        // other waiters.
        co_return std::as_const(*shared.result);
    }
    const AudioQueryInFlight mine{m_generation, m_sourceRevision, AsyncLatch::create(),
                                  std::make_shared<std::optional<DacTunnelSnapshot>>()};
    // Registered before the first await, so a caller arriving while the query runs finds it and
    // waits instead of sending another.
    m_audioQuery = mine;
    const int revision = m_sourceRevision;
    const auto sourceId = m_playback.sourceId;
    // May be called after the provider is gone, hence the QPointer instead of `this`.
    const auto isCurrent = [self, revision, sourceId] {
        return self && self->m_sourceRevision == revision && self->m_playback.sourceId == sourceId && !self->m_pendingSource;
    };
    *mine.result = co_await runTunnelQuery(DacTunnelMessage::buildAudioFormatQuery(), reason, isCurrent);
    // Opened only after the result is stored, since waiters read it as soon as they wake. It is
    // opened even if the provider has been destroyed, so they are not left suspended.
    mine.done->open();
    // Compares latches to clear only its own record. If a query for revision 5 was registered
    // while this one for revision 4 was running, the newer record stays.
    if (self && m_audioQuery && m_audioQuery->done == mine.done) m_audioQuery.reset();
    co_return std::as_const(*mine.result);
}

QCoro::Task<std::optional<DacTunnelSnapshot>> DacDeviceProvider::readTunnelSnapshots(DacNetRemoteTarget, std::optional<qint64> sourceId,
                                                                                     int sourceRevision, ConnectionContext context) {
    QPointer<DacDeviceProvider> self(this);
    // Asked after each await and also handed to the port, identity and volume queries. Once it
    // fails, the whole result is dropped, not just the last part, because the earlier answers
    // belong to the same outdated source.
    const auto current = [self, context, sourceId, sourceRevision] {
        return self && self->isConnectionContextCurrent(context) && self->m_sourceRevision == sourceRevision &&
               self->m_playback.sourceId == sourceId && !self->m_pendingSource;
    };
    const QString reason = QStringLiteral("刷新播放状态");
    if (!current()) co_return std::nullopt;
    auto merged = co_await queryTunnelAudioFormat(reason);
    if (!current()) co_return std::nullopt;
    // A port change waiting for its confirmation owns the port read.
    if (m_pendingOutputPort) co_return merged;
    merged = DacTunnelSnapshot::merge(merged, co_await runTunnelQuery(DacTunnelMessage::buildOutputPortQuery(), reason, current));
    if (!current()) co_return std::nullopt;
    // Tested again because a port change can begin during the previous await. What has been
    // collected so far is returned and the remaining queries are skipped.
    if (m_pendingOutputPort) co_return merged;
    // A notification has already confirmed the identity, so the known value is merged in and one
    // tunnel query is saved.
    if (m_identitySource == ValueSource::notifyConfirmed) {
        DacTunnelSnapshot known;
        known.identity = m_playback.identity;
        merged = DacTunnelSnapshot::merge(merged, known);
    } else {
        merged = DacTunnelSnapshot::merge(merged, co_await runTunnelQuery(DacTunnelMessage::buildIdentityQuery(), reason, current));
    }
    if (!current()) co_return std::nullopt;
    if (m_pendingOutputPort) co_return merged;
    merged = DacTunnelSnapshot::merge(merged, co_await runTunnelQuery(DacTunnelMessage::buildVolumeQuery(), reason, current));
    if (!current()) co_return std::nullopt;
    co_return merged;
}

// ---------------------------------------------------------------- after an input switch

QCoro::Task<> DacDeviceProvider::refreshAfterSourceSwitch(qint64 key, QString label, int revision) {
    const ConnectionContext context = captureConnectionContext();
    // This runs detached, so another switch may have happened before it starts; a newer revision
    // or a different source makes the query pointless.
    if (m_sourceRevision != revision || m_playback.sourceId != key) {
        qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC输入源切换后台刷新跳过 原因=输入源已变化 输入源版本=%1 输入源编号=%2").arg(revision).arg(key);
        co_return;
    }
    qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC输入源切换后台刷新开始 输入源版本=%1 输入源编号=%2 输入源名称=%3").arg(revision).arg(key).arg(label);
    QPointer<DacDeviceProvider> self(this);
    const auto snapshot = co_await queryTunnelAudioFormat(QStringLiteral("切换输入源后主动刷新采样率"));
    if (!self) co_return;
    if (!isConnectionContextCurrent(context)) {
        qCDebug(lcSession).noquote() << "[DAC] DAC输入源切换后台刷新丢弃 原因=连接已变化 输入源编号=" + QString::number(key);
        co_return;
    }
    // The same test once more after the await, because the input can change again while the query
    // is out.
    if (m_sourceRevision != revision || m_playback.sourceId != key) {
        qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC输入源切换后台刷新丢弃 原因=输入源已变化 输入源版本=%1 输入源编号=%2 当前版本=%3 当前编号=%4")
                                            .arg(revision).arg(key).arg(m_sourceRevision).arg(dacPlaybackOrEmpty(m_playback.sourceId));
        co_return;
    }
    const auto info = snapshot ? snapshot->audioInfo : std::nullopt;
    qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC输入源切换采样率查询结果 输入源版本=%1 输入源=%2 音频=%3 采样率=%4 显示=%5")
                                        .arg(revision).arg(label)
                                        .arg(info ? info->format : QStringLiteral("<空>"),
                                             info ? QString::number(info->sampleRate) : QStringLiteral("<空>"),
                                             info ? info->compactLabel() : QStringLiteral("<空>"));
    // The query result is only logged in this method; the displayed state is brought up to date by
    // this full refresh.
    requestImmediatePlaybackRefresh(QStringLiteral("输入源设置成功后刷新播放信息"));
}

void DacDeviceProvider::logIdentityValue(const std::optional<QString>& friendlyName, const std::optional<QString>& version,
                                         const std::optional<DacDeviceIdentity>& identity) {
    // An empty model or firmware is turned into an absent one, so the log shows the "not
    // recognised" text and not a blank.
    const std::optional<QString> model = identity && !identity->modelName.isEmpty() ? std::optional(identity->modelName) : std::nullopt;
    const std::optional<QString> firmware =
        identity && !identity->firmwareVersion.isEmpty() ? std::optional(identity->firmwareVersion) : std::nullopt;
    const QString key = QStringList{friendlyName.value_or(QString()), version.value_or(QString()), model.value_or(QString()),
                                    firmware.value_or(QString())}
                            .join(u'|');
    // Each refresh calls this, so the line is written only when name, version, model or firmware
    // differ from last time.
    if (key == m_lastIdentityLine) return;
    m_lastIdentityLine = key;
    const QString unrecognised = QStringLiteral("<未识别>");
    qCDebug(lcSession).noquote() << "[DAC] DAC设备信息: friendlyName=" + dacPlaybackOrEmpty(friendlyName) + ", version=" +
                                        dacPlaybackOrEmpty(version) + ", model=" + model.value_or(unrecognised) +
                                        ", firmware=" + firmware.value_or(unrecognised);
}

// ---------------------------------------------------------------- Bluetooth status

QCoro::Task<bool> DacDeviceProvider::refreshBluetoothStatus(QString trigger) {
    if (!m_connectedDevice || !m_hasSession) {
        qCDebug(lcSession).noquote() << "[DAC] DAC蓝牙状态刷新跳过 原因=设备未连接 触发=" + trigger;
        co_return false;
    }
    if (m_bluetoothRefreshing) {
        // Only the latest trigger is kept: several requests during one read lead to one further
        // read.
        m_queuedBluetoothTrigger = trigger;
        qCDebug(lcSession).noquote() << "[DAC] DAC蓝牙状态刷新已排队 原因=已有请求进行中 触发=" + trigger;
        co_return false;
    }
    const ConnectionContext context = captureConnectionContext();
    m_bluetoothRefreshing = true;
    QPointer<DacDeviceProvider> self(this);
    bool ok = false;
    const auto target = resolveNetRemoteTarget(*m_connectedDevice);
    // Does not return here but runs on to the common ending, which clears the busy flag and starts
    // a queued request.
    if (!target) {
        qCWarning(lcSession).noquote() << "[DAC] DAC蓝牙状态刷新异常 触发=" + trigger + " 错误=" + target.error().message;
    } else {
        qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC蓝牙状态刷新开始 触发=%1 地址=%2:%3").arg(trigger, target->host).arg(target->port);
        const DacNetRemoteClient& client = m_client;
        const DacNetRemoteTarget t = *target;
        auto state = std::make_shared<QVariant>();
        std::function<QCoro::Task<DacPlaybackResult>()> readState = [&client, t, state]() -> QCoro::Task<DacPlaybackResult> {
            auto got = co_await DacBluetoothReader::readReceiver(client, t, kBluetoothReadTimeoutMs);
            if (!got) co_return DacPlaybackResult::failure(got.error());
            *state = *got;
            co_return DacPlaybackResult::success(true);
        };
        const auto stateRead = co_await runInChain(std::move(readState));
        if (!self) co_return false;
        // A failed receiver read does not end the refresh, since the device list below may still
        // answer whether something is connected.
        if (stateRead) qCDebug(lcSession).noquote() << "[DAC] DAC蓝牙节点读取成功 节点=" + DacBluetoothReader::kReceiverNode + " 原始值=" + state->toString().trimmed();
        else qCDebug(lcSession).noquote() << "[DAC] DAC蓝牙节点读取失败 节点=" + DacBluetoothReader::kReceiverNode + " 错误=" + stateRead.error().message;
        // Unset means the list was not read; an empty list means the DAC answered with no devices.
        // The check further down depends on that difference.
        std::optional<QList<DacNetRemoteListItem>> devices;
        if (m_bluetoothListSupported) {
            auto items = std::make_shared<QList<DacNetRemoteListItem>>();
            std::function<QCoro::Task<DacPlaybackResult>()> readList = [&client, t, items]() -> QCoro::Task<DacPlaybackResult> {
                auto got = co_await DacBluetoothReader::readDevices(client, t, kBluetoothReadTimeoutMs);
                if (!got) co_return DacPlaybackResult::failure(got.error());
                *items = *got;
                co_return DacPlaybackResult::success(true);
            };
            const auto listRead = co_await runInChain(std::move(readList));
            if (!self) co_return false;
            if (listRead) {
                devices = *items;
                qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC蓝牙设备列表读取成功 节点=%1 数量=%2").arg(DacBluetoothReader::kConnectedDevicesNode).arg(items->size());
            } else if (listRead.error().message.contains(QLatin1String("FS_NODE_DOES_NOT_EXIST"))) {
                // Remembered so that later refreshes skip a node the DAC does not have. Other
                // failures, such as a timeout, leave it enabled and the list is tried again next
                // time.
                m_bluetoothListSupported = false;
                qCDebug(lcSession).noquote() << "[DAC] DAC蓝牙设备列表节点不受支持 后续仅读取蓝牙连接状态 节点=" + DacBluetoothReader::kConnectedDevicesNode;
            } else {
                qCDebug(lcSession).noquote() << "[DAC] DAC蓝牙设备列表读取失败 节点=" + DacBluetoothReader::kConnectedDevicesNode + " 错误=" + listRead.error().message;
            }
        }
        if (!isConnectionContextCurrent(context)) {
            qCDebug(lcSession).noquote() << "[DAC] DAC蓝牙状态刷新丢弃 原因=连接已变化 触发=" + trigger;
            m_bluetoothRefreshing = false;
            // The queued trigger was meant for the old connection, so it is discarded together
            // with the result.
            m_queuedBluetoothTrigger.reset();
            co_return false;
        }
        const auto receiver = stateRead ? DacNotificationBatch::readInteger(*state) : std::nullopt;
        // One of the two sources is enough. With neither, the previous connected state is kept
        // instead of being set to false.
        if (!receiver && !devices) {
            qCDebug(lcSession).noquote() << "[DAC] DAC蓝牙状态刷新失败 原因=设备未返回蓝牙节点 触发=" + trigger;
        } else {
            const DacBluetoothReader::Devices walked = DacBluetoothReader::walk(devices.value_or(QList<DacNetRemoteListItem>()));
            const bool connected = DacBluetoothReader::connected(walked, receiver);
            const auto name = walked.connectedName ? walked.connectedName : walked.firstName;
            const QString line = QStringLiteral("触发=%1,接收状态=%2,已连接=%3,名称=%4,列表=%5")
                                     .arg(trigger, dacPlaybackOrEmpty(receiver), connected ? QStringLiteral("true") : QStringLiteral("false"),
                                          dacPlaybackOrEmpty(name), walked.entries.join(u';'));
            // The trigger is part of the line, so an unchanged status is logged again when
            // something else asked for it.
            if (line != m_lastBluetoothLine) {
                m_lastBluetoothLine = line;
                qCDebug(lcSession).noquote() << "[DAC] DAC蓝牙状态刷新结果 " + line;
            }
            applyBluetoothConnected(connected);
            ok = true;
        }
    }
    // Cleared before the queued request starts, which would otherwise see the flag set and queue
    // itself again.
    m_bluetoothRefreshing = false;
    if (m_queuedBluetoothTrigger) {
        const QString next = *std::exchange(m_queuedBluetoothTrigger, std::nullopt);
        // The slot is emptied in either case, but the queued read runs only if the connection is
        // still the same.
        if (isConnectionContextCurrent(context)) {
            qCDebug(lcSession).noquote() << "[DAC] DAC蓝牙状态刷新开始执行排队请求 触发=" + next;
            Async::startDetached(refreshBluetoothStatus(next), "DAC Bluetooth");
        }
    }
    co_return ok;
}

// ---------------------------------------------------------------- transport

QCoro::Task<DacPlaybackResult> DacDeviceProvider::setNodeValue(QString node, qint64 value) {
    if (!m_connectedDevice) co_return DacPlaybackResult::failure({DacNetRemoteError::Kind::invalidArgument, kMissingHostMessage});
    const auto target = resolveNetRemoteTarget(*m_connectedDevice);
    if (!target) co_return DacPlaybackResult::failure(target.error());
    // Transport goes straight to the client, beside the request chain.
    co_return co_await m_client.set(target->fsapiPath, target->host, node, target->port, target->scheme, value);
}

QCoro::Task<bool> DacDeviceProvider::setPlaybackControl(int control) {
    if (m_disposed || !m_connected || !m_hasSession || !m_connectedDevice) co_return false;
    // Next and previous are sent only if the current item allows them; 1 and 2 are not tied to a
    // capability here.
    if (control == 3 && !m_playback.can(DacPlaybackState::kCapNext)) co_return false;
    if (control == 4 && !m_playback.can(DacPlaybackState::kCapPrevious)) co_return false;
    QPointer<DacDeviceProvider> self(this);
    const ConnectionContext context = captureConnectionContext();
    const auto result = co_await setNodeValue(kPlayControlNode, control);
    if (!self || !isConnectionContextCurrent(context)) co_return false;
    if (!result) {
        qCWarning(lcSession).noquote() << QStringLiteral("[DAC] DAC SET play.control failed %1 %2").arg(control).arg(result.error().message);
        m_errorMessage = result.error().message;
        emit changed();
        co_return false;
    }
    qCDebug(lcSession).noquote() << "[DAC] DAC SET play.control " + QString::number(control);
    // The new status is assumed right away, so the display reacts before the delayed refresh reads
    // what the DAC really does.
    if (control == 1) m_playback.playStatus = 2;
    if (control == 2) m_playback.playStatus = 3;
    // Follows the status change because it decides from m_playback whether position polling is
    // needed.
    syncPositionPolling();
    m_errorMessage.reset();
    emit changed();
    Async::startDetached(refreshPlaybackAfterDelay(), "DAC delayed refresh");
    co_return true;
}

// Anything that is not playing, including an unknown status, sends 1.
QCoro::Task<bool> DacDeviceProvider::togglePlayPause() { return setPlaybackControl(m_playback.isPlaying() ? 2 : 1); }

QCoro::Task<bool> DacDeviceProvider::nextTrack() { return setPlaybackControl(3); }

QCoro::Task<bool> DacDeviceProvider::previousTrack() {
    // Copied before the command, because the command and the refreshes below overwrite m_playback
    // and the comparison needs the item as it was.
    const DacPlaybackState kept = m_playback;
    QPointer<DacDeviceProvider> self(this);
    if (!co_await setPlaybackControl(4)) co_return false;
    // An unknown position counts as 0, so up to 5000 ms one command is taken as enough. From 42000
    // ms the code goes on to check whether the DAC merely restarted the item.
    if (!self || kept.positionMs.value_or(0) <= 5000 || !kept.hasMedia()) co_return true;
    // A DAC may only go back to the start of the same item: then once more.
    co_await m_clock.sleep(900);
    // Still true, because the first command was accepted; only the follow-up is abandoned.
    if (!self) co_return true;
    co_await refreshPlayback();
    if (!self) co_return true;
    co_await refreshPosition();
    if (!self) co_return true;
    // If no new position is known, the old one is used. It is above 5000 here, so the test for
    // 3000 fails and no second command is sent on a guess.
    const qint64 position = m_playback.positionMs.value_or(kept.positionMs.value_or(0));
    if (DacPlaybackState::isSamePlaybackItem(kept, m_playback) && position <= 3000) co_return co_await setPlaybackControl(4);
    co_return true;
}

QCoro::Task<bool> DacDeviceProvider::seekToProgress(double fraction) {
    const auto duration = m_playback.durationMs;
    // This function is not a coroutine, so it cannot use co_return itself; the small lambda
    // supplies a task that yields false.
    if (!duration || *duration <= 0) return [] () -> QCoro::Task<bool> { co_return false; }();
    // std::clamp lets NaN through and std::llround has no defined result for it, so NaN and
    // infinities become 0. A fraction of 0.25 with a duration of 200000 ms seeks to 50000.
    const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    return seekToPositionMs(std::llround(double(*duration) * f));
}

QCoro::Task<bool> DacDeviceProvider::seekToPositionMs(qint64 ms) {
    if (m_disposed || !m_connected || !m_hasSession || !m_connectedDevice) co_return false;
    const auto duration = m_playback.durationMs;
    if (!duration || *duration <= 0 || !m_playback.can(DacPlaybackState::kCapSeek)) co_return false;
    // The check above guarantees a positive duration, which std::clamp needs for its upper bound.
    // With a duration of 200000 ms, 250000 becomes 200000 and -10 becomes 0.
    const qint64 position = std::clamp<qint64>(ms, 0, *duration);
    QPointer<DacDeviceProvider> self(this);
    const ConnectionContext context = captureConnectionContext();
    const auto result = co_await setNodeValue(kPlayPositionNode, position);
    if (!self || !isConnectionContextCurrent(context)) co_return false;
    if (!result) {
        qCWarning(lcSession).noquote() << QStringLiteral("[DAC] DAC SET play.position failed %1 %2").arg(position).arg(result.error().message);
        m_errorMessage = result.error().message;
        emit changed();
        co_return false;
    }
    // Shown at once without waiting for the next position read; the delayed refresh then replaces
    // it with the device's own value.
    m_playback.positionMs = position;
    m_errorMessage.reset();
    emit changed();
    Async::startDetached(refreshPlaybackAfterDelay(), "DAC delayed refresh");
    co_return true;
}


// ---------------------------------------------------------------- Bluetooth

void DacDeviceProvider::applyBluetoothConnected(std::optional<bool> connected) {
    // Unset differs from false, so the first "not connected" result is still announced, while
    // repeats are not.
    if (m_bluetoothConnected == connected) return;
    m_bluetoothConnected = connected;
    emit changed();
}

// Judges a volume change by the coarse legacy node: the expected raw value comes back if the
// reading is close enough, the converted reading if not, and nothing if there was no reading.
std::optional<int> DacDeviceProvider::confirmedFromLegacy(std::optional<int> legacy, int expectedRaw) {
    const auto converted = DacVolumeScale::legacyToProtocolRaw(legacy);
    if (!converted) return std::nullopt;
    // One legacy step is 600/255 protocol units, rounded to the protocol's steps of 5.
    if (std::abs(*converted - DacVolumeScale::normalizeRaw(expectedRaw)) <= 5) return expectedRaw;
    // With 300 expected, legacy 129 is about 303.5 and rounds to 305, which is within 5, so the
    // exact 300 is returned. Legacy 131 is about 308.2 and rounds to 310, so 310 is reported as
    // the real volume.
    return converted;
}
