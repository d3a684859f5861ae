/*
 * Declares the adapter between the storage pages and the app's clients, with the bundle of
 * references it is built from. Whoever creates the adapter fills the bundle once, and the
 * overrides reach their collaborators through the copy in m_s. CdTrackListController works through
 * the StorageBrowseServices base alone, so it needs none of the client types named here.
 */
#pragma once
#include "app_export.h"
#include "presentation/screens/storage/storage_browse_services.h"

class CurrentDeviceSource;
class FolderApi;
class LibraryEditCommands;
class MusicProvider;
class PlayCommands;
class QueueCommands;
class StorageApi;
class StreamingAppsApi;

// The storage pages' services over the root's session, folder client, play
// and library commands and playback state.
class APP_EXPORT AppStorageBrowseServices final : public StorageBrowseServices {
    Q_OBJECT
public:
    // Reference members make each collaborator mandatory and keep a filled bundle from being
    // assigned again. Positional braces must follow this order: session, folders, play,
    // libraryEdits, music, storage, streamingApps, queue.
    struct Services {
        CurrentDeviceSource& session;
        FolderApi& folders;
        PlayCommands& play;
        LibraryEditCommands& libraryEdits;
        MusicProvider& music;
        StorageApi& storage;
        StreamingAppsApi& streamingApps;
        QueueCommands& queue;
    };
    explicit AppStorageBrowseServices(Services services, QObject* parent = nullptr);

    bool isPrimaryControlAvailable() const override;
    QString currentDeviceSn() const override;
    QCoro::Task<ApiResult<FolderListResponse>> folderList(QString serverType, QString folder) override;
    QCoro::Task<ServiceCapabilitiesProbeResult> serviceCapabilities() override;
    QCoro::Task<ApiResult<FolderListResponse>> serverFolderList(QString serverType, QString folder, QString serverIp,
                                                                QString serverName) override;
    QCoro::Task<ApiResult<ServerListResponse>> serverList() override;
    QCoro::Task<ApiResult<ServerOperationResponse>> loginServer(QString serverIp, bool guest, QString password,
                                                                QString account) override;
    QCoro::Task<ApiResult<ServerOperationResponse>> addServer(QString serverIp, bool guest, std::optional<QString> password,
                                                              QString account) override;
    QCoro::Task<Outcome<>> playFolderFrom(QString folder, QString filePath) override;
    QCoro::Task<Outcome<>> playFile(QString name, QString path) override;
    QCoro::Task<Outcome<>> playNext(MusicModel track, QString expectedSn) override;
    // Answered at the moment of the call; playbackChanged tells when to ask again.
    bool isPlaying(const MusicModel& track) const override;
    QCoro::Task<Outcome<>> playCloudFiles(QString cloudId, QStringList fileIds, QString songName) override;
    QCoro::Task<Outcome<>> playWebDavFiles(QString filePath, QStringList filePaths, QString songName) override;
    QCoro::Task<Outcome<>> addToQueue(QString name, QString path) override;
    QCoro::Task<ApiResult<CurrentCdTracksResponse>> currentCdTracks() override;
    QCoro::Task<ApiResult<CurrentCdPlayResponse>> playCdTrack(QString discId, int trackNumber) override;
    QString controlPackage() const override;
    QString nowPlayingMediaId() const override;
    bool isDevicePlaying() const override;
    QCoro::Task<ApiResult<FileFavoritesResponse>> fileFavorites() override;
    QCoro::Task<ApiResult<FileFavoriteBrowseResponse>> browseFileFavorite(qint64 favoriteId, QString nodeRef,
                                                                          QString cursor) override;
    QCoro::Task<ApiResult<FileFavoritePlayResponse>> playFileFavorite(qint64 favoriteId, QString nodeRef) override;

private:
    // Copying the bundle copies the references, not the services, so all eight must outlive this
    // object.
    Services m_s;
};
