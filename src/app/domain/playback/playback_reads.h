/*
 * Answers read-only questions about playback at one fixed instant. The object keeps references to
 * the playback state and the hook set plus a copied time, so a later change in the state shows in
 * the next answer while the clock stands still. Positions come in two units, seconds as doubles
 * and milliseconds as integers, and the names tell them apart where both exist. The protected
 * members give a derived class the same state, instant and hooks to work from.
 */
#pragma once
#include "app_export.h"
#include "domain/playback/playback_state.h"
#include <QList>

class StreamingPlaybackHooks;
class StreamingPlaybackHookSet;

// Questions answered from a playback state at one monotonic instant: what
// plays, which song in a list is current, which package and path a control
// command names, whether a guard window is open. What a streaming service
// decides about its own tracks is asked through the registered services' hooks.
class APP_EXPORT PlaybackReads {
public:
    static constexpr qint64 kRecentProgressMs = 3000;
    // Longest wait for a sample that agrees with a seek. It also caps the play time added to the
    // target when shouldApplyHttpTimelineSample works out the expected position.
    static constexpr qint64 kSeekConfirmWindowMs = 5000;
    // Allowed gap between the reported and the expected position after a seek. A gap of exactly
    // 1500 still passes, since the test is strictly greater.
    static constexpr qint64 kSeekToleranceMs = 1500;
    static constexpr qint64 kLateLocalAnswerMs = 4000;
    static constexpr qint64 kStaleLocalAgainstAppMs = 8000;
    // onProgressTick compares its interval with this value to tell a redraw tick from a counting
    // tick, so it must differ from kSlowTickMs.
    static constexpr qint64 kFastTickMs = 100;
    // A slow tick adds one second to the stored position, so changing this length alone would make
    // the position run fast or slow.
    static constexpr qint64 kSlowTickMs = 1000;

    // Stores references, so the state and the hook set must outlive this object.
    PlaybackReads(const PlaybackState& state, qint64 nowMs, const StreamingPlaybackHookSet& hooks)
        : s(state), m_now(nowMs), m_hooks(hooks) {}

    // Fixed for the life of the object, so stamps and comparisons made during one change agree
    // with each other.
    qint64 nowMs() const { return m_now; }
    const StreamingPlaybackHookSet& hooks() const { return m_hooks; }
    // The hooks of the service of the track shown now (the shared default for none).
    const StreamingPlaybackHooks& currentHooks() const;
    const PlaybackState& state() const { return s; }

    double currentPosition() const;
    qint64 currentPositionMs() const;
    double progressPercentage() const;
    bool isWithin(std::optional<qint64> at, qint64 windowMs, bool inclusive) const;
    QString currentTitle() const;
    QString currentArtist() const;
    bool isCommandLockActive() const;
    bool isRecentUserPause() const;
    double effectiveProgressLimit() const;
    bool hasRecentRealTimeProgress() const;
    bool isDifferentSongProgress(const std::optional<QString>& packageName, const std::optional<QString>& mediaId,
                                 const std::optional<QString>& title, const std::optional<QString>& artist) const;
    ThirdPartyMusicInfo thirdPartyInfoFromHttpCurrentPlaying(const MusicModel& track, const QString& package) const;
    bool shouldIgnoreHttpCurrentPlayingMusic(const MusicModel& incoming) const;
    bool isWeakInternalPlaybackMetadata(const MusicModel& incoming) const;
    bool shouldPreserveLocalIdentity(const MusicModel& current, const MusicModel& incoming) const;
    QString musicIdentifier(const std::optional<ThirdPartyMusicInfo>& info,
                            const std::optional<MusicModel>& local) const;
    bool isSameAsCurrentLocalSong(const ThirdPartyMusicInfo& info) const;
    bool matchesCurrentLocalPlayback(const MusicModel& track, const MusicModel& current) const;
    bool isMusicPlaying(const MusicModel& track) const;
    bool matchesLegacyLibraryTrack(const MusicModel& current, const MusicModel& entry) const;
    int findCurrentLibraryMusicIndex(const QList<MusicModel>& tracks) const;
    bool matchesCurrentThirdPartySong(const QString& artist, const QString& title,
                                      const std::optional<QString>& handOverSongId) const;
    bool isCurrentSongMatch(const QString& artist, const QString& title,
                            const std::optional<QString>& handOverSongId = std::nullopt) const;
    QString controlMetadataKeySource() const;
    std::optional<QString> controlSongPath() const;
    std::optional<QString> controlSongName() const;
    bool requiresConcreteControlSongPath() const;
    bool hasRequiredControlSongPath() const;
    bool canRestartInactiveLocalTrack() const;
    bool isAirPlaySource() const;
    bool isDlnaOrAirPlay() const;
    bool isLocalSource() const;
    // A result above zero means a preview length applies, and updateRealTimeProgress then uses it
    // as the limit in place of the reported duration.
    double previewLengthSeconds() const;
    double mapPreviewPosition(double positionSeconds, double limit) const;
    bool isPreviewAtLimit(double positionSeconds) const;
    bool isHandOverTransitionActive() const;
    // Takes the position in milliseconds, unlike the preview methods above, which take seconds.
    bool isTransientHandOverPause(const std::optional<QString>& packageName, qint64 positionMs) const;
    bool isStagedPlaybackPreparing() const;
    bool shouldKeepHandOverForAuthoritativeSource(const std::optional<QString>& artist,
                                                   const std::optional<MusicModel>& track,
                                                   const std::optional<QString>& mediaId,
                                                   const QString& packageName,
                                                   const std::optional<QString>& title) const;
    bool isHandOverAwaitingConfirmation() const;
    bool shouldBlockHandOverPauseCommand(const QString& packageName) const;
    // The current track's service, or the one a package names, takes plays over.
    bool currentHandsOver() const;
    bool handsOver(const std::optional<QString>& packageName) const;

protected:
    const PlaybackState& s;
    qint64 m_now;
    const StreamingPlaybackHookSet& m_hooks;
};
