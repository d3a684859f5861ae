#include "data/services/commands/now_playing_commands.h"
#include "core/log/peer_input_log.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "core/net/network_utils.h"
#include "data/services/commands/device_command_transport.h"
#include "data/services/device_api/api_outcome.h"
#include "data/services/commands/queue_commands.h"
#include "data/services/device_api/device_api_clients.h"
#include "data/services/device_api/now_playing_api.h"
#include "data/services/device_api/playback_api.h"
#include "data/services/realtime/web_socket_service.h"
#include "data/services/realtime/realtime_message_router.h"
#include "data/services/session/current_device_source.h"
#include <QJsonDocument>
#include <QPointer>
#include <cmath>

namespace {
constexpr auto kNowPlayingTag = "[NowPlayingCommands] ";
constexpr auto kNowPlayingSessionTag = "[MdnsDeviceProvider] ";
constexpr auto kNowPlayingHttpRoadTag = "[HTTP主路径] ";

void nowPlayingLog(const QString& line) { qCDebug(lcSession).noquote() << line; }

// Integers as they are, reals truncated, anything else 0.
qint64 progressMillis(const QJsonValue& v) {
    if (v.isDouble() && std::isfinite(v.toDouble())) return static_cast<qint64>(std::trunc(v.toDouble()));
    return 0;
}

std::optional<QString> normalizeProgressSource(const QJsonValue& v) {
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    const QString text = (v.isString() ? v.toString() : v.toVariant().toString()).trimmed();
    if (text.isEmpty() || text == u"null") return std::nullopt;
    return text;
}

std::optional<QString> firstProgressText(const QJsonObject& m, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const QJsonValue v = m.value(QLatin1String(key));
        if (!v.isUndefined() && !v.isNull()) return normalizeProgressSource(v);
    }
    return std::nullopt;
}

std::optional<QString> instanceIdOf(const QString& id) { return id.isEmpty() ? std::nullopt : std::optional<QString>(id); }

QString deviceOrLocalAddress(const CurrentDeviceSource& session) {
    if (session.hasCurrentDevice()) return session.currentDeviceAddress();
    return NetworkUtils::getLocalIPAddress().value_or(QString());
}
}  // namespace

NowPlayingCommands::NowPlayingCommands(DeviceCommandTransport& transport, QueueCommands& queue, QObject* parent)
    : QObject(parent), m_transport(transport), m_queue(queue) {
    connect(&transport.router(), &RealtimeMessageRouter::realtimeProgress, this, &NowPlayingCommands::handlePlayProgress);
    CurrentDeviceSource& session = transport.session();
    // A lost connection or a cleared device forgets the snapshot sequence.
    session.observeCurrentDevice(this, [this] {
        if (!m_transport.session().isHttpMainOnline() && (m_transport.nowPlayingV2Snapshot() || m_nowPlayingV2ServiceInstanceId))
            resetNowPlayingV2State();
    });
    session.observeDeviceDisconnected(this, [this] { resetNowPlayingV2State(); });
    connect(&transport.webSocket(), &WebSocketService::messageReceived, this, [this](const QString& text) {
        if (m_currentMusicInfoRefreshReason != kProgressTrackChangeReason) return;
        const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
        if (!o.isEmpty()) cancelAutoTrackChangeRefreshIfMusicInfo(o.value(QStringLiteral("type")).toString());
    });
}

NowPlayingCommands::~NowPlayingCommands() = default;

// ---- reads ------------------------------------------------------------------------------

QCoro::Task<std::optional<NowPlayingSnapshot>> NowPlayingCommands::getNowPlayingV2(bool skipIfCurrentPlaylistRequestActive) {
    QPointer<NowPlayingCommands> self(this);
    if (skipIfCurrentPlaylistRequestActive && m_queue.isCurrentPlaylistRequestActive()) {
        nowPlayingLog(kNowPlayingTag + QStringLiteral("当前播放列表请求进行中，跳过now-playing v2同步"));
        co_return std::nullopt;
    }
    const QString address = m_transport.session().currentDeviceAddress().trimmed();
    if (address.isEmpty()) {
        nowPlayingLog(kNowPlayingTag + QStringLiteral("无法获取有效的IP地址，无法获取now-playing v2"));
        co_return std::nullopt;
    }
    const auto& before = m_transport.nowPlayingV2Snapshot();
    const auto previousInstance = m_nowPlayingV2ServiceInstanceId;
    const std::optional<QString> previousTimeline = before ? std::optional<QString>(before->timelineId()) : std::nullopt;
    const std::optional<bool> previousActive = before ? std::optional<bool>(before->hasActivePlayback) : std::nullopt;
    const std::optional<QString> previousPackage = before ? std::optional<QString>(before->packageName) : std::nullopt;

    const auto reply = co_await m_transport.clients().nowPlaying->getNowPlayingV2(address);
    if (!self || !reply.ok()) co_return std::nullopt;
    const NowPlayingSnapshot& snapshot = *reply;

    const auto instance = instanceIdOf(snapshot.serviceInstanceId);
    if (instance != m_nowPlayingV2ServiceInstanceId) {
        // A restarted device service starts a fresh revision sequence.
        m_nowPlayingV2ServiceInstanceId = instance;
        m_nowPlayingV2Revision = -1;
        m_transport.setNowPlayingV2Snapshot(std::nullopt);
    }
    if (snapshot.snapshotRevision < m_nowPlayingV2Revision) {
        nowPlayingLog(kNowPlayingSessionTag + QStringLiteral("丢弃乱序now-playing v2快照: revision=") +
                      QString::number(snapshot.snapshotRevision) + QStringLiteral(", last=") +
                      QString::number(m_nowPlayingV2Revision));
        co_return m_transport.nowPlayingV2Snapshot();
    }
    m_nowPlayingV2Revision = snapshot.snapshotRevision;
    m_transport.setNowPlayingV2Snapshot(snapshot);
    if (instance != previousInstance || snapshot.timelineId() != previousTimeline ||
        snapshot.hasActivePlayback != previousActive || snapshot.packageName != previousPackage)
        m_queue.refreshMixedPlaybackSkipQueueState(snapshot);
    co_return snapshot;
}

QCoro::Task<std::optional<CurrentPlaylistItem>> NowPlayingCommands::getCurrentPlayingMusic(bool skipIfCurrentPlaylistRequestActive) {
    if (skipIfCurrentPlaylistRequestActive && m_queue.isCurrentPlaylistRequestActive()) {
        nowPlayingLog(kNowPlayingTag + QStringLiteral("当前播放列表请求进行中，跳过当前播放歌曲同步"));
        co_return std::nullopt;
    }
    const QString ip = deviceOrLocalAddress(m_transport.session());
    if (ip.isEmpty()) {
        nowPlayingLog(kNowPlayingTag + QStringLiteral("无法获取有效的IP地址，无法获取当前播放歌曲"));
        co_return std::nullopt;
    }
    const auto reply = co_await m_transport.clients().nowPlaying->getCurrentPlayingMusic(ip);
    if (!reply.ok()) co_return std::nullopt;
    co_return *reply;
}

QCoro::Task<std::optional<MusicProgress>> NowPlayingCommands::getMusicProgress() {
    if (m_queue.isCurrentPlaylistRequestActive()) {
        nowPlayingLog(kNowPlayingTag + QStringLiteral("当前播放列表请求进行中，跳过播放进度同步"));
        co_return std::nullopt;
    }
    const QString host = deviceOrLocalAddress(m_transport.session());
    if (host.isEmpty()) {
        nowPlayingLog(kNowPlayingTag + QStringLiteral("无法获取有效的IP地址，无法获取播放进度"));
        co_return std::nullopt;
    }
    const auto reply = co_await m_transport.clients().nowPlaying->getMusicProgress(host);
    if (!reply.ok()) co_return std::nullopt;
    co_return *reply;
}

void NowPlayingCommands::resetNowPlayingV2State() {
    m_transport.setNowPlayingV2Snapshot(std::nullopt);
    m_nowPlayingV2ServiceInstanceId.reset();
    m_nowPlayingV2Revision = -1;
    m_queue.resetMixedPlaybackSkipQueueState();
}

// ---- seek -------------------------------------------------------------------------------

QCoro::Task<Outcome<>> NowPlayingCommands::sendMusicProgressViaWebSocket(QString packageName, qint64 positionMs, int percent,
                                                                    QString songName) {
    const QString id = m_transport.resolveMusicTransportCommandId(QStringLiteral("music_progress"));
    if (!m_transport.isPrimaryControlAvailable()) {
        nowPlayingLog(kNowPlayingTag + QStringLiteral("主控制面不可用，无法发送音乐进度"));
        co_return DeviceCommandTransport::notConnected();
    }
    const auto context = m_transport.resolveNowPlayingControlContext(packageName);
    if (!context) {
        nowPlayingLog(kNowPlayingHttpRoadTag + QStringLiteral("进度指令取消: 播放来源或控制上下文已变化"));
        co_return DeviceCommandTransport::contextChanged();
    }
    const PlaybackApi::PlaybackContext c = DeviceCommandTransport::playbackContext(packageName, &*context, id);
    const auto result = co_await m_transport.clients().playback->sendMusicProgress(percent, positionMs, songName, c);
    if (!result.ok()) nowPlayingLog(kNowPlayingHttpRoadTag + QStringLiteral("音乐进度发送失败"));
    co_return ApiOutcome::done(result);
}

// ---- pushed progress and the delayed refreshes ------------------------------------------------

bool NowPlayingCommands::shouldRefreshMusicInfoFromProgress(qint64 positionMs, qint64 durationMs) const {
    if (!m_lastProgressPosition || !m_lastProgressDuration || *m_lastProgressDuration <= 0 || durationMs <= 0) return false;
    const qint64 previousPosition = *m_lastProgressPosition;
    const qint64 previousDuration = *m_lastProgressDuration;
    const bool restarted = positionMs < 5'000 && (previousPosition > 10'000 || previousPosition >= previousDuration - 5'000);
    return restarted && std::llabs(durationMs - previousDuration) > 1'000;
}

void NowPlayingCommands::handlePlayProgress(const QJsonObject& message) {
    const QJsonValue playing = message.value(QStringLiteral("isPlaying"));
    if (!playing.isUndefined() && !playing.isNull() && !playing.isBool()) {
        PeerInputLog::debug(lcSession, "[NowPlayingCommands] progress isPlaying", m_transport.clock().nowMs(),
                            kNowPlayingTag + QStringLiteral("处理实时播放进度更新失败: isPlaying"));
        return;
    }
    RealtimeProgress p;
    p.positionMs = progressMillis(message.value(QStringLiteral("current")));
    p.durationMs = progressMillis(message.value(QStringLiteral("duration")));
    if (playing.isBool()) p.isPlaying = playing.toBool();
    p.source = firstProgressText(message, {"packageName", "sourcePlatform", "metadata_key_source"});
    p.mediaId = firstProgressText(message, {"mediaId", "media_id", "metadata_key_media_id"});
    p.title = firstProgressText(message, {"metadata_key_title", "title"});
    p.artist = firstProgressText(message, {"metadata_key_artist", "artist"});
    if (shouldRefreshMusicInfoFromProgress(p.positionMs, p.durationMs)) scheduleCurrentMusicInfoRefresh(kProgressTrackChangeReason);
    if (p.durationMs > 0) {
        m_lastProgressPosition = p.positionMs;
        m_lastProgressDuration = p.durationMs;
    }
    emit realtimeProgressReceived(p);
}

void NowPlayingCommands::cancelAutoTrackChangeRefreshIfMusicInfo(const QString& type) {
    // Only a refresh the progress asked for: metadata arrived, the queries are moot.
    if (m_currentMusicInfoRefreshReason == kProgressTrackChangeReason &&
        (type == u"hirdPartyMusicType" || type == u"hirdPartyMusicTypeVSN"))
        cancelCurrentMusicInfoRefreshTimers();
}

void NowPlayingCommands::scheduleCurrentMusicInfoRefresh(const QString& reason) {
    cancelCurrentMusicInfoRefreshTimers();
    m_currentMusicInfoRefreshReason = reason;
    for (const qint64 delay : kRefreshDelaysMs) {
        auto timer = m_transport.clock().createTimer(this);
        ClockTimer* raw = timer.get();
        raw->setSingleShot(true);
        connect(raw, &ClockTimer::timeout, this, [this, raw, delay] { onRefreshTimer(raw, delay); });
        raw->start(delay);
        m_currentMusicInfoRefreshTimers.push_back(std::move(timer));
    }
}

void NowPlayingCommands::onRefreshTimer(ClockTimer* timer, qint64 delayMs) {
    const auto it = std::find_if(m_currentMusicInfoRefreshTimers.begin(), m_currentMusicInfoRefreshTimers.end(),
                                 [timer](const auto& t) { return t.get() == timer; });
    if (it == m_currentMusicInfoRefreshTimers.end()) return;
    // Deleted later: this runs inside the timer's own signal.
    it->release()->deleteLater();
    m_currentMusicInfoRefreshTimers.erase(it);
    if (!m_transport.isWebSocketConnected()) {
        cancelCurrentMusicInfoRefreshTimers();
        return;
    }
    nowPlayingLog(kNowPlayingSessionTag + QStringLiteral("切歌后补拉当前音乐信息: ") +
                  m_currentMusicInfoRefreshReason.value_or(QString()) + QStringLiteral(", delay=") +
                  QString::number(delayMs) + QStringLiteral("ms"));
    m_transport.webSocket().queryCurrentMusicInfo();
    if (m_currentMusicInfoRefreshTimers.empty()) m_currentMusicInfoRefreshReason.reset();
}

void NowPlayingCommands::cancelCurrentMusicInfoRefreshTimers() {
    for (auto& timer : m_currentMusicInfoRefreshTimers) timer->stop();
    m_currentMusicInfoRefreshTimers.clear();
    m_currentMusicInfoRefreshReason.reset();
}
#include "moc_now_playing_commands.cpp"
