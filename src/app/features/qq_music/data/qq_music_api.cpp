// QQ Music routes of the player. The public methods only check and shape
// their arguments; one GET helper and one POST helper send.
#include "features/qq_music/data/qq_music_api.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/streaming_route_call.h"

namespace {
using QqResult = ApiResult<DeviceServiceReply>;

constexpr int kQqQualityReceiveTimeoutMs = 35'000;

QCoro::Task<QqResult> qqReady(QqResult result) {
    co_return result;
}
QCoro::Task<QqResult> qqRefused(const QString& label, const QString& ending = {}) {
    return qqReady(StreamingRouteCall::refuse(label, ending));
}

StrictUrlQuery qqQuery(const QString& requestId) {
    StrictUrlQuery q;
    q.set(QStringLiteral("requestId"), requestId);
    return q;
}
OrderedJson qqBody(const QString& requestId) {
    OrderedJson b;
    b.set(QStringLiteral("requestId"), requestId);
    return b;
}
QString qqNumber(qint64 n) {
    return QString::number(n);
}
int qqPage(int page) {
    return qMax(0, page);
}
int qqPageSize(int size) {
    return qBound(1, size, 50);
}
std::optional<qint64> qqInteger(const QString& text) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}
}  // namespace

QqMusicApi::QqMusicApi(ApiService& api) : m_api(api) {}

QJsonValue QqMusicApi::integerOrText(const QString& id) {
    if (const auto n = qqInteger(id)) return QJsonValue(*n);
    return id.trimmed();
}

QCoro::Task<QqResult> QqMusicApi::getRoute(QString label, QString path, StrictUrlQuery query) {
    StreamingRouteCall::Call call;
    call.label = label;
    call.request.path = path;
    call.request.query = query;
    call.request.overallTimeoutMs = kRouteDeadlineMs;
    co_return co_await StreamingRouteCall::run(m_api, call);
}

QCoro::Task<QqResult> QqMusicApi::postRoute(QString label, QString path, OrderedJson body, int receiveTimeoutMs,
                                            bool acceptBelow500, QString failureLabel) {
    StreamingRouteCall::Call call;
    call.label = label;
    call.failureLabel = failureLabel;
    call.request.method = "POST";
    call.request.path = path;
    if (receiveTimeoutMs > 0) call.request.receiveTimeoutMs = receiveTimeoutMs;
    else call.request.overallTimeoutMs = kRouteDeadlineMs;
    if (acceptBelow500) call.request.acceptStatusBelow = 500;
    StreamingRouteCall::setJsonBody(call.request, body);
    co_return co_await StreamingRouteCall::run(m_api, call);
}

// ---- login, browse, search, account -------------------------------------------

QCoro::Task<QqResult> QqMusicApi::qqMusicLogin(QString requestId) {
    const QString id = requestId.trimmed();
    if (id.isEmpty()) return qqRefused(QStringLiteral("qqMusicLogin"), QStringLiteral(" requestId 为空"));
    OrderedJson body = qqBody(id);
    body.set(QStringLiteral("forceRefresh"), false);
    // A signed-out or not installed app answers with a 4xx status and its code in the body.
    return postRoute(QStringLiteral("qqMusicLogin"), QStringLiteral("/qq/music/login"), body, 0, true);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicAuthStatus(QString requestId) {
    const QString id = requestId.trimmed();
    if (id.isEmpty()) return qqRefused(QStringLiteral("qqMusicAuthStatus"), QStringLiteral(" requestId 为空"));
    OrderedJson body = qqBody(id);
    body.set(QStringLiteral("forceRefresh"), true);
    return postRoute(QStringLiteral("qqMusicAuthStatus"), QStringLiteral("/qq/music/auth/status"), body, 0, true);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicHome(QString requestId) {
    return getRoute(QStringLiteral("qqMusicHome"), QStringLiteral("/qq/music/home"), qqQuery(requestId));
}

QCoro::Task<QqResult> QqMusicApi::qqMusicZones(std::optional<QString> filterId, QString requestId) {
    StrictUrlQuery q = qqQuery(requestId);
    ApiService::putStringIfNotEmpty(q, QStringLiteral("filterId"), filterId.value_or(QString()));
    q.set(QStringLiteral("offset"), QStringLiteral("0"));
    q.set(QStringLiteral("limit"), QStringLiteral("20"));
    return getRoute(QStringLiteral("qqMusicZones"), QStringLiteral("/qq/music/browse/zones"), q);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicPlaylists(std::optional<QString> filterId, int page, QString requestId) {
    StrictUrlQuery q = qqQuery(requestId);
    ApiService::putStringIfNotEmpty(q, QStringLiteral("filterId"), filterId.value_or(QString()));
    q.set(QStringLiteral("page"), qqNumber(qqPage(page)));
    return getRoute(QStringLiteral("qqMusicPlaylists"), QStringLiteral("/qq/music/browse/playlists"), q);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicArtists(QString area, QString genre, QString index, int offset,
                                                 QString requestId, QString sex) {
    StrictUrlQuery q = qqQuery(requestId);
    ApiService::putStringIfNotEmpty(q, QStringLiteral("area"), area);
    ApiService::putStringIfNotEmpty(q, QStringLiteral("sex"), sex);
    ApiService::putStringIfNotEmpty(q, QStringLiteral("genre"), genre);
    ApiService::putStringIfNotEmpty(q, QStringLiteral("index"), index);
    q.set(QStringLiteral("offset"), qqNumber(qMax(0, offset)));
    q.set(QStringLiteral("limit"), QStringLiteral("20"));
    return getRoute(QStringLiteral("qqMusicArtists"), QStringLiteral("/qq/music/browse/artists"), q);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicRanks(QString requestId) {
    return getRoute(QStringLiteral("qqMusicRanks"), QStringLiteral("/qq/music/browse/ranks"), qqQuery(requestId));
}

QCoro::Task<QqResult> QqMusicApi::qqMusicRankDetail(int page, qint64 rankId, QString requestId) {
    if (rankId <= 0) return qqRefused(QStringLiteral("qqMusicRankDetail"));
    StrictUrlQuery q = qqQuery(requestId);
    q.set(QStringLiteral("rankId"), qqNumber(rankId));
    q.set(QStringLiteral("page"), qqNumber(qqPage(page)));
    q.set(QStringLiteral("pageSize"), QStringLiteral("20"));
    return getRoute(QStringLiteral("qqMusicRankDetail"), QStringLiteral("/qq/music/detail/rank"), q);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicNewAlbums(std::optional<int> area, QString requestId) {
    StrictUrlQuery q = qqQuery(requestId);
    if (area && *area >= 0) q.set(QStringLiteral("area"), qqNumber(*area));
    return getRoute(QStringLiteral("qqMusicNewAlbums"), QStringLiteral("/qq/music/browse/new-albums"), q);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicNewSongs(QString requestId, std::optional<int> tag) {
    StrictUrlQuery q = qqQuery(requestId);
    if (tag && *tag > 0) q.set(QStringLiteral("tag"), qqNumber(*tag));
    return getRoute(QStringLiteral("qqMusicNewSongs"), QStringLiteral("/qq/music/browse/new-songs"), q);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicAudiobooks(QString requestId) {
    return getRoute(QStringLiteral("qqMusicAudiobooks"), QStringLiteral("/qq/music/browse/audiobooks"),
                    qqQuery(requestId));
}

QCoro::Task<QqResult> QqMusicApi::qqMusicAudiobookRank(qint64 rankId, QString requestId) {
    StrictUrlQuery q = qqQuery(requestId);
    q.set(QStringLiteral("rankId"), qqNumber(rankId));
    q.set(QStringLiteral("limit"), QStringLiteral("50"));
    return getRoute(QStringLiteral("qqMusicAudiobookRank"), QStringLiteral("/qq/music/browse/audiobooks/rank"), q);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicAudiobookCategory(qint64 categoryId, int page, QString requestId,
                                                           qint64 subCategoryId) {
    StrictUrlQuery q = qqQuery(requestId);
    q.set(QStringLiteral("categoryId"), qqNumber(categoryId));
    q.set(QStringLiteral("subCategoryId"), qqNumber(subCategoryId));
    q.set(QStringLiteral("page"), qqNumber(page));  // sent as given
    return getRoute(QStringLiteral("qqMusicAudiobookCategory"), QStringLiteral("/qq/music/browse/audiobooks/category"),
                    q);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicPersonalSongs(QString requestId) {
    StrictUrlQuery q = qqQuery(requestId);
    q.set(QStringLiteral("limit"), QStringLiteral("20"));
    return getRoute(QStringLiteral("qqMusicPersonalSongs"), QStringLiteral("/qq/music/recommend/personal/songs"), q);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicDailySongs(QString requestId) {
    StrictUrlQuery q = qqQuery(requestId);
    q.set(QStringLiteral("limit"), QStringLiteral("30"));
    return getRoute(QStringLiteral("qqMusicDailySongs"), QStringLiteral("/qq/music/recommend/daily/songs"), q);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicHotKeywords(QString requestId) {
    StrictUrlQuery q = qqQuery(requestId);
    q.set(QStringLiteral("limit"), QStringLiteral("12"));
    return getRoute(QStringLiteral("qqMusicHotKeywords"), QStringLiteral("/qq/music/search/hot-keywords"), q);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicSearch(QString label, QString keyword, int page, int pageSize, QString path,
                                                QString requestId) {
    keyword = keyword.trimmed();
    if (keyword.isEmpty()) co_return StreamingRouteCall::refuse(label);
    StrictUrlQuery q = qqQuery(requestId);
    q.set(QStringLiteral("keyword"), keyword);
    q.set(QStringLiteral("page"), qqNumber(qqPage(page)));
    q.set(QStringLiteral("pageSize"), qqNumber(qqPageSize(pageSize)));
    co_return co_await getRoute(label, path, q);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicSearchSongs(QString keyword, int pageSize, QString requestId, int page) {
    return qqMusicSearch(QStringLiteral("qqMusicSearchSongs"), keyword, page, pageSize,
                         QStringLiteral("/qq/music/search/songs"), requestId);
}
QCoro::Task<QqResult> QqMusicApi::qqMusicSearchArtists(QString keyword, int pageSize, QString requestId, int page) {
    return qqMusicSearch(QStringLiteral("qqMusicSearchArtists"), keyword, page, pageSize,
                         QStringLiteral("/qq/music/search/artists"), requestId);
}
QCoro::Task<QqResult> QqMusicApi::qqMusicSearchAlbums(QString keyword, int pageSize, QString requestId, int page) {
    return qqMusicSearch(QStringLiteral("qqMusicSearchAlbums"), keyword, page, pageSize,
                         QStringLiteral("/qq/music/search/albums"), requestId);
}
QCoro::Task<QqResult> QqMusicApi::qqMusicSearchAudiobooks(QString keyword, int page, QString requestId) {
    return qqMusicSearch(QStringLiteral("qqMusicSearchAudiobooks"), keyword, page, 20,
                         QStringLiteral("/qq/music/search/audiobooks"), requestId);
}
QCoro::Task<QqResult> QqMusicApi::qqMusicSearchPlaylists(QString keyword, int page, QString requestId) {
    return qqMusicSearch(QStringLiteral("qqMusicSearchPlaylists"), keyword, page, 20,
                         QStringLiteral("/qq/music/search/playlists"), requestId);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicArtistRoute(QString label, QString path, int page, QString requestId,
                                                     QString singerId, QString singerMid) {
    const std::optional<qint64> id = qqInteger(singerId);
    singerMid = singerMid.trimmed();
    if (!id && singerMid.isEmpty()) co_return StreamingRouteCall::refuse(label, QStringLiteral(" 缺少有效歌手标识"));
    StrictUrlQuery q = qqQuery(requestId);
    if (id) q.set(QStringLiteral("singerId"), qqNumber(*id));
    ApiService::putStringIfNotEmpty(q, QStringLiteral("singerMid"), singerMid);
    q.set(QStringLiteral("page"), qqNumber(qqPage(page)));
    q.set(QStringLiteral("pageSize"), QStringLiteral("20"));
    co_return co_await getRoute(label, path, q);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicArtistDetail(int page, QString requestId, QString singerId,
                                                      QString singerMid) {
    return qqMusicArtistRoute(QStringLiteral("qqMusicArtistDetail"), QStringLiteral("/qq/music/detail/artist"), page,
                              requestId, singerId, singerMid);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicArtistAlbums(int page, QString requestId, QString singerId,
                                                      QString singerMid) {
    return qqMusicArtistRoute(QStringLiteral("qqMusicArtistAlbums"), QStringLiteral("/qq/music/detail/artist/albums"),
                              page, requestId, singerId, singerMid);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicAlbumDetail(std::optional<QString> albumId, QString albumMid, int page,
                                                     QString requestId) {
    const QString id = albumId.value_or(QString()).trimmed();
    const QString mid = albumMid.trimmed();
    if (id.isEmpty() && mid.isEmpty()) return qqRefused(QStringLiteral("qqMusicAlbumDetail"));
    StrictUrlQuery q = qqQuery(requestId);
    ApiService::putStringIfNotEmpty(q, QStringLiteral("albumId"), id);  // text on this route
    ApiService::putStringIfNotEmpty(q, QStringLiteral("albumMid"), mid);
    q.set(QStringLiteral("page"), qqNumber(qqPage(page)));
    q.set(QStringLiteral("pageSize"), QStringLiteral("20"));
    return getRoute(QStringLiteral("qqMusicAlbumDetail"), QStringLiteral("/qq/music/detail/album"), q);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicPlaylistDetail(std::optional<QString> cursor, QString folderId,
                                                        QString requestId) {
    folderId = folderId.trimmed();
    if (folderId.isEmpty()) return qqRefused(QStringLiteral("qqMusicPlaylistDetail"));
    StrictUrlQuery q = qqQuery(requestId);
    q.set(QStringLiteral("folderId"), folderId);
    ApiService::putStringIfNotEmpty(q, QStringLiteral("cursor"), cursor.value_or(QString()).trimmed());
    q.set(QStringLiteral("pageSize"), QStringLiteral("20"));
    return getRoute(QStringLiteral("qqMusicPlaylistDetail"), QStringLiteral("/qq/music/detail/playlist"), q);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicRecentSongs(QString requestId) {
    return getRoute(QStringLiteral("qqMusicRecentSongs"), QStringLiteral("/qq/music/mine/recent/songs"),
                    qqQuery(requestId));
}

QCoro::Task<QqResult> QqMusicApi::qqMusicLikedSongs(std::optional<QString> cursor, int pageSize, QString requestId) {
    StrictUrlQuery q = qqQuery(requestId);
    ApiService::putStringIfNotEmpty(q, QStringLiteral("cursor"), cursor.value_or(QString()).trimmed());
    q.set(QStringLiteral("pageSize"), qqNumber(qqPageSize(pageSize)));
    return getRoute(QStringLiteral("qqMusicLikedSongs"), QStringLiteral("/qq/music/mine/liked/songs"), q);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicMineProfile(QString requestId) {
    return getRoute(QStringLiteral("qqMusicMineProfile"), QStringLiteral("/qq/music/mine/profile"), qqQuery(requestId));
}

QCoro::Task<QqResult> QqMusicApi::qqMusicPagedMineItems(QString label, int page, int pageSize, QString path,
                                                        QString requestId) {
    StrictUrlQuery q = qqQuery(requestId);
    q.set(QStringLiteral("page"), qqNumber(qqPage(page)));
    q.set(QStringLiteral("pageSize"), qqNumber(qqPageSize(pageSize)));
    return getRoute(label, path, q);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicPurchasedSongs(int page, QString requestId) {
    return qqMusicPagedMineItems(QStringLiteral("qqMusicPurchasedSongs"), page, 20,
                                 QStringLiteral("/qq/music/mine/purchased/songs"), requestId);
}
QCoro::Task<QqResult> QqMusicApi::qqMusicPurchasedAlbums(int page, QString requestId) {
    return qqMusicPagedMineItems(QStringLiteral("qqMusicPurchasedAlbums"), page, 20,
                                 QStringLiteral("/qq/music/mine/purchased/albums"), requestId);
}
QCoro::Task<QqResult> QqMusicApi::qqMusicPurchasedAudiobooks(int page, QString requestId) {
    return qqMusicPagedMineItems(QStringLiteral("qqMusicPurchasedAudiobooks"), page, 20,
                                 QStringLiteral("/qq/music/mine/purchased/audiobooks"), requestId);
}
QCoro::Task<QqResult> QqMusicApi::qqMusicCollectedMvs(int page, QString requestId) {
    return qqMusicPagedMineItems(QStringLiteral("qqMusicCollectedMvs"), page, 20,
                                 QStringLiteral("/qq/music/mine/collected/mvs"), requestId);
}
QCoro::Task<QqResult> QqMusicApi::qqMusicCollectedAudiobooks(int page, QString requestId) {
    return qqMusicPagedMineItems(QStringLiteral("qqMusicCollectedAudiobooks"), page, 20,
                                 QStringLiteral("/qq/music/mine/collected/audiobooks"), requestId);
}
QCoro::Task<QqResult> QqMusicApi::qqMusicCollectedAlbums(int page, int pageSize, QString requestId) {
    return qqMusicPagedMineItems(QStringLiteral("qqMusicCollectedAlbums"), page, pageSize,
                                 QStringLiteral("/qq/music/mine/collected/albums"), requestId);
}
QCoro::Task<QqResult> QqMusicApi::qqMusicCollectedPlaylists(int page, int pageSize, QString requestId) {
    return qqMusicPagedMineItems(QStringLiteral("qqMusicCollectedPlaylists"), page, pageSize,
                                 QStringLiteral("/qq/music/mine/collected/playlists"), requestId);
}
QCoro::Task<QqResult> QqMusicApi::qqMusicMinePlaylists(int page, int pageSize, QString requestId) {
    return qqMusicPagedMineItems(QStringLiteral("qqMusicMinePlaylists"), page, pageSize,
                                 QStringLiteral("/qq/music/mine/playlists"), requestId);
}
QCoro::Task<QqResult> QqMusicApi::qqMusicFollowedArtists(int page, int pageSize, QString requestId) {
    return qqMusicPagedMineItems(QStringLiteral("qqMusicFollowedArtists"), page, pageSize,
                                 QStringLiteral("/qq/music/mine/followed/artists"), requestId);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicPlaybackQuality(bool currentSong, QString requestId) {
    const QString id = requestId.trimmed();
    if (id.isEmpty()) return qqRefused(QStringLiteral("qqMusicPlaybackQuality"));
    OrderedJson body = qqBody(id);
    if (currentSong) body.set(QStringLiteral("scope"), QStringLiteral("current_song"));
    return postRoute(QStringLiteral("qqMusicPlaybackQuality"), QStringLiteral("/qq/music/quality"), body,
                     kQqQualityReceiveTimeoutMs);
}

// ---- play, favourites, own playlists, quality ---------------------------------

QCoro::Task<QqResult> QqMusicApi::qqMusicPlaySingle(QString requestId, QString songId, QString songMid, int songType) {
    songId = songId.trimmed();
    songMid = songMid.trimmed();
    if (songId.isEmpty() && songMid.isEmpty()) return qqRefused(QStringLiteral("qqMusicPlaySingle"));
    OrderedJson body = qqBody(requestId);
    if (!songId.isEmpty()) body.set(QStringLiteral("songId"), integerOrText(songId));
    if (!songMid.isEmpty()) body.set(QStringLiteral("songMid"), songMid);
    if (songType >= 0) body.set(QStringLiteral("songType"), songType);
    return postRoute(QStringLiteral("qqMusicPlaySingle"), QStringLiteral("/qq/music/single"), body);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicPlaySource(QString requestId, QJsonObject selectedSong, OrderedJson identity,
                                                    QString sourceType) {
    OrderedJson body = qqBody(requestId);
    body.set(QStringLiteral("sourceType"), sourceType);
    for (const auto& [key, value] : identity.items()) body.set(key, value);
    if (!selectedSong.isEmpty()) body.set(QStringLiteral("selectedSong"), selectedSong);
    return postRoute(QStringLiteral("qqMusic") + sourceType + QStringLiteral("Source"),
                     QStringLiteral("/qq/music/playlist"), body, 0, false, QStringLiteral("qqMusicPlaySource"));
}

QCoro::Task<QqResult> QqMusicApi::qqMusicPlayArtistSource(QString requestId, QJsonObject selectedSong, QString singerId,
                                                          QString singerMid) {
    const std::optional<qint64> id = qqInteger(singerId);
    singerMid = singerMid.trimmed();
    const bool hasId = id && *id > 0;
    if (!hasId && singerMid.isEmpty()) return qqRefused(QStringLiteral("qqMusicPlayArtistSource"));
    OrderedJson identity;
    if (hasId) identity.set(QStringLiteral("singerId"), *id);
    if (!singerMid.isEmpty()) identity.set(QStringLiteral("singerMid"), singerMid);
    return qqMusicPlaySource(requestId, selectedSong, identity, QStringLiteral("artist"));
}

QCoro::Task<QqResult> QqMusicApi::qqMusicPlayAlbumSource(QString albumId, QString albumMid, QString requestId,
                                                         QJsonObject selectedSong) {
    const std::optional<qint64> id = qqInteger(albumId);
    albumMid = albumMid.trimmed();
    const bool hasId = id && *id > 0;
    if (!hasId && albumMid.isEmpty()) return qqRefused(QStringLiteral("qqMusicPlayAlbumSource"));
    OrderedJson identity;
    if (hasId) identity.set(QStringLiteral("albumId"), *id);
    if (!albumMid.isEmpty()) identity.set(QStringLiteral("albumMid"), albumMid);
    return qqMusicPlaySource(requestId, selectedSong, identity, QStringLiteral("album"));
}

QCoro::Task<QqResult> QqMusicApi::qqMusicPlayPlaylistSource(QString folderId, QString requestId,
                                                            QJsonObject selectedSong) {
    folderId = folderId.trimmed();
    if (folderId.isEmpty()) return qqRefused(QStringLiteral("qqMusicPlayPlaylistSource"));
    OrderedJson identity;
    identity.set(QStringLiteral("folderId"), folderId);
    return qqMusicPlaySource(requestId, selectedSong, identity, QStringLiteral("playlist"));
}

QCoro::Task<QqResult> QqMusicApi::qqMusicPlayRecentSource(QString requestId, QJsonObject selectedSong) {
    return qqMusicPlaySource(requestId, selectedSong, OrderedJson(), QStringLiteral("recent"));
}

QCoro::Task<QqResult> QqMusicApi::qqMusicSubmitPlaylist(QString requestId, QJsonArray tracks, bool append,
                                                        int currentIndex) {
    if (tracks.isEmpty()) return qqRefused(QStringLiteral("qqMusicSubmitPlaylist"));
    OrderedJson body = qqBody(requestId);
    body.set(QStringLiteral("currentIndex"), qMax(0, currentIndex));
    body.set(QStringLiteral("tracks"), tracks);
    return postRoute(append ? QStringLiteral("qqMusicListAdd") : QStringLiteral("qqMusicPlaylist"),
                     append ? QStringLiteral("/qq/music/list/add") : QStringLiteral("/qq/music/playlist"), body, 0,
                     false, QStringLiteral("qqMusicSubmitPlaylist"));
}

QCoro::Task<QqResult> QqMusicApi::qqMusicFavoriteQuery(QString requestId, QString songId, QString songMid) {
    songId = songId.trimmed();
    songMid = songMid.trimmed();
    if (songId.isEmpty() && songMid.isEmpty()) return qqRefused(QStringLiteral("qqMusicFavoriteQuery"));
    OrderedJson body = qqBody(requestId);
    if (!songId.isEmpty()) body.set(QStringLiteral("songId"), integerOrText(songId));
    if (!songMid.isEmpty()) body.set(QStringLiteral("songMid"), songMid);
    return postRoute(QStringLiteral("qqMusicFavoriteQuery"), QStringLiteral("/qq/music/favorite/query"), body);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicFavoriteSet(QString requestId, QString songIdentity, bool targetFavorite) {
    songIdentity = songIdentity.trimmed();
    if (songIdentity.isEmpty()) return qqRefused(QStringLiteral("qqMusicFavoriteSet"));
    OrderedJson body = qqBody(requestId);
    body.set(QStringLiteral("songIdentity"), songIdentity);
    body.set(QStringLiteral("targetFavorite"), targetFavorite);
    return postRoute(QStringLiteral("qqMusicFavoriteSet"), QStringLiteral("/qq/music/favorite/set"), body,
                     kQqQualityReceiveTimeoutMs);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicArtistFavoriteSet(bool isFavorite, QString requestId, QString singerId) {
    const std::optional<qint64> id = qqInteger(singerId);
    if (!id || *id < 1) return qqRefused(QStringLiteral("qqMusicArtistFavoriteSet"));
    OrderedJson body = qqBody(requestId);
    body.set(QStringLiteral("singerId"), *id);
    body.set(QStringLiteral("isFavorite"), isFavorite);
    return postRoute(QStringLiteral("qqMusicArtistFavoriteSet"), QStringLiteral("/qq/music/artist/favorite/set"), body);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicAlbumFavoriteSet(QString albumId, bool isFavorite, QString requestId) {
    albumId = albumId.trimmed();
    if (albumId.isEmpty()) return qqRefused(QStringLiteral("qqMusicAlbumFavoriteSet"));
    OrderedJson body = qqBody(requestId);
    body.set(QStringLiteral("albumId"), integerOrText(albumId));
    body.set(QStringLiteral("isFavorite"), isFavorite);
    return postRoute(QStringLiteral("qqMusicAlbumFavoriteSet"), QStringLiteral("/qq/music/album/favorite/set"), body);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicPlaylistFavoriteSet(QString folderId, bool isFavorite, QString requestId) {
    OrderedJson body = qqBody(requestId);
    body.set(QStringLiteral("folderId"), folderId.trimmed());  // sent even when empty
    body.set(QStringLiteral("isFavorite"), isFavorite);
    return postRoute(QStringLiteral("qqMusicPlaylistFavoriteSet"), QStringLiteral("/qq/music/playlist/favorite/set"),
                     body);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicAddSongToMinePlaylist(QString folderId, QString requestId, QString songId,
                                                               QString songMid) {
    folderId = folderId.trimmed();
    songId = songId.trimmed();
    songMid = songMid.trimmed();
    if (folderId.isEmpty() || (songId.isEmpty() && songMid.isEmpty()))
        return qqRefused(QStringLiteral("qqMusicAddSongToMinePlaylist"));
    OrderedJson body = qqBody(requestId);
    body.set(QStringLiteral("folderId"), integerOrText(folderId));
    if (!songId.isEmpty()) body.set(QStringLiteral("songId"), integerOrText(songId));
    if (!songMid.isEmpty()) body.set(QStringLiteral("songMid"), songMid);
    return postRoute(QStringLiteral("qqMusicAddSongToMinePlaylist"),
                     QStringLiteral("/qq/music/mine/playlists/songs/add"), body);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicCreateMinePlaylist(QString folderName, QString requestId) {
    folderName = folderName.trimmed();
    if (folderName.isEmpty() || folderName.size() > 30) return qqRefused(QStringLiteral("qqMusicCreateMinePlaylist"));
    OrderedJson body = qqBody(requestId);
    body.set(QStringLiteral("folderName"), folderName);
    return postRoute(QStringLiteral("qqMusicCreateMinePlaylist"), QStringLiteral("/qq/music/mine/playlists/create"),
                     body);
}

QCoro::Task<QqResult> QqMusicApi::qqMusicDeleteMinePlaylist(QString folderId, QString requestId) {
    folderId = folderId.trimmed();
    if (folderId.isEmpty()) return qqRefused(QStringLiteral("qqMusicDeleteMinePlaylist"));
    OrderedJson body = qqBody(requestId);
    body.set(QStringLiteral("folderId"), integerOrText(folderId));
    return postRoute(QStringLiteral("qqMusicDeleteMinePlaylist"), QStringLiteral("/qq/music/mine/playlists/delete"),
                     body);
}

QCoro::Task<QqResult> QqMusicApi::setQqMusicPlaybackQuality(bool currentSong, QString qualityKey, QString requestId) {
    const QString id = requestId.trimmed();
    const QString key = qualityKey.trimmed().toLower().replace(u'-', u'_');
    if (id.isEmpty() || key.isEmpty()) return qqRefused(QStringLiteral("setQqMusicPlaybackQuality"));
    OrderedJson body = qqBody(id);
    body.set(QStringLiteral("qualityKey"), key);
    if (currentSong) body.set(QStringLiteral("scope"), QStringLiteral("current_song"));
    return postRoute(QStringLiteral("setQqMusicPlaybackQuality"), QStringLiteral("/qq/music/quality/set"), body,
                     kQqQualityReceiveTimeoutMs, true);
}
