/*
 * Declares the request layer that QqMusicClient awaits for its QQ Music operations. The caller
 * makes the request id and passes it in; the answer comes back as an ApiResult around a
 * DeviceServiceReply. That gives two levels of outcome: ok() tells whether there is a reply to
 * read, and the "code" inside the reply tells whether the player accepted the request, so a caller
 * has to test both, in that order. The object's one data member is the reference to ApiService, so
 * no call here prepares state for another.
 */
#pragma once
#include "app_export.h"
#include "core/json/ordered_json.h"
#include "core/net/strict_url_query.h"
#include "data/models/streaming/device_service_reply.h"
#include "data/services/device_api/api_result.h"
#include "data/services/streaming/platform/streaming_platform_client.h"
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <optional>

// A forward declaration is enough because the class only holds a reference; a source file that
// calls into ApiService needs its full header.
class ApiService;

// QQ Music through the player ("/qq/music/..."): the device holds the login
// and talks to the service; each method checks and shapes its arguments,
// sends one request and hands back the device's reply object.
class APP_EXPORT QqMusicApi {
public:
    // Keeps a reference and takes no ownership, so the ApiService has to outlive this object and
    // the tasks it has started. Being explicit, it stops an ApiService from turning into a
    // QqMusicApi by accident.
    explicit QqMusicApi(ApiService& api);
    using Result = ApiResult<DeviceServiceReply>;
    // A route the player leaves silent ends at the streaming services' one deadline; only the
    // routes that wait on the QQ Music app itself keep their longer receive time.
    static constexpr qint64 kRouteDeadlineMs = PlatformRequestLimits::kDeadlineMs;

    // ---- login, browse, search, account -------------------------------------
    QCoro::Task<Result> qqMusicLogin(QString requestId);
    // Arguments are taken by value here and in the routes below because these are coroutines: a
    // reference parameter could dangle once the task suspends and the caller's temporary is gone.
    QCoro::Task<Result> qqMusicAuthStatus(QString requestId);
    QCoro::Task<Result> qqMusicHome(QString requestId);
    // The optional keeps "no filter" apart from an empty one. A plain QString converts to a filled
    // optional even when it is empty, so a caller has to pass std::nullopt to say there is none.
    QCoro::Task<Result> qqMusicZones(std::optional<QString> filterId, QString requestId);
    QCoro::Task<Result> qqMusicPlaylists(std::optional<QString> filterId, int page, QString requestId);
    // Five of the six arguments are QString, and `sex` comes after the request id, so swapped
    // values still compile; check the order at the call.
    QCoro::Task<Result> qqMusicArtists(QString area, QString genre, QString index, int offset, QString requestId,
                                       QString sex);
    QCoro::Task<Result> qqMusicRanks(QString requestId);
    QCoro::Task<Result> qqMusicRankDetail(int page, qint64 rankId, QString requestId);
    QCoro::Task<Result> qqMusicNewAlbums(std::optional<int> area, QString requestId);
    QCoro::Task<Result> qqMusicNewSongs(QString requestId, std::optional<int> tag);
    QCoro::Task<Result> qqMusicAudiobooks(QString requestId);
    QCoro::Task<Result> qqMusicAudiobookRank(qint64 rankId, QString requestId);
    QCoro::Task<Result> qqMusicAudiobookCategory(qint64 categoryId, int page, QString requestId, qint64 subCategoryId);
    QCoro::Task<Result> qqMusicPersonalSongs(QString requestId);
    QCoro::Task<Result> qqMusicDailySongs(QString requestId);
    QCoro::Task<Result> qqMusicHotKeywords(QString requestId);
    // In the song, artist and album searches the page comes last and defaults to 0, after the
    // request id. A call that gives only keyword, size and id therefore asks for page 0.
    QCoro::Task<Result> qqMusicSearchSongs(QString keyword, int pageSize, QString requestId, int page = 0);
    QCoro::Task<Result> qqMusicSearchArtists(QString keyword, int pageSize, QString requestId, int page = 0);
    QCoro::Task<Result> qqMusicSearchAlbums(QString keyword, int pageSize, QString requestId, int page = 0);
    // Here and in the playlist search the int after the keyword is the page, not a page size as in
    // the three searches above. Moving a call from one form to the other compiles but changes its
    // meaning: 20 would ask for page 20 instead of 20 hits.
    QCoro::Task<Result> qqMusicSearchAudiobooks(QString keyword, int page, QString requestId);
    QCoro::Task<Result> qqMusicSearchPlaylists(QString keyword, int page, QString requestId);
    QCoro::Task<Result> qqMusicArtistDetail(int page, QString requestId, QString singerId, QString singerMid);
    QCoro::Task<Result> qqMusicArtistAlbums(int page, QString requestId, QString singerId, QString singerMid);
    QCoro::Task<Result> qqMusicAlbumDetail(std::optional<QString> albumId, QString albumMid, int page,
                                           QString requestId);
    // Paging goes by a text cursor instead of a page number, as it does for the liked songs.
    QCoro::Task<Result> qqMusicPlaylistDetail(std::optional<QString> cursor, QString folderId, QString requestId);
    QCoro::Task<Result> qqMusicRecentSongs(QString requestId);
    QCoro::Task<Result> qqMusicLikedSongs(std::optional<QString> cursor, int pageSize, QString requestId);
    QCoro::Task<Result> qqMusicMineProfile(QString requestId);
    QCoro::Task<Result> qqMusicPurchasedSongs(int page, QString requestId);
    QCoro::Task<Result> qqMusicPurchasedAlbums(int page, QString requestId);
    QCoro::Task<Result> qqMusicPurchasedAudiobooks(int page, QString requestId);
    QCoro::Task<Result> qqMusicCollectedMvs(int page, QString requestId);
    QCoro::Task<Result> qqMusicCollectedAudiobooks(int page, QString requestId);
    QCoro::Task<Result> qqMusicCollectedAlbums(int page, int pageSize, QString requestId);
    QCoro::Task<Result> qqMusicCollectedPlaylists(int page, int pageSize, QString requestId);
    QCoro::Task<Result> qqMusicMinePlaylists(int page, int pageSize, QString requestId);
    QCoro::Task<Result> qqMusicFollowedArtists(int page, int pageSize, QString requestId);
    QCoro::Task<Result> qqMusicPlaybackQuality(bool currentSong, QString requestId);

    // ---- play, favourites, own playlists, quality ---------------------------
    QCoro::Task<Result> qqMusicPlaySingle(QString requestId, QString songId, QString songMid, int songType);
    QCoro::Task<Result> qqMusicPlayArtistSource(QString requestId, QJsonObject selectedSong, QString singerId,
                                                QString singerMid);
    QCoro::Task<Result> qqMusicPlayAlbumSource(QString albumId, QString albumMid, QString requestId,
                                               QJsonObject selectedSong);
    QCoro::Task<Result> qqMusicPlayPlaylistSource(QString folderId, QString requestId, QJsonObject selectedSong);
    QCoro::Task<Result> qqMusicPlayRecentSource(QString requestId, QJsonObject selectedSong);
    // With the defaults a call neither appends nor starts anywhere but index 0; a caller that
    // wants either has to say so.
    QCoro::Task<Result> qqMusicSubmitPlaylist(QString requestId, QJsonArray tracks, bool append = false,
                                              int currentIndex = 0);
    QCoro::Task<Result> qqMusicFavoriteQuery(QString requestId, QString songId, QString songMid);
    // The change takes one identity text, while the query above takes song id and mid separately.
    // QqMusicClient gets that text from the song's songIdentity() and sends nothing when there is
    // none.
    QCoro::Task<Result> qqMusicFavoriteSet(QString requestId, QString songIdentity, bool targetFavorite);
    QCoro::Task<Result> qqMusicArtistFavoriteSet(bool isFavorite, QString requestId, QString singerId);
    QCoro::Task<Result> qqMusicAlbumFavoriteSet(QString albumId, bool isFavorite, QString requestId);
    QCoro::Task<Result> qqMusicPlaylistFavoriteSet(QString folderId, bool isFavorite, QString requestId);
    QCoro::Task<Result> qqMusicAddSongToMinePlaylist(QString folderId, QString requestId, QString songId,
                                                     QString songMid);
    QCoro::Task<Result> qqMusicCreateMinePlaylist(QString folderName, QString requestId);
    QCoro::Task<Result> qqMusicDeleteMinePlaylist(QString folderId, QString requestId);
    QCoro::Task<Result> setQqMusicPlaybackQuality(bool currentSong, QString qualityKey, QString requestId);

    // A trimmed id as a JSON number when it parses as an integer, else as text.
    static QJsonValue integerOrText(const QString& id);

private:
    QCoro::Task<Result> getRoute(QString label, QString path, StrictUrlQuery query);
    // Body, receive time, status handling and failure label are set per call; a route that names
    // none of the last three gets 0, false and an empty label.
    QCoro::Task<Result> postRoute(QString label, QString path, OrderedJson body, int receiveTimeoutMs = 0,
                                  bool acceptBelow500 = false, QString failureLabel = {});
    QCoro::Task<Result> qqMusicSearch(QString label, QString keyword, int page, int pageSize, QString path,
                                      QString requestId);
    QCoro::Task<Result> qqMusicPagedMineItems(QString label, int page, int pageSize, QString path, QString requestId);
    QCoro::Task<Result> qqMusicArtistRoute(QString label, QString path, int page, QString requestId, QString singerId,
                                           QString singerMid);
    QCoro::Task<Result> qqMusicPlaySource(QString requestId, QJsonObject selectedSong, OrderedJson identity,
                                          QString sourceType);

    // Not owned; a pending task may still use it, so it must stay alive until the last one has
    // finished.
    ApiService& m_api;
};
