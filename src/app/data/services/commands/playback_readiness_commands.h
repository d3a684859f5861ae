#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/models/playback/music_command_result.h"
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>

class DeviceCommandTransport;
class NowPlayingCommands;
class PlayCommands;
class PlaybackControlCommands;
class QueueCommands;
struct MusicModel;
struct NowPlayingSnapshot;

// The outcome of a recent-play entry's play; `message` is empty on success.
struct RecentPlayedPlaybackResult {
    bool success = false;
    QString message;
};

// Waits until the player really plays what was asked (polling the v2
// snapshot; at once true on a device without v2), shuffle once it does, and
// the plays of a recent-play entry and a favourite song.
class APP_EXPORT PlaybackReadinessCommands : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kLocalReadyTimeoutMs = 10'000;
    static constexpr qint64 kThirdPartyReadyTimeoutMs = 25'000;
    static constexpr qint64 kPollIntervalMs = 250;
    static constexpr int kShuffleMode = 3;
    static constexpr qint64 kAlbumQueueTimeoutMs = 15'000;
    static constexpr int kAlbumQueuePageSize = 200;
    static constexpr qint64 kAlbumQueuePassPauseMs = 300;

    PlaybackReadinessCommands(DeviceCommandTransport& transport, NowPlayingCommands& nowPlaying, PlayCommands& play,
                              PlaybackControlCommands& control, QueueCommands& queue, QObject* parent = nullptr);

    QCoro::Task<Outcome<>> waitForLocalPlaybackReady(QString expectedSongPath, QString expectedTitle, int expectedTrackId,
                                                qint64 timeoutMs = kLocalReadyTimeoutMs);
    static bool matchesExpectedLocalPlayback(const NowPlayingSnapshot& snapshot, const QString& expectedPath,
                                             const QString& expectedTitle, int expectedTrackId);
    QCoro::Task<Outcome<>> setPlayModeWhenPlaybackReady(QString expectedSongPath, QString expectedSongTitle, int expectedTrackId);
    // After an album play: true once two whole reads of the device's queue in
    // a row hold exactly the album (within 15 s, while still wanted and on
    // the same connection).
    QCoro::Task<Outcome<>> waitForAlbumPlaybackQueueReady(QString albumName, std::function<bool()> stillWanted,
                                                     QList<MusicModel> tracks, int expectedCount);
    QCoro::Task<Outcome<>> waitForThirdPartyPlaybackReady(QString expectedMediaId, QString expectedTitle);
    QCoro::Task<RecentPlayedPlaybackResult> playRecentPlayedMusic(QString songPath, int recordId, int trackId);
    QCoro::Task<MusicCommandResult> playFavoriteSong(QString songPath, int trackId);

private:
    DeviceCommandTransport& m_transport;
    NowPlayingCommands& m_nowPlaying;
    PlayCommands& m_play;
    PlaybackControlCommands& m_control;
    QueueCommands& m_queue;
};
