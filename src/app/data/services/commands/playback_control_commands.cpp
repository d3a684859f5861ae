/*
 * Turns pause, next, previous and play-mode requests into device commands. A command first checks
 * that the primary control plane is available, then resolves the control context, awaits the HTTP
 * call and, if that fails, may send a WebSocket frame instead. Skips also consult the queue
 * commands to choose a route, and when the device is idle on a local queue they find the
 * neighbouring song and hand it to the play commands. One command id is resolved at the start and
 * reused on whichever path carries the command. Members are reached again after a suspension, so
 * the coroutines hold a QPointer to detect that the object has gone.
 */
#include "data/services/commands/playback_control_commands.h"
#include "core/log/log_categories.h"
#include "domain/playback/local_track_path_utils.h"
#include "domain/playback/managed_music_source_policy.h"
#include "domain/playback/mixed_playback_skip_control_policy.h"
#include "data/services/commands/device_command_transport.h"
#include "data/services/commands/now_playing_commands.h"
#include "data/services/commands/play_commands.h"
#include "data/services/commands/queue_commands.h"
#include "data/services/device_api/api_outcome.h"
#include "data/services/device_api/device_api_clients.h"
#include "data/services/device_api/playback_api.h"
#include "data/services/session/current_device_source.h"
#include <QPointer>

namespace {
constexpr auto kControlTag = "[PlaybackControlCommands] ";
constexpr auto kControlHttpRoadTag = "[HTTP主路径] ";

void controlLog(const QString& line) { qCDebug(lcSession).noquote() << line; }

// Queue pages report success with either of two codes, so both have to be accepted wherever a page
// is checked.
bool isControlPageSuccess(qint64 code) { return code == 1 || code == 200; }

// The device's idle queue is not where the skip expected it.
Failure queueMoved() { return {OutcomeKind::Cancelled, QStringLiteral("播放队列已变化，指令已取消")}; }
// Returned when the step leaves the queue at either end, and also when the neighbouring item does
// not belong to the local player.
Failure queueEnd() { return {OutcomeKind::Failed, QStringLiteral("播放队列中没有可切换的歌曲")}; }
}  // namespace

// The four collaborators are kept as references and not owned, so they have to outlive this
// object.
PlaybackControlCommands::PlaybackControlCommands(DeviceCommandTransport& transport, QueueCommands& queue,
                                                 NowPlayingCommands& nowPlaying, PlayCommands& play, QObject* parent)
    : QObject(parent), m_transport(transport), m_queue(queue), m_nowPlaying(nowPlaying), m_play(play) {}

// The name is used in log lines and as the label of the frame; the device receives the number. An
// unlisted mode such as 7 gets the default label and is not rejected here.
QString PlaybackControlCommands::playModeName(int mode) {
    switch (mode) {
    case 0: return QStringLiteral("顺序播放");
    case 1: return QStringLiteral("列表循环");
    case 2: return QStringLiteral("单曲循环");
    case 3: return QStringLiteral("随机播放");
    default: return QStringLiteral("未知模式");
    }
}

bool PlaybackControlCommands::isMixedPlaybackSkipQueue() const { return m_queue.isMixedPlaybackSkipQueue(); }

// ---- pause --------------------------------------------------------------------------------

QCoro::Task<Outcome<>> PlaybackControlCommands::pauseMusic(QString packageName, QString songName, QString songPath) {
    // A coroutine can resume after its QObject was destroyed. The guard becomes null in that case,
    // and it is tested before members are used again.
    QPointer<PlaybackControlCommands> self(this);
    DeviceCommandTransport& t = m_transport;
    // Resolved once, before any branching, so that the HTTP call and a later WebSocket frame carry
    // the same id for one user action.
    const QString id = t.resolveMusicTransportCommandId(QStringLiteral("pause"));
    if (!t.isPrimaryControlAvailable()) {
        controlLog(kControlTag + QStringLiteral("主控制面不可用，无法发送暂停指令"));
        // A v2 device, or one without an open socket, has no second path here, so the command ends
        // as not connected.
        if (t.isNowPlayingV2Device() || !t.isWebSocketConnected()) co_return DeviceCommandTransport::notConnected();
        co_return pauseMusicViaWebSocket(id, packageName, songName, songPath);
    }
    // No context means the source the caller meant to pause can no longer be matched to what is
    // playing. The command is dropped, because sending it could pause something else.
    const auto context = t.resolveNowPlayingControlContext(packageName);
    if (!context) {
        controlLog(kControlHttpRoadTag + QStringLiteral("暂停指令取消: 播放来源或控制上下文已变化"));
        co_return DeviceCommandTransport::contextChanged();
    }
    const PlaybackApi::PlaybackContext c = DeviceCommandTransport::playbackContext(packageName, &*context, id);
    // The track number is taken from the path before the suffix is stripped from it in the call
    // below. A path without one gives 0, and any value under 1 is also sent as 0, meaning no
    // track.
    const int trackId = int(LocalTrackPathUtils::extractTrackId(songPath).value_or(0));
    const auto result = co_await t.clients().playback->pauseMusic(LocalTrackPathUtils::stripTrackSuffix(songPath), songName,
                                                                  trackId >= 1 ? trackId : 0, c);
    if (!self) co_return DeviceCommandTransport::superseded();
    if (result.success) {
        controlLog(kControlHttpRoadTag + QStringLiteral("暂停指令发送成功"));
        co_return Outcome<>::success();
    }
    // The HTTP error is reported as it is when no fallback is allowed; otherwise the outcome of
    // the frame replaces it.
    if (t.isNowPlayingV2Device() || !t.isWebSocketConnected()) co_return ApiOutcome::of(result);
    // The fallback reuses the package and context id resolved for the HTTP attempt, so both
    // attempts address the same playback session.
    co_return pauseMusicViaWebSocket(id, packageName, songName, songPath, context->targetPackage, context->controlContextId);
}

// Sends the pause as a single frame and returns at once: a success tells that the frame was sent,
// not that the player has paused. The song path goes out as given, with any track suffix still on
// it.
Outcome<> PlaybackControlCommands::pauseMusicViaWebSocket(const QString& id, const QString& packageName, const QString& songName,
                                                     const QString& songPath, const QString& targetPackage,
                                                     const QString& controlContextId) {
    if (!m_transport.isWebSocketConnected()) {
        controlLog(kControlTag + QStringLiteral("WebSocket未连接，无法发送暂停指令"));
        return DeviceCommandTransport::notConnected();
    }
    OrderedJson frame{{QStringLiteral("type"), QStringLiteral("pause")},
                      {QStringLiteral("song_path"), songPath},
                      {QStringLiteral("song_name"), songName},
                      {QStringLiteral("metadata_key_source"), packageName},
                      {QStringLiteral("requestId"), id},
                      {QStringLiteral("clientCommandId"), id}};
    // The two context keys are left out when empty, as happens when pauseMusic arrives here
    // without having resolved a context.
    if (!targetPackage.isEmpty()) frame.set(QStringLiteral("targetPackage"), targetPackage);
    if (!controlContextId.isEmpty()) frame.set(QStringLiteral("controlContextId"), controlContextId);
    return m_transport.sendFrame(frame, QStringLiteral("暂停指令"));
}

// ---- next and previous ------------------------------------------------------------------------

QCoro::Task<Outcome<>> PlaybackControlCommands::nextTrack(QString packageName, QString inactiveLocalSongPath) {
    co_return co_await skip(packageName, inactiveLocalSongPath, true);
}

QCoro::Task<Outcome<>> PlaybackControlCommands::previousTrack(QString packageName, QString inactiveLocalSongPath) {
    co_return co_await skip(packageName, inactiveLocalSongPath, false);
}

Outcome<> PlaybackControlCommands::nextTrackViaWebSocket(const QString& id, const QString& package, const QString& targetPackage,
                                                    const QString& controlContextId) {
    return skipViaWebSocket(true, id, package, targetPackage, controlContextId);
}

Outcome<> PlaybackControlCommands::previousTrackViaWebSocket(const QString& id, const QString& package,
                                                        const QString& targetPackage, const QString& controlContextId) {
    return skipViaWebSocket(false, id, package, targetPackage, controlContextId);
}

// Shared body of next and previous. It has three exits to the device: a frame when the primary
// control plane is down, a direct play when the local queue is idle, and otherwise an HTTP skip
// with the frame as fallback. The order matters, because the idle case has to be caught before a
// route and a control context are resolved for active playback.
QCoro::Task<Outcome<>> PlaybackControlCommands::skip(QString packageName, QString inactiveLocalSongPath, bool forward) {
    QPointer<PlaybackControlCommands> self(this);
    DeviceCommandTransport& t = m_transport;
    const QString action = forward ? QStringLiteral("next") : QStringLiteral("previous");
    const QString label = forward ? QStringLiteral("下一曲") : QStringLiteral("上一曲");
    const QString id = t.resolveMusicTransportCommandId(action);
    if (!t.isPrimaryControlAvailable()) {
        controlLog(kControlTag + QStringLiteral("主控制面不可用，无法发送") + label + QStringLiteral("指令"));
        if (t.isNowPlayingV2Device() || !t.isWebSocketConnected()) co_return DeviceCommandTransport::notConnected();
        // Only the cached answer about a mixed queue is used on this path, so no queue request is
        // awaited while the primary control plane is unavailable.
        const auto route = resolveCachedMixedPlaybackSkipRoute(packageName);
        co_return skipViaWebSocket(forward, id, route.targetPackage, {}, {});
    }
    // This is a reference into the transport's state, so it is read only before the first
    // suspension; skipInactiveLocalQueue fetches the snapshot again for itself.
    const auto& snapshot = t.nowPlayingV2Snapshot();
    // All four conditions are needed: the caller named the song it shows as idle, the device
    // speaks v2, a snapshot exists and reports no active playback, and the package is a local
    // player. If one of them fails, the skip goes on as an ordinary command.
    if (!inactiveLocalSongPath.trimmed().isEmpty() && t.isNowPlayingV2Device() && snapshot && !snapshot->hasActivePlayback &&
        DeviceCommandTransport::isLocalPlaybackPackageName(packageName))
        co_return co_await skipInactiveLocalQueue(id, inactiveLocalSongPath, forward);

    // The route is awaited before the context is resolved. In the opposite order the context could
    // go stale while the queue is being read.
    const MixedPlaybackSkipCommandRoute route = co_await resolveMixedPlaybackSkipRoute(packageName);
    if (!self) co_return DeviceCommandTransport::superseded();
    const auto context = t.resolveNowPlayingControlContext(packageName);
    if (!context) {
        controlLog(kControlHttpRoadTag + label + QStringLiteral("指令取消: 播放来源或控制上下文已变化"));
        co_return DeviceCommandTransport::contextChanged();
    }
    if (!route.includesControlContext)
        controlLog(kControlHttpRoadTag + QStringLiteral("混合队列切歌交由设备播放器处理，省略应用控制上下文"));
    // When the route excludes the control context, a null pointer is passed and the route's
    // package alone is the target. The context was still resolved above, so a changed source
    // cancels the skip even then.
    const PlaybackApi::PlaybackContext c = DeviceCommandTransport::playbackContext(
        route.targetPackage, route.includesControlContext ? &*context : nullptr, id);
    // One await per branch: a conditional whose arms both suspend left the
    // frame's temporaries in a state the allocator later caught as corrupt.
    MusicCommandResult result;
    if (forward)
        result = co_await t.clients().playback->nextTrack(c);
    else
        result = co_await t.clients().playback->previousTrack(c);
    if (!self) co_return DeviceCommandTransport::superseded();
    const QString reason = forward ? QStringLiteral("next_track_command") : QStringLiteral("previous_track_command");
    if (result.success) {
        controlLog(kControlHttpRoadTag + label + QStringLiteral("指令发送成功"));
        // The accepted skip does not say which song is now playing, so a refresh is scheduled to
        // pick up the new one.
        m_nowPlaying.scheduleCurrentMusicInfoRefresh(reason);
        co_return Outcome<>::success();
    }
    controlLog(kControlHttpRoadTag + label + QStringLiteral("指令异常: ") + result.message);
    if (t.isNowPlayingV2Device() || !t.isWebSocketConnected()) co_return ApiOutcome::of(result);
    // The values are taken from the context built for the HTTP request, so a context left out
    // there is not put back by the fallback.
    co_return skipViaWebSocket(forward, id, route.targetPackage, c.targetPackage, c.controlContextId);
}

// Frame form of both skips. Song path and name are sent empty because the caller does not know the
// song that will follow.
Outcome<> PlaybackControlCommands::skipViaWebSocket(bool forward, const QString& id, const QString& package,
                                               const QString& targetPackage, const QString& controlContextId) {
    const QString label = forward ? QStringLiteral("下一曲") : QStringLiteral("上一曲");
    if (!m_transport.isWebSocketConnected()) {
        controlLog(kControlTag + QStringLiteral("WebSocket未连接，无法发送") + label + QStringLiteral("指令"));
        return DeviceCommandTransport::notConnected();
    }
    OrderedJson frame{{QStringLiteral("type"), forward ? QStringLiteral("next") : QStringLiteral("previous")},
                      {QStringLiteral("song_path"), QString()},
                      {QStringLiteral("song_name"), QString()},
                      {QStringLiteral("metadata_key_source"), package},
                      {QStringLiteral("requestId"), id},
                      {QStringLiteral("clientCommandId"), id}};
    if (!targetPackage.isEmpty()) frame.set(QStringLiteral("targetPackage"), targetPackage);
    if (!controlContextId.isEmpty()) frame.set(QStringLiteral("controlContextId"), controlContextId);
    Outcome<> sent = m_transport.sendFrame(frame, label + QStringLiteral("指令"));
    // The refresh is scheduled only after a frame that was sent; after a failed one nothing has
    // changed on the device.
    if (sent)
        m_nowPlaying.scheduleCurrentMusicInfoRefresh(forward ? QStringLiteral("next_track_command")
                                                             : QStringLiteral("previous_track_command"));
    return sent;
}

QCoro::Task<MixedPlaybackSkipCommandRoute> PlaybackControlCommands::resolveMixedPlaybackSkipRoute(QString packageName) {
    // The check of the source comes first and short-circuits, so the queue is not queried for
    // packages outside the managed sources.
    const bool mixed = MixedPlaybackSkipControlPolicy::isManagedSkipSource(m_transport.playbackHooks(), packageName) &&
                       co_await m_queue.isCurrentPlaylistMixed(packageName);
    co_return MixedPlaybackSkipControlPolicy::resolveCommandRoute(m_transport.playbackHooks(), packageName, mixed);
}

// Counterpart of resolveMixedPlaybackSkipRoute that does not suspend. A missing cache entry counts
// as a queue that is not mixed, so the result can differ from the awaited one until the cache is
// filled.
MixedPlaybackSkipCommandRoute PlaybackControlCommands::resolveCachedMixedPlaybackSkipRoute(const QString& packageName) const {
    const bool mixed = MixedPlaybackSkipControlPolicy::isManagedSkipSource(m_transport.playbackHooks(), packageName) &&
                       m_queue.readMixedPlaybackSkipRouteCache(m_queue.buildMixedPlaybackSkipRouteKey(packageName)).value_or(false);
    return MixedPlaybackSkipControlPolicy::resolveCommandRoute(m_transport.playbackHooks(), packageName, mixed);
}

// Steps through the idle queue on the client side: locate the current item, move one position,
// fetch that item and play it. Pages of size 1 are requested, so the page number equals the item's
// position. With 5 songs, next from position 3 fetches page 4, while next from 4 gives 5 and ends
// as queueEnd; previous from 0 gives -1 and ends the same way.
QCoro::Task<Outcome<>> PlaybackControlCommands::skipInactiveLocalQueue(QString id, QString path, bool forward) {
    QPointer<PlaybackControlCommands> self(this);
    const CurrentPlaylistResponse first = co_await m_queue.getCurrentPlaylist(0, 1);
    if (!self) co_return DeviceCommandTransport::superseded();
    // The device's current item has to be the song the caller started from. Otherwise the step
    // would be counted from the wrong place.
    if (!isControlPageSuccess(first.code) || !first.currentItem || first.currentItem->musicPath != path)
        co_return queueMoved();
    // A missing or negative index falls back to the item's play order. That number is not trusted
    // as a position until the page at that position has returned the same path.
    qint64 position = first.currentIndex.value_or(-1);
    if (position < 0) {
        position = first.currentItem->playOrder;
        if (position < 0) co_return queueMoved();
        const CurrentPlaylistResponse at = co_await m_queue.getCurrentPlaylist(int(position), 1);
        if (!self) co_return DeviceCommandTransport::superseded();
        if (!isControlPageSuccess(at.code) || at.data.size() != 1 || at.data[0].musicPath != path) co_return queueMoved();
    }
    // The range check below has to precede the fetch, since a negative page or one past the total
    // names no item.
    position += forward ? 1 : -1;
    if (position < 0 || position >= first.total) co_return queueEnd();
    const CurrentPlaylistResponse target = co_await m_queue.getCurrentPlaylist(int(position), 1);
    if (!self) co_return DeviceCommandTransport::superseded();
    if (!isControlPageSuccess(target.code) || target.data.size() != 1) co_return queueMoved();
    // Read again because several awaits have passed. If playback has started in the meantime,
    // playing the computed neighbour would interrupt it, so the skip is cancelled.
    const auto& snapshot = m_transport.nowPlayingV2Snapshot();
    if (!snapshot || snapshot->hasActivePlayback) co_return DeviceCommandTransport::contextChanged();
    // Copied out of the page so that its fields can be passed to the play command below.
    const CurrentPlaylistItem item = target.data[0];
    // Only a neighbour belonging to the local player is played here; an item from another source
    // ends the skip instead of being jumped over.
    if (MixedPlaybackSkipControlPolicy::resolvePlaylistItemSource(m_transport.playbackHooks(), item.musicPath, item.sourcePlatform) !=
        DeviceCommandTransport::kLocalPlayerPackage)
        co_return queueEnd();
    PlayMusicOptions options;
    options.metadataKeySource = DeviceCommandTransport::kLocalPlayerPackage;
    options.forceDirectPlay = true;
    options.validateCurrentSession = true;
    // The play command inherits the id of the skip, so the device sees one action and not two.
    options.clientCommandId = id;
    Outcome<> played = co_await m_play.playMusic(item.name, item.musicPath, int(item.trackId), options);
    // The outcome is a local value and can be returned even if the object has gone, but the
    // refresh needs a living object.
    if (played && self) m_nowPlaying.scheduleCurrentMusicInfoRefresh(QStringLiteral("inactive_local_skip"));
    co_return played;
}

// ---- play mode --------------------------------------------------------------------------------

QCoro::Task<std::optional<int>> PlaybackControlCommands::getPlayMode() {
    // An absent address and a failed request both yield an empty optional, so callers cannot tell
    // them apart. No member is used after the await, which is why no guard is held.
    const QString address = m_transport.session().currentDeviceAddress();
    if (address.isEmpty()) {
        controlLog(kControlTag + QStringLiteral("无法获取有效的IP地址，无法获取播放模式"));
        co_return std::nullopt;
    }
    const auto mode = co_await m_transport.clients().playback->getPlayMode(address);
    if (!mode.ok()) co_return std::nullopt;
    co_return *mode;
}

QCoro::Task<Outcome<>> PlaybackControlCommands::setPlayModeViaWebSocket(int mode, QString source, bool preferHttp) {
    QPointer<PlaybackControlCommands> self(this);
    DeviceCommandTransport& t = m_transport;
    // With preferHttp false this whole block is skipped and the frame is sent directly, without
    // the v2 check or a control context.
    if (preferHttp) {
        if (!t.isPrimaryControlAvailable()) {
            controlLog(kControlTag + QStringLiteral("主控制面不可用，无法设置播放模式"));
            if (t.isNowPlayingV2Device() || !t.isWebSocketConnected()) co_return DeviceCommandTransport::notConnected();
            co_return setPlayModeFrame(mode, source);
        }
        const auto context = t.resolveNowPlayingControlContext(source);
        if (!context) {
            controlLog(kControlHttpRoadTag + QStringLiteral("播放模式指令取消: 播放来源或控制上下文已变化"));
            co_return DeviceCommandTransport::contextChanged();
        }
        const auto result =
            co_await t.clients().playback->setPlayMode(context->controlContextId, mode, source, context->targetPackage);
        if (!self) co_return DeviceCommandTransport::superseded();
        if (result.ok()) {
            controlLog(kControlHttpRoadTag + QStringLiteral("已发送播放模式设置请求: ") + playModeName(mode));
            co_return Outcome<>::success();
        }
        // Falling out of this block leads to the frame below, which is reached after an HTTP
        // failure only on a device that is not v2 and has an open socket.
        if (t.isNowPlayingV2Device() || !t.isWebSocketConnected()) co_return ApiOutcome::of(result);
    }
    co_return setPlayModeFrame(mode, source);
}

Outcome<> PlaybackControlCommands::setPlayModeFrame(int mode, const QString& source) {
    if (!m_transport.isWebSocketConnected()) {
        controlLog(kControlTag + QStringLiteral("设置播放模式失败: WebSocket未连接"));
        return DeviceCommandTransport::notConnected();
    }
    // The mode travels as text under this key, so mode 2 is sent as "2".
    OrderedJson frame{{QStringLiteral("type"), QStringLiteral("play_mode")},
                      {QStringLiteral("song_collect"), QString::number(mode)}};
    const QString s = source.trimmed();
    // The same source is written under three keys, and only if it is not blank and the managed
    // source policy finds no package for it. For a source the policy does recognise, the frame
    // carries just the mode.
    if (!s.isEmpty() && ManagedMusicSourcePolicy::packageOfValue(m_transport.playbackHooks(), s).isEmpty()) {
        frame.set(QStringLiteral("sourcePlatform"), s);
        frame.set(QStringLiteral("metadata_key_source"), s);
        frame.set(QStringLiteral("packageName"), s);
    }
    return m_transport.sendFrame(frame, QStringLiteral("播放模式指令(") + playModeName(mode) + u')');
}
#include "moc_playback_control_commands.cpp"
