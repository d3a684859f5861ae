#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/models/playback/current_playlist_item.h"
#include "data/models/playback/music_progress.h"
#include "data/models/playback/now_playing_snapshot.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <memory>
#include <optional>

class ClockTimer;
class DeviceCommandTransport;
class QueueCommands;

// One pushed "play_progress" message, read.
struct RealtimeProgress {
    qint64 positionMs = 0;
    qint64 durationMs = 0;
    std::optional<bool> isPlaying;
    std::optional<QString> source;
    std::optional<QString> mediaId;
    std::optional<QString> title;
    std::optional<QString> artist;
};

// What the current player plays: the now-playing v2 snapshot (kept
// monotonic per device service instance), the older track and progress
// reads, the pushed progress with its track-change detection and the delayed
// now-playing queries after a track change, and the seek command.
class APP_EXPORT NowPlayingCommands : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kRefreshDelaysMs[] = {300, 900, 1800};
    static inline const QString kProgressTrackChangeReason = QStringLiteral("play_progress_track_change");

    NowPlayingCommands(DeviceCommandTransport& transport, QueueCommands& queue, QObject* parent = nullptr);
    ~NowPlayingCommands() override;

    QCoro::Task<std::optional<NowPlayingSnapshot>> getNowPlayingV2(bool skipIfCurrentPlaylistRequestActive = false);
    QCoro::Task<std::optional<CurrentPlaylistItem>> getCurrentPlayingMusic(bool skipIfCurrentPlaylistRequestActive = false);
    QCoro::Task<std::optional<MusicProgress>> getMusicProgress();
    // A seek; HTTP only, whatever the name says.
    QCoro::Task<Outcome<>> sendMusicProgressViaWebSocket(QString packageName, qint64 positionMs, int percent, QString songName);

    void resetNowPlayingV2State();
    void handlePlayProgress(const QJsonObject& message);
    void cancelAutoTrackChangeRefreshIfMusicInfo(const QString& type);
    void scheduleCurrentMusicInfoRefresh(const QString& reason);
    void cancelCurrentMusicInfoRefreshTimers();
    bool shouldRefreshMusicInfoFromProgress(qint64 positionMs, qint64 durationMs) const;
    int scheduledRefreshCount() const { return int(m_currentMusicInfoRefreshTimers.size()); }

signals:
    // Every pushed progress message, read (the root feeds the playback state).
    void realtimeProgressReceived(const RealtimeProgress& progress);

private:
    void onRefreshTimer(ClockTimer* timer, qint64 delayMs);

    DeviceCommandTransport& m_transport;
    QueueCommands& m_queue;
    std::optional<QString> m_nowPlayingV2ServiceInstanceId;
    qint64 m_nowPlayingV2Revision = -1;
    std::vector<std::unique_ptr<ClockTimer>> m_currentMusicInfoRefreshTimers;
    std::optional<QString> m_currentMusicInfoRefreshReason;
    std::optional<qint64> m_lastProgressPosition;
    std::optional<qint64> m_lastProgressDuration;
};
Q_DECLARE_METATYPE(RealtimeProgress)
