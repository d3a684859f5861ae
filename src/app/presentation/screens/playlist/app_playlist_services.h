#pragma once
#include "app_export.h"
#include "presentation/screens/playlist/playlist_services.h"

class ApiService;
class CollectionsApi;
class DeviceCommandTransport;
class CurrentDeviceSource;
class FavoriteCommands;
class LibraryEditCommands;
class MusicProvider;
class PlayCommands;
class PlaybackReadinessCommands;
class QueueCommands;

// The playlist screens' services over the root's session, clients, commands
// and playback state.
class APP_EXPORT AppPlaylistServices final : public PlaylistServices {
    Q_OBJECT
public:
    struct Services {
        CurrentDeviceSource& session;
        ApiService& api;
        CollectionsApi& collections;
        DeviceCommandTransport& transport;
        LibraryEditCommands& edits;
        PlayCommands& play;
        PlaybackReadinessCommands& readiness;
        QueueCommands& queue;
        FavoriteCommands& favorites;
        MusicProvider& music;
    };
    explicit AppPlaylistServices(Services services, QObject* parent = nullptr);

    bool isPrimaryControlAvailable() const override;
    bool isWebSocketConnected() const override;
    std::optional<QString> currentDeviceSn() const override;
    QString coverBaseUrl() const override;
    QCoro::Task<ApiResult<PlaylistResponse>> playlists() override;
    QCoro::Task<ApiResult<CollectListResponse>> playlistPage(QString playlistId, QString name, int page) override;
    QCoro::Task<Outcome<>> updatePlaylist(QString operate, QString playlistId, QString name, QString oldName) override;
    QCoro::Task<Outcome<>> playPlaylistFrom(QString playlistId, QString playAllPath) override;
    QCoro::Task<Outcome<>> playSong(QString name, QString path, int trackId) override;
    QCoro::Task<Outcome<>> waitForPlayback(QString expectedPath, QString name, int trackId) override;
    QCoro::Task<Outcome<>> shuffleWhenReady(QString expectedPath, QString name, int trackId) override;
    QCoro::Task<Outcome<>> addToQueue(QString name, QString path, int trackId) override;
    QCoro::Task<Outcome<>> removeFromPlaylist(QString path, int trackId) override;
    QCoro::Task<Outcome<>> collectSong(bool favourite, QString name, QString path, std::optional<qint64> startOffset,
                                       std::optional<qint64> trackId) override;
    void markPlaying(const MusicModel& song) override;
    void markShuffle() override;

private:
    Services m_s;
};
