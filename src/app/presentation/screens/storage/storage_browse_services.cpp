/*
 * Gives every request of the storage pages a fixed failure, the answer of a player that is not
 * there. No body waits for anything or reads its arguments, so each task is already finished when
 * the caller awaits it. Listings, server and disc requests fail as EndpointUnavailable, while
 * plays and queue changes fail as NotConnected. An override replaces these one by one, and
 * whatever it leaves out keeps failing in this way.
 */
#include "presentation/screens/storage/storage_browse_services.h"
#include "my_app.h"

// The constructor is protected, so QML cannot build the singleton itself and gets it through this
// factory. The object comes from MyApp, and neither engine argument is used.
StorageBrowseServices* StorageBrowseServices::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::storageBrowseServices);
}

// A failure instead of an empty listing lets a caller tell a missing player from a folder without
// files.
QCoro::Task<ApiResult<FolderListResponse>> StorageBrowseServices::folderList(QString, QString) {
    co_return ApiResult<FolderListResponse>::failure(ApiError::make(ApiError::Kind::EndpointUnavailable, {}));
}

QCoro::Task<ServiceCapabilitiesProbeResult> StorageBrowseServices::serviceCapabilities() {
    co_return ServiceCapabilitiesProbeResult::failed();
}

QCoro::Task<Outcome<>> StorageBrowseServices::playFolderFrom(QString, QString) {
    co_return Outcome<>::failure(OutcomeKind::NotConnected);
}

QCoro::Task<Outcome<>> StorageBrowseServices::playFile(QString, QString) {
    co_return Outcome<>::failure(OutcomeKind::NotConnected);
}

// StorageFilePlayback makes no check of its own before this call, so the NotConnected kind is what
// selects its deviceNotConnectedError toast.
QCoro::Task<Outcome<>> StorageBrowseServices::playNext(MusicModel, QString) {
    co_return Outcome<>::failure(OutcomeKind::NotConnected);
}

QCoro::Task<Outcome<>> StorageBrowseServices::playCloudFiles(QString, QStringList, QString) {
    co_return Outcome<>::failure(OutcomeKind::NotConnected);
}

QCoro::Task<Outcome<>> StorageBrowseServices::playWebDavFiles(QString, QStringList, QString) {
    co_return Outcome<>::failure(OutcomeKind::NotConnected);
}

QCoro::Task<ApiResult<FolderListResponse>> StorageBrowseServices::serverFolderList(QString, QString, QString, QString) {
    co_return ApiResult<FolderListResponse>::failure(ApiError::make(ApiError::Kind::EndpointUnavailable, {}));
}

// ServerListController takes its error branch on this: the servers it already holds stay and
// loading ends.
QCoro::Task<ApiResult<ServerListResponse>> StorageBrowseServices::serverList() {
    co_return ApiResult<ServerListResponse>::failure(ApiError::make(ApiError::Kind::EndpointUnavailable, {}));
}

// As a finished answer, this still lowers the controller's busy flag and closes the dialog, but no
// browser opens.
QCoro::Task<ApiResult<ServerOperationResponse>> StorageBrowseServices::loginServer(QString, bool, QString, QString) {
    co_return ApiResult<ServerOperationResponse>::failure(ApiError::make(ApiError::Kind::EndpointUnavailable, {}));
}

// The password is optional because a guest add carries none. The failure leads to a toast, and
// serverAdded is not emitted.
QCoro::Task<ApiResult<ServerOperationResponse>> StorageBrowseServices::addServer(QString, bool, std::optional<QString>,
                                                                                 QString) {
    co_return ApiResult<ServerOperationResponse>::failure(ApiError::make(ApiError::Kind::EndpointUnavailable, {}));
}

QCoro::Task<Outcome<>> StorageBrowseServices::addToQueue(QString, QString) {
    co_return Outcome<>::failure(OutcomeKind::NotConnected);
}

QCoro::Task<ApiResult<CurrentCdTracksResponse>> StorageBrowseServices::currentCdTracks() {
    co_return ApiResult<CurrentCdTracksResponse>::failure(ApiError::make(ApiError::Kind::EndpointUnavailable, {}));
}

// The disc request fails inside an ApiResult, unlike the file plays above, whose Outcome carries a
// kind the caller can choose a message by.
QCoro::Task<ApiResult<CurrentCdPlayResponse>> StorageBrowseServices::playCdTrack(QString, int) {
    co_return ApiResult<CurrentCdPlayResponse>::failure(ApiError::make(ApiError::Kind::EndpointUnavailable, {}));
}

QCoro::Task<ApiResult<FileFavoritesResponse>> StorageBrowseServices::fileFavorites() {
    co_return ApiResult<FileFavoritesResponse>::failure(ApiError::make(ApiError::Kind::EndpointUnavailable, {}));
}

QCoro::Task<ApiResult<FileFavoriteBrowseResponse>> StorageBrowseServices::browseFileFavorite(qint64, QString, QString) {
    co_return ApiResult<FileFavoriteBrowseResponse>::failure(ApiError::make(ApiError::Kind::EndpointUnavailable, {}));
}

QCoro::Task<ApiResult<FileFavoritePlayResponse>> StorageBrowseServices::playFileFavorite(qint64, QString) {
    co_return ApiResult<FileFavoritePlayResponse>::failure(ApiError::make(ApiError::Kind::EndpointUnavailable, {}));
}
#include "moc_storage_browse_services.cpp"
