#include "data/services/commands/queue_commands.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "core/net/network_utils.h"
#include "domain/playback/local_track_path_utils.h"
#include "domain/playback/mixed_playback_skip_control_policy.h"
#include "data/database/database_helper.h"
#include "data/models/library/folder_continuation_preview_response.h"
#include "data/models/playback/now_playing_snapshot.h"
#include "data/services/commands/device_command_transport.h"
#include "data/services/device_api/api_outcome.h"
#include "data/services/device_api/device_api_clients.h"
#include "data/services/device_api/folder_api.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/services/realtime/web_socket_service.h"
#include "data/services/realtime/realtime_message_router.h"
#include "data/services/session/current_device_source.h"
#include <QPointer>

namespace {
constexpr auto kQueueCommandsTag = "[QueueCommands] ";
constexpr auto kQueueHttpRoadTag = "[HTTP主路径] ";
const QString kSongAddKind = QStringLiteral("songAdd");

void queueLog(const QString& line) { qCDebug(lcSession).noquote() << line; }

bool isQueuePageSuccess(qint64 code) { return code == 1 || code == 200; }

QString capabilityStatusName(const ServiceCapabilitiesProbeResult& r) { return textOf(r.status); }
}  // namespace

struct QueueCommands::MixedQuery {
    QString key;
    std::shared_ptr<AsyncLatch> latch = AsyncLatch::create();
    bool value = false;
};

QueueCommands::QueueCommands(DeviceCommandTransport& transport, DatabaseHelper* database, PreferencesUtils* preferences,
                             QObject* parent)
    : QObject(parent), m_transport(transport), m_database(database), m_preferences(preferences) {
    connect(&transport.router(), &RealtimeMessageRouter::requestCompleted, this,
            [this](const QString& kind, const QString& requestId, bool success, const QJsonObject& entry) {
                if (kind == kSongAddKind) handleAddToPlaylistReply(requestId, success, entry);
            });
    // A reply cannot come over a link that is gone: waiting appends end false now.
    connect(&transport.webSocket(), &WebSocketService::statusChanged, this, [this](WebSocketConnectionStatus status) {
        if (status != WebSocketConnectionStatus::disconnected && status != WebSocketConnectionStatus::failed) return;
        const auto waiting = std::exchange(m_pendingAddToPlaylistCompleters, {});
        for (auto it = waiting.begin(); it != waiting.end(); ++it) {
            m_transport.router().pendingRequests().take(kSongAddKind, it.key());
            it.value()->openWith(0);
        }
    });
}

QueueCommands::~QueueCommands() {
    // Waiting appends end false instead of waiting out their 15 s.
    for (const auto& latch : std::as_const(m_pendingAddToPlaylistCompleters)) latch->openWith(0);
}

// ---- reads ------------------------------------------------------------------------------

QCoro::Task<CurrentPlaylistResponse> QueueCommands::getCurrentPlaylist(int page, int pageSize, bool deduplicate,
                                                                       QString typePlay) {
    QPointer<QueueCommands> self(this);
    QString ip = m_transport.session().currentDeviceAddress();
    if (!m_transport.session().hasCurrentDevice()) ip = NetworkUtils::getLocalIPAddress().value_or(QString());
    if (ip.trimmed().isEmpty()) {
        queueLog(kQueueCommandsTag + QStringLiteral("无法获取有效的IP地址，无法获取播放列表"));
        CurrentPlaylistResponse empty;
        empty.code = 1;
        co_return empty;
    }
    ++m_currentPlaylistRequestsInFlight;
    const auto reply = co_await m_transport.clients().queue->getCurrentPlaylist(ip, page, pageSize, typePlay);
    if (!self) co_return CurrentPlaylistResponse::defaultValue();
    --m_currentPlaylistRequestsInFlight;
    const CurrentPlaylistResponse response = reply.ok() ? *reply : CurrentPlaylistResponse::defaultValue();
    co_return deduplicate ? response.deduplicate() : response;
}

QCoro::Task<FolderContinuationPreviewResponse> QueueCommands::getFolderContinuationPreview() {
    QPointer<QueueCommands> self(this);
    const auto identity = m_transport.session().currentDeviceEndpointIdentity();
    if (!m_transport.isPrimaryControlAvailable() || !identity)
        co_return FolderApi::folderContinuationPreviewAnswer(false);
    const auto reply = co_await m_transport.clients().folders->getFolderContinuationPreview();
    if (!self || !m_transport.isPrimaryControlAvailable() ||
        identity->isDifferentDeviceFrom(m_transport.session().currentDeviceEndpointIdentity()))
        co_return FolderApi::folderContinuationPreviewAnswer(true);
    co_return reply.ok() ? *reply : FolderApi::folderContinuationPreviewAnswer(reply.error.kind == ApiError::Kind::StaleEndpoint);
}

// ---- append -----------------------------------------------------------------------------

QCoro::Task<Outcome<>> QueueCommands::addSingleMusicToPlaylistViaWebSocket(QString songName, QString songPath, int trackId) {
    co_return co_await addMusicToPlaylistViaWebSocket(songName, songPath, trackId, {}, true);
}

QCoro::Task<Outcome<>> QueueCommands::addMusicToPlaylistViaWebSocket(QString songName, QString songPath, int trackId,
                                                               QString clientCommandId, bool preferHttp) {
    QPointer<QueueCommands> self(this);
    const QString id = m_transport.resolveMusicTransportCommandId(QStringLiteral("queue"), clientCommandId);
    if (preferHttp) {
        Outcome<> http = co_await addMusicToPlayQueueViaHttp(id, songName, songPath, trackId);
        if (http) co_return http;
        if (!self) co_return DeviceCommandTransport::superseded();
        if (!m_transport.isWebSocketConnected()) co_return http;
    }
    co_return co_await sendAddToPlaylistRequest(id, songName, songPath, trackId);
}

QCoro::Task<Outcome<>> QueueCommands::addMusicToPlayQueueViaHttp(QString id, QString songName, QString songPath, int trackId) {
    if (!m_transport.isPrimaryControlAvailable()) {
        queueLog(kQueueCommandsTag + QStringLiteral("主控制面不可用，无法发送添加到播放列表指令"));
        co_return DeviceCommandTransport::notConnected();
    }
    const int resolvedTrackId = int(LocalTrackPathUtils::resolveTrackId(
                                        songPath, trackId >= 1 ? std::optional<qint64>(trackId) : std::nullopt)
                                        .value_or(0));
    Outcome<> added = co_await m_transport.clients().queue->addLocalTrackToQueue(id, songName, songPath, resolvedTrackId);
    queueLog(kQueueHttpRoadTag + (added ? QStringLiteral("添加到播放列表指令发送成功: ") + songName
                                        : QStringLiteral("添加到播放列表指令发送失败: ") + added.message()));
    co_return added;
}

QCoro::Task<Outcome<>> QueueCommands::sendAddToPlaylistRequest(QString id, QString songName, QString songPath, int trackId) {
    QPointer<QueueCommands> self(this);
    if (!m_transport.isWebSocketConnected()) {
        queueLog(kQueueCommandsTag + QStringLiteral("WebSocket未连接，无法发送添加到播放列表指令"));
        co_return DeviceCommandTransport::notConnected();
    }
    const qint64 resolvedTrackId =
        LocalTrackPathUtils::resolveTrackId(songPath, trackId >= 1 ? std::optional<qint64>(trackId) : std::nullopt).value_or(0);
    OrderedJson frame{{QStringLiteral("type"), QStringLiteral("add_music_list")},
                      {QStringLiteral("requestId"), id},
                      {QStringLiteral("clientCommandId"), id},
                      {QStringLiteral("song_add"), 1},
                      {QStringLiteral("song_name"), songName},
                      {QStringLiteral("song_path"), LocalTrackPathUtils::stripTrackSuffix(songPath)}};
    if (resolvedTrackId >= 1) frame.set(QStringLiteral("trackId"), resolvedTrackId);

    // The session's table pairs the reply (by id, or the only one pending) and expires it after 30 s.
    PendingRequestTable& pending = m_transport.router().pendingRequests();
    pending.add(kSongAddKind, id,
                QJsonObject{{QStringLiteral("songName"), songName},
                            {QStringLiteral("songPath"), songPath},
                            {QStringLiteral("timestamp"), m_transport.clock().now().toMSecsSinceEpoch()},
                            {QStringLiteral("requestId"), id}});
    auto latch = AsyncLatch::create();
    m_pendingAddToPlaylistCompleters.insert(id, latch);
    if (!m_transport.sendFrame(frame, QStringLiteral("添加到播放列表指令"))) {
        pending.take(kSongAddKind, id);
        m_pendingAddToPlaylistCompleters.remove(id);
        queueLog(kQueueCommandsTag + QStringLiteral("WebSocket添加到播放列表指令发送失败"));
        co_return DeviceCommandTransport::frameNotSent();
    }
    queueLog(kQueueCommandsTag + QStringLiteral("已添加待处理播放列表请求: ") + id);
    const bool answered = co_await AsyncLatch::wait(latch, m_transport.clock(), kAddReplyWaitMs);
    if (!self) co_return DeviceCommandTransport::superseded();
    if (m_pendingAddToPlaylistCompleters.value(id) == latch) m_pendingAddToPlaylistCompleters.remove(id);
    if (!answered) {
        m_transport.router().pendingRequests().take(kSongAddKind, id);
        queueLog(kQueueCommandsTag + QStringLiteral("WebSocket添加到播放列表结果等待超时: ") + id);
        co_return DeviceCommandTransport::noAnswer();
    }
    co_return Outcome<>::when(latch->outcome() == 1, DeviceCommandTransport::refusal({}));
}

void QueueCommands::handleAddToPlaylistReply(const QString& requestId, bool success, const QJsonObject& entry) {
    const QString songName = entry.value(QStringLiteral("songName")).toString();
    const QString songPath = entry.value(QStringLiteral("songPath")).toString();
    if (const auto latch = m_pendingAddToPlaylistCompleters.take(requestId)) latch->openWith(success ? 1 : 0);
    if (!success) {
        queueLog(kQueueCommandsTag + QStringLiteral("已清除失败的添加播放列表请求: ") + songName);
        return;
    }
    queueLog(kQueueCommandsTag + QStringLiteral("添加到播放列表操作成功: ") + songName + QStringLiteral(" ") + songPath);
    if (!m_database || !m_preferences) return;
    // The per-device table is named after the saved serial; the helper quotes it.
    const QString serial = m_preferences->getDeviceSn().value_or(QString()).replace(u'-', u'_');
    if (serial.isEmpty() || songPath.isEmpty()) {
        queueLog(kQueueCommandsTag + QStringLiteral("无法找到有效的音乐数据表SN或歌曲路径为空"));
        return;
    }
    if (!m_database->updateMusicAddPlayStatus(serial, songPath))
        queueLog(kQueueCommandsTag + QStringLiteral("更新数据库addPlay状态失败: ") + serial);
}

// ---- replace, remove, clear ----------------------------------------------------------------

QCoro::Task<QueueApi::LocalPlaylistReplaceStatus> QueueCommands::replaceLocalCurrentPlaylist(int currentIndex,
                                                                                             QList<MusicModel> tracks) {
    using Status = QueueApi::LocalPlaylistReplaceStatus;
    QPointer<QueueCommands> self(this);
    if (!m_transport.isPrimaryControlAvailable()) {
        queueLog(kQueueCommandsTag + QStringLiteral("主控制面不可用，无法替换本地播放列表"));
        co_return Status::failed;
    }
    const auto probe = co_await m_transport.session().resolveServiceCapabilities(false);
    if (!self) co_return Status::failed;
    if (probe.status == ServiceCapabilitiesProbeStatus::available) {
        if (!probe.capabilities || !probe.capabilities->supportsLocalPlaylistReplaceV1()) co_return Status::unsupported;
        co_return co_await m_transport.clients().queue->replaceLocalCurrentPlaylist(currentIndex, tracks);
    }
    queueLog(kQueueCommandsTag + QStringLiteral("本地整列替换能力未确认(") + capabilityStatusName(probe) +
             QStringLiteral(")，按旧协议降级"));
    co_return Status::unsupported;
}

QCoro::Task<Outcome<>> QueueCommands::removeCurrentPlaylistItem(CurrentPlaylistItem item) {
    QPointer<QueueCommands> self(this);
    if (!m_transport.isPrimaryControlAvailable()) {
        queueLog(kQueueCommandsTag + QStringLiteral("主控制面不可用，无法删除设备端播放列表项"));
        co_return DeviceCommandTransport::notConnected();
    }
    if (item.id <= 0 || item.musicPath.trimmed().isEmpty()) {
        queueLog(kQueueCommandsTag + QStringLiteral("设备端播放列表删除目标无效: id=") + QString::number(item.id));
        co_return DeviceCommandTransport::invalidTarget();
    }
    const auto probe = co_await m_transport.session().resolveServiceCapabilities(false);
    if (!self) co_return DeviceCommandTransport::superseded();
    if (probe.status != ServiceCapabilitiesProbeStatus::available || !probe.capabilities ||
        !probe.capabilities->supportsHttpCurrentPlaylistRemoveV1()) {
        queueLog(kQueueCommandsTag + QStringLiteral("设备未声明播放列表精确删除能力，拒绝旧逻辑降级: ") + capabilityStatusName(probe));
        co_return DeviceCommandTransport::unsupported();
    }
    co_return ApiOutcome::done(co_await m_transport.clients().queue->removeCurrentPlaylistItem(item));
}

QCoro::Task<Outcome<>> QueueCommands::clearCurrentPlaylist(std::optional<CurrentPlaylistItem> expectedItem, int expectedTotal) {
    QPointer<QueueCommands> self(this);
    if (!m_transport.isPrimaryControlAvailable()) {
        queueLog(kQueueCommandsTag + QStringLiteral("主控制面不可用，无法清空设备端播放列表"));
        co_return DeviceCommandTransport::notConnected();
    }
    const auto probe = co_await m_transport.session().resolveServiceCapabilities(false);
    if (!self) co_return DeviceCommandTransport::superseded();
    if (probe.status != ServiceCapabilitiesProbeStatus::available || !probe.capabilities ||
        !probe.capabilities->supportsHttpCurrentPlaylistClearV1()) {
        queueLog(kQueueCommandsTag + QStringLiteral("设备未声明播放列表清空能力，拒绝旧逻辑降级: ") + capabilityStatusName(probe));
        co_return DeviceCommandTransport::unsupported();
    }
    co_return ApiOutcome::done(co_await m_transport.clients().queue->clearCurrentPlaylist(expectedItem, expectedTotal));
}

// ---- mixed queue -----------------------------------------------------------------------------

QString QueueCommands::buildMixedPlaybackSkipRouteKey(const QString& packageName) const {
    const auto& snapshot = m_transport.nowPlayingV2Snapshot();
    return m_transport.session().currentDeviceAddress() + u'|' + (snapshot ? snapshot->timelineId() : QString()) + u'|' +
           packageName.trimmed().toLower();
}

std::optional<bool> QueueCommands::readMixedPlaybackSkipRouteCache(const QString& key) const {
    if (m_mixedSkipRouteCacheKey != key || !m_mixedSkipRouteCachedAtMs) return std::nullopt;
    if (m_transport.clock().nowMs() - *m_mixedSkipRouteCachedAtMs > kMixedCacheMs) return std::nullopt;
    return m_mixedSkipRouteCacheValue;
}

bool QueueCommands::isMixedPlaybackSkipQueue() const {
    return m_mixedPlaybackSkipQueueAddress == m_transport.session().currentDeviceAddress() && m_isMixedPlaybackSkipQueue;
}

void QueueCommands::updateMixedPlaybackSkipQueueState(bool value) {
    const QString address = m_transport.session().currentDeviceAddress();
    if (m_mixedPlaybackSkipQueueAddress == address && m_isMixedPlaybackSkipQueue == value) return;
    m_mixedPlaybackSkipQueueAddress = address;
    m_isMixedPlaybackSkipQueue = value;
    emit mixedPlaybackSkipQueueChanged();
}

void QueueCommands::resetMixedPlaybackSkipQueueState() {
    m_mixedPlaybackSkipQueueAddress.reset();
    m_isMixedPlaybackSkipQueue = false;
}

void QueueCommands::refreshMixedPlaybackSkipQueueState(const NowPlayingSnapshot& snapshot) {
    if (snapshot.hasActivePlayback && MixedPlaybackSkipControlPolicy::isManagedSkipSource(m_transport.playbackHooks(), snapshot.packageName)) {
        Async::startDetached([](QueueCommands* q, QString p) -> QCoro::Task<> { co_await q->isCurrentPlaylistMixed(p); }(
                                 this, snapshot.packageName),
                             "mixed queue check");
        return;
    }
    updateMixedPlaybackSkipQueueState(false);
}

QCoro::Task<bool> QueueCommands::isCurrentPlaylistMixed(QString packageName) {
    const QString key = buildMixedPlaybackSkipRouteKey(packageName);
    if (const auto cached = readMixedPlaybackSkipRouteCache(key)) co_return *cached;
    std::shared_ptr<MixedQuery> query = m_currentPlaylistMixedQuery;
    if (!query || query->key != key) {
        query = std::make_shared<MixedQuery>();
        query->key = key;
        m_currentPlaylistMixedQuery = query;
        Async::startDetached(runMixedQuery(query, packageName), "mixed queue query");
    }
    const bool answered = co_await AsyncLatch::wait(query->latch, m_transport.clock(), kMixedAnswerWaitMs);
    co_return answered && query->value;
}

QCoro::Task<> QueueCommands::runMixedQuery(std::shared_ptr<MixedQuery> query, QString packageName) {
    QPointer<QueueCommands> self(this);
    const bool value = co_await queryCurrentPlaylistMixedState(packageName);
    if (self) {
        if (buildMixedPlaybackSkipRouteKey(packageName) == query->key) {
            m_mixedSkipRouteCacheKey = query->key;
            m_mixedSkipRouteCachedAtMs = m_transport.clock().nowMs();
            m_mixedSkipRouteCacheValue = value;
            updateMixedPlaybackSkipQueueState(value);
        }
        if (m_currentPlaylistMixedQuery == query) m_currentPlaylistMixedQuery.reset();
    }
    query->value = value;
    query->latch->open();
}

QCoro::Task<bool> QueueCommands::queryCurrentPlaylistMixedState(QString packageName) {
    const CurrentPlaylistResponse page = co_await getCurrentPlaylist(0, kMixedQueryPageSize, false);
    if (!isQueuePageSuccess(page.code) || page.data.isEmpty()) co_return false;
    QList<std::optional<QString>> sources{packageName};
    for (const CurrentPlaylistItem& item : page.data)
        sources << MixedPlaybackSkipControlPolicy::resolvePlaylistItemSource(m_transport.playbackHooks(), item.musicPath, item.sourcePlatform);
    co_return MixedPlaybackSkipControlPolicy::hasMixedPlaylistSources(m_transport.playbackHooks(), sources);
}
#include "moc_queue_commands.cpp"
