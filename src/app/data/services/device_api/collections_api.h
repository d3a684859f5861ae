#pragma once
#include "data/services/device_api/api_result.h"
#include "data/models/library/collect_albums_response.h"
#include "data/models/library/collect_list_response.h"
#include "data/models/library/playlist_response.h"
#include "data/models/library/recent_played_page.h"
#include "data/models/library/recent_played_remove_capability.h"
#include "data/models/library/recent_played_remove_result.h"
#include "data/models/library/recently_collected_artists_response.h"
#include "core/net/strict_url_query.h"
#include "app_export.h"
#include <QCoroTask>
#include <QByteArray>
#include <QJsonObject>
#include <functional>
#include <optional>

class ApiService;

// Favourites, recent plays and playlists.
class APP_EXPORT CollectionsApi {
public:
    // `scanSyncClientId`: this app's scan sync client id (see ScanSyncSettings::clientId),
    // sent with recent-play removals.
    explicit CollectionsApi(ApiService& api, std::function<QString(const QString& fresh)> scanSyncClientId = {});

    // ---- favourites, recent plays and playlists ----------------------------------------
    // These answer the record's defaultValue() on any failure (logged).
    QCoro::Task<CollectListResponse> getCollectList(QString detailInfo, int page, int type, int pageSize = 0);
    QCoro::Task<CollectAlbumsResponse> getCollectAlbums(int page, int type);
    QCoro::Task<CollectListResponse> getAlbumMusicList(QString albumName, int page, int pageSize);
    QCoro::Task<CollectListResponse> getArtistMusicList(QString artistName, int page);
    QCoro::Task<PlaylistResponse> getPlaylistList(bool includeCatalogRevision = false);
    QCoro::Task<CollectListResponse> getPlaylistDetails(QString playListId, QString playListName, int page = 0);
    // Cancellations fail; other failures fail only with `throwOnError`, else the default list.
    QCoro::Task<ApiResult<CollectListResponse>> getRecentlyCollected(QString artist, int page, int pageSize,
                                                                     CancelToken token = {}, bool throwOnError = false);
    QCoro::Task<ApiResult<RecentlyCollectedArtistsResponse>> getRecentlyCollectedArtists(CancelToken token,
                                                                                         int pageSize);
    QCoro::Task<ApiResult<RecentPlayedPage>> getRecentlyPlayedPage(QString ip = {}, int limit = 100,
                                                                   QString cursor = {}, CancelToken token = {});
    // The device's answer to the removal HELLO (none: no device or no readable answer).
    // Never fail: an unreadable or missing answer reads as "not supported" / a failure result.
    QCoro::Task<RecentPlayedRemoveCapability> probeRecentPlayedRemoveCapability();
    QCoro::Task<RecentPlayedRemoveResult> removeRecentlyPlayedRecord(QString musicPath, QString recordId,
                                                                     qint64 startOffset, qint64 trackId);

private:
    QString scanSyncClientId() const;
    using QueryForAddress = std::function<StrictUrlQuery(const QString& localIp)>;
    using LineForAddress = std::function<QString(const QString& localIp)>;
    // `read` fills the caller's record and gives an error text (empty when it
    // read); any failure is logged with `failureLine` and leaves the record as it was.
    using RecordReader = std::function<QString(const QJsonObject& reply)>;
    QCoro::Task<> plainListRead(QString path, QueryForAddress buildQuery, LineForAddress startLine,
                                    QString replyLine, QString failureLine, RecordReader read);
    // The device's answer as a map (none when there is no device or it is not
    // an object), or the transport failure.
    QCoro::Task<ApiResult<std::optional<QJsonObject>>> sendRecentPlayedMutation(QByteArray body);
    ApiService& m_api;
    std::function<QString(const QString& fresh)> m_scanSyncClientId;
};
