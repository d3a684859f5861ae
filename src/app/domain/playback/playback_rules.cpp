/*
 * Changes the playback state in answer to user commands, device progress frames and HTTP
 * snapshots. No timer runs here: methods add start, stop and redraw requests to m_effects, and
 * ticks come back through onProgressTick. Progress has two sources, the stored position advanced
 * by slow ticks and frames, and the timeline fed by HTTP samples once the v2 contract is on.
 * Commands arm a lock that device reports of playing or paused must pass, and a pending seek holds
 * back samples that do not agree with it. Questions that depend on a streaming service go through
 * the registered hooks.
 */
#include "domain/playback/playback_rules.h"
#include "core/log/peer_input_log.h"
#include "domain/playback/app_track_preference.h"
#include "core/log/log_categories.h"
#include "data/models/playback/current_playlist_item.h"
#include "data/models/playback/now_playing_snapshot.h"
#include "domain/playback/local_track_match.h"
#include "domain/playback/local_track_path_utils.h"
#include "domain/playback/playback_rule_text.h"
#include "domain/playback/playback_text_rules.h"
#include "domain/playback/vsn_music_info_merge.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include <QJsonObject>
#include <cmath>
#include <cstdlib>

using namespace PlaybackRuleText;
using R = PlaybackTextRules;
using Text = std::optional<QString>;

// Device reports ask the command lock first, so that a report can be refused after a user command
// armed it.
bool PlaybackRules::canApplyDevicePlayingState(bool playing) { return s.guards.commandLock.canApply(playing, nowMs()); }

// Takes the user's word at once and arms the lock against device reports. Asking to play can still
// end stopped: startProgressTimer calls completeSong when the position is already at a preview
// limit, and that sets both flags back to false.
void PlaybackRules::setPlayingState(bool playing) {
    s.track.isPlaying = playing;
    s.track.explicitPlayingState = playing;
    if (s.contract.httpNowPlayingV2Enabled && s.timeline.playbackTimeline.hasSample()) s.timeline.playbackTimeline.setPlayingAt(playing, nowMs());
    s.guards.commandLock.arm(playing, nowMs());
    if (playing)
        startProgressTimer();
    else
        cancelProgressTimer();
    if (s.track.currentMusic)
        qCInfo(lcApp).noquote() << kMusicOpPrefix + (playing ? QStringLiteral("播放状态: 播放中") : QStringLiteral("播放状态: 已暂停"));
}

// Runs ahead of a play command. It arms the lock and records the wish to play, but leaves
// isPlaying as it is.
void PlaybackRules::prepareForPlaybackCommand() {
    s.guards.commandLock.arm(true, nowMs());
    s.track.explicitPlayingState = true;
    const double limit = effectiveProgressLimit();
    // Written as a negated comparison so that NaN counts as no limit too.
    if (!(limit > 0)) return;
    // A track within a quarter second of its end starts over. With a limit of 200 s, 199.8 rewinds
    // to 0, while 199.7 stays.
    if (currentPosition() >= limit - 0.25) {
        s.progress.storedPosition = 0;
        s.progress.storedProgressPercentage = 0;
        cancelProgressTimer();
    }
}

void PlaybackRules::setPlayMode(int mode) {
    // The mode indexes the four names below, so a value outside 0 to 3 must stop here; the
    // previous mode is kept.
    if (mode < 0 || mode > 3) return;
    static const char* const names[] = {"顺序播放", "列表循环", "单曲循环", "随机播放"};
    s.track.playMode = mode;
    qCInfo(lcApp).noquote() << kMusicOpPrefix + QStringLiteral("播放模式: ") + QString::fromUtf8(names[mode]);
}

void PlaybackRules::setError(const QString& message) {
    s.track.errorMessage = message;
    qCWarning(lcApp).noquote() << "[MusicProvider] 错误: " + message;
}

// Switches to a local track before the device confirms it. State of the previous track, such as
// third-party info, hand-over guards and output format, is dropped so that it cannot be shown with
// the new one.
void PlaybackRules::setCurrentPlayingMusic(const MusicModel& track) {
    clearOutputAudioState();
    s.contract.nowPlayingSourceBitDepth.reset();
    s.track.currentMusic = track;
    // The choice is kept with its time, so that later code can tell how old this selection is.
    s.guards.pendingLocalSelection = track;
    s.guards.pendingLocalSelectionAt = nowMs();
    s.track.isPlaying = true;
    s.track.explicitPlayingState = true;
    s.app.thirdPartyMusicInfo.reset();
    s.identity.lastThirdPartyPackageName.reset();
    clearHandOverGuards();
    s.identity.currentTrackIdentifier = track.playbackIdentity();
    s.identity.lastThirdPartyIdentifier.reset();
    s.identity.lastThirdPartyIdentifierAt.reset();
    // Milliseconds become seconds, so 245300 gives 245.3; a missing or non-positive duration gives
    // 0, meaning unknown. This has to come before startProgressTimer, which reads the total.
    s.progress.totalDuration = track.duration.value_or(0) > 0 ? *track.duration / 1000.0 : 0;
    // Cancels the timer and clears the timeline, so it must run before the timer is started, or
    // the start request would be replaced by a stop.
    resetProgress();
    startProgressTimer();
    qCInfo(lcApp).noquote() << kMusicOpPrefix + QStringLiteral("开始播放: ") + track.displayTitle() + QStringLiteral(" - ") +
                                   musicArtistOrUnknown(track.artist);
}

void PlaybackRules::updateCurrentMusicLocalPath(const QString& path) {
    if (!s.track.currentMusic) return;
    s.track.currentMusic = s.track.currentMusic->copyWith({.localPath = path});
}

void PlaybackRules::updateCurrentMusicInformation(const QString& album, const QString& artist, const QString& genre,
                                                  const MusicModel& editedTrack, const QString& title) {
    // The edit may concern a track that is no longer the current one; then nothing changes.
    if (!s.track.currentMusic || !editedTrack.hasSamePlaybackIdentity(*s.track.currentMusic)) return;
    // The third-party info is compared while currentMusic still has its old names. After the
    // replacement below, the same song could fail to match.
    if (s.app.thirdPartyMusicInfo && isSameAsCurrentLocalSong(*s.app.thirdPartyMusicInfo))
        s.app.thirdPartyMusicInfo = s.app.thirdPartyMusicInfo->copyWith({.album = album, .artist = artist, .title = title});
    s.track.currentMusic = s.track.currentMusic->copyWith(
        {.album = album, .artist = artist, .genre = genre, .name = title, .title = title});
    qCInfo(lcApp).noquote() << "[MusicProvider] 已更新当前歌曲信息: " + title;
}

// Stores the favorite choice as an override under the track's identity, then updates the track
// and, for a local source, the matching third-party info. Without a start time the operation
// counts as started now.
void PlaybackRules::updateCurrentMusicFavoriteStatus(bool isFavorite, std::optional<qint64> operationStartedAtElapsedMs) {
    if (!s.track.currentMusic) return;
    const qint64 now = nowMs();
    s.guards.favoriteOverrides.remember(s.track.currentMusic->playbackIdentity(), isFavorite,
                                 operationStartedAtElapsedMs.value_or(now), now);
    s.track.currentMusic = s.track.currentMusic->copyWith({.isFavorite = isFavorite ? 1 : 0});
    syncCurrentLocalThirdPartyFavorite(isFavorite);
    qCInfo(lcApp).noquote() << "[MusicProvider] 更新收藏状态: " + s.track.currentMusic->displayTitle() + " -> " +
                                   (isFavorite ? "true" : "false");
}

// Copies the new flag into the third-party info when that info describes the same song from a
// local kind of source. Info from a streaming service is left alone.
void PlaybackRules::syncCurrentLocalThirdPartyFavorite(bool isFavorite) {
    if (!s.app.thirdPartyMusicInfo) return;
    static const QStringList localAliases{QString(), QStringLiteral("local"), QStringLiteral("this_device"),
                                          QStringLiteral("local_music"), QStringLiteral("dlna"),
                                          QStringLiteral("airplay"), QStringLiteral("cd"), QStringLiteral("bluetooth")};
    if (!localAliases.contains(R::identifierPart(s.app.thirdPartyMusicInfo->actualSource()))) return;
    if (!isSameAsCurrentLocalSong(*s.app.thirdPartyMusicInfo)) return;
    // collect is optional: an unset value equals neither true nor false, so it is filled in here.
    if (s.app.thirdPartyMusicInfo->collect == isFavorite) return;
    s.app.thirdPartyMusicInfo = s.app.thirdPartyMusicInfo->copyWith({.collect = isFavorite});
}

// Selection and time are set together and must be cleared together.
void PlaybackRules::clearPendingLocalSelection() {
    s.guards.pendingLocalSelection.reset();
    s.guards.pendingLocalSelectionAt.reset();
}

// Drops both the pending hand-over and the transition window with its identifier.
void PlaybackRules::clearHandOverGuards() {
    s.handOver.pending = false;
    s.handOver.pendingAt.reset();
    s.handOver.transitionUntil.reset();
    s.handOver.transitionIdentifier.reset();
}

// Drops the pending part alone; an open transition window keeps running.
void PlaybackRules::clearPendingHandOver() {
    s.handOver.pending = false;
    s.handOver.pendingAt.reset();
}

// Forgets both the staged song still waiting and the one already confirmed. The stored failure
// message is not touched.
void PlaybackRules::clearStagedPlayback() {
    s.staging.pendingSongId.reset();
    s.staging.pendingRequestId.reset();
    s.staging.pendingAcknowledged = false;
    s.staging.confirmedSongId.reset();
    s.staging.confirmedRequestId.reset();
}

// Stops as a known fact: the explicit state becomes false. Play mode and error message stay.
void PlaybackRules::clearPlaybackAfterPlaylistClear() {
    s.track.currentMusic.reset();
    s.app.thirdPartyMusicInfo.reset();
    clearPendingLocalSelection();
    s.track.isPlaying = false;
    s.track.explicitPlayingState = false;
    s.identity.lastThirdPartyPackageName.reset();
    s.app.activePlaybackPackageName.reset();
    clearHandOverGuards();
    resetProgress();
    s.progress.totalDuration = 0;
    qCInfo(lcApp).noquote() << kMusicOpPrefix + QStringLiteral("播放列表已清空，播放状态已重置");
}

void PlaybackRules::reset() {
    s.track.isPlaying = false;
    // Unlike after clearing the playlist, the explicit state becomes unknown here rather than
    // false.
    s.track.explicitPlayingState.reset();
    s.track.currentMusic.reset();
    clearPendingLocalSelection();
    s.track.errorMessage.reset();
    s.identity.lastThirdPartyPackageName.reset();
    s.app.activePlaybackPackageName.reset();
    clearHandOverGuards();
    resetProgress();
    s.progress.totalDuration = 0;
    s.app.thirdPartyMusicInfo.reset();
    qCInfo(lcApp).noquote() << kMusicOpPrefix + QStringLiteral("音乐控制状态已重置");
}

// Uses the given position, or the current one if none is given. 30 s of 240 s gives 12.5; an
// unknown total gives 0 and avoids the division.
void PlaybackRules::updateProgressPercentage(std::optional<double> position) {
    s.progress.storedProgressPercentage =
        s.progress.totalDuration > 0 ? musicClamp(position.value_or(currentPosition()) / s.progress.totalDuration * 100, 0, 100) : 0;
}

void PlaybackRules::clearPendingSeek() {
    s.timeline.pendingSeekTargetMs.reset();
    s.timeline.pendingSeekStartedAtElapsedMs = 0;
    s.timeline.pendingSeekTimelineId.clear();
}

// Clears position, timeline and pending seek but keeps totalDuration, so callers that drop the
// track set it to 0 themselves.
void PlaybackRules::resetProgress() {
    s.progress.storedPosition = 0;
    s.progress.storedProgressPercentage = 0;
    cancelProgressTimer();
    s.timeline.playbackTimeline.clear();
    clearPendingSeek();
}

// Ends playback at the limit, which may lie before the end of the track. With a 30 s preview of a
// 200 s song the stored position becomes 30; with no known total the limit itself is stored,
// though not below 0.
void PlaybackRules::completeSong(double limit) {
    s.progress.storedPosition = s.progress.totalDuration > 0 ? musicClamp(limit, 0, s.progress.totalDuration) : std::max(limit, 0.0);
    updateProgressPercentage();
    s.track.isPlaying = false;
    if (s.timeline.playbackTimeline.hasSample()) s.timeline.playbackTimeline.setPlayingAt(false, nowMs());
    s.track.explicitPlayingState = false;
    cancelProgressTimer();
    qCInfo(lcApp).noquote() << kMusicOpPrefix + QStringLiteral("歌曲播放完成");
}

// Applies a seek at once, before the device confirms it. Without a known duration the position
// falls back to 0.
void PlaybackRules::setCurrentPosition(double positionSeconds) {
    s.progress.storedPosition = s.progress.totalDuration > 0 ? musicClamp(positionSeconds, 0, s.progress.totalDuration) : 0;
    if (s.contract.httpNowPlayingV2Enabled && s.timeline.playbackTimeline.hasSample()) {
        // Target, start time and timeline id are what shouldApplyHttpTimelineSample later checks
        // samples against. 42.5 s is stored as 42500.
        s.timeline.pendingSeekTargetMs = std::llround(s.progress.storedPosition * 1000);
        s.timeline.pendingSeekStartedAtElapsedMs = nowMs();
        s.timeline.pendingSeekTimelineId = s.timeline.playbackTimeline.timelineId();
        // The timeline moves right away, so the display need not wait for the next sample.
        s.timeline.playbackTimeline.seekToAt(*s.timeline.pendingSeekTargetMs, nowMs());
    }
    updateProgressPercentage();
    redrawProgress();
}

// Success changes nothing yet, because a sample near the target must still confirm the seek.
// Failure ends the wait, so the next sample is applied as it comes.
void PlaybackRules::confirmPendingSeekCommand(bool success) {
    if (!success) clearPendingSeek();
}

// Decides whether a sample may move the timeline while a seek is pending. Returning true also ends
// the pending seek, so this is not a pure question; false keeps it waiting.
bool PlaybackRules::shouldApplyHttpTimelineSample(const NowPlayingSnapshot& snapshot, qint64 observedAtMs) {
    if (!s.timeline.pendingSeekTargetMs) return true;
    // A sample with a different timeline id skips the checks: the seek belonged to another
    // timeline and is dropped.
    if (s.timeline.pendingSeekTimelineId.isEmpty() || s.timeline.pendingSeekTimelineId == snapshot.timelineId()) {
        const qint64 requestStart = snapshot.clientRequestStartedAtElapsedMs;
        // The request left before the seek or at the same instant, so its answer may still carry
        // the old position. A start time of 0 means unknown and skips this test.
        if (requestStart > 0 && s.timeline.pendingSeekStartedAtElapsedMs >= requestStart) return false;
        // Clamped at both ends, so an observation stamped before the seek adds no play time and a
        // late one adds at most the window.
        const qint64 elapsed = std::clamp<qint64>(observedAtMs - s.timeline.pendingSeekStartedAtElapsedMs, 0, kSeekConfirmWindowMs);
        // Same speed rule as the timeline: no speed given means normal speed.
        const double speed = snapshot.speed > 0 ? snapshot.speed : 1.0;
        // Where playback should be by now. A seek to 60000 observed 2000 ms later at normal speed
        // gives 62000, so a report of 60800 passes (1200 off) and 58000 is refused (4000 off). A
        // paused sample expects the target itself.
        qint64 expected = *s.timeline.pendingSeekTargetMs + (snapshot.isPlaying ? std::llround(elapsed * speed) : 0);
        if (snapshot.durationMs > 0) expected = std::clamp<qint64>(expected, 0, snapshot.durationMs);
        // The mismatch counts while the window is open. Once 5000 ms have passed the device's
        // position is accepted even if it is far from the target.
        if (std::llabs(snapshot.positionMs - expected) > kSeekToleranceMs &&
            nowMs() - s.timeline.pendingSeekStartedAtElapsedMs < kSeekConfirmWindowMs)
            return false;
    }
    clearPendingSeek();
    return true;
}

// Takes a progress frame through several gates, then updates position, duration, playing state and
// timer. While v2 is on, older frames are dropped, and v2 frames are dropped too as long as a seek
// is pending. The playing argument is optional: absent means the frame says nothing about it.
void PlaybackRules::updateRealTimeProgress(qint64 positionMs, qint64 durationMs, std::optional<bool> playing,
                                           const Text& artist, const Text& mediaId, const Text& packageName,
                                           const Text& title, bool isHttpNowPlayingV2) {
    if (s.contract.httpNowPlayingV2Enabled && !isHttpNowPlayingV2) {
        PeerInputLog::debug(lcApp, "[MusicProvider] v2 progress", nowMs(), "[MusicProvider] HTTP now-playing v2已接管，忽略旧实时进度");
        return;
    }
    if (s.contract.httpNowPlayingV2Enabled && isHttpNowPlayingV2 && s.timeline.pendingSeekTargetMs) {
        PeerInputLog::debug(lcApp, "[MusicProvider] seek pending", nowMs(), "[MusicProvider] seek确认中，忽略同一份HTTP进度映射");
        return;
    }
    const Text package = R::trimmedOrNone(packageName);
    // Frames of another song must leave before the stamps below, or they would count as recent
    // progress of this one.
    if (isDifferentSongProgress(package, mediaId, title, artist)) {
        PeerInputLog::info(lcApp, "[MusicProvider] other song progress", nowMs(),
                           "[MusicProvider] 忽略跨歌曲实时进度帧: mediaId=" + musicOrEmpty(mediaId) + ", title=" +
                               musicOrEmpty(title) + ", artist=" + musicOrEmpty(artist));
        return;
    }
    s.timeline.lastRealTimeProgressAt = nowMs();
    s.timeline.lastRealTimeProgressDurationMs = durationMs;
    s.timeline.lastRealTimeProgressPackage = package;
    setActivePlaybackPackageName(package);

    // Takes over a playing state that passed the lock. Playing also closes the hand-over guards
    // and can confirm a staged song.
    auto applyPlaying = [&](bool value) {
        s.track.explicitPlayingState = value;
        if (value) clearHandOverGuards();
        if (value != s.track.isPlaying) {
            s.track.isPlaying = value;
            qCInfo(lcApp).noquote() << "[MusicProvider] 实时同步播放状态: " + QString(value ? "true" : "false");
        }
        const StreamingPlaybackHooks* staging = value ? hooks().stagingService() : nullptr;
        // The staged song counts as confirmed when the frame comes from the staging service, the
        // request was acknowledged and the track now shown has the pending song id. Missing one of
        // these, it stays pending.
        if (staging && R::identifierPart(package) == staging->package() && s.staging.pendingAcknowledged &&
            s.staging.pendingSongId && s.app.thirdPartyMusicInfo &&
            staging->songId(*s.app.thirdPartyMusicInfo) == s.staging.pendingSongId) {
            // Pending values move to confirmed before they are reset, so song and request stay a
            // pair.
            s.staging.confirmedSongId = s.staging.pendingSongId;
            s.staging.confirmedRequestId = s.staging.pendingRequestId;
            s.staging.pendingSongId.reset();
            s.staging.pendingRequestId.reset();
            s.staging.pendingAcknowledged = false;
        }
    };

    if (durationMs > 0) {
        // Five seconds of slack: for a 240000 ms track, 245000 is accepted and cut to the limit
        // below, while 245001 drops the frame.
        if (positionMs > durationMs + 5000) {
            PeerInputLog::warning(lcApp, "[MusicProvider] progress past duration", nowMs(),
                                  kMusicOpPrefix + QStringLiteral("收到异常进度上报，已忽略: current=%1, duration=%2")
                                                       .arg(positionMs)
                                                       .arg(durationMs));
            return;
        }
        const double preview = previewLengthSeconds();
        const double limit = preview > 0 ? preview : durationMs / 1000.0;
        // The clamp keeps a mapped position inside 0 to the limit, whatever the device sent.
        const double position = musicClamp(mapPreviewPosition(positionMs / 1000.0, limit), 0, limit);
        const bool atLimit = isPreviewAtLimit(position);
        // Reaching the preview limit counts as a stop even when the frame says playing.
        if (atLimit) playing = false;
        // On an optional this is true for a present false, not for an absent value.
        if (playing == false && isTransientHandOverPause(package, positionMs)) {
            PeerInputLog::info(lcApp, "[MusicProvider] hand-over pause", nowMs(),
                               QStringLiteral("[MusicProvider] 切歌确认窗口内，忽略起始暂停进度帧: package=%1, current=%2, duration=%3")
                                   .arg(package.value_or(QString()))
                                   .arg(positionMs)
                                   .arg(durationMs));
            // The pause becomes no statement at all, so the current playing state stands while
            // position and duration are still taken.
            playing.reset();
        }
        // Differences of up to one second leave the total alone: 240.6 does not replace 240.0, but
        // 241.5 does.
        if (std::abs(s.progress.totalDuration - durationMs / 1000.0) > 1) s.progress.totalDuration = durationMs / 1000.0;
        s.progress.storedPosition = position;
        updateProgressPercentage();
        // The first test asks whether a state is present, not whether it is true, so a pause goes
        // through here as well.
        if (playing && canApplyDevicePlayingState(*playing)) applyPlaying(*playing);
        // Reached when the hand-over rule above removed the stop at a preview limit. The limit
        // still ends playback, this time without asking the lock.
        if (!playing && atLimit) {
            s.track.isPlaying = false;
            s.track.explicitPlayingState = false;
            cancelProgressTimer();
        }
    } else if (playing && canApplyDevicePlayingState(*playing)) {
        applyPlaying(*playing);
    }
    // The timer request is renewed after a frame because limit, position or state may have
    // changed.
    if (s.track.isPlaying)
        startProgressTimer();
    else
        cancelProgressTimer();
    redrawProgress();
}

// Older drag updates carry a percentage, not a time, so they need a known duration and something
// playing.
void PlaybackRules::handleSeekProgressFromWebSocket(int percent) {
    if (s.contract.httpNowPlayingV2Enabled) {
        PeerInputLog::debug(lcApp, "[MusicProvider] v2 seek progress", nowMs(), "[MusicProvider] HTTP now-playing v2已接管，忽略旧WebSocket拖动进度");
        return;
    }
    if (!s.track.currentMusic && !s.app.thirdPartyMusicInfo) {
        PeerInputLog::info(lcApp, "[MusicProvider] seek progress idle", nowMs(), kMusicOpPrefix + QStringLiteral("收到快进快退进度更新，但当前没有播放音乐，忽略更新"));
        return;
    }
    if (!(s.progress.totalDuration > 0)) {
        qCInfo(lcApp).noquote() << kMusicOpPrefix + QStringLiteral("总时长无效，无法更新进度");
        return;
    }
    // 25 percent of 200 s gives 50 s; 120 percent would give 240 and is cut to 200.
    s.progress.storedPosition = musicClamp(percent * s.progress.totalDuration / 100, 0, s.progress.totalDuration);
    s.progress.storedProgressPercentage = musicClamp(percent, 0, 100);
    qCInfo(lcApp).noquote() << kMusicOpPrefix + QStringLiteral("已更新播放进度: %1% (%2s / %3s)")
                                                    .arg(percent)
                                                    .arg(s.progress.storedPosition, 0, 'f', 1)
                                                    .arg(s.progress.totalDuration, 0, 'f', 1);
    redrawProgress();
}

// Acts on a change of the flag alone. Switching off wipes what snapshots had filled in, so that
// older frames do not meet leftover contract data; switching on clears nothing.
void PlaybackRules::configureHttpNowPlayingV2(bool enabled) {
    if (enabled == s.contract.httpNowPlayingV2Enabled) return;
    s.contract.httpNowPlayingV2Enabled = enabled;
    if (!enabled) {
        s.contract.mqaStatus.reset();
        s.contract.audioProcessing.reset();
        s.timeline.playbackTimeline.clear();
        s.contract.nowPlayingCapabilities.reset();
        s.contract.hasActivePlayback = false;
        s.contract.controlContextId.clear();
        s.contract.nowPlayingSourcePackage.clear();
        s.contract.nowPlayingControlPackage.clear();
        s.contract.nowPlayingSourceKind.clear();
        s.contract.nowPlayingMediaIdentity.clear();
        s.contract.nowPlayingLocalPath.clear();
        s.contract.nowPlayingSourceBitDepth.reset();
        s.contract.nowPlayingQualityLabel.clear();
        clearPendingLocalSelection();
        clearPendingSeek();
    }
}

// Takes a whole HTTP snapshot into the state. False means it was judged a stale local selection
// and the contract was left as it was. True does not mean the position was used, since a pending
// seek can refuse that part alone.
bool PlaybackRules::applyNowPlayingV2Contract(const NowPlayingSnapshot& snapshot,
                                              const std::optional<CurrentPlaylistItem>& currentPlayingItem) {
    const std::optional<MusicModel> track = snapshot.toMusicModel(hooks(), currentPlayingItem ? &*currentPlayingItem : nullptr);
    // Must come first: after the lines below, a stale snapshot would already have replaced the
    // source and control fields.
    if (snapshot.hasActivePlayback && track && shouldIgnoreStaleHttpLocalSelection(*track)) return false;
    s.contract.httpNowPlayingV2Enabled = true;
    // The track's own bit depth is the default; the loop below may replace it.
    s.contract.nowPlayingSourceBitDepth = track ? track->bitDepth : std::nullopt;
    const QString samplePackage = snapshot.packageName.toLower();
    // The first service that claims the package decides, so hook order matters if two claim the
    // same one.
    for (const StreamingPlaybackHooks* h : hooks().all()) {
        if (!h->decidesSourceBitDepth(samplePackage)) continue;
        s.contract.nowPlayingSourceBitDepth = h->trustedSourceBitDepth(snapshot);
        break;
    }
    s.contract.audioProcessing = snapshot.hasActivePlayback ? snapshot.audioProcessing : std::nullopt;
    s.contract.mqaStatus = snapshot.hasActivePlayback ? snapshot.mqa : std::nullopt;

    // A receive time below 1 means the client did not stamp the answer, so the present instant is
    // used.
    const qint64 observedAt =
        snapshot.clientResponseReceivedAtElapsedMs < 1 ? nowMs() : snapshot.clientObservationElapsedMs();
    if (shouldApplyHttpTimelineSample(snapshot, observedAt)) {
        s.timeline.playbackTimeline.applyHttpSample(observedAt, snapshot.durationMs, snapshot.isPlaying, snapshot.positionMs,
                                           snapshot.timelineId(), snapshot.speed);
    } else {
        qCInfo(lcApp).noquote() << QStringLiteral("[MusicProvider] 忽略 seek 前或尚未生效的HTTP进度: position=%1ms, target=%2ms")
                                       .arg(snapshot.positionMs)
                                       .arg(s.timeline.pendingSeekTargetMs.value_or(0));
    }

    s.contract.nowPlayingCapabilities = snapshot.effectiveCapabilities();
    s.contract.hasActivePlayback = snapshot.hasActivePlayback;
    s.contract.controlContextId = snapshot.controlContextId;
    s.contract.nowPlayingSourcePackage = snapshot.packageName;
    s.contract.nowPlayingControlPackage = R::canonicalControlPackage(snapshot.displaySource());
    s.contract.nowPlayingSourceKind = snapshot.resolvedSourceKind();
    // The media id is preferred, with the snapshot's media identity as fallback.
    s.contract.nowPlayingMediaIdentity = !snapshot.mediaId.isEmpty() ? snapshot.mediaId : snapshot.mediaIdentity;
    s.contract.nowPlayingQualityLabel = snapshot.hasActivePlayback ? snapshot.sourceAudioQualityLabel : QString();
    // An inactive snapshot leaves the local path as it was.
    if (snapshot.hasActivePlayback) {
        static const QStringList externalKinds{QStringLiteral("airplay"), QStringLiteral("dlna"),
                                               QStringLiteral("qplay"), QStringLiteral("cd")};
        // External kinds clear the path even under a local package, because what they play is not
        // a file on the device. For the rest the song path is used, or the media id when that is
        // blank.
        if (!R::isLocalPlaybackPackage(snapshot.packageName) || externalKinds.contains(s.contract.nowPlayingSourceKind))
            s.contract.nowPlayingLocalPath.clear();
        else if (!snapshot.songPath.trimmed().isEmpty())
            s.contract.nowPlayingLocalPath = snapshot.songPath.trimmed();
        else
            s.contract.nowPlayingLocalPath = snapshot.mediaId.trimmed();
    }
    // The same 0 to 3 range as setPlayMode. AirPlay sources and values outside it keep the current
    // mode.
    if (!isAirPlaySource() && snapshot.playMode && *snapshot.playMode >= 0 && *snapshot.playMode <= 3)
        s.track.playMode = *snapshot.playMode;
    // The display rate wins when it is at least 1; with 0 there and 44100 as the plain rate, 44100
    // is used.
    updateOutputAudioInfo(int(snapshot.outputBitDepth), int(snapshot.outputChannels), snapshot.outputFormat,
                          int(snapshot.outputDisplaySampleRate >= 1 ? snapshot.outputDisplaySampleRate
                                                                    : snapshot.outputSampleRate));
    return true;
}

void PlaybackRules::updateOutputAudioInfo(int bitDepth, int channels, const QString& format, int sampleRate) {
    // Normalized before comparing, so flac with stray spaces and FLAC count as the same format.
    const QString normalized = format.trimmed().toUpper();
    if (sampleRate == s.output.outputSampleRate && channels == s.output.outputChannels && bitDepth == s.output.outputBitDepth &&
        normalized == s.output.outputFormat)
        return;
    s.output.outputSampleRate = sampleRate;
    s.output.outputChannels = channels;
    s.output.outputBitDepth = bitDepth;
    s.output.outputFormat = normalized;
}

// Returns whether there was anything to clear.
bool PlaybackRules::clearOutputAudioState() {
    // Read before the two resets, or the result would miss them.
    const bool hadProcessing = s.contract.audioProcessing || s.contract.mqaStatus;
    s.contract.audioProcessing.reset();
    s.contract.mqaStatus.reset();
    if (s.output.outputSampleRate == 0 && s.output.outputChannels == 0 && s.output.outputBitDepth == 0 && s.output.outputFormat.isEmpty() &&
        !hadProcessing)
        return false;
    s.output.outputSampleRate = s.output.outputChannels = s.output.outputBitDepth = 0;
    s.output.outputFormat.clear();
    return true;
}

// Brings the state to paused when HTTP reports nothing active. The track itself stays; reason goes
// to the log alone.
void PlaybackRules::syncInactivePlaybackFromHttp(const QString& reason) {
    if (s.contract.httpNowPlayingV2Enabled && s.timeline.playbackTimeline.hasSample()) s.timeline.playbackTimeline.setPlayingAt(false, nowMs());
    if (s.track.isPlaying) {
        s.track.isPlaying = false;
        qCInfo(lcApp).noquote() << "[MusicProvider] HTTP同步无活跃播放，修正为暂停 (" + reason + ")";
    }
    // An idle device overrides an optimistic play: no command lock here.
    s.track.explicitPlayingState = false;
    s.app.activePlaybackPackageName.reset();
    clearOutputAudioState();
    cancelProgressTimer();
}

// ---------------------------------------------------------------- effects and ticks

// No time passes inside one change, so the last word on a timer is the one that counts.
void PlaybackRules::addTimerEffect(PlaybackEffect effect, bool progressTimer) {
    using K = PlaybackEffect::Kind;
    // Removes earlier requests for the same timer and leaves the other timer's alone. A start
    // followed by a stop in one change therefore ends as a single stop.
    m_effects.removeIf([progressTimer](const PlaybackEffect& e) {
        const bool progress = e.kind == K::startProgressTimer || e.kind == K::stopProgressTimer;
        const bool staging = e.kind == K::startStagingConfirmation || e.kind == K::stopStagingConfirmation;
        return progressTimer ? progress : staging;
    });
    m_effects.append(std::move(effect));
}

void PlaybackRules::cancelProgressTimer() { addTimerEffect({PlaybackEffect::Kind::stopProgressTimer}, true); }

// Opens with a stop request, so the early returns below leave the timer stopped; the start at the
// end replaces that request.
void PlaybackRules::startProgressTimer() {
    cancelProgressTimer();
    const double limit = effectiveProgressLimit();
    // Neither duration nor limit is known, so there is nothing to count towards.
    if (!(s.progress.totalDuration > 0) && !(limit > 0)) return;
    const bool preview = previewLengthSeconds() > 0;
    // At the end of a full track the timer just stays off, whereas a preview at its limit is
    // completed below.
    if (!preview && currentPosition() >= limit) return;
    if (isPreviewAtLimit(currentPosition())) {
        completeSong(limit);
        return;
    }
    // Remembered for onProgressTick, which handles the end of a preview differently.
    s.timeline.progressTimerPreview = preview;
    // With a v2 timeline sample the position comes from the timeline and ticks serve redrawing, so
    // they can be short. Otherwise a tick is what advances the position.
    const bool fast = s.contract.httpNowPlayingV2Enabled && s.timeline.playbackTimeline.hasSample();
    addTimerEffect({PlaybackEffect::Kind::startProgressTimer, fast ? kFastTickMs : kSlowTickMs}, true);
}

// Uses its own timer group, so it neither replaces nor cancels a progress timer request.
void PlaybackRules::startStagingConfirmation(const QString& songId, const std::optional<QString>& requestId,
                                             qint64 timeoutMs) {
    addTimerEffect({PlaybackEffect::Kind::startStagingConfirmation, timeoutMs, songId, requestId}, false);
}

void PlaybackRules::stopStagingConfirmation() {
    addTimerEffect({PlaybackEffect::Kind::stopStagingConfirmation}, false);
}

void PlaybackRules::stagingConfirmationTimedOut(const QString& songId, const std::optional<QString>& requestId) {
    // A song staged later replaced this one: its own window decides.
    if (s.staging.pendingSongId != songId) return;
    markStagedPlaybackFailed(songId, s.staging.failureMessage, requestId);
}

void PlaybackRules::redrawProgress() {
    // One redraw request per batch of effects is enough, however many steps ask for it.
    if (!m_effects.contains(PlaybackEffect{PlaybackEffect::Kind::redrawProgress}))
        m_effects.append({PlaybackEffect::Kind::redrawProgress});
}

void PlaybackRules::bumpProgressTicks() { ++s.playbackProgressTicks; }

// The interval tells which timer fired: fast ticks follow the timeline, slow ticks count the
// stored position up themselves.
void PlaybackRules::onProgressTick(qint64 intervalMs) {
    if (intervalMs == kFastTickMs) {
        // The timeline moves the position; the tick only redraws.
        if (!s.track.isPlaying) {
            cancelProgressTimer();
            return;
        }
        updateProgressPercentage();
        bumpProgressTicks();
        return;
    }
    const double limit = effectiveProgressLimit();
    // With fresh device progress on a full track, the end is left to the device. A preview has to
    // be stopped here, because its limit is not the end of the track.
    const bool stopWithoutPause = !s.timeline.progressTimerPreview && hasRecentRealTimeProgress();
    if (s.track.isPlaying && s.progress.storedPosition < limit) {
        // One second per slow tick. With a limit of 200, 198.5 becomes 199.5 and goes on; the next
        // tick is cut to 200 and ends the count.
        s.progress.storedPosition = musicClamp(s.progress.storedPosition + 1, 0, limit);
        if (s.progress.storedPosition < limit) {
            updateProgressPercentage();
            bumpProgressTicks();
            return;
        }
        if (stopWithoutPause) {
            // The device reports the end of the track itself.
            updateProgressPercentage();
            cancelProgressTimer();
            bumpProgressTicks();
            return;
        }
        completeSong(limit);
        return;
    }
    if (s.progress.storedPosition < limit) return;  // paused mid-track
    // The position was already at the limit when the tick came, so the same choice is made without
    // advancing.
    if (stopWithoutPause)
        cancelProgressTimer();
    else
        completeSong(limit);
}

// Hooks run as a chain, each receiving the previous one's result, so their order can change the
// outcome.
ThirdPartyMusicInfo PlaybackRules::reconcileFrame(const ThirdPartyMusicInfo& frame) {
    ThirdPartyMusicInfo out = frame;
    for (const StreamingPlaybackHooks* h : hooks().all()) out = h->reconcileFrame(*this, out);
    return out;
}

namespace {
// Picks the favorite flag in order: the first hook that remembers one, then the incoming frame,
// then the previous info. It stays empty if none of them knows.
std::optional<bool> standingFavorite(PlaybackRules& rules, const ThirdPartyMusicInfo& incoming,
                                     const std::optional<ThirdPartyMusicInfo>& previous) {
    for (const StreamingPlaybackHooks* h : rules.hooks().all())
        if (const auto remembered = h->rememberedFavorite(rules, incoming, previous)) return remembered;
    return incoming.collect ? incoming.collect : (previous ? previous->collect : std::nullopt);
}
}  // namespace

ThirdPartyMusicInfo PlaybackRules::withResolvedFavorite(const ThirdPartyMusicInfo& incoming) {
    const auto resolved = standingFavorite(*this, incoming, s.app.thirdPartyMusicInfo);
    // Nothing known or nothing different: the frame goes back unchanged.
    if (!resolved || resolved == incoming.collect) return incoming;
    ThirdPartyMusicInfo out = incoming;
    out.collect = resolved;
    return out;
}

ThirdPartyMusicInfo PlaybackRules::mergeFrame(const ThirdPartyMusicInfo& incoming,
                                              const std::optional<ThirdPartyMusicInfo>& previous,
                                              const std::optional<QString>& metadataKeySource, bool preserveArtwork) {
    bool same = false;
    if (previous)
        for (const StreamingPlaybackHooks* h : hooks().all()) same = same || h->isSameSong(*this, incoming, *previous);
    return VsnMusicInfoMerge::merge(incoming, previous, metadataKeySource, preserveArtwork,
                                    standingFavorite(*this, incoming, previous), same, hooks());
}

bool PlaybackRules::isStaleRollback(const ThirdPartyMusicInfo& frame, const QString& identifier,
                                    bool isDevicePlayerFrame) {
    for (const StreamingPlaybackHooks* h : hooks().all())
        if (h->isStaleRollback(*this, frame, identifier, isDevicePlayerFrame)) return true;
    return false;
}

// Passes the rules object to the hooks, so a hook may change state while taking the frame. The
// first one to take it ends the search, and true tells the caller that it is dealt with.
bool PlaybackRules::takePendingFrame(const QJsonObject& raw, const ThirdPartyMusicInfo& frame,
                                     const QString& identifier) {
    for (const StreamingPlaybackHooks* h : hooks().all())
        if (h->takePendingFrame(*this, raw, frame, identifier)) return true;
    return false;
}

void PlaybackRules::armTrackChangeWindow(const ThirdPartyMusicInfo& frame, const QString& identifier) {
    // Here the track's own service is asked, not the whole set; without one no window is armed.
    if (const StreamingPlaybackHooks* h = hooks().forTrack(frame)) h->armTrackChangeWindow(*this, identifier);
}

// Compares the frame with the third-party info now in the state, so call it before that info is
// replaced.
bool PlaybackRules::anchorsWeakFrame(const ThirdPartyMusicInfo& frame) {
    for (const StreamingPlaybackHooks* h : hooks().all())
        if (h->anchorsWeakFrame(*this, frame, s.app.thirdPartyMusicInfo)) return true;
    return false;
}
