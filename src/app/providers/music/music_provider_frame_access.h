/*
 * Gives the realtime helpers direct access to the provider's fields, mostly as mutable references.
 * Writing through one changes the provider at once but notifies nobody, so callers must call
 * notifyListeners after a group of changes. The object holds no state besides the provider
 * reference, and several instances can be used side by side.
 */
#pragma once
#include "providers/music_provider.h"

// The realtime half of the playback state (frame handlers, hand-overs,
// Apple Music staging, Kugou favourite snapshots) keeps its state in
// MusicProvider's fields and reaches them only through here.
class MusicProviderFrameAccess {
public:
    explicit MusicProviderFrameAccess(MusicProvider& provider) : p(provider) {}

    MusicProvider& provider() { return p; }
    qint64 nowMs() const { return p.nowMs(); }
    Clock& clock() { return p.m_clock; }

    std::optional<MusicModel>& currentMusic() { return p.m_currentMusic; }
    // A reference to the field itself: code that keeps it sees a new entry as soon as another call
    // assigns one.
    std::optional<ThirdPartyMusicInfo>& info() { return p.m_thirdPartyMusicInfo; }
    bool& isPlaying() { return p.m_isPlaying; }
    // The helpers set this together with isPlaying so that the two agree.
    std::optional<bool>& explicitPlayingState() { return p.m_explicitPlayingState; }
    std::optional<QString>& lastThirdPartyPackageName() { return p.m_lastThirdPartyPackageName; }
    std::optional<QString>& activePlaybackPackageName() { return p.m_activePlaybackPackageName; }
    std::optional<QString>& currentTrackIdentifier() { return p.m_currentTrackIdentifier; }
    std::optional<QString>& errorMessage() { return p.m_errorMessage; }
    // Position and total are in seconds, so callers divide millisecond values by 1000.
    double& storedPosition() { return p.m_storedPosition; }
    double& totalDuration() { return p.m_totalDuration; }
    double& storedProgressPercentage() { return p.m_storedProgressPercentage; }
    PlaybackCommandLock& commandLock() { return p.m_commandLock; }
    bool httpNowPlayingV2Enabled() const { return p.m_httpNowPlayingV2Enabled; }

    std::optional<qint64>& lastThirdPartySnapshotAt() { return p.m_lastThirdPartySnapshotAt; }
    std::optional<QString>& lastThirdPartyIdentifier() { return p.m_lastThirdPartyIdentifier; }
    std::optional<qint64>& lastThirdPartyIdentifierAt() { return p.m_lastThirdPartyIdentifierAt; }
    std::optional<qint64>& lastDevicePlayerFrameAt() { return p.m_lastDevicePlayerFrameAt; }
    // The realtime progress values are read-only here. They serve to check a frame's duration.
    std::optional<qint64> lastRealTimeProgressAt() const { return p.m_lastRealTimeProgressAt; }
    std::optional<qint64> lastRealTimeProgressDurationMs() const { return p.m_lastRealTimeProgressDurationMs; }
    const std::optional<QString>& lastRealTimeProgressPackage() const { return p.m_lastRealTimeProgressPackage; }

    bool& kugouHifiPendingPlayback() { return p.m_kugouHifiPendingPlayback; }
    // This is a start time, whereas the transition field below holds an end time.
    std::optional<qint64>& kugouHifiPendingPlaybackAt() { return p.m_kugouHifiPendingPlaybackAt; }
    std::optional<qint64>& kugouHifiTrackTransitionUntil() { return p.m_kugouHifiTrackTransitionUntil; }
    std::optional<QString>& kugouHifiTrackTransitionIdentifier() { return p.m_kugouHifiTrackTransitionIdentifier; }
    FavoriteSnapshotStore& kugouHifiFavoriteSnapshots() { return p.m_kugouHifiFavoriteSnapshots; }

    // The pending pair is what was asked for, the confirmed pair what a playing frame reported.
    std::optional<QString>& pendingAppleMusicSongId() { return p.m_pendingAppleMusicSongId; }
    std::optional<QString>& pendingAppleMusicRequestId() { return p.m_pendingAppleMusicRequestId; }
    std::optional<QString>& confirmedAppleMusicSongId() { return p.m_confirmedAppleMusicSongId; }
    std::optional<QString>& confirmedAppleMusicRequestId() { return p.m_confirmedAppleMusicRequestId; }
    bool& appleMusicPendingAcknowledged() { return p.m_appleMusicPendingAcknowledged; }
    // Exposes the owning pointer, so a reset or an assignment destroys the held timer.
    std::unique_ptr<ClockTimer>& appleMusicConfirmationTimer() { return p.m_appleMusicConfirmationTimer; }
    QString& appleMusicFailureMessage() { return p.m_appleMusicFailureMessage; }

    // Can be empty, so callers check before storing or comparing it.
    QString identifierOf(const std::optional<ThirdPartyMusicInfo>& info) const { return p.musicIdentifier(info, std::nullopt); }

private:
    // Not owned, so the provider must outlive this object.
    MusicProvider& p;
};
