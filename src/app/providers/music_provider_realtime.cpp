// MusicProvider's realtime half: the members that the frame intake, the
// Kugou HiFi hand-over and the Apple Music staging implement.
#include "data/models/library/music_model.h"
#include "providers/music/apple_music_playback_staging.h"
#include "providers/music/kugou_audition_window.h"
#include "providers/music/kugou_frame_identity_guards.h"
#include "providers/music/kugou_hand_over_guards.h"
#include "providers/music/kugou_hifi_hand_over.h"
#include "providers/music/music_realtime_intake.h"
#include "providers/music_provider.h"

// The intake object lives only for this one statement, so anything that has to carry over from one
// message to the next cannot sit in its own members.
void MusicProvider::handleRealtimeMessage(const QString& text) { MusicRealtimeIntake(*this).handle(text); }

// Flattens "no preview window" to 0, so a caller must read 0 as the absence of a limit, not as a
// preview of no length.
double MusicProvider::kugouPreviewLengthSeconds() const {
    return KugouAuditionWindow::limitSeconds(m_thirdPartyMusicInfo).value_or(0);
}

// Works with the limit the caller passes in, whereas isKugouPreviewAtLimit looks up the current
// one itself.
double MusicProvider::mapKugouPreviewPosition(double positionSeconds, double limit) const {
    return KugouAuditionWindow::normalizePositionSeconds(m_thirdPartyMusicInfo, positionSeconds, limit);
}

// The limit handed on is 0 when the current track has no preview window.
bool MusicProvider::isKugouPreviewAtLimit(double positionSeconds) const {
    return KugouAuditionWindow::isAtLimit(m_thirdPartyMusicInfo, kugouPreviewLengthSeconds(), positionSeconds);
}

// Compares the stored deadline and track identifier with the clock and with the identity of what
// plays now. The identity is computed only for a Kugou HiFi track and is an empty string
// otherwise. Any result other than Window::active reads as false, and since the method is const,
// the stored window is not cleared here.
bool MusicProvider::isKugouHifiTrackTransitionActive() const {
    const bool kugou = m_thirdPartyMusicInfo && m_thirdPartyMusicInfo->isKugouHifi();
    return KugouHandOverGuards::trackTransitionState(m_kugouHifiTrackTransitionUntil,
                                                     m_kugouHifiTrackTransitionIdentifier, nowMs(), kugou,
                                                     kugou ? musicIdentifier(m_thirdPartyMusicInfo, std::nullopt)
                                                           : QString()) == KugouHandOverGuards::Window::active;
}

// Builds on isKugouHifiTrackTransitionActive, so the answer for the same package and position can
// change once that window ends.
bool MusicProvider::isKugouHifiTransientPause(const std::optional<QString>& packageName, qint64 positionMs) const {
    return KugouHandOverGuards::isTransientPause(isKugouHifiTrackTransitionActive(), isRecentUserPause(), packageName,
                                                 m_thirdPartyMusicInfo && m_thirdPartyMusicInfo->isKugouHifi(),
                                                 m_activePlaybackPackageName, positionMs);
}

// An unset id and an empty one both mean that nothing is being prepared, so clearing the field
// either way ends this state.
bool MusicProvider::isAppleMusicPreparing() const {
    return !m_pendingAppleMusicSongId.value_or(QString()).isEmpty();
}

// Only the current third-party info comes from this object; the other values are the caller's and
// are compared without being stored.
bool MusicProvider::shouldKeepKugouHifiForAuthoritativeSource(const std::optional<QString>& artist,
                                                              const std::optional<MusicModel>& track,
                                                              const std::optional<QString>& mediaId,
                                                              const QString& packageName,
                                                              const std::optional<QString>& title) const {
    return KugouFrameIdentityGuards::shouldPreserveForInternalHttpPlayback(m_thirdPartyMusicInfo, artist, track, mediaId,
                                                                           packageName, title);
}

void MusicProvider::previewKugouHifiTrack(const QString& songId, const QString& title, const QString& artist,
                                          const QString& album, const QString& coverUrl,
                                          std::optional<qint64> durationMs, std::optional<bool> isFavorite,
                                          const std::optional<QString>& qualityLabel) {
    KugouHifiHandOver(*this).previewTrack(songId, title, artist, album, coverUrl, durationMs, isFavorite, qualityLabel);
}

// The clock takes part in the answer, so callers should ask again instead of keeping an earlier
// result. With no third-party info the last argument is false, not an error.
bool MusicProvider::isKugouHifiPlaybackAwaitingConfirmation() const {
    return KugouHandOverGuards::isAwaitingConfirmation(m_kugouHifiPendingPlayback, m_kugouHifiPendingPlaybackAt, nowMs(),
                                                       m_thirdPartyMusicInfo && m_thirdPartyMusicInfo->isKugouHifi());
}

// Reuses the awaiting-confirmation check above, so a change to that rule also changes which pause
// commands are blocked.
bool MusicProvider::shouldBlockKugouHifiPauseCommand(const QString& packageName) const {
    return KugouHandOverGuards::shouldBlockPauseCommand(packageName,
                                                        m_thirdPartyMusicInfo && m_thirdPartyMusicInfo->isKugouHifi(),
                                                        m_isPlaying, isKugouHifiPlaybackAwaitingConfirmation());
}

// Each staging call, like the two failure calls below, builds its own helper. Staging a song and
// later reporting its failure can therefore meet only through state kept outside the helper, with
// songId and requestId passed again each time.
void MusicProvider::stageAppleMusicPlayback(const MusicModel& track, const QString& songId,
                                            const std::optional<QString>& requestId) {
    AppleMusicPlaybackStaging(*this).stage(track, songId, requestId);
}

void MusicProvider::deferAppleMusicPlaybackFailure(const QString& songId, const QString& message,
                                                   const std::optional<QString>& requestId) {
    AppleMusicPlaybackStaging(*this).deferFailure(songId, message, requestId);
}

void MusicProvider::markAppleMusicPlaybackFailed(const QString& songId, const QString& message,
                                                 const std::optional<QString>& requestId) {
    AppleMusicPlaybackStaging(*this).markFailed(songId, message, requestId);
}

void MusicProvider::updateKugouHifiFavoriteStatus(bool isFavorite, const QString& songId) {
    KugouHifiHandOver(*this).updateFavoriteStatus(isFavorite, songId);
}

// Takes the value that failed as well as the one to restore, unlike the plain update above, and
// hands back the helper's result so the caller can tell the outcomes apart.
bool MusicProvider::rollbackKugouHifiFavoriteStatus(bool failedValue, bool restoreValue, const QString& songId) {
    return KugouHifiHandOver(*this).rollbackFavoriteStatus(failedValue, restoreValue, songId);
}

// Carries no song id, so the caller cannot tie the change to one song; use
// updateKugouHifiFavoriteStatus where the song matters.
void MusicProvider::updateThirdPartyMusicFavoriteStatus(bool isFavorite) {
    KugouHifiHandOver(*this).updateCurrentFavoriteStatus(isFavorite);
}
