#pragma once
#include "data/services/device_api/api_result.h"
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

    // Servers, file favourites, WebDAV, storage links, CD.
    QCoro::Task<struct ServerListResponse> getServerList();
    QCoro::Task<struct ServerOperationResponse> loginServerFolder(QString serverIp, bool anonymous, QString password,
                                                                  QString userName);
    QCoro::Task<struct ServerOperationResponse> addServerFolder(QString serverIp, bool anonymous,
                                                                std::optional<QString> password, QString userName);
    QCoro::Task<struct FileFavoritesResponse> getFileFavorites();
    QCoro::Task<struct FileFavoriteBrowseResponse> browseFileFavorite(QString favoriteId, QString nodeRef = {},
                                                                      QString cursor = {});
    QCoro::Task<struct FileFavoritePlayResponse> playFileFavorite(QString favoriteId, QString nodeRef);
    QCoro::Task<bool> playWebDavMusic(QString filePath, QStringList filePaths, QString songName);
    // Storage-link failures: kind Other with the error code as message, or the fence's kinds.
    QCoro::Task<ApiResult<QJsonObject>> getVeLinkData(QString action, StrictUrlQuery parameters = {});
    QCoro::Task<ApiError> playVeLinkMusic(QString path, QString storageId);
    QCoro::Task<struct CurrentCdTracksResponse> getCurrentCdTracks();
    QCoro::Task<struct CurrentCdPlayResponse> playCurrentCdTrack(QString discId, int trackNumber);

private:
    ApiService& m_api;
};
