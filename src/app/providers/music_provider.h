#pragma once
#include "app_export.h"
#include "domain/playback/playback_timeline.h"
#include "data/models/device/audio_processing_state.h"
#include "data/models/library/music_model.h"
#include "data/models/playback/current_playlist_item.h"
#include "data/models/playback/mqa_playback_status.h"
#include "data/models/playback/now_playing_capabilities.h"
#include "data/models/streaming/third_party_music_info.h"
#include "providers/music/favorite_snapshot_store.h"
#include "providers/music/favorite_state_overrides.h"
#include "providers/music/playback_command_lock.h"
#include <QHash>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class Clock;
class ClockTimer;
class QQmlEngine;
class QJSEngine;
struct NowPlayingSnapshot;

// The one playback state every player surface and song list reads. Fed by the
// device's realtime frames, the root's 2 s HTTP poll and the screens' own
// optimistic writes after a user command; guard windows keep late device
// echoes from undoing newer state.
//
// Every guard window (command lock, recent progress, pending local selection,
// app-track snapshot age, hand-overs) runs on the monotonic clock: a wall-clock
// step back would stretch a window and block a pause or hide the real track.
// The `...At` fields therefore hold monotonic milliseconds of `Clock::nowMs`.
//
// `changed` fires only when something a reader can see really changed; the
// progress tick bumps `playbackProgressTicks` instead, so only progress bars
// redraw every 100 ms / 1 s.
class APP_EXPORT MusicProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY changed)
    Q_PROPERTY(int playMode READ playMode NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY changed)
    Q_PROPERTY(bool hasCurrentMusic READ hasCurrentMusic NOTIFY changed)
    Q_PROPERTY(bool hasThirdPartyMusic READ hasThirdPartyMusic NOTIFY changed)
    Q_PROPERTY(QString currentTitle READ currentTitle NOTIFY changed)
    Q_PROPERTY(QString currentArtist READ currentArtist NOTIFY changed)
    Q_PROPERTY(QString activePlaybackPackageName READ activePlaybackPackageText NOTIFY changed)
    Q_PROPERTY(bool httpNowPlayingV2Enabled READ httpNowPlayingV2Enabled NOTIFY changed)
    Q_PROPERTY(bool hasActivePlayback READ hasActivePlayback NOTIFY changed)
    Q_PROPERTY(double totalDuration READ totalDuration NOTIFY changed)
    Q_PROPERTY(QString totalTimeFormatted READ totalTimeFormatted NOTIFY changed)
    Q_PROPERTY(int outputSampleRate READ outputSampleRate NOTIFY changed)
    Q_PROPERTY(int outputChannels READ outputChannels NOTIFY changed)
    Q_PROPERTY(int outputBitDepth READ outputBitDepth NOTIFY changed)
    Q_PROPERTY(QString outputFormat READ outputFormat NOTIFY changed)
    Q_PROPERTY(int playbackProgressTicks READ playbackProgressTicks NOTIFY playbackProgressTicksChanged)
    Q_PROPERTY(double currentPosition READ currentPosition NOTIFY progressChanged)
    Q_PROPERTY(double progressPercentage READ progressPercentage NOTIFY progressChanged)
    Q_PROPERTY(QString currentTimeFormatted READ currentTimeFormatted NOTIFY progressChanged)

public:
    static constexpr qint64 kCommandLockMs = PlaybackCommandLock::kWindowMs;
    static constexpr qint64 kRecentProgressMs = 3000;
    static constexpr qint64 kSeekConfirmWindowMs = 5000;
    static constexpr qint64 kSeekToleranceMs = 1500;
    static constexpr qint64 kLateLocalAnswerMs = 4000;
    static constexpr qint64 kStaleLocalAgainstAppMs = 8000;
    static constexpr qint64 kFastTickMs = 100;
    static constexpr qint64 kSlowTickMs = 1000;

    explicit MusicProvider(Clock& clock, QObject* parent = nullptr);
    ~MusicProvider() override;

    static MusicProvider* create(QQmlEngine*, QJSEngine*);

    // ---- track and play state
    const std::optional<MusicModel>& currentMusic() const { return m_currentMusic; }
    const std::optional<ThirdPartyMusicInfo>& thirdPartyMusicInfo() const { return m_thirdPartyMusicInfo; }
    bool isPlaying() const { return m_isPlaying; }
    std::optional<bool> explicitPlayingState() const { return m_explicitPlayingState; }
    int playMode() const { return m_playMode; }
    const std::optional<QString>& activePlaybackPackageName() const { return m_activePlaybackPackageName; }
    const std::optional<QString>& lastThirdPartyPackageName() const { return m_lastThirdPartyPackageName; }
    const std::optional<QString>& currentTrackIdentifier() const { return m_currentTrackIdentifier; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }

    // ---- progress
    double storedPosition() const { return m_storedPosition; }
    double totalDuration() const { return m_totalDuration; }
    double storedProgressPercentage() const { return m_storedProgressPercentage; }
    int playbackProgressTicks() const { return m_playbackProgressTicks; }
    bool isProgressTimerRunning() const;
    qint64 progressTimerIntervalMs() const;
    const PlaybackTimeline& playbackTimeline() const { return m_playbackTimeline; }
    std::optional<qint64> pendingSeekTargetMs() const { return m_pendingSeekTargetMs; }
    qint64 pendingSeekStartedAtElapsedMs() const { return m_pendingSeekStartedAtElapsedMs; }
    const QString& pendingSeekTimelineId() const { return m_pendingSeekTimelineId; }
    std::optional<qint64> lastRealTimeProgressAt() const { return m_lastRealTimeProgressAt; }
    std::optional<qint64> lastRealTimeProgressDurationMs() const { return m_lastRealTimeProgressDurationMs; }
    const std::optional<QString>& lastRealTimeProgressPackage() const { return m_lastRealTimeProgressPackage; }

    // ---- version-2 now-playing contract
    bool httpNowPlayingV2Enabled() const { return m_httpNowPlayingV2Enabled; }
    const std::optional<NowPlayingCapabilities>& nowPlayingCapabilities() const { return m_nowPlayingCapabilities; }
    bool hasActivePlayback() const { return m_hasActivePlayback; }
    const QString& controlContextId() const { return m_controlContextId; }
    const QString& nowPlayingSourcePackage() const { return m_nowPlayingSourcePackage; }
    const QString& nowPlayingControlPackage() const { return m_nowPlayingControlPackage; }
    const QString& nowPlayingSourceKind() const { return m_nowPlayingSourceKind; }
    const QString& nowPlayingMediaIdentity() const { return m_nowPlayingMediaIdentity; }
    const QString& nowPlayingLocalPath() const { return m_nowPlayingLocalPath; }
    std::optional<qint64> nowPlayingSourceBitDepth() const { return m_nowPlayingSourceBitDepth; }
    const std::optional<AudioProcessingState>& audioProcessing() const { return m_audioProcessing; }
    const std::optional<MqaPlaybackStatus>& mqaStatus() const { return m_mqaStatus; }

    // ---- output audio
    int outputSampleRate() const { return m_outputSampleRate; }
    int outputChannels() const { return m_outputChannels; }
    int outputBitDepth() const { return m_outputBitDepth; }
    const QString& outputFormat() const { return m_outputFormat; }

    // ---- guards and bookkeeping (monotonic ms)
    const PlaybackCommandLock& commandLock() const { return m_commandLock; }
    const std::optional<MusicModel>& pendingLocalSelection() const { return m_pendingLocalSelection; }
    std::optional<qint64> pendingLocalSelectionAt() const { return m_pendingLocalSelectionAt; }
    std::optional<qint64> lastThirdPartySnapshotAt() const { return m_lastThirdPartySnapshotAt; }
    const std::optional<QString>& lastThirdPartyIdentifier() const { return m_lastThirdPartyIdentifier; }
    std::optional<qint64> lastThirdPartyIdentifierAt() const { return m_lastThirdPartyIdentifierAt; }
    std::optional<qint64> lastDevicePlayerFrameAt() const { return m_lastDevicePlayerFrameAt; }
    const FavoriteStateOverrides& favoriteStateOverrides() const { return m_favoriteOverrides; }

    // ---- hand-over state (behaviour in the realtime half)
    bool kugouHifiPendingPlayback() const { return m_kugouHifiPendingPlayback; }
    std::optional<qint64> kugouHifiPendingPlaybackAt() const { return m_kugouHifiPendingPlaybackAt; }
    std::optional<qint64> kugouHifiTrackTransitionUntil() const { return m_kugouHifiTrackTransitionUntil; }
    const std::optional<QString>& kugouHifiTrackTransitionIdentifier() const { return m_kugouHifiTrackTransitionIdentifier; }
    const std::optional<QString>& pendingAppleMusicSongId() const { return m_pendingAppleMusicSongId; }
    const std::optional<QString>& pendingAppleMusicRequestId() const { return m_pendingAppleMusicRequestId; }
    const std::optional<QString>& confirmedAppleMusicSongId() const { return m_confirmedAppleMusicSongId; }
    const std::optional<QString>& confirmedAppleMusicRequestId() const { return m_confirmedAppleMusicRequestId; }
    bool appleMusicPendingAcknowledged() const { return m_appleMusicPendingAcknowledged; }
    // A Rodaz OvAv favourite written before its request, kept for a while per song id.
    const FavoriteSnapshotStore& kugouHifiFavoriteSnapshots() const { return m_kugouHifiFavoriteSnapshots; }
    const QString& appleMusicFailureMessage() const { return m_appleMusicFailureMessage; }

    // ---- realtime half: Kugou HiFi hand-over, Apple Music staging, Kugou favourite snapshots
    void previewKugouHifiTrack(const QString& songId, const QString& title, const QString& artist,
                               const QString& album, const QString& coverUrl,
                               std::optional<qint64> durationMs = std::nullopt,
                               std::optional<bool> isFavorite = std::nullopt,
                               const std::optional<QString>& qualityLabel = std::nullopt);
    bool isKugouHifiPlaybackAwaitingConfirmation() const;
    bool shouldBlockKugouHifiPauseCommand(const QString& packageName) const;
    void stageAppleMusicPlayback(const MusicModel& track, const QString& songId,
                                 const std::optional<QString>& requestId = std::nullopt);
    void deferAppleMusicPlaybackFailure(const QString& songId, const QString& message,
                                        const std::optional<QString>& requestId = std::nullopt);
    void markAppleMusicPlaybackFailed(const QString& songId, const QString& message,
                                      const std::optional<QString>& requestId);
    void updateKugouHifiFavoriteStatus(bool isFavorite, const QString& songId);
    bool rollbackKugouHifiFavoriteStatus(bool failedValue, bool restoreValue, const QString& songId);
    void updateThirdPartyMusicFavoriteStatus(bool isFavorite);

    // ---- QML-friendly reads
    bool hasCurrentMusic() const { return m_currentMusic.has_value(); }
    bool hasThirdPartyMusic() const { return m_thirdPartyMusicInfo.has_value(); }
    QString currentTitle() const;
    QString currentArtist() const;
    QString activePlaybackPackageText() const { return m_activePlaybackPackageName.value_or(QString()); }
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }

    // ---- optimistic writes from screens
    void setCurrentPlayingMusic(const MusicModel& track);
    Q_INVOKABLE void setPlayingState(bool playing);
    Q_INVOKABLE void prepareForPlaybackCommand();
    Q_INVOKABLE void setPlayMode(int mode);
    Q_INVOKABLE void setError(const QString& message);
    void updateCurrentMusicLocalPath(const QString& path);
    void updateCurrentMusicInformation(const QString& album, const QString& artist, const QString& genre,
                                       const MusicModel& editedTrack, const QString& title);
    void updateCurrentMusicFavoriteStatus(bool isFavorite,
                                          std::optional<qint64> operationStartedAtElapsedMs = std::nullopt);
    void updateCurrentMusicAudioMetadata(const MusicModel& track, qint64 clientRequestStartedAtElapsedMs = 0);
    void adoptLocalMusicFromThirdParty(const MusicModel& track);
    void clearPlaybackAfterPlaylistClear();
    void reset();

    // ---- progress
    double currentPosition() const;
    qint64 currentPositionMs() const;
    double progressPercentage() const;
    QString currentTimeFormatted() const;
    QString totalTimeFormatted() const;
    static QString formatTime(double seconds);
    Q_INVOKABLE void setCurrentPosition(double positionSeconds);
    Q_INVOKABLE void confirmPendingSeekCommand(bool success);
    void updateRealTimeProgress(qint64 positionMs, qint64 durationMs, std::optional<bool> playing,
                                const std::optional<QString>& artist, const std::optional<QString>& mediaId,
                                const std::optional<QString>& packageName, const std::optional<QString>& title,
                                bool isHttpNowPlayingV2 = false);
    void handleSeekProgressFromWebSocket(int percent);

    // ---- HTTP now-playing merge (argument orders as the foreground poll calls them)
    void configureHttpNowPlayingV2(bool enabled);
    bool applyNowPlayingV2Contract(const NowPlayingSnapshot& snapshot,
                                   const std::optional<CurrentPlaylistItem>& currentPlayingItem);
    void updateOutputAudioInfo(int bitDepth, int channels, const QString& format, int sampleRate);
    void syncInactivePlaybackFromHttp(const QString& reason);
    void prepareForAuthoritativeHttpPlaybackSource(const std::optional<QString>& artist,
                                                   const std::optional<MusicModel>& track,
                                                   const std::optional<QString>& mediaId,
                                                   const std::optional<QString>& packageName,
                                                   const std::optional<QString>& title);
    bool syncThirdPartyPlaybackSnapshotFromHttp(const std::optional<QString>& album,
                                                const std::optional<QString>& artist,
                                                const std::optional<MusicModel>& track, qint64 durationMs,
                                                const std::optional<QString>& mediaId,
                                                const std::optional<QString>& mediaIdentity,
                                                const std::optional<QString>& packageName,
                                                const std::optional<QString>& title);
    void syncCurrentPlayingMusicFromHttp(const MusicModel& track, qint64 clientRequestStartedAtElapsedMs);

    // ---- identity and control targets
    static bool isThirdPartyPlaybackPackage(const QString& packageName);
    bool isMusicPlaying(const MusicModel& track) const;
    bool isCurrentSongMatch(const QString& artist, const QString& title,
                            const std::optional<QString>& kugouHifiSongId = std::nullopt) const;
    int findCurrentLibraryMusicIndex(const QList<MusicModel>& tracks) const;
    QString controlMetadataKeySource() const;
    std::optional<QString> controlSongPath() const;
    std::optional<QString> controlSongName() const;
    bool requiresConcreteControlSongPath() const;
    bool hasRequiredControlSongPath() const;
    bool canRestartInactiveLocalTrack() const;
    bool isLocalSource() const;
    bool isAirPlaySource() const;
    bool isDlnaOrAirPlay() const;

    // ---- hooks for the realtime half (frame handlers, hand-overs, favourite
    // snapshots). They keep the same rules the HTTP half uses.
    bool isCommandLockActive() const;
    // Can-apply test of the command lock: false keeps the optimistic state;
    // true clears the lock (an equal state or an expired lock).
    bool canApplyDevicePlayingState(bool playing);
    bool isRecentUserPause() const;
    bool hasRecentRealTimeProgress() const;
    double effectiveProgressLimit() const;
    void updateProgressPercentage(std::optional<double> position = std::nullopt);
    void startProgressTimer();
    void cancelProgressTimer();
    void resetProgress();
    void completeSong(double limit);
    // Active-package rule: an app package becomes active; anything else clears it.
    void setActivePlaybackPackageName(const std::optional<QString>& packageName);
    QString musicIdentifier(const std::optional<ThirdPartyMusicInfo>& info,
                            const std::optional<MusicModel>& local) const;
    bool isSameAsCurrentLocalSong(const ThirdPartyMusicInfo& info) const;
    // App-track step shared by the HTTP merge and local reconciliation.
    bool syncThirdPartyCurrentPlayingFromHttp(const MusicModel& track,
                                              const std::optional<QString>& httpMediaIdentity = std::nullopt);
    // Clears output rate, channels, depth, format, processing and MQA; true when something changed.
    bool clearOutputAudioState();
    // Emits `changed` when a reader-visible value differs from the last emission.
    void notifyListeners();

signals:
    void changed();
    void progressChanged();
    void playbackProgressTicksChanged();

public slots:
    // One text frame of the device's WebSocket, in arrival order.
    void handleRealtimeMessage(const QString& text);

private:
    // The realtime half writes the fields through this one friend.
    friend class MusicProviderFrameAccess;

    struct VisibleState;
    VisibleState visibleState() const;

    qint64 nowMs() const;
    bool isWithin(std::optional<qint64> at, qint64 windowMs, bool inclusive) const;
    void bumpProgressTicks();
    void onProgressTick();
    void clearPendingSeek();
    void clearPendingLocalSelection();
    void clearKugouHifiGuards();
    void clearAppleMusicHandOver();
    bool shouldApplyHttpTimelineSample(const NowPlayingSnapshot& snapshot, qint64 observedAtMs);
    bool isDifferentSongProgress(const std::optional<QString>& packageName, const std::optional<QString>& mediaId,
                                 const std::optional<QString>& title, const std::optional<QString>& artist) const;
    bool shouldIgnoreStaleHttpLocalSelection(const MusicModel& incoming);
    bool shouldIgnoreHttpCurrentPlayingMusic(const MusicModel& incoming) const;
    bool shouldPreserveLocalIdentity(const MusicModel& current, const MusicModel& incoming) const;
    bool isWeakInternalPlaybackMetadata(const MusicModel& incoming) const;
    void mergeCurrentMusicMetadata(const MusicModel& incoming, qint64 requestStartedAtMs, bool includeTrackInfo);
    void syncCurrentLocalThirdPartyFavorite(bool isFavorite);
    bool matchesCurrentLocalPlayback(const MusicModel& track, const MusicModel& current) const;
    bool matchesLegacyLibraryTrack(const MusicModel& current, const MusicModel& entry) const;
    bool matchesCurrentThirdPartySong(const QString& artist, const QString& title,
                                      const std::optional<QString>& kugouHifiSongId) const;
    ThirdPartyMusicInfo thirdPartyInfoFromHttpCurrentPlaying(const MusicModel& track, const QString& package) const;
    // Hooks the realtime half fills in: the preview window and hand-over guards.
    double kugouPreviewLengthSeconds() const;
    double mapKugouPreviewPosition(double positionSeconds, double limit) const;
    bool isKugouPreviewAtLimit(double positionSeconds) const;
    bool isKugouHifiTransientPause(const std::optional<QString>& packageName, qint64 positionMs) const;
    bool isKugouHifiTrackTransitionActive() const;
    bool isAppleMusicPreparing() const;
    bool shouldKeepKugouHifiForAuthoritativeSource(const std::optional<QString>& artist,
                                                   const std::optional<MusicModel>& track,
                                                   const std::optional<QString>& mediaId,
                                                   const QString& packageName,
                                                   const std::optional<QString>& title) const;

    Clock& m_clock;

    // track and play state
    std::optional<MusicModel> m_currentMusic;
    std::optional<ThirdPartyMusicInfo> m_thirdPartyMusicInfo;
    bool m_isPlaying = false;
    std::optional<bool> m_explicitPlayingState;
    int m_playMode = 0;
    std::optional<QString> m_activePlaybackPackageName;
    std::optional<QString> m_lastThirdPartyPackageName;
    std::optional<QString> m_currentTrackIdentifier;
    std::optional<QString> m_errorMessage;

    // progress
    double m_storedPosition = 0;
    double m_totalDuration = 0;
    double m_storedProgressPercentage = 0;
    int m_playbackProgressTicks = 0;
    std::unique_ptr<ClockTimer> m_progressTimer;
    bool m_progressTimerPreview = false;
    PlaybackTimeline m_playbackTimeline;
    std::optional<qint64> m_pendingSeekTargetMs;
    qint64 m_pendingSeekStartedAtElapsedMs = 0;
    QString m_pendingSeekTimelineId;
    std::optional<qint64> m_lastRealTimeProgressAt;
    std::optional<qint64> m_lastRealTimeProgressDurationMs;
    std::optional<QString> m_lastRealTimeProgressPackage;

    // version-2 contract
    bool m_httpNowPlayingV2Enabled = false;
    std::optional<NowPlayingCapabilities> m_nowPlayingCapabilities;
    bool m_hasActivePlayback = false;
    QString m_controlContextId;
    QString m_nowPlayingSourcePackage;
    QString m_nowPlayingControlPackage;
    QString m_nowPlayingSourceKind;
    QString m_nowPlayingMediaIdentity;
    QString m_nowPlayingLocalPath;
    std::optional<qint64> m_nowPlayingSourceBitDepth;
    std::optional<AudioProcessingState> m_audioProcessing;
    std::optional<MqaPlaybackStatus> m_mqaStatus;

    // output audio
    int m_outputSampleRate = 0;
    int m_outputChannels = 0;
    int m_outputBitDepth = 0;
    QString m_outputFormat;

    // guards (monotonic ms)
    PlaybackCommandLock m_commandLock;
    std::optional<MusicModel> m_pendingLocalSelection;
    std::optional<qint64> m_pendingLocalSelectionAt;
    std::optional<qint64> m_lastThirdPartySnapshotAt;
    std::optional<QString> m_lastThirdPartyIdentifier;
    std::optional<qint64> m_lastThirdPartyIdentifierAt;
    std::optional<qint64> m_lastDevicePlayerFrameAt;
    FavoriteStateOverrides m_favoriteOverrides;

    // hand-overs
    bool m_kugouHifiPendingPlayback = false;
    std::optional<qint64> m_kugouHifiPendingPlaybackAt;
    std::optional<qint64> m_kugouHifiTrackTransitionUntil;
    std::optional<QString> m_kugouHifiTrackTransitionIdentifier;
    std::optional<QString> m_pendingAppleMusicSongId;
    std::optional<QString> m_pendingAppleMusicRequestId;
    std::optional<QString> m_confirmedAppleMusicSongId;
    std::optional<QString> m_confirmedAppleMusicRequestId;
    bool m_appleMusicPendingAcknowledged = false;
    FavoriteSnapshotStore m_kugouHifiFavoriteSnapshots;
    std::unique_ptr<ClockTimer> m_appleMusicConfirmationTimer;
    QString m_appleMusicFailureMessage;

    std::unique_ptr<VisibleState> m_lastNotified;
};
