#include "data/services/commands/play_commands.h"
#include "core/log/log_categories.h"
#include "domain/device/device_identity_policy.h"
#include "domain/playback/local_track_path_utils.h"
#include "data/services/commands/device_command_transport.h"
#include "data/services/device_api/api_outcome.h"
#include "data/services/device_api/device_api_clients.h"
#include "data/services/device_api/playback_api.h"
#include "data/services/session/current_device_source.h"
#include <QPointer>

namespace {
constexpr auto kPlayCommandsTag = "[PlayCommands] ";
constexpr auto kPlayHttpRoadTag = "[HTTP主路径] ";

void playLog(const QString& line) { qCDebug(lcSession).noquote() << line; }

Failure noSongPath() { return {OutcomeKind::Failed, QStringLiteral("无法恢复播放：缺少歌曲路径")}; }

int resolvedPlayTrackId(const QString& songPath, int given) {
    const auto id = LocalTrackPathUtils::resolveTrackId(songPath, given >= 1 ? std::optional<qint64>(given) : std::nullopt);
    return id && *id >= 1 ? static_cast<int>(*id) : 0;
}

void putPlayTrackIds(OrderedJson& frame, int trackId) {
    if (trackId < 1) return;
    frame.set(QStringLiteral("track_id"), trackId);
    frame.set(QStringLiteral("trackId"), trackId);
    frame.set(QStringLiteral("cue_track_id"), trackId);
}

ConnectionRequestGuard::Target playGuardTarget(const CurrentDeviceSource& session) {
    ConnectionRequestGuard::Target t;
    if (const auto device = session.currentDevice()) {
        t.address = device->address;
        t.port = device->port > 0 ? device->port : 5000;
        t.sn = device->sn;
    }
    t.connectionGeneration = session.connectionGeneration();
    return t;
}
}  // namespace

PlayCommands::PlayCommands(DeviceCommandTransport& transport, QObject* parent)
    : QObject(parent), m_transport(transport) {}

bool PlayCommands::isPrimaryControlAvailable() const { return m_transport.isPrimaryControlAvailable(); }

QCoro::Task<bool> PlayCommands::shouldUseLegacySplitTrackDirectPlay() {
    CurrentDeviceSource& session = m_transport.session();
    ServiceCapabilitiesProbeResult probe = session.serviceCapabilities()
                                               ? ServiceCapabilitiesProbeResult::available(*session.serviceCapabilities())
                                               : session.serviceCapabilitiesProbeResult();
    if (!session.serviceCapabilities() && session.isServiceCapabilitiesLoadInFlight())
        probe = co_await session.resolveServiceCapabilities(false);  // joins the load that is out
    switch (probe.status) {
    case ServiceCapabilitiesProbeStatus::failed: co_return false;
    case ServiceCapabilitiesProbeStatus::unsupported: co_return true;
    case ServiceCapabilitiesProbeStatus::available:
        co_return probe.capabilities && !probe.capabilities->supportsHttpNowPlayingV2();
    }
    co_return false;
}

QCoro::Task<Outcome<>> PlayCommands::playMusic(QString songName, QString songPath, int trackId, PlayOptions options) {
    QPointer<PlayCommands> self(this);
    DeviceCommandTransport& t = m_transport;
    const QString id = t.resolveMusicTransportCommandId(QStringLiteral("play"), options.clientCommandId);
    const bool v2 = t.isNowPlayingV2Device();
    const auto& snapshot = t.nowPlayingV2Snapshot();
    const bool freshLocalStart = options.validateCurrentSession && v2 && snapshot && !snapshot->hasActivePlayback &&
                                 DeviceCommandTransport::isLocalPlaybackPackageName(options.metadataKeySource) &&
                                 !songPath.trimmed().isEmpty();
    std::optional<DeviceCommandTransport::ControlContext> context = DeviceCommandTransport::ControlContext{};
    if (options.validateCurrentSession && !freshLocalStart) context = t.resolveNowPlayingControlContext(options.metadataKeySource);
    if (!context) {
        playLog(kPlayHttpRoadTag + QStringLiteral("播放指令取消: 播放来源或控制上下文已变化"));
        co_return DeviceCommandTransport::contextChanged();
    }
    if (!t.resumesOwnSession(options.metadataKeySource) && !options.allowResumeWithoutSongPath)
        t.invalidatePendingStreamingPlayback();

    WebSocketPlayOptions fallback;
    static_cast<PlayOptions&>(fallback) = options;
    fallback.clientCommandId = id;
    fallback.trackId = trackId;
    fallback.preferHttp = false;
    fallback.targetPackage = context->targetPackage;
    fallback.controlContextId = context->controlContextId;
    const bool mayFallBack = !options.validateCurrentSession || !v2;

    if (!t.isPrimaryControlAvailable()) {
        playLog(kPlayCommandsTag + QStringLiteral("主控制面不可用，无法发送播放指令"));
        if (mayFallBack && t.isWebSocketConnected()) co_return co_await sendPlayFrame(songName, songPath, fallback);
        co_return DeviceCommandTransport::notConnected();
    }

    QString source = options.metadataKeySource.trimmed();
    if (source.isEmpty() && !songPath.isEmpty()) source = DeviceCommandTransport::kLocalPlayerPackage;
    const QString path = LocalTrackPathUtils::stripTrackSuffix(songPath);
    const int resolvedTrackId = resolvedPlayTrackId(songPath, trackId);
    const QString legacyPath = LocalTrackPathUtils::buildLegacyCompatiblePlaybackPath(path, resolvedTrackId);

    bool legacyDirect = false;
    if (legacyPath != path) {
        const auto captured = playGuardTarget(t.session());
        legacyDirect = co_await shouldUseLegacySplitTrackDirectPlay();
        if (!self || !ConnectionRequestGuard::isCurrent(playGuardTarget(t.session()), t.isPrimaryControlAvailable(), captured)) {
            playLog(kPlayHttpRoadTag + QStringLiteral("播放指令取消: 能力探测期间目标设备已变化"));
            co_return DeviceCommandTransport::superseded();
        }
    }

    if (t.resumesOwnSession(source) && path.isEmpty()) {
        if (!options.allowResumeWithoutSongPath) {
            playLog(kPlayCommandsTag + QStringLiteral("HTTP播放指令取消: ") + source + QStringLiteral(" song_path 为空，无法恢复播放"));
            co_return noSongPath();
        }
        playLog(kPlayCommandsTag + QStringLiteral("HTTP播放指令: ") + source + QStringLiteral(" 复播当前会话，不携带 song_path"));
    }

    if (!options.forceDirectPlay && !legacyDirect && t.shouldSkipDirectPlayAfterPlayMusicAll(path)) {
        playLog(QStringLiteral("[连接优化] 最近已通过play_music_all处理点播(") + t.lastPlayMusicAllContextId().value_or(QString()) +
                QStringLiteral(")，跳过紧随其后的独立play: ") + path);
        co_return Outcome<>::success();
    }

    PlaybackApi::PlaybackContext playback;
    playback.source = source;
    playback.targetPackage = context->targetPackage;
    playback.controlContextId = context->controlContextId;
    playback.requestId = id;
    playback.clientCommandId = id;
    // The client writes the legacy "#trackN" form from the bare path and the track id.
    const MusicCommandResult result =
        co_await t.clients().playback->playMusic(path, songName, options.typePlay, resolvedTrackId, playback);
    if (!self) co_return DeviceCommandTransport::superseded();
    if (result.success) {
        playLog(kPlayHttpRoadTag + QStringLiteral("播放指令发送成功"));
        co_return Outcome<>::success();
    }
    playLog(kPlayHttpRoadTag + QStringLiteral("播放指令异常: ") + result.message);
    if (mayFallBack && t.isWebSocketConnected()) co_return co_await sendPlayFrame(songName, songPath, fallback);
    co_return ApiOutcome::of(result);
}

QCoro::Task<Outcome<>> PlayCommands::playMusicViaWebSocket(QString songName, QString songPath, WebSocketPlayOptions options) {
    if (options.preferHttp) co_return co_await playMusic(songName, songPath, options.trackId, options);
    co_return co_await sendPlayFrame(songName, songPath, options);
}

QCoro::Task<Outcome<>> PlayCommands::sendPlayFrame(QString songName, QString songPath, WebSocketPlayOptions options) {
    DeviceCommandTransport& t = m_transport;
    if (!t.isWebSocketConnected()) {
        playLog(kPlayCommandsTag + QStringLiteral("WebSocket未连接，无法发送播放指令"));
        co_return DeviceCommandTransport::notConnected();
    }
    const QString id = t.resolveMusicTransportCommandId(QStringLiteral("play"), options.clientCommandId);
    QString source = options.metadataKeySource.trimmed();
    if (source.isEmpty() && !songPath.isEmpty()) source = DeviceCommandTransport::kLocalPlayerPackage;
    const QString path = LocalTrackPathUtils::stripTrackSuffix(songPath);
    const int trackId = resolvedPlayTrackId(songPath, options.trackId);
    const QString legacyPath = LocalTrackPathUtils::buildLegacyCompatiblePlaybackPath(path, trackId);
    if (t.resumesOwnSession(source) && path.isEmpty()) {
        if (!options.allowResumeWithoutSongPath) {
            playLog(kPlayCommandsTag + QStringLiteral("WebSocket播放指令取消: ") + source + QStringLiteral(" song_path 为空，无法恢复播放"));
            co_return noSongPath();
        }
        playLog(kPlayCommandsTag + QStringLiteral("WebSocket播放指令: ") + source + QStringLiteral(" 复播当前会话，不携带 song_path"));
    }
    OrderedJson frame{{QStringLiteral("type"), QStringLiteral("play")},
                      {QStringLiteral("song_path"), legacyPath},
                      {QStringLiteral("song_name"), songName},
                      {QStringLiteral("type_play"), options.typePlay},
                      {QStringLiteral("metadata_key_source"), source},
                      {QStringLiteral("requestId"), id},
                      {QStringLiteral("clientCommandId"), id}};
    if (!options.targetPackage.isEmpty()) frame.set(QStringLiteral("targetPackage"), options.targetPackage);
    if (!options.controlContextId.isEmpty()) frame.set(QStringLiteral("controlContextId"), options.controlContextId);
    putPlayTrackIds(frame, trackId);
    co_return t.sendFrame(frame, QStringLiteral("播放指令"));
}

QCoro::Task<Outcome<>> PlayCommands::sendPlayMusicAllViaWebSocket(QString musicAll, QString musicAllType, QString songPath,
                                                             PlayAllOptions options) {
    QPointer<PlayCommands> self(this);
    DeviceCommandTransport& t = m_transport;
    t.invalidatePendingStreamingPlayback();
    const QString requestId = t.nextPlayMusicAllRequestId();
    const QString path = LocalTrackPathUtils::stripTrackSuffix(songPath);
    const int trackId = resolvedPlayTrackId(songPath, options.trackId);

    OrderedJson frame{{QStringLiteral("type"), QStringLiteral("play_music_all")},
                      {QStringLiteral("music_all_type"), musicAllType},
                      {QStringLiteral("music_all"), musicAll},
                      {QStringLiteral("request_id"), requestId}};
    if (!options.playbackScope.isEmpty()) frame.set(QStringLiteral("playback_scope"), options.playbackScope);
    if (!options.playbackScopeRoot.isEmpty()) frame.set(QStringLiteral("playback_scope_root"), options.playbackScopeRoot);
    if (!options.autoAdvancePolicy.isEmpty()) frame.set(QStringLiteral("auto_advance_policy"), options.autoAdvancePolicy);
    if (!path.isEmpty()) frame.set(QStringLiteral("music_path"), path);
    putPlayTrackIds(frame, trackId);

    const auto viaWebSocket = [&]() -> Outcome<> {
        if (!t.isWebSocketConnected()) {
            playLog(kPlayCommandsTag + QStringLiteral("WebSocket未连接，无法发送播放全部指令"));
            return DeviceCommandTransport::notConnected();
        }
        Outcome<> sent = t.sendFrame(frame, QStringLiteral("播放全部指令"));
        if (sent) t.markPlayMusicAllContext(musicAllType, path);
        return sent;
    };

    if (!t.isPrimaryControlAvailable()) {
        playLog(kPlayCommandsTag + QStringLiteral("主控制面不可用，无法发送播放全部指令"));
        co_return viaWebSocket();
    }
    PlaybackApi::PlayAllRequest request;
    request.listType = musicAllType;
    request.listValue = musicAll;
    request.musicPath = path;
    request.requestId = requestId;
    request.playbackScope = options.playbackScope;
    request.playbackScopeRoot = options.playbackScopeRoot;
    request.autoAdvancePolicy = options.autoAdvancePolicy;
    request.trackId = trackId;
    const MusicCommandResult result = co_await t.clients().playback->playMusicAllResult(request);
    if (!self) co_return DeviceCommandTransport::superseded();
    if (result.success) {
        t.markPlayMusicAllContext(musicAllType, path);
        playLog(kPlayHttpRoadTag + QStringLiteral("播放全部指令发送成功: ") + musicAllType + u'/' + musicAll);
        co_return Outcome<>::success();
    }
    playLog(kPlayHttpRoadTag + QStringLiteral("播放全部指令异常: ") + result.message);
    // The now-playing v2 declaration does not hold this fallback back.
    co_return viaWebSocket();
}

QCoro::Task<Outcome<>> PlayCommands::playMusicContextViaHttp(QString contextName, QString contextType, QString requestId,
                                                        ContextPlayOptions options) {
    DeviceCommandTransport& t = m_transport;
    if (!t.isPrimaryControlAvailable()) {
        playLog(kPlayCommandsTag + QStringLiteral("主控制面不可用，无法发送上下文播放指令"));
        co_return DeviceCommandTransport::notConnected();
    }
    t.invalidatePendingStreamingPlayback();
    PlaybackApi::PlayContextRequest request;
    request.contextName = contextName;
    request.contextType = contextType;
    request.requestId = requestId;
    request.contextId = options.contextId;
    request.targetMusicId = options.targetMusicId;
    request.targetTitle = options.targetTitle;
    request.targetPath = LocalTrackPathUtils::stripTrackSuffix(options.targetPath);
    request.trackId = resolvedPlayTrackId(options.targetPath, options.trackId);
    const Outcome<> sent = ApiOutcome::of(co_await t.clients().playback->playMusicContext(request));
    playLog(kPlayHttpRoadTag + (sent ? QStringLiteral("上下文播放指令发送成功: ") : QStringLiteral("上下文播放指令发送失败: ")) +
            contextType + u'/' + contextName);
    co_return sent;
}
#include "moc_play_commands.cpp"
