#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/models/device/service_capabilities.h"
#include "data/models/library/file_favorite_browse_response.h"
#include "data/models/library/file_favorite_play_response.h"
#include "data/models/library/file_favorites_response.h"
#include "data/models/library/folder_list_response.h"
#include "data/models/library/music_model.h"
#include "data/models/playback/current_cd_play_response.h"
#include "data/models/playback/current_cd_tracks_response.h"
#include "data/models/storage/server_list_response.h"
#include "data/models/storage/server_operation_response.h"
#include "data/services/device_api/api_result.h"
#include <QCoroTask>
#include <QObject>
#include <qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// What the storage pages read and send on the current player: its storage
// and folder listings, its capabilities, and the plays of a file from its
// folder. The root's one (AppStorageBrowseServices) works over the real
// session and commands; this base is a player with nothing behind it.
class APP_EXPORT StorageBrowseServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static StorageBrowseServices* create(QQmlEngine*, QJSEngine*);

    virtual bool isPrimaryControlAvailable() const { return false; }
    // The current player's serial; empty without one.
    virtual QString currentDeviceSn() const { return {}; }
    // One listing of /server/list/folder; `folder` empty for the volumes.
    virtual QCoro::Task<ApiResult<FolderListResponse>> folderList(QString serverType, QString folder);
    virtual QCoro::Task<ServiceCapabilitiesProbeResult> serviceCapabilities();
    // One level of a network server: `folder`, or the server's address (or
    // name, without one) at its root, or "go_back" through `serverName`.
    virtual QCoro::Task<ApiResult<FolderListResponse>> serverFolderList(QString serverType, QString folder, QString serverIp,
                                                                        QString serverName);
    // The network servers the player sees, its login to one and a server added by hand.
    virtual QCoro::Task<ApiResult<ServerListResponse>> serverList();
    virtual QCoro::Task<ApiResult<ServerOperationResponse>> loginServer(QString serverIp, bool guest, QString password,
                                                                        QString account);
    virtual QCoro::Task<ApiResult<ServerOperationResponse>> addServer(QString serverIp, bool guest,
                                                                      std::optional<QString> password, QString account);
    // The folder as the play-all list, starting at the file.
    virtual QCoro::Task<Outcome<>> playFolderFrom(QString folder, QString filePath);
    // The file itself; nothing goes out right after a play-all of the same file.
    virtual QCoro::Task<Outcome<>> playFile(QString name, QString path);
    // Unsupported on a player without play-next, Cancelled when another
    // player became current, NotConnected without one.
    virtual QCoro::Task<Outcome<>> playNext(MusicModel track, QString expectedSn);
    virtual bool isPlaying(const MusicModel&) const { return false; }
    // A cloud drive's file with the drive's files of its folder (ids).
    virtual QCoro::Task<Outcome<>> playCloudFiles(QString cloudId, QStringList fileIds, QString songName);
    // A WebDAV file with the WebDAV files of its folder (paths).
    virtual QCoro::Task<Outcome<>> playWebDavFiles(QString filePath, QStringList filePaths, QString songName);
    // The file appended to the player's current queue.
    virtual QCoro::Task<Outcome<>> addToQueue(QString name, QString path);

    // The disc in the player's CD drive, and one of its tracks played.
    virtual QCoro::Task<ApiResult<CurrentCdTracksResponse>> currentCdTracks();
    virtual QCoro::Task<ApiResult<CurrentCdPlayResponse>> playCdTrack(QString discId, int trackNumber);
    // What the player reports playing: the package its controls address, the
    // now-playing media id, and whether it plays (not paused).
    virtual QString controlPackage() const { return {}; }
    virtual QString nowPlayingMediaId() const { return {}; }
    virtual bool isDevicePlaying() const { return false; }

    // The folders pinned in the player's file manager, a page of one of
    // them (by the player's node references and cursor), and a file played.
    virtual QCoro::Task<ApiResult<FileFavoritesResponse>> fileFavorites();
    virtual QCoro::Task<ApiResult<FileFavoriteBrowseResponse>> browseFileFavorite(qint64 favoriteId, QString nodeRef,
                                                                                  QString cursor);
    virtual QCoro::Task<ApiResult<FileFavoritePlayResponse>> playFileFavorite(qint64 favoriteId, QString nodeRef);

signals:
    // The current player, its link or its serial changed.
    void deviceChanged();
    // What the player reports as playing changed.
    void playbackChanged();

protected:
    explicit StorageBrowseServices(QObject* parent = nullptr) : QObject(parent) {}
};
