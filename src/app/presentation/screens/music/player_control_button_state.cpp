/*
 * Condenses the music provider's state into a flat value that decides which transport buttons
 * work. The from function gathers and normalises the inputs in one pass, and the enable rules then
 * read only those fields, without going back to the provider. For the play mode and queue buttons
 * AirPlay is ruled out first, local playback is let through next, and reported capabilities or the
 * managed service decide the rest. Static helpers pick the next play mode and its icon.
 */
#include "presentation/screens/music/player_control_button_state.h"
#include "domain/playback/managed_music_source_policy.h"
#include "domain/playback/mixed_playback_skip_control_policy.h"
#include "providers/music_provider.h"
#include <algorithm>

PlayerControlButtonState PlayerControlButtonState::from(const MusicProvider& music, bool mixedSkipQueue) {
    PlayerControlButtonState s;
    const auto& info = music.state().app.thirdPartyMusicInfo;
    const QString active = music.state().app.activePlaybackPackageName.value_or(QString()).trimmed().toLower();
    // An active package without any track details still counts as something playing, so the row is
    // not dimmed.
    s.hasTrack = music.state().track.currentMusic.has_value() || info.has_value() || !active.isEmpty();
    s.isDlnaOrAirPlay = music.reads().isDlnaOrAirPlay();
    s.isAirPlay = music.reads().isAirPlaySource();
    s.metadataSource = info && info->metadataKeySource ? info->metadataKeySource->trimmed().toLower() : QString();
    s.activePlaybackPackage = active;
    s.appSongPath = info && info->songPath ? *info->songPath : QString();
    s.isLocalSource = music.reads().isLocalSource();
    s.isPlaying = music.isPlaying();
    const auto& caps = music.state().contract.nowPlayingCapabilities;
    // This needs both the V2 setting and a report, while the single can flags below are copied on
    // the report alone and may be set even when this is false.
    s.hasNowPlayingCapabilities = music.httpNowPlayingV2Enabled() && caps.has_value();
    if (caps) {
        s.canPlay = caps->canPlay;
        s.canPause = caps->canPause;
        s.canPrevious = caps->canPrevious;
        s.canNext = caps->canNext;
        s.canChangePlayMode = caps->canChangePlayMode;
        s.canBrowseQueue = caps->canBrowseQueue;
    }
    s.canRestartInactiveLocalTrack = music.reads().canRestartInactiveLocalTrack();
    s.isMixedSkipQueue = mixedSkipQueue;
    const auto& hooks = music.playbackHooks();
    const QString value = s.activePlaybackPackage.isEmpty() ? s.metadataSource : s.activePlaybackPackage;
    s.managedServicePackage =
        ManagedMusicSourcePolicy::packageOf(hooks, value, {.metadataKeySource = s.metadataSource, .songPath = s.appSongPath});
    // controlPackage reads activePlaybackPackage and metadataSource, so both have to be assigned
    // before this call.
    s.controlsManagedSkipSource = MixedPlaybackSkipControlPolicy::isManagedSkipSource(hooks, s.controlPackage());
    const QString& managed = s.managedServicePackage;
    // One service claiming the controls is enough. Each is told whether the managed package is its
    // own value, so the lookup above must come first.
    for (const StreamingPlaybackHooks* service : music.playbackHooks().all())
        s.streamingAppOwnsControls = s.streamingAppOwnsControls ||
                                     service->ownsPlaybackControls(s.metadataSource, !managed.isEmpty() && service->isOwnValue(managed));
    return s;
}

// isDlnaOrAirPlay blocks the row on its own; with isAirPlay set as well the controls stay enabled.
bool PlayerControlButtonState::controlsEnabled() const { return hasTrack && !(isDlnaOrAirPlay && !isAirPlay); }

bool PlayerControlButtonState::ownedByStreamingApp() const { return streamingAppOwnsControls; }

bool PlayerControlButtonState::localPlayback() const { return isLocalSource && !isAirPlay && !ownedByStreamingApp(); }

QString PlayerControlButtonState::controlPackage() const {
    return activePlaybackPackage.trimmed().isEmpty() ? metadataSource : activePlaybackPackage;
}

bool PlayerControlButtonState::playPauseEnabled() const {
    if (!controlsEnabled()) return false;
    if (!hasNowPlayingCapabilities) return true;
    // While paused, a local track that can be restarted keeps the button live even if the report
    // denies canPlay.
    return isPlaying ? canPause : (canPlay || canRestartInactiveLocalTrack);
}

bool PlayerControlButtonState::skipEnabled(bool next) const {
    const bool direction = (next ? canNext : canPrevious) || canRestartInactiveLocalTrack;
    return MixedPlaybackSkipControlPolicy::isSkipControlEnabled(canBrowseQueue, controlsEnabled(),
                                                                hasNowPlayingCapabilities, isLocalSource,
                                                                isMixedSkipQueue && controlsManagedSkipSource, direction);
}

bool PlayerControlButtonState::playModeEnabled() const {
    if (isAirPlay) return false;
    if (localPlayback()) return true;
    // Without a capability report, belonging to a managed service is what enables the button.
    return hasNowPlayingCapabilities ? canChangePlayMode : !managedServicePackage.isEmpty();
}

bool PlayerControlButtonState::queueEnabled() const {
    if (isAirPlay) return false;
    if (localPlayback()) return true;
    return hasNowPlayingCapabilities ? canBrowseQueue : !managedServicePackage.isEmpty();
}

int PlayerControlButtonState::nextPlayMode(int current, const QList<int>& supportedModes,
                                           const StreamingPlaybackHooks& service) {
    if (!supportedModes.isEmpty()) {
        QList<int> modes = supportedModes;
        std::sort(modes.begin(), modes.end());
        // std::unique drops only neighbouring repeats, so the sort has to come first.
        modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
        const qsizetype at = modes.indexOf(current);
        // Supported modes {3, 1, 1} have become {1, 3}: from 1 the next is 3, from 3 it wraps to
        // 1, and an unlisted mode such as 2 also starts at 1.
        return at < 0 || at + 1 >= modes.size() ? modes.first() : modes.at(at + 1);
    }
    if (const auto own = service.nextPlayMode(current)) return *own;
    // Mode 3, a negative value or anything larger restarts at 0.
    return current >= 0 && current < 3 ? current + 1 : 0;
}

QString PlayerControlButtonState::playModeIcon(int mode) {
    switch (mode) {
    case 0: return QStringLiteral("assets/images/svg/icon_player_mode_sequence.svg");
    case 2: return QStringLiteral("assets/images/svg/icon_player_mode_repeat_one.svg");
    case 3: return QStringLiteral("assets/images/svg/icon_player_mode_shuffle.svg");
    // Mode 1 lands here, and so does a value outside 0 to 3.
    default: return QStringLiteral("assets/images/svg/icon_player_mode_repeat_all.svg");
    }
}
