/*
 * Turns each playback input, whether a device frame, a poll sample, a user command or a timer
 * tick, into one change on PlaybackRules. The functions hand the state, hooks and time to run,
 * which copies the state, lets the rules work on that copy and gathers their effects. The state
 * passed in stays untouched, so a caller has to adopt the returned step's state and carry out its
 * effects. Functions share nothing between calls; continuity exists only through the state the
 * caller passes next time.
 */
#include "domain/playback/playback_handlers.h"
#include "data/models/playback/current_playlist_item.h"
#include "data/models/playback/now_playing_snapshot.h"
#include "domain/playback/device_player_frame_handler.h"
#include "domain/playback/streaming_app_frame_handler.h"
#include "domain/streaming/streaming_playback_hooks.h"

namespace PlaybackHandlers {

PlaybackStep realtimeText(const PlaybackState& state, const StreamingPlaybackHookSet& hooks, const QString& text, qint64 nowMs) {
    // Capturing by reference works because run calls the change before it returns; a change stored
    // for later would hold dangling references.
    return run(state, hooks, nowMs, [&](PlaybackRules& r) { r.handleRealtimeMessage(text); });
}

PlaybackStep devicePlayerFrame(const PlaybackState& state, const StreamingPlaybackHookSet& hooks, const QJsonObject& frame, bool isFallback, qint64 nowMs) {
    // The frame handler is a temporary bound to r, and r itself ends inside run, so nothing may
    // keep either beyond this frame.
    return run(state, hooks, nowMs, [&](PlaybackRules& r) { DevicePlayerFrameHandler(r).handle(frame, isFallback); });
}

PlaybackStep streamingAppFrame(const PlaybackState& state, const StreamingPlaybackHookSet& hooks, const QJsonObject& frame, qint64 nowMs) {
    return run(state, hooks, nowMs, [&](PlaybackRules& r) { StreamingAppFrameHandler(r).handle(frame); });
}

PlaybackStep stagingStateFrame(const PlaybackState& state, const StreamingPlaybackHookSet& hooks, const QJsonObject& frame, qint64 nowMs) {
    return run(state, hooks, nowMs, [&](PlaybackRules& r) {
        // With no staging service registered the frame is ignored, yet the caller still receives
        // an ordinary step.
        if (const StreamingPlaybackHooks* h = r.hooks().stagingService()) h->applyStagingState(r, frame);
    });
}

PlaybackStep realTimeProgress(const PlaybackState& state, const StreamingPlaybackHookSet& hooks, qint64 positionMs, qint64 durationMs,
                              std::optional<bool> playing, const std::optional<QString>& mediaId,
                              const std::optional<QString>& packageName, qint64 nowMs) {
    return run(state, hooks, nowMs, [&](PlaybackRules& r) {
        r.updateRealTimeProgress(positionMs, durationMs, playing, std::nullopt, mediaId, packageName, std::nullopt);
    });
}

Answer<bool> nowPlayingV2(const PlaybackState& state, const StreamingPlaybackHookSet& hooks, const NowPlayingSnapshot& snapshot,
                          const std::optional<CurrentPlaylistItem>& currentPlayingItem, qint64 nowMs) {
    // The lambda must return the bool: that makes run choose its value branch and build an Answer,
    // while a void lambda would yield a bare PlaybackStep.
    return run(state, hooks, nowMs,
               [&](PlaybackRules& r) { return r.applyNowPlayingV2Contract(snapshot, currentPlayingItem); });
}

PlaybackStep userSeek(const PlaybackState& state, const StreamingPlaybackHookSet& hooks, double positionSeconds, qint64 nowMs) {
    return run(state, hooks, nowMs, [&](PlaybackRules& r) { r.setCurrentPosition(positionSeconds); });
}

PlaybackStep userPlayingState(const PlaybackState& state, const StreamingPlaybackHookSet& hooks, bool playing, qint64 nowMs) {
    return run(state, hooks, nowMs, [&](PlaybackRules& r) { r.setPlayingState(playing); });
}

PlaybackStep progressTick(const PlaybackState& state, const StreamingPlaybackHookSet& hooks, qint64 intervalMs, qint64 nowMs) {
    return run(state, hooks, nowMs, [&](PlaybackRules& r) { r.onProgressTick(intervalMs); });
}

PlaybackStep handOverPreview(const PlaybackState& state, const StreamingPlaybackHookSet& hooks, const QString& songId, const QString& title,
                              const QString& artist, qint64 durationMs, qint64 nowMs) {
    return run(state, hooks, nowMs, [&](PlaybackRules& r) {
        // The preview supplies no text for the fourth and fifth arguments, so they go in as empty
        // strings.
        r.previewHandOverTrack(songId, title, artist, QString(), QString(), durationMs);
    });
}

PlaybackStep playbackStaged(const PlaybackState& state, const StreamingPlaybackHookSet& hooks, const MusicModel& track, const QString& songId,
                              const std::optional<QString>& requestId, qint64 nowMs) {
    return run(state, hooks, nowMs, [&](PlaybackRules& r) { r.stageStreamingPlayback(track, songId, requestId); });
}

PlaybackStep stagingConfirmationTimedOut(const PlaybackState& state, const StreamingPlaybackHookSet& hooks, const QString& songId,
                                            const std::optional<QString>& requestId, qint64 nowMs) {
    return run(state, hooks, nowMs, [&](PlaybackRules& r) { r.stagingConfirmationTimedOut(songId, requestId); });
}

}  // namespace PlaybackHandlers
