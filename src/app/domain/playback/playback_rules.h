#pragma once
#include "app_export.h"
#include "domain/playback/playback_reads.h"
#include <QList>

class QJsonObject;

struct CurrentPlaylistItem;
struct NowPlayingSnapshot;

// The playback state's transitions. One instance changes one state value at
// one instant and collects the effects (timers) the change asks for; it is
// only built by `PlaybackHandlers`, which hand the new value back.
class APP_EXPORT PlaybackRules : public PlaybackReads {
public:
    PlaybackRules(PlaybackState& state, qint64 nowMs, QList<PlaybackEffect>& effects,
                  const StreamingPlaybackHookSet& hooks)
        : PlaybackReads(state, nowMs, hooks), s(state), m_effects(effects) {}

    PlaybackState& state() { return s; }

    // ---- inputs
    // One text frame of the device's WebSocket, in arrival order.
    void handleRealtimeMessage(const QString& text);
    // One tick of the progress timer running every `intervalMs`.
    void onProgressTick(qint64 intervalMs);
    // The staging confirmation window of `songId` ran out.
    void stagingConfirmationTimedOut(const QString& songId, const std::optional<QString>& requestId);

    // ---- effects
    void startProgressTimer();
    void cancelProgressTimer();
    void startStagingConfirmation(const QString& songId, const std::optional<QString>& requestId, qint64 timeoutMs);
    void stopStagingConfirmation();
    void redrawProgress();
    void bumpProgressTicks();

    bool canApplyDevicePlayingState(bool playing);
    void setPlayingState(bool playing);
    void prepareForPlaybackCommand();
    void setPlayMode(int mode);
    void setError(const QString& message);
    void setCurrentPlayingMusic(const MusicModel& track);
    void updateCurrentMusicLocalPath(const QString& path);
    void updateCurrentMusicInformation(const QString& album, const QString& artist, const QString& genre,
                                       const MusicModel& editedTrack, const QString& title);
    void updateCurrentMusicFavoriteStatus(bool isFavorite,
                                          std::optional<qint64> operationStartedAtElapsedMs = std::nullopt);
    void syncCurrentLocalThirdPartyFavorite(bool isFavorite);
    void clearPendingLocalSelection();
    void clearHandOverGuards();
    // The hand-over stops waiting for its app's confirmation (its track-change window stays).
    void clearPendingHandOver();
    void clearStagedPlayback();
    void clearPlaybackAfterPlaylistClear();
    void reset();
    void updateProgressPercentage(std::optional<double> position = std::nullopt);
    void clearPendingSeek();
    void resetProgress();
    void completeSong(double limit);
    void setCurrentPosition(double positionSeconds);
    void confirmPendingSeekCommand(bool success);
    bool shouldApplyHttpTimelineSample(const NowPlayingSnapshot& snapshot, qint64 observedAtMs);
    void updateRealTimeProgress(qint64 positionMs, qint64 durationMs, std::optional<bool> playing,
                                const std::optional<QString>& artist, const std::optional<QString>& mediaId,
                                const std::optional<QString>& packageName, const std::optional<QString>& title,
                                bool isHttpNowPlayingV2 = false);
    void handleSeekProgressFromWebSocket(int percent);
    void configureHttpNowPlayingV2(bool enabled);
    bool applyNowPlayingV2Contract(const NowPlayingSnapshot& snapshot,
                                   const std::optional<CurrentPlaylistItem>& currentPlayingItem);
    void updateOutputAudioInfo(int bitDepth, int channels, const QString& format, int sampleRate);
    bool clearOutputAudioState();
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
                                                const std::optional<QString>& title,
                                                qint64 requestStartedAtMs = 0);
    // `requestStartedAtMs`: when the answer's request left (monotonic ms, 0 unknown).
    bool syncThirdPartyCurrentPlayingFromHttp(const MusicModel& track,
                                              const std::optional<QString>& httpMediaIdentity = std::nullopt,
                                              qint64 requestStartedAtMs = 0);
    bool shouldIgnoreStaleHttpLocalSelection(const MusicModel& incoming);
    void mergeCurrentMusicMetadata(const MusicModel& incoming, qint64 requestStartedAtMs, bool includeTrackInfo);
    void updateCurrentMusicAudioMetadata(const MusicModel& track, qint64 clientRequestStartedAtElapsedMs = 0);
    void adoptLocalMusicFromThirdParty(const MusicModel& track);
    void syncCurrentPlayingMusicFromHttp(const MusicModel& track, qint64 clientRequestStartedAtElapsedMs);
    void setActivePlaybackPackageName(const std::optional<QString>& packageName);
    void previewHandOverTrack(const QString& songId, const QString& title, const QString& artist,
                               const QString& album, const QString& coverUrl,
                               std::optional<qint64> durationMs = std::nullopt,
                               std::optional<bool> isFavorite = std::nullopt,
                               const std::optional<QString>& qualityLabel = std::nullopt);
    void stageStreamingPlayback(const MusicModel& track, const QString& songId,
                                 const std::optional<QString>& requestId = std::nullopt);
    void deferStagedPlaybackFailure(const QString& songId, const QString& message,
                                        const std::optional<QString>& requestId = std::nullopt);
    void markStagedPlaybackFailed(const QString& songId, const QString& message,
                                      const std::optional<QString>& requestId);
    void updateHandOverFavoriteStatus(bool isFavorite, const QString& songId);
    bool rollbackHandOverFavoriteStatus(bool failedValue, bool restoreValue, const QString& songId);
    // `operationStartedAtElapsedMs`: when the change was sent (monotonic ms); an HTTP answer asked
    // before it does not undo the change.
    void updateThirdPartyMusicFavoriteStatus(bool isFavorite,
                                             std::optional<qint64> operationStartedAtElapsedMs = std::nullopt);

    // ---- frames: every registered service has its say (see StreamingPlaybackHooks' frames)
    ThirdPartyMusicInfo reconcileFrame(const ThirdPartyMusicInfo& frame);
    // The frame with the favourite value that stands: a service's remembered one, the frame's, the shown track's.
    ThirdPartyMusicInfo withResolvedFavorite(const ThirdPartyMusicInfo& incoming);
    // The field-by-field merge of a frame into `previous`, favourites resolved as above.
    ThirdPartyMusicInfo mergeFrame(const ThirdPartyMusicInfo& incoming, const std::optional<ThirdPartyMusicInfo>& previous,
                                   const std::optional<QString>& metadataKeySource, bool preserveArtwork = true);
    bool isStaleRollback(const ThirdPartyMusicInfo& frame, const QString& identifier, bool isDevicePlayerFrame);
    bool takePendingFrame(const QJsonObject& raw, const ThirdPartyMusicInfo& frame, const QString& identifier);
    // Asked of the frame's own service only.
    void armTrackChangeWindow(const ThirdPartyMusicInfo& frame, const QString& identifier);
    bool anchorsWeakFrame(const ThirdPartyMusicInfo& frame);

private:
    void addTimerEffect(PlaybackEffect effect, bool progressTimer);

    PlaybackState& s;
    QList<PlaybackEffect>& m_effects;
};
