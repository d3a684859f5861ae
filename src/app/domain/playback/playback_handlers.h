#pragma once
#include "app_export.h"
#include "data/models/playback/current_playlist_item.h"
#include "domain/playback/playback_rules.h"
#include <QJsonObject>
#include <optional>
#include <type_traits>
#include <utility>

struct NowPlayingSnapshot;

// The playback state's transitions as pure functions: (state, input, now) →
// next state plus the effects to run. Nothing here touches a timer, a clock
// or a signal; the provider runs the effects and tells readers what changed.
// `hooks` are the registered streaming services' say over their tracks.
namespace PlaybackHandlers {

template <class T>
struct Answer {
    PlaybackStep step;
    T value;
};

// Runs `change` over a copy of `state` at `nowMs`; a change that answers
// something (a bool, say) gets it back next to the step.
template <class F>
auto run(PlaybackState state, const StreamingPlaybackHookSet& hooks, qint64 nowMs, F&& change) {
    QList<PlaybackEffect> effects;
    using T = std::invoke_result_t<F, PlaybackRules&>;
    if constexpr (std::is_void_v<T>) {
        {
            PlaybackRules rules(state, nowMs, effects, hooks);
            std::forward<F>(change)(rules);
        }
        return PlaybackStep{std::move(state), std::move(effects)};
    } else {
        std::optional<T> value;
        {
            PlaybackRules rules(state, nowMs, effects, hooks);
            value.emplace(std::forward<F>(change)(rules));
        }
        return Answer<T>{PlaybackStep{std::move(state), std::move(effects)}, std::move(*value)};
    }
}

// ---- the device's realtime frames
APP_EXPORT PlaybackStep realtimeText(const PlaybackState& state, const StreamingPlaybackHookSet& hooks, const QString& text, qint64 nowMs);
// A device-player description ("hirdPartyMusicTypeVSN"); `isFallback` when an app frame only named the local player.
APP_EXPORT PlaybackStep devicePlayerFrame(const PlaybackState& state, const StreamingPlaybackHookSet& hooks, const QJsonObject& frame, bool isFallback,
                                          qint64 nowMs);
// A streaming-app description ("hirdPartyMusicType").
APP_EXPORT PlaybackStep streamingAppFrame(const PlaybackState& state, const StreamingPlaybackHookSet& hooks, const QJsonObject& frame, qint64 nowMs);
APP_EXPORT PlaybackStep stagingStateFrame(const PlaybackState& state, const StreamingPlaybackHookSet& hooks, const QJsonObject& frame, qint64 nowMs);
APP_EXPORT PlaybackStep realTimeProgress(const PlaybackState& state, const StreamingPlaybackHookSet& hooks, qint64 positionMs, qint64 durationMs,
                                         std::optional<bool> playing, const std::optional<QString>& mediaId,
                                         const std::optional<QString>& packageName, qint64 nowMs);

// ---- the HTTP now-playing poll (version-2 contract); the bool: the sample was applied
APP_EXPORT Answer<bool> nowPlayingV2(const PlaybackState& state, const StreamingPlaybackHookSet& hooks, const NowPlayingSnapshot& snapshot,
                                     const std::optional<CurrentPlaylistItem>& currentPlayingItem, qint64 nowMs);

// ---- the user's own commands and the provider's timers
APP_EXPORT PlaybackStep userSeek(const PlaybackState& state, const StreamingPlaybackHookSet& hooks, double positionSeconds, qint64 nowMs);
APP_EXPORT PlaybackStep userPlayingState(const PlaybackState& state, const StreamingPlaybackHookSet& hooks, bool playing, qint64 nowMs);
APP_EXPORT PlaybackStep progressTick(const PlaybackState& state, const StreamingPlaybackHookSet& hooks, qint64 intervalMs, qint64 nowMs);
APP_EXPORT PlaybackStep handOverPreview(const PlaybackState& state, const StreamingPlaybackHookSet& hooks, const QString& songId, const QString& title,
                                         const QString& artist, qint64 durationMs, qint64 nowMs);
APP_EXPORT PlaybackStep playbackStaged(const PlaybackState& state, const StreamingPlaybackHookSet& hooks, const MusicModel& track, const QString& songId,
                                         const std::optional<QString>& requestId, qint64 nowMs);
APP_EXPORT PlaybackStep stagingConfirmationTimedOut(const PlaybackState& state, const StreamingPlaybackHookSet& hooks, const QString& songId,
                                                       const std::optional<QString>& requestId, qint64 nowMs);

}  // namespace PlaybackHandlers
