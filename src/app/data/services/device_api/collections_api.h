#pragma once
#include "data/services/device_api/api_result.h"
#include "data/services/device_api/collections_records.h"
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
    // Any failure is logged and carries the log line's text; a reply the
    // record reader rejects fails with Kind::Format.
    QCoro::Task<ApiResult<CollectListResponse>> getCollectList(QString detailInfo, int page, int type, int pageSize = 0);
    QCoro::Task<ApiResult<CollectAlbumsResponse>> getCollectAlbums(int page, int type);
    QCoro::Task<ApiResult<CollectListResponse>> getAlbumMusicList(QString albumName, int page, int pageSize);
    QCoro::Task<ApiResult<CollectListResponse>> getArtistMusicList(QString artistName, int page);
    QCoro::Task<ApiResult<PlaylistResponse>> getPlaylistList(bool includeCatalogRevision = false);
    QCoro::Task<ApiResult<CollectListResponse>> getPlaylistDetails(QString playListId, QString playListName, int page = 0);
    // Transport failures are left to the caller to log.
    QCoro::Task<ApiResult<CollectListResponse>> getRecentlyCollected(QString artist, int page, int pageSize,
                                                                     CancelToken token = {});
    QCoro::Task<ApiResult<RecentlyCollectedArtistsResponse>> getRecentlyCollectedArtists(CancelToken token,
                                                                                         int pageSize);
    QCoro::Task<ApiResult<RecentPlayedPage>> getRecentlyPlayedPage(QString ip = {}, int limit = 100,
                                                                   QString cursor = {}, CancelToken token = {});
    // The device's answer to the removal HELLO (none: no device or no readable answer).
    // Never fail: an unreadable or missing answer reads as "not supported" / a failure result.
    QCoro::Task<RecentPlayedRemoveCapability> probeRecentPlayedRemoveCapability();
    QCoro::Task<RecentPlayedRemoveResult> removeRecentlyPlayedRecord(QString musicPath, qint64 recordId,
                                                                     qint64 startOffset, qint64 trackId);
    // The favourite of a song a streaming app plays: POST "/music/external_favorite"
    // to `deviceIp` (else the bound device) with `body`.
    QCoro::Task<ApiResult<ExternalFavoriteReply>> externalFavorite(QString deviceIp, QByteArray body);

private:
    QString scanSyncClientId() const;
    using QueryForAddress = std::function<StrictUrlQuery(const QString& localIp)>;
    using LineForAddress = std::function<QString(const QString& localIp)>;
    // `read` fills the caller's record and gives an error text (empty when it
    // read); any failure is logged with `failureLine`, leaves the record as it
    // was and comes back (none when the record was read).
    using RecordReader = std::function<QString(const QJsonObject& reply)>;
    QCoro::Task<ApiError> plainListRead(QString path, QueryForAddress buildQuery, LineForAddress startLine,
                                    QString replyLine, QString failureLine, RecordReader read);
    // The device's answer as a map (none when there is no device or it is not
    // an object), or the transport failure.
    QCoro::Task<ApiResult<std::optional<QJsonObject>>> sendRecentPlayedMutation(QByteArray body);
    ApiService& m_api;
    std::function<QString(const QString& fresh)> m_scanSyncClientId;
};
