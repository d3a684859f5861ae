#pragma once
#include "data/services/device_api/api_family_results.h"
#include "data/models/library/file_favorite_browse_response.h"
#include "data/models/library/file_favorite_play_response.h"
#include "data/models/library/file_favorites_response.h"
#include "data/models/playback/current_cd_play_response.h"
#include "data/models/playback/current_cd_tracks_response.h"
#include "data/models/storage/server_list_response.h"
#include "data/models/storage/server_operation_response.h"
#include "data/models/storage/ve_link_directory.h"
#include "data/models/storage/ve_link_storage.h"
#include "core/net/strict_url_query.h"
#include "app_export.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QStringList>
#include <functional>
#include <optional>

class ApiService;

// Servers, file favourites, WebDAV, storage links and CD.
class APP_EXPORT StorageApi {
public:
    explicit StorageApi(ApiService& api);

    // Servers, file favourites, WebDAV, storage links, CD. Transport and
    // format failures fail with texts free of URL queries; a device's own
    // refusal is a record.
    QCoro::Task<ApiResult<ServerListResponse>> getServerList();
    QCoro::Task<ApiResult<ServerOperationResponse>> loginServerFolder(QString serverIp, bool anonymous, QString password,
                                                                      QString userName);
    QCoro::Task<ApiResult<ServerOperationResponse>> addServerFolder(QString serverIp, bool anonymous,
                                                                    std::optional<QString> password, QString userName);
    QCoro::Task<ApiResult<FileFavoritesResponse>> getFileFavorites();
    QCoro::Task<ApiResult<FileFavoriteBrowseResponse>> browseFileFavorite(QString favoriteId, QString nodeRef = {},
                                                                          QString cursor = {});
    QCoro::Task<ApiResult<FileFavoritePlayResponse>> playFileFavorite(QString favoriteId, QString nodeRef);
    // Succeeds only when the device answers code 1 with data true.
    QCoro::Task<ApiDone> playWebDavMusic(QString filePath, QStringList filePaths, QString songName);
    // Storage-link failures: kind Other with the error code as message, or the
    // fence's kinds; a reply whose values have the wrong type fails as Format.
    // Every storage the device lists, in its order.
    QCoro::Task<ApiResult<QList<VeLinkStorage>>> getVeLinkStorages();
    QCoro::Task<ApiResult<VeLinkDirectory>> browseVeLink(StrictUrlQuery parameters);
    QCoro::Task<ApiDone> playVeLinkMusic(QString path, QString storageId);
    QCoro::Task<ApiResult<CurrentCdTracksResponse>> getCurrentCdTracks();
    QCoro::Task<ApiResult<CurrentCdPlayResponse>> playCurrentCdTrack(QString discId, int trackNumber);

private:
    QCoro::Task<ApiResult<QJsonObject>> getVeLinkData(QString action, StrictUrlQuery parameters = {});

    ApiService& m_api;
};
