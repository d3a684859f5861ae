#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/models/library/collect_list_response.h"
#include "data/models/library/music_model.h"
#include "data/models/library/playlist_response.h"
#include "data/services/device_api/api_result.h"
#include <QCoroTask>
#include <QObject>
#include <optional>
#include <qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// What the device playlist screens read and send. The root's one
// (AppPlaylistServices) works over the real session, clients and commands;
// this base is a player with nothing behind it.
class APP_EXPORT PlaylistServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static PlaylistServices* create(QQmlEngine*, QJSEngine*);

    // HTTP main connection to a reachable current player.
    virtual bool isPrimaryControlAvailable() const { return false; }
    virtual bool isWebSocketConnected() const { return false; }
    // Playlist commands also go over the realtime session alone.
    bool isUsableForPlaylistCommand() const { return isPrimaryControlAvailable() || isWebSocketConnected(); }
    virtual std::optional<QString> currentDeviceSn() const { return std::nullopt; }
    // The device API's base URL for covers; empty without a device.
    Q_INVOKABLE virtual QString coverBaseUrl() const { return {}; }

    virtual QCoro::Task<ApiResult<PlaylistResponse>> playlists();
    // One page (at most 100 songs) of a playlist.
    virtual QCoro::Task<ApiResult<CollectListResponse>> playlistPage(QString playlistId, QString name, int page);
    // `operate`: "add", "update" or "delete".
    virtual QCoro::Task<Outcome<>> updatePlaylist(QString operate, QString playlistId, QString name, QString oldName);
    // The player plays the whole playlist from the song at `playAllPath`.
    virtual QCoro::Task<Outcome<>> playPlaylistFrom(QString playlistId, QString playAllPath);
    virtual QCoro::Task<Outcome<>> playSong(QString name, QString path, int trackId);
    virtual QCoro::Task<Outcome<>> waitForPlayback(QString expectedPath, QString name, int trackId);
    virtual QCoro::Task<Outcome<>> shuffleWhenReady(QString expectedPath, QString name, int trackId);
    // Appends one song to the player's current play queue.
    virtual QCoro::Task<Outcome<>> addToQueue(QString name, QString path, int trackId);
    virtual QCoro::Task<Outcome<>> removeFromPlaylist(QString path, int trackId);
    // Marks a song of the library a favourite, or not.
    virtual QCoro::Task<Outcome<>> collectSong(bool favourite, QString name, QString path,
                                               std::optional<qint64> startOffset, std::optional<qint64> trackId);
    // Tells the playback state what the player now plays.
    virtual void markPlaying(const MusicModel&) {}
    virtual void markShuffle() {}

signals:
    // The current player or its link changed.
    void deviceChanged();

protected:
    explicit PlaylistServices(QObject* parent = nullptr) : QObject(parent) {}
};
