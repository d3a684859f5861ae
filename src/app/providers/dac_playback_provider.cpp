/*
 * Assembles the shown playback state from polled NetRemote nodes, slower tunnel queries and
 * notification batches. refreshPlayback() publishes a first state from the nodes, then a second
 * with the tunnel's answers merged in, while applyNetRemoteNotifies() works on a copy of the same
 * shown state. m_playbackRefreshing admits one full refresh at a time; a request made meanwhile
 * waits in m_queuedRefreshReason until finishPlaybackRefresh() runs it. The link or the input can
 * change during a co_await, so results are checked against the connection context and the source
 * revision before use. Transport commands schedule a delayed refresh once the DAC has accepted
 * them.
 */
#include "providers/dac_playback_provider.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/dac/dac_notification_batch.h"
#include "data/services/dac/dac_tunnel_transactions.h"
#include "data/services/dac/dac_volume_scale.h"
#include "my_app.h"
#include "providers/dac_inputs_provider.h"
#include "providers/dac_notify_session.h"
#include "providers/dac_volume_provider.h"
#include <QPointer>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {
using DacPlaybackResult = Expected<bool, DacNetRemoteError>;
using ConnectionContext = DacDeviceProvider::ConnectionContext;
using ValueSource = DacDeviceProvider::ValueSource;


// Makes a missing value visible in the log; a text that is present but empty is still logged as
// empty.
QString dacPlaybackOrEmpty(const std::optional<QString>& text) { return text ? *text : QStringLiteral("<空>"); }
QString dacPlaybackOrEmpty(const std::optional<qint64>& n) { return n ? QString::number(*n) : QStringLiteral("<空>"); }

// A timer on `clock` that starts `tick` on every period, without waiting for it.
std::unique_ptr<ClockTimer> dacRepeatingTimer(Clock& clock, qint64 periodMs, QObject* context,
                                              std::function<QCoro::Task<bool>()> tick, const char* what) {
    // Ticks can overlap, because a slow one is not waited for, so `tick` needs its own guard:
    // refreshPlayback() and refreshPosition() return false while one is under way. The first tick
    // comes a full period after the start. `what` is kept as a bare pointer and must outlive the
    // timer, as the string literals passed here do.
    auto timer = clock.createTimer();
    timer->setSingleShot(false);
    QObject::connect(timer.get(), &ClockTimer::timeout, context, [tick, what] { Async::startDetached(tick(), what); });
    timer->start(periodMs);
    return timer;
}

}  // namespace

DacPlaybackProvider::DacPlaybackProvider(DacDeviceProvider& link, DacNotifySession& notifies, DacVolumeProvider& volume,
                                         DacInputsProvider& inputs, QObject* parent)
    : QObject(parent), m_link(link), m_notifies(notifies), m_volume(volume), m_inputs(inputs) {
    // The link's change signal is passed on as this object's own, so listeners here also hear of
    // changes that other providers make to the shared state.
    connect(&link, &DacDeviceProvider::changed, this, &DacPlaybackProvider::changed);
    connect(&link, &DacDeviceProvider::linkUp, this, &DacPlaybackProvider::linkUp);
    connect(&link, &DacDeviceProvider::linkDown, this, &DacPlaybackProvider::stopPolls);
    connect(&link, &DacDeviceProvider::boundDeviceChanged, this, &DacPlaybackProvider::forget);
    connect(&notifies, &DacNotifySession::batchArrived, this, &DacPlaybackProvider::applyNetRemoteNotifies);
    connect(&notifies, &DacNotifySession::recovering, this, &DacPlaybackProvider::dropReadsInFlight);
    connect(&notifies, &DacNotifySession::recovered, this, &DacPlaybackProvider::sessionRecovered);
    connect(&inputs, &DacInputsProvider::playbackRefreshWanted, this, &DacPlaybackProvider::requestImmediatePlaybackRefresh);
}

DacPlaybackProvider::~DacPlaybackProvider() = default;

DacPlaybackProvider* DacPlaybackProvider::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::dacPlaybackProvider); }

// The timer alone would leave the state empty for one whole period, so a first refresh is started
// beside it.
void DacPlaybackProvider::linkUp() {
    startPlaybackPolling();
    Async::startDetached(refreshPlayback(), "DAC playback");
    Async::startDetached(m_inputs.refreshBluetoothStatus(QStringLiteral("设备连接成功")), "DAC Bluetooth");
}

void DacPlaybackProvider::stopPolls() {
    m_playbackTimer.reset();
    // A refresh still in flight does not clear this flag once its connection context is outdated,
    // see finishPlaybackRefresh(). Left set, it would block refreshes on the next connection.
    m_playbackRefreshing = false;
    stopPositionPolling();
}

// Identity confirmed for one device must not count for the next: with m_identitySource still at
// notifyConfirmed, readTunnelSnapshots() would skip the identity query. Clearing the last line
// lets an identical identity be logged again.
void DacPlaybackProvider::forget() {
    m_queuedRefreshReason.reset();
    m_identitySource.reset();
    m_lastIdentityLine.clear();
}

// Runs at the start of a session recovery. With the flag cleared, the refresh that
// sessionRecovered() asks for can start at once instead of being queued behind a read on the old
// session. Position polling comes back through syncPositionPolling() at the end of the next
// complete refresh.
void DacPlaybackProvider::dropReadsInFlight() {
    m_playbackRefreshing = false;
    m_queuedRefreshReason.reset();
    stopPositionPolling();
    DacPlaybackState& shown = m_link.shownState();
    if (shown.audioInfo) shown.audioInfo = shown.audioInfo->copyWith();
}

// The session emits this after it has reset m_recovery; earlier, isSettled() would be false and
// refreshPlayback() would refuse to run.
void DacPlaybackProvider::sessionRecovered() {
    requestImmediatePlaybackRefresh(QStringLiteral("通知会话恢复后同步设备状态"));
    Async::startDetached(m_inputs.refreshBluetoothStatus(QStringLiteral("通知会话恢复")), "DAC Bluetooth");
}
// One node read in typed form. An empty optional means that the node gave no usable value, which
// lets the refresh fall back to what is already shown.
struct DacPlaybackProvider::PlaybackNodeValues {
    std::optional<qint64> legacyVolume, mute, mode, playStatus, caps, duration, position;
    std::optional<QString> friendlyName, version, title, text, artist, album, graphic, description, providerName;

    static PlaybackNodeValues from(const QList<QVariant>& v) {
        // The indexes are positions in playbackNodes(). QList::value() yields an invalid QVariant
        // beyond the end, so a short reply does not read out of range.
        const auto i = [&](int n) { return DacNotificationBatch::readInteger(v.value(n)); };
        const auto t = [&](int n) { return DacNotificationBatch::readText(v.value(n)); };
        PlaybackNodeValues p;
        p.legacyVolume = i(0);
        p.mute = i(1);
        p.mode = i(2);
        // A negative mode or the no-source marker becomes "no mode", so neither can be taken for
        // an input switch later on.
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
        // The artwork node is asked for in two spellings, at 12 and 13; the first one with text
        // wins.
        p.graphic = t(12) ? t(12) : t(13);
        p.description = t(14);
        p.providerName = t(15);
        p.position = i(16);
        return p;
    }
};

// The order is a contract: PlaybackNodeValues::from() picks values by index and
// logPlaybackValues() pairs names with values the same way. Inserting a node in the middle shifts
// every later index, so a new one is simplest to add at the end.
const QStringList& DacPlaybackProvider::playbackNodes() {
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

void DacPlaybackProvider::startPlaybackPolling() {
    m_playbackTimer = dacRepeatingTimer(m_link.clock(), kPlaybackPollMs, this, [this] { return refreshPlayback(); }, "DAC playback poll");
}

// A known duration or loaded media is enough to keep the position polled while nothing plays.
// Called after a completed refresh, after a transport command and after notifications that change
// the state.
void DacPlaybackProvider::syncPositionPolling() {
    if (m_link.shownState().isPlaying() || m_link.shownState().durationMs || m_link.shownState().hasMedia()) startPositionPolling();
    else stopPositionPolling();
}

void DacPlaybackProvider::startPositionPolling() {
    // Callers repeat this often; returning early keeps the running timer's period from starting
    // over each time.
    if (m_positionTimer) return;
    Async::startDetached(refreshPosition(), "DAC position");
    m_positionTimer = dacRepeatingTimer(m_link.clock(), kPositionPollMs, this, [this] { return refreshPosition(); }, "DAC position poll");
}

void DacPlaybackProvider::stopPositionPolling() {
    m_positionTimer.reset();
    // Lets the next start read the position at once, even if a read from before the stop has not
    // returned.
    m_positionRefreshing = false;
}

// Reads the position node alone, with its own timeout, outside the full refresh. A failure is only
// logged: the shown position stays and no error message is set, unlike in refreshPlayback().
QCoro::Task<bool> DacPlaybackProvider::refreshPosition() {
    if (!m_link.connectedDevice() || !m_link.hasSession() || m_positionRefreshing) co_return false;
    const auto target = m_link.resolveNetRemoteTarget(*m_link.connectedDevice());
    if (!target) co_return false;
    m_positionRefreshing = true;
    QPointer<DacPlaybackProvider> self(this);
    const auto read = co_await m_link.netRemoteClient().get(target->fsapiPath, target->host, kPlayPositionNode, target->port, target->scheme,
                                            kPositionReadTimeoutMs);
    if (!self) co_return false;
    // Cleared before the result is examined, so a failed read does not block the next tick.
    m_positionRefreshing = false;
    if (!read) {
        qCDebug(lcSession).noquote() << "[DAC] DAC refresh position failed " + read.error().message;
        co_return false;
    }
    // A reply without an integer leaves the shown position alone, and an unchanged position causes
    // no notification. Both still count as a successful read.
    if (const auto position = DacNotificationBatch::readInteger(*read); position && m_link.shownState().positionMs != position) {
        m_link.shownState().positionMs = position;
        m_link.setErrorMessage(std::nullopt);
        m_link.notifyChanged();
    }
    co_return true;
}

// ---------------------------------------------------------------- immediate and delayed refreshes

void DacPlaybackProvider::requestImmediatePlaybackRefresh(const QString& reason) {
    // There is one slot: a later request replaces the reason of an earlier one, and a single
    // refresh then serves them all. refreshPlayback() also relies on this branch when it asks for
    // its own repeat, since its flag is still set at that point.
    if (m_playbackRefreshing) {
        m_queuedRefreshReason = reason;
        qCDebug(lcSession).noquote() << "[DAC] DAC播放状态立即刷新已排队 原因=" + reason;
        return;
    }
    Async::startDetached(runImmediatePlaybackRefresh(reason), "DAC immediate refresh");
}

QCoro::Task<> DacPlaybackProvider::runImmediatePlaybackRefresh(QString reason) {
    qCDebug(lcSession).noquote() << "[DAC] DAC播放状态立即刷新开始 原因=" + reason;
    QPointer<DacPlaybackProvider> self(this);
    const bool ok = co_await refreshPlayback();
    if (!self) co_return;
    // Finished either way: the refresh succeeded, or it failed and nobody holds the flag. A plain
    // failure is therefore not retried here; the next poll tick tries again.
    if (ok || !m_playbackRefreshing) {
        const auto& info = m_link.shownState().audioInfo;
        qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC播放状态立即刷新结束 原因=%1 成功=%2 标题=%3 歌手=%4 音频=%5 音频过期=%6")
                                            .arg(reason).arg(ok)
                                            .arg(dacPlaybackOrEmpty(m_link.shownState().displayTitle()), dacPlaybackOrEmpty(m_link.shownState().displayArtist()),
                                                 info ? info->compactLabel() : QStringLiteral("<空>"))
                                            .arg(!info || info->stale);
        co_return;
    }
    // No success and the flag is still taken, for instance because another refresh got in first.
    // The reason goes into the queue for finishPlaybackRefresh() to pick up.
    m_queuedRefreshReason = reason;
    qCDebug(lcSession).noquote() << "[DAC] DAC播放状态立即刷新转为排队 原因=" + reason;
}

QCoro::Task<> DacPlaybackProvider::refreshPlaybackAfterDelay() {
    QPointer<DacPlaybackProvider> self(this);
    co_await m_link.clock().sleep(kDelayedRefreshMs);
    // The link may have gone down during the sleep. Delays that end while a refresh is running add
    // nothing, as refreshPlayback() then returns false.
    if (!self || !m_link.isConnected() || !m_link.connectedDevice()) co_return;
    co_await refreshPlayback();
}

void DacPlaybackProvider::finishPlaybackRefresh(const ConnectionContext& context) {
    // A refresh from an earlier connection must not clear the flag, which may by now belong to a
    // refresh on the new one, nor start that one's queued request.
    if (!m_link.isConnectionContextCurrent(context)) return;
    // Cleared before the queued run starts, which would otherwise find the flag set and queue
    // itself again. The exchange empties the slot, so a reason runs once.
    m_playbackRefreshing = false;
    if (!m_queuedRefreshReason) return;
    const QString reason = *std::exchange(m_queuedRefreshReason, std::nullopt);
    qCDebug(lcSession).noquote() << "[DAC] DAC播放状态立即刷新开始执行排队请求 原因=" + reason;
    Async::startDetached(runImmediatePlaybackRefresh(reason), "DAC queued refresh");
}

// ---------------------------------------------------------------- the full refresh

bool DacPlaybackProvider::isPlaybackRefreshSourceCurrent(int revisionAtStart, std::optional<qint64> pendingAtStart,
                                                       std::optional<qint64> readId, const QString& stage) const {
    // Any input switch since the start makes the values worthless: started at revision 7 and now
    // at 8, they may describe the previous input.
    if (m_link.sourceRevision() != revisionAtStart) {
        qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC协议 播放状态刷新丢弃 原因=输入源版本已变化 阶段=%1 刷新版本=%2 当前版本=%3 设备编号=%4")
                                            .arg(stage).arg(revisionAtStart).arg(m_link.sourceRevision()).arg(dacPlaybackOrEmpty(readId));
        return false;
    }
    // During a switch the DAC can still report the old input. With 5 pending and 3 read the values
    // are dropped; a missing mode is dropped too, because it does not equal 5.
    if (pendingAtStart && readId != pendingAtStart) {
        qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC协议 播放状态刷新丢弃 原因=设备尚未切换到目标输入源 阶段=%1 目标编号=%2 设备编号=%3 输入源版本=%4")
                                            .arg(stage).arg(*pendingAtStart).arg(dacPlaybackOrEmpty(readId)).arg(m_link.sourceRevision());
        return false;
    }
    return true;
}

void DacPlaybackProvider::logPlaybackValues(const QList<QVariant>& values) {
    QStringList entries;
    const QStringList& nodes = playbackNodes();
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        // A missing or blank value is logged with a marker, so every node shows up in the line.
        const QString text = values.value(i).isValid() ? values.value(i).toString().trimmed() : QString();
        entries << nodes[i] + u'=' + (text.isEmpty() ? QStringLiteral("<空>") : text);
    }
    const QString line = entries.join(u'|');
    // Polling would otherwise repeat the same line on every tick; only a change in some value is
    // logged.
    if (line == m_lastPlaybackValuesLine) return;
    m_lastPlaybackValuesLine = line;
    qCDebug(lcSession).noquote() << "[DAC] DAC播放数据: " + entries.join(QStringLiteral(", "));
}

// Builds a fresh state rather than editing the old one, so a title or artist the DAC no longer
// reports disappears. Volume, audio format and port come from their providers, which must
// therefore be brought up to date before this is called.
DacPlaybackState DacPlaybackProvider::buildPlaybackState(const PlaybackNodeValues& v, std::optional<qint64> sourceId,
                                                       std::optional<QString> sourceLabel,
                                                       std::optional<DacDeviceIdentity> identity,
                                                       const DacNetRemoteTarget& target) const {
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
    s.volumeRaw = m_volume.volumeRaw();
    // Only 1 counts as muted; a missing value reads as not muted.
    s.muted = v.mute == 1;
    s.sourceId = sourceId;
    s.sourceLabel = sourceLabel;
    s.identity = identity;
    s.audioInfo = m_inputs.audioInfoForSource(sourceId);
    // A port still awaiting confirmation wins, so a refresh does not flip the display back
    // mid-change. Next comes the port in the link's playback state, and last the one confirmed
    // earlier.
    s.outputPort = m_inputs.pendingOutputPort() ? m_inputs.pendingOutputPort() : m_link.playbackState().outputPort ? m_link.playbackState().outputPort : m_inputs.confirmedOutputPort();
    if (v.graphic) {
        // The base address lets a relative artwork path be resolved against the DAC. The scheme
        // falls back to https, and the port is left out where it is the scheme's default: http
        // with 80 adds none, http with 8080 adds :8080.
        QUrl base;
        base.setScheme(target.scheme.value_or(QStringLiteral("https")));
        base.setHost(target.host);
        const bool defaultPort = (base.scheme() == u"http" && target.port == 80) || (base.scheme() == u"https" && target.port == 443);
        if (!defaultPort) base.setPort(target.port);
        s.artworkUrl = DacNotificationBatch::resolveArtworkUrl(*v.graphic, base.toString());
    }
    return s;
}

// Returns true only when the final state was published. A call is refused while another refresh
// runs or while the notification session is recovering or given up; such a call changes nothing.
// Once under way, the breaks lead to the common end, where errors are reported and the flag is
// released; only destruction of the object returns earlier.
QCoro::Task<bool> DacPlaybackProvider::refreshPlayback() {
    if (!m_link.connectedDevice() || !m_link.hasSession() || m_playbackRefreshing || !m_notifies.isSettled()) co_return false;
    const ConnectionContext context = m_link.captureConnectionContext();
    // Not const: when this refresh itself discovers a new input it raises the revision and must
    // then go on under the new number.
    int revisionAtStart = m_link.sourceRevision();
    const std::optional<qint64> pendingAtStart = m_inputs.pendingSource();
    m_playbackRefreshing = true;
    QPointer<DacPlaybackProvider> self(this);
    // True when the connection has changed since the start. It leaves `error` unset, so a refresh
    // that has been overtaken puts no message on the new connection.
    const auto dropped = [this, &context](const char* stage) {
        if (m_link.isConnectionContextCurrent(context)) return false;
        qCDebug(lcSession).noquote() << "[DAC] DAC协议 播放状态刷新丢弃 原因=连接已变化 阶段=" + QString::fromUtf8(stage);
        return true;
    };
    std::optional<QString> error;
    bool ok = false;
    do {
        const auto target = m_link.resolveNetRemoteTarget(*m_link.connectedDevice());
        if (dropped("解析地址")) break;
        if (!target) {
            error = target.error().message;
            break;
        }
        // The list comes first because sourceLabelFor() is asked for the label below. It is
        // fetched here only while empty, and its failure does not stop the refresh.
        if (m_inputs.sourceModes().isEmpty()) {
            co_await m_inputs.refreshSourceModesForTarget(*target, context);
            if (!self) co_return false;
            if (dropped("输入源列表")) break;
        }
        // Shared with the read function, which runs in the link's chain and may outlive this
        // coroutine's frame; a reference to a local could dangle.
        auto values = std::make_shared<QList<QVariant>>();
        const DacNetRemoteClient& client = m_link.netRemoteClient();
        const DacNetRemoteTarget t = *target;
        std::function<QCoro::Task<DacPlaybackResult>()> read = [&client, t, values]() -> QCoro::Task<DacPlaybackResult> {
            auto got = co_await client.getMultiple(t.fsapiPath, t.host, playbackNodes(), t.port, t.scheme);
            if (!got) co_return DacPlaybackResult::failure(got.error());
            *values = *got;
            co_return DacPlaybackResult::success(true);
        };
        const auto result = co_await m_link.runInChain(std::move(read));
        if (!self) co_return false;
        if (dropped("旧节点读取")) break;
        if (!result) {
            error = result.error().message;
            break;
        }
        logPlaybackValues(*values);
        const PlaybackNodeValues v = PlaybackNodeValues::from(*values);
        if (!isPlaybackRefreshSourceCurrent(revisionAtStart, pendingAtStart, v.mode, QStringLiteral("旧节点读取"))) {
            // The flag is still set, so this only queues the repeat; finishPlaybackRefresh()
            // starts it after the break.
            requestImmediatePlaybackRefresh(QStringLiteral("输入源变化后重新读取播放信息"));
            break;
        }

        // First state: what the nodes say, shown before the slower tunnel reads.
        const auto parsedIdentity = v.friendlyName ? DacDeviceIdentity::parse(*v.friendlyName, v.version) : std::nullopt;
        logIdentityValue(v.friendlyName, v.version, parsedIdentity);
        const auto legacyRaw = DacVolumeScale::legacyToProtocolRaw(v.legacyVolume ? std::optional(int(*v.legacyVolume)) : std::nullopt);
        // The DAC was switched by other means, say shown 3 and read 5. Raising the revision
        // outdates queries made for input 3, and adopting the new number keeps this refresh from
        // rejecting itself at the next check.
        if (m_link.shownState().sourceId && v.mode && *m_link.shownState().sourceId != *v.mode) {
            revisionAtStart = m_link.bumpSourceRevision();
            m_inputs.setAudioNotificationSourceId(v.mode);
            qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC播放状态刷新发现输入源变化 新版本=%1 原编号=%2 新编号=%3")
                                                .arg(m_link.sourceRevision()).arg(*m_link.shownState().sourceId).arg(*v.mode);
        }
        const auto firstSource = v.mode ? v.mode : m_link.shownState().sourceId;
        const auto firstLabel = m_inputs.sourceLabelFor(firstSource) ? m_inputs.sourceLabelFor(firstSource) : m_link.shownState().sourceLabel;
        // Identity read from the nodes ranks below one that a notification delivered, so a
        // confirmed source is never downgraded here.
        if (m_identitySource != ValueSource::notifyConfirmed && parsedIdentity) m_identitySource = ValueSource::legacyFallback;
        // The volume provider takes the reading before the state is built, since
        // buildPlaybackState() asks it for the volume. There is no tunnel value yet, hence the
        // nullopt.
        m_volume.noteLegacyReading(legacyRaw);
        m_volume.takeRefreshedVolume(std::nullopt, legacyRaw);
        m_volume.adoptMuted(v.mute == 1);
        // Besides showing something early, this puts firstSource into the shown state.
        // readTunnelSnapshots() compares the two and would give up at its first check if they
        // differed.
        m_link.shownState() = buildPlaybackState(v, firstSource, firstLabel, m_link.shownState().identity ? m_link.shownState().identity : parsedIdentity, t);
        m_link.notifyChanged();

        const auto snapshot = co_await readTunnelSnapshots(t, firstSource, revisionAtStart, context);
        if (!self) co_return false;
        if (dropped("新协议查询")) break;
        // The tunnel queries take time, and a switch meanwhile would mix one input's titles with
        // another's audio format. The repeat is queued as above.
        if (!isPlaybackRefreshSourceCurrent(revisionAtStart, pendingAtStart, v.mode, QStringLiteral("新协议查询"))) {
            requestImmediatePlaybackRefresh(QStringLiteral("输入源变化后重新合并播放信息"));
            break;
        }

        // Final state: the tunnel's answers merged in.
        const auto current = m_link.shownState().sourceId;
        // An audio notification for the shown input is trusted over the earlier node read: shown
        // 5, notified 5 and read 3 keeps 5. Otherwise the read mode is used, and without one the
        // shown input stays.
        const auto sourceId = m_inputs.audioNotificationSourceId() && m_inputs.audioNotificationSourceId() == current ? current
                              : v.mode                                                            ? v.mode
                                                                                                  : current;
        auto label = m_inputs.sourceLabelFor(sourceId);
        // The old label is reused only for the same input; a new input without a known label gets
        // none.
        if (!label && sourceId == current) label = m_link.shownState().sourceLabel;
        // The tunnel's identity comes first, then the one already shown, and the name parsed from
        // the nodes only when there is neither.
        const auto identity = snapshot && snapshot->identity ? snapshot->identity
                              : m_link.shownState().identity          ? m_link.shownState().identity
                                                             : parsedIdentity;
        m_volume.takeRefreshedVolume(snapshot ? snapshot->volumeRaw : std::nullopt, legacyRaw);
        m_volume.adoptMuted(v.mute == 1);
        m_link.shownState() = buildPlaybackState(v, sourceId, label, identity, t);
        // Must follow the assignment above, as it decides from the shown state whether the
        // position is worth polling.
        syncPositionPolling();
        m_link.setErrorMessage(std::nullopt);
        m_link.notifyChanged();
        // For a Bluetooth input the receiver's status is read as well, detached so that this
        // refresh does not wait for it.
        if (DacSourceMode::isBluetoothLabel(label))
            Async::startDetached(m_inputs.refreshBluetoothStatus(QStringLiteral("蓝牙输入源播放状态刷新")), "DAC Bluetooth");
        ok = true;
    } while (false);
    if (error) {
        // An error from a connection that has since changed is only logged; shown, it would be
        // blamed on the new one.
        if (!m_link.isConnectionContextCurrent(context)) {
            qCDebug(lcSession).noquote() << "[DAC] DAC协议 播放状态刷新错误丢弃 原因=连接已变化 错误=" + *error;
        } else {
            qCWarning(lcSession).noquote() << "[DAC] DAC refresh playback failed " + *error;
            m_link.setErrorMessage(error);
            m_link.notifyChanged();
        }
    }
    finishPlaybackRefresh(context);
    co_return ok;
}

// Asks audio format, output port, identity and volume one after another and merges the answers.
// After each wait the result is checked again: a changed connection or input discards everything,
// while a port change begun meanwhile ends the round early but keeps what was gathered.
QCoro::Task<std::optional<DacTunnelSnapshot>> DacPlaybackProvider::readTunnelSnapshots(DacNetRemoteTarget, std::optional<qint64> sourceId,
                                                                                     int sourceRevision, ConnectionContext context) {
    QPointer<DacPlaybackProvider> self(this);
    // Also requires that no input switch is pending, so during one the refresh makes do with the
    // node values. `self` is tested first because the rest goes through it, and runTunnelQuery()
    // receives the same test.
    const auto current = [self, context, sourceId, sourceRevision] {
        return self && self->m_link.isConnectionContextCurrent(context) && self->m_link.sourceRevision() == sourceRevision &&
               self->m_link.shownState().sourceId == sourceId && !self->m_inputs.pendingSource();
    };
    const QString reason = QStringLiteral("刷新播放状态");
    if (!current()) co_return std::nullopt;
    auto merged = co_await m_inputs.queryTunnelAudioFormat(reason);
    if (!current()) co_return std::nullopt;
    // A port change waiting for its confirmation owns the port read.
    if (m_inputs.pendingOutputPort()) co_return merged;
    merged = DacTunnelSnapshot::merge(merged, co_await m_inputs.runTunnelQuery(DacTunnelMessage::buildOutputPortQuery(), reason, current));
    if (!current()) co_return std::nullopt;
    if (m_inputs.pendingOutputPort()) co_return merged;
    // A notified identity needs no query; the shown one is merged in its place, so the caller
    // still finds an identity in the snapshot.
    if (m_identitySource == ValueSource::notifyConfirmed) {
        DacTunnelSnapshot known;
        known.identity = m_link.shownState().identity;
        merged = DacTunnelSnapshot::merge(merged, known);
    } else {
        merged = DacTunnelSnapshot::merge(merged, co_await m_inputs.runTunnelQuery(DacTunnelMessage::buildIdentityQuery(), reason, current));
    }
    if (!current()) co_return std::nullopt;
    if (m_inputs.pendingOutputPort()) co_return merged;
    merged = DacTunnelSnapshot::merge(merged, co_await m_inputs.runTunnelQuery(DacTunnelMessage::buildVolumeQuery(), reason, current));
    if (!current()) co_return std::nullopt;
    co_return merged;
}

void DacPlaybackProvider::logIdentityValue(const std::optional<QString>& friendlyName, const std::optional<QString>& version,
                                         const std::optional<DacDeviceIdentity>& identity) {
    const std::optional<QString> model = identity && !identity->modelName.isEmpty() ? std::optional(identity->modelName) : std::nullopt;
    const std::optional<QString> firmware =
        identity && !identity->firmwareVersion.isEmpty() ? std::optional(identity->firmwareVersion) : std::nullopt;
    // The four parts together form the key, so a change in any of them logs the line again while
    // repeats stay silent.
    const QString key = QStringList{friendlyName.value_or(QString()), version.value_or(QString()), model.value_or(QString()),
                                    firmware.value_or(QString())}
                            .join(u'|');
    if (key == m_lastIdentityLine) return;
    m_lastIdentityLine = key;
    const QString unrecognised = QStringLiteral("<未识别>");
    qCDebug(lcSession).noquote() << "[DAC] DAC设备信息: friendlyName=" + dacPlaybackOrEmpty(friendlyName) + ", version=" +
                                        dacPlaybackOrEmpty(version) + ", model=" + model.value_or(unrecognised) +
                                        ", firmware=" + firmware.value_or(unrecognised);
}

// ---------------------------------------------------------------- transport

QCoro::Task<bool> DacPlaybackProvider::setPlaybackControl(int control) {
    if (m_link.isDisposed() || !m_link.isConnected() || !m_link.hasSession() || !m_link.connectedDevice()) co_return false;
    // Next and previous are sent only if the shown capabilities allow them; 1 and 2 have no such
    // check.
    if (control == 3 && !m_link.shownState().can(DacPlaybackState::kCapNext)) co_return false;
    if (control == 4 && !m_link.shownState().can(DacPlaybackState::kCapPrevious)) co_return false;
    QPointer<DacPlaybackProvider> self(this);
    const ConnectionContext context = m_link.captureConnectionContext();
    const auto result = co_await m_link.setNodeValue(kPlayControlNode, control);
    // A reply that arrives after a reconnect must not touch the new connection's state.
    if (!self || !m_link.isConnectionContextCurrent(context)) co_return false;
    if (!result) {
        qCWarning(lcSession).noquote() << QStringLiteral("[DAC] DAC SET play.control failed %1 %2").arg(control).arg(result.error().message);
        m_link.setErrorMessage(result.error().message);
        m_link.notifyChanged();
        co_return false;
    }
    qCDebug(lcSession).noquote() << "[DAC] DAC SET play.control " + QString::number(control);
    // Shown as soon as the DAC accepts, without waiting for a read: command 1 sets status 2 and
    // command 2 sets status 3. Next and previous leave the status alone, and the delayed refresh
    // brings in the new item.
    if (control == 1) m_link.shownState().playStatus = 2;
    if (control == 2) m_link.shownState().playStatus = 3;
    syncPositionPolling();
    m_link.setErrorMessage(std::nullopt);
    m_link.notifyChanged();
    Async::startDetached(refreshPlaybackAfterDelay(), "DAC delayed refresh");
    co_return true;
}

QCoro::Task<bool> DacPlaybackProvider::togglePlayPause() { return setPlaybackControl(m_link.shownState().isPlaying() ? 2 : 1); }

QCoro::Task<bool> DacPlaybackProvider::nextTrack() { return setPlaybackControl(3); }

QCoro::Task<bool> DacPlaybackProvider::previousTrack() {
    // Copied before the command, because the shown state changes underneath while the refreshes
    // run.
    const DacPlaybackState kept = m_link.shownState();
    QPointer<DacPlaybackProvider> self(this);
    if (!co_await setPlaybackControl(4)) co_return false;
    // The second step matters only well into an item: from 42000 ms it is considered, from 4000 ms
    // the first command is enough. The first command has succeeded by now, so the later exits
    // return true.
    if (!self || kept.positionMs.value_or(0) <= 5000 || !kept.hasMedia()) co_return true;
    // A DAC may only go back to the start of the same item: then once more.
    co_await m_link.clock().sleep(900);
    if (!self) co_return true;
    co_await refreshPlayback();
    if (!self) co_return true;
    co_await refreshPosition();
    if (!self) co_return true;
    // Without a new position the old one stands in; it is above 5000 here and so never passes the
    // 3000 limit. From 42000, the same item now at 1200 gets a second command, while the same item
    // at 9000 does not.
    const qint64 position = m_link.shownState().positionMs.value_or(kept.positionMs.value_or(0));
    if (DacPlaybackState::isSamePlaybackItem(kept, m_link.shownState()) && position <= 3000) co_return co_await setPlaybackControl(4);
    co_return true;
}

// Turns a fraction of the duration into a position: 0.25 of 200000 ms gives 50000. Values outside
// 0 to 1 are clamped, and NaN or infinity becomes 0, since llround() has no usable result for
// them.
QCoro::Task<bool> DacPlaybackProvider::seekToProgress(double fraction) {
    const auto duration = m_link.shownState().durationMs;
    // This function is not a coroutine itself, so a small one supplies the finished false result.
    if (!duration || *duration <= 0) return [] () -> QCoro::Task<bool> { co_return false; }();
    const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    return seekToPositionMs(std::llround(double(*duration) * f));
}

QCoro::Task<bool> DacPlaybackProvider::seekToPositionMs(qint64 ms) {
    if (m_link.isDisposed() || !m_link.isConnected() || !m_link.hasSession() || !m_link.connectedDevice()) co_return false;
    const auto duration = m_link.shownState().durationMs;
    if (!duration || *duration <= 0 || !m_link.shownState().can(DacPlaybackState::kCapSeek)) co_return false;
    // Clamped to the item: -500 becomes 0, and 250000 in an item of 200000 becomes 200000.
    const qint64 position = std::clamp<qint64>(ms, 0, *duration);
    QPointer<DacPlaybackProvider> self(this);
    const ConnectionContext context = m_link.captureConnectionContext();
    const auto result = co_await m_link.setNodeValue(kPlayPositionNode, position);
    if (!self || !m_link.isConnectionContextCurrent(context)) co_return false;
    if (!result) {
        qCWarning(lcSession).noquote() << QStringLiteral("[DAC] DAC SET play.position failed %1 %2").arg(position).arg(result.error().message);
        m_link.setErrorMessage(result.error().message);
        m_link.notifyChanged();
        co_return false;
    }
    // The clamped value is shown at once; the delayed refresh then replaces it with what the DAC
    // reports.
    m_link.shownState().positionMs = position;
    m_link.setErrorMessage(std::nullopt);
    m_link.notifyChanged();
    Async::startDetached(refreshPlaybackAfterDelay(), "DAC delayed refresh");
    co_return true;
}

// ---------------------------------------------------------------- notifications

void DacPlaybackProvider::applyNetRemoteNotifies(const QList<DacNetRemoteNotify>& batch) {
    if (batch.isEmpty() || m_link.isDisposed()) return;
    // apply() works on this context and may change pendingSource and sourceRevision while going
    // through the batch; both are written back afterwards.
    DacNotificationBatch::Context c;
    c.pendingSource = m_inputs.pendingSource();
    c.sourceRevision = m_link.sourceRevision();
    c.sourceLabel = [this](qint64 id) { return m_inputs.sourceLabelFor(id); };
    if (const auto& session = m_link.session())
        c.baseUrl = session->scheme + QStringLiteral("://") + session->host + u':' + QString::number(session->port);
    c.tunnelReport = [this, &c](const DacTunnelMessage& message, std::optional<qint64> sourceId,
                                std::optional<qint64> batchSource) {
        using Report = DacNotificationBatch::Context::Report;
        // Each tunnel message takes a sequence number before it is judged, including those
        // dropped. An outdated message is dropped, one that completes a waiting query is an
        // answer, and the rest are notifications. `c` is captured by reference, so a switch
        // earlier in the batch already counts for later messages.
        const int sequence = m_link.tunnel().noteNotification();
        const auto asInt = [](std::optional<qint64> v) { return v ? std::optional(int(*v)) : std::nullopt; };
        DacTunnelTransactions& tunnel = m_link.tunnel();
        const bool pending = c.pendingSource.has_value();
        if (tunnel.discardStale(message, sequence, asInt(sourceId), asInt(batchSource), c.sourceRevision, pending))
            return Report::drop;
        return tunnel.tryComplete(message, sequence, asInt(sourceId), c.sourceRevision, pending) ? Report::answer
                                                                                               : Report::notification;
    };
    c.acceptVolume = [this](int raw, bool fromQuery) { return m_volume.acceptRemoteVolumeRaw(raw, fromQuery); };
    // While a chosen port awaits its confirming read, only that read's report may show a port.
    c.acceptOutput = [this](bool fromQuery) { return fromQuery || !m_inputs.pendingOutputPort(); };
    // The batch is applied to a copy, which replaces the shown state in one step below and only if
    // something changed.
    DacPlaybackState next = m_link.shownState();
    const auto effects = DacNotificationBatch::apply(next, c, batch);
    // The switch state goes back to its owners first, so what follows already sees the new pending
    // input and revision.
    m_inputs.setPendingSource(c.pendingSource);
    m_link.setSourceRevision(c.sourceRevision);
    if (effects.sourceNotified) m_inputs.noteSourceNotified(effects.batchSource);
    if (effects.tunnelVolumeRaw) m_volume.takeNotifiedVolume(*effects.tunnelVolumeRaw);
    // Read after takeNotifiedVolume(), so the shown state carries the volume the provider settled
    // on.
    next.volumeRaw = m_volume.volumeRaw();
    if (effects.identity) {
        // From here on refreshes skip the identity query. The device key and generation are
        // captured now, tying the saved identity to this connection even though saving runs
        // detached.
        m_identitySource = ValueSource::notifyConfirmed;
        const ConnectionContext context = m_link.captureConnectionContext();
        Async::startDetached(m_link.persistIdentity(*effects.identity, context.deviceKey, context.generation), "DAC identity");
    }
    if (effects.confirmedOutputPort) m_inputs.setConfirmedOutputPort(*effects.confirmedOutputPort);
    if (effects.cachedAudioInfo) m_inputs.setCachedAudioInfo(*effects.cachedAudioInfo);
    // A volume report publishes the state even if apply() saw no other change.
    if (effects.changed || effects.tunnelVolumeRaw) {
        m_volume.adoptMuted(next.muted);
        m_link.shownState() = next;
        syncPositionPolling();
        m_link.setErrorMessage(std::nullopt);
        m_link.notifyChanged();
    }
    // A playback change is followed by a delayed refresh and an input change by an immediate one.
    // Both come after the state is published, so the refresh compares its readings with the new
    // input.
    if (effects.playbackChanged) Async::startDetached(refreshPlaybackAfterDelay(), "DAC delayed refresh");
    if (effects.bluetoothChanged)
        Async::startDetached(m_inputs.refreshBluetoothStatus(QStringLiteral("收到蓝牙状态通知")), "DAC Bluetooth");
    if (effects.sourceChanged) requestImmediatePlaybackRefresh(QStringLiteral("收到输入源切换通知"));
}
#include "moc_dac_playback_provider.cpp"
