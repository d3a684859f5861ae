#pragma once
#include "app_export.h"
#include "data/models/playback/current_playlist_item.h"
#include "domain/playback/playback_handlers.h"
#include "domain/playback/playback_reads.h"
#include "domain/playback/playback_state.h"
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class Clock;
class ClockTimer;
class QQmlEngine;
class QJSEngine;
class StreamingPlaybackHookSet;
struct NowPlayingSnapshot;

// The QML face of the playback state every player surface and song list
// reads. The state itself is a value (`PlaybackState`, domain/playback); the
// device's realtime frames, the root's 2 s HTTP poll and the screens' own
// optimistic writes all go through `apply`, which runs a `PlaybackRules` change
// through the pure `PlaybackHandlers` (state, input, now) → state; this class
// stores the result, runs the timers the rules ask for and tells readers which
// group changed. The one place a player is judged offline is the session's
// `DeviceLink`, not this state.
//
// Every guard window runs on the monotonic clock (`Clock::nowMs`): a
// wall-clock step back would stretch a window and block a pause or hide the
// real track.
//
// Each reader-visible group has its own signal (`trackChanged`,
// `appTrackChanged`, `progressChanged`, `contractChanged`,
// `outputAudioChanged`), fired only when that group really changed; `changed`
// fires with any of them. The progress tick bumps `playbackProgressTicks`, so
// only progress bars redraw every 100 ms / 1 s.
class APP_EXPORT MusicProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY trackChanged)
    Q_PROPERTY(int playMode READ playMode NOTIFY trackChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY trackChanged)
    Q_PROPERTY(bool hasCurrentMusic READ hasCurrentMusic NOTIFY trackChanged)
    Q_PROPERTY(bool hasThirdPartyMusic READ hasThirdPartyMusic NOTIFY appTrackChanged)
    Q_PROPERTY(QString currentTitle READ currentTitle NOTIFY changed)
    Q_PROPERTY(QString currentArtist READ currentArtist NOTIFY changed)
    Q_PROPERTY(QString activePlaybackPackageName READ activePlaybackPackageText NOTIFY appTrackChanged)
    Q_PROPERTY(bool httpNowPlayingV2Enabled READ httpNowPlayingV2Enabled NOTIFY contractChanged)
    Q_PROPERTY(bool hasActivePlayback READ hasActivePlayback NOTIFY contractChanged)
    Q_PROPERTY(double totalDuration READ totalDuration NOTIFY progressChanged)
    Q_PROPERTY(QString totalTimeFormatted READ totalTimeFormatted NOTIFY progressChanged)
    Q_PROPERTY(int outputSampleRate READ outputSampleRate NOTIFY outputAudioChanged)
    Q_PROPERTY(int outputChannels READ outputChannels NOTIFY outputAudioChanged)
    Q_PROPERTY(int outputBitDepth READ outputBitDepth NOTIFY outputAudioChanged)
    Q_PROPERTY(QString outputFormat READ outputFormat NOTIFY outputAudioChanged)
    Q_PROPERTY(int playbackProgressTicks READ playbackProgressTicks NOTIFY playbackProgressTicksChanged)
    Q_PROPERTY(double currentPosition READ currentPosition NOTIFY progressChanged)
    Q_PROPERTY(double progressPercentage READ progressPercentage NOTIFY progressChanged)
    Q_PROPERTY(QString currentTimeFormatted READ currentTimeFormatted NOTIFY progressChanged)
    // Moves whenever what counts as the current track of a song list may have
    // changed (the track, the app's track, the source), so rows ask again.
    Q_PROPERTY(int listTrackRevision READ listTrackRevision NOTIFY listTrackChanged)

public:
    static constexpr qint64 kCommandLockMs = PlaybackCommandLock::kWindowMs;
    static constexpr qint64 kRecentProgressMs = PlaybackReads::kRecentProgressMs;
    static constexpr qint64 kSeekConfirmWindowMs = PlaybackReads::kSeekConfirmWindowMs;
    static constexpr qint64 kSeekToleranceMs = PlaybackReads::kSeekToleranceMs;
    static constexpr qint64 kLateLocalAnswerMs = PlaybackReads::kLateLocalAnswerMs;
    static constexpr qint64 kStaleLocalAgainstAppMs = PlaybackReads::kStaleLocalAgainstAppMs;
    static constexpr qint64 kFastTickMs = PlaybackReads::kFastTickMs;
    static constexpr qint64 kSlowTickMs = PlaybackReads::kSlowTickMs;

    explicit MusicProvider(Clock& clock, QObject* parent = nullptr);
    ~MusicProvider() override;

    static MusicProvider* create(QQmlEngine*, QJSEngine*);

    // The registered streaming services' playback hooks (the registry's set,
    // which outlives this provider); until set, no service claims a track.
    void setPlaybackHooks(const StreamingPlaybackHookSet& hooks) { m_playbackHooks = &hooks; }
    const StreamingPlaybackHookSet& playbackHooks() const;

    // The whole playback state, as the last change left it.
    const PlaybackState& state() const { return m_state; }

    // Runs one change of the state through the rules, stores the result, runs
    // the timers it asks for and notifies the changed groups; a change that
    // answers something (a bool, say) hands it back:
    //   music.apply([&](PlaybackRules& r) { r.setPlayingState(true); });
    template <class F>
    auto apply(F&& change) {
        auto answer = PlaybackHandlers::run(m_state, playbackHooks(), nowMs(), std::forward<F>(change));
        if constexpr (std::is_same_v<decltype(answer), PlaybackStep>) {
            commit(std::move(answer));
        } else {
            commit(std::move(answer.step));
            return answer.value;
        }
    }
    // The rules' questions about the state as it is now.
    PlaybackReads reads() const { return PlaybackReads(m_state, nowMs(), playbackHooks()); }

    // ---- the QML properties' reads (C++ code reads `state()` or `reads()`)
    bool isPlaying() const { return m_state.track.isPlaying; }
    int playMode() const { return m_state.track.playMode; }

    double totalDuration() const { return m_state.progress.totalDuration; }
    int playbackProgressTicks() const { return m_state.playbackProgressTicks; }
    bool isProgressTimerRunning() const;
    qint64 progressTimerIntervalMs() const;

    bool httpNowPlayingV2Enabled() const { return m_state.contract.httpNowPlayingV2Enabled; }
    bool hasActivePlayback() const { return m_state.contract.hasActivePlayback; }

    int outputSampleRate() const { return m_state.output.outputSampleRate; }
    int outputChannels() const { return m_state.output.outputChannels; }
    int outputBitDepth() const { return m_state.output.outputBitDepth; }
    const QString& outputFormat() const { return m_state.output.outputFormat; }

    // ---- the now-playing controllers' and the mini player's own calls; everything
    // else changes the state through `apply` and asks `reads()`
    bool shouldBlockHandOverPauseCommand(const QString& packageName) const;
    void updateHandOverFavoriteStatus(bool isFavorite, const QString& songId);
    bool rollbackHandOverFavoriteStatus(bool failedValue, bool restoreValue, const QString& songId);
    // `operationStartedAtElapsedMs`: when the change was sent (monotonic ms).
    void updateThirdPartyMusicFavoriteStatus(bool isFavorite,
                                             std::optional<qint64> operationStartedAtElapsedMs = std::nullopt);

    // ---- QML-friendly reads
    bool hasCurrentMusic() const { return m_state.track.currentMusic.has_value(); }
    bool hasThirdPartyMusic() const { return m_state.app.thirdPartyMusicInfo.has_value(); }
    QString currentTitle() const;
    QString currentArtist() const;
    QString activePlaybackPackageText() const { return m_state.app.activePlaybackPackageName.value_or(QString()); }
    QString errorMessageText() const { return m_state.track.errorMessage.value_or(QString()); }
    int listTrackRevision() const { return m_listTrackRevision; }
    // Whether a list row's song (a MusicModel record) is the current track, by the playback rules.
    Q_INVOKABLE bool isMusicPlaying(const QVariantMap& record) const;

    // ---- optimistic writes from screens
    void setCurrentPlayingMusic(const MusicModel& track);
    Q_INVOKABLE void setPlayingState(bool playing);
    Q_INVOKABLE void prepareForPlaybackCommand();
    Q_INVOKABLE void setPlayMode(int mode);
    void updateCurrentMusicInformation(const QString& album, const QString& artist, const QString& genre,
                                       const MusicModel& editedTrack, const QString& title);
    void updateCurrentMusicFavoriteStatus(bool isFavorite,
                                          std::optional<qint64> operationStartedAtElapsedMs = std::nullopt);
    void updateCurrentMusicAudioMetadata(const MusicModel& track, qint64 clientRequestStartedAtElapsedMs = 0);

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

    // ---- HTTP now-playing merge (argument orders as the foreground poll calls them)
    void configureHttpNowPlayingV2(bool enabled);
    bool applyNowPlayingV2Contract(const NowPlayingSnapshot& snapshot,
                                   const std::optional<CurrentPlaylistItem>& currentPlayingItem);
    bool syncThirdPartyPlaybackSnapshotFromHttp(const std::optional<QString>& album,
                                                const std::optional<QString>& artist,
                                                const std::optional<MusicModel>& track, qint64 durationMs,
                                                const std::optional<QString>& mediaId,
                                                const std::optional<QString>& mediaIdentity,
                                                const std::optional<QString>& packageName,
                                                const std::optional<QString>& title);

    // ---- identity and control targets
    static bool isThirdPartyPlaybackPackage(const QString& packageName);

signals:
    // Any reader-visible group changed.
    void changed();
    void trackChanged();
    void appTrackChanged();
    void progressChanged();
    void contractChanged();
    void outputAudioChanged();
    void playbackProgressTicksChanged();
    // The progress tick started, stopped or changed its pace.
    void progressTimerChanged();
    void listTrackChanged();

public slots:
    // One text frame of the device's WebSocket, in arrival order.
    void handleRealtimeMessage(const QString& text);

private:
    qint64 nowMs() const;
    void commit(PlaybackStep step);
    void runEffect(const PlaybackEffect& effect);
    void notifyGroups(bool redrawProgress);
    void onProgressTick();

    Clock& m_clock;
    PlaybackState m_state;
    const StreamingPlaybackHookSet* m_playbackHooks = nullptr;
    // The groups readers were last told about.
    PlaybackState m_notified;
    int m_listTrackRevision = 0;
    std::unique_ptr<ClockTimer> m_progressTimer;
    std::unique_ptr<ClockTimer> m_stagingConfirmationTimer;
    QString m_stagingConfirmationSongId;
    std::optional<QString> m_stagingConfirmationRequestId;
};
