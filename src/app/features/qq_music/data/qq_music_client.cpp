/*
 * Turns calls from the app into QQ Music requests and their replies into typed results. An
 * operation makes a fresh request id, awaits the matching QqMusicApi method, tests the reply with
 * isSuccess, and then either parses the reply's data or builds a failure with the operation's own
 * text. List operations share searchPage for those last two steps, while song search gathers
 * several pages itself and the combined search runs five kinds at once. The request counter is the
 * only state that changes between calls, so operations can overlap.
 */
#include "features/qq_music/data/qq_music_client.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "features/qq_music/data/qq_music_client_replies.h"
#include "features/qq_music/data/qq_music_values.h"
#include <QSet>

namespace qv = QqMusicValues;
namespace qr = QqMusicClientReplies;
using Result = QqMusicApi::Result;

namespace {
// The key by which a song counts as already seen. The prefixes keep the kinds apart: a songId "12"
// gives "id:12" and a songMid "12" gives "mid:12", so the two never match. Without either, item
// id, title and artist together have to tell songs apart.
QString qqSongKey(const QqMusicItem& s) {
    if (!s.songId.isEmpty()) return u"id:"_qs + s.songId;
    if (!s.songMid.isEmpty()) return u"mid:"_qs + s.songMid;
    return u"item:"_qs + s.id + u':' + s.title + u':' + s.artist;
}
}  // namespace

// ok() has to come first: the arrow reads the reply, which exists only when the request produced
// one.
bool QqMusicClient::isSuccess(const Result& reply) { return reply.ok() && qv::isSuccessCode(reply->raw.value(u"code")); }

// The counter rises before it is used, so the first id ends in 1. It keeps ids distinct even when
// two are made in the same microsecond or the wall clock is set back. For kind "home" at
// 1700000000000000 µs the first id is "qq_quorvex_home_1700000000000000_1". The counter is a plain
// integer, so ids must not be made from two threads at once.
QString QqMusicClient::createRequestId(const QString& kind) {
    ++m_requestCounter;
    return u"qq_quorvex_"_qs + kind + u'_' + QString::number(m_clock.wallMicros()) + u'_' +
           QString::number(m_requestCounter);
}

QCoro::Task<QqMusicClient::LoginStatus> QqMusicClient::checkLogin(bool forceRefresh) {
    // The two routes differ only in what is asked; their replies go through the same mapping
    // below.
    const Result r = forceRefresh ? co_await m_api.qqMusicAuthStatus(createRequestId(u"auth_status"_qs))
                                  : co_await m_api.qqMusicLogin(createRequestId(u"login"_qs));
    if (!r.ok()) co_return LoginStatus::failed;
    const qint64 code = qv::integer(r->raw.value(u"code"));
    const QJsonObject data = qv::map(r->data);
    // Must precede the test for 200: a reply with code 200 and `installed` false still means
    // unavailable. A reply that leaves `installed` out says nothing about it and goes on.
    if (code == 404 || (data.contains(u"installed") && !qv::flag(data.value(u"installed")))) co_return LoginStatus::unavailable;
    if (code == 200) {
        // A missing `isLogin` counts as a failed check, so that an incomplete reply is not shown
        // as a logged-out account.
        if (!data.contains(u"isLogin")) co_return LoginStatus::failed;
        co_return qv::flag(data.value(u"isLogin")) ? LoginStatus::loggedIn : LoginStatus::loggedOut;
    }
    // Besides a 200 with `isLogin` false, 401 also means logged out, while 403 means consent is
    // still to be given. Codes not named here end as failed.
    if (code == 401) co_return LoginStatus::loggedOut;
    if (code == 403) co_return LoginStatus::consentRequired;
    co_return LoginStatus::failed;
}

QCoro::Task<Outcome<QqMusicHomeData>> QqMusicClient::getHome() {
    const Result r = co_await m_api.qqMusicHome(createRequestId(u"home"_qs));
    if (!isSuccess(r)) co_return qr::failure(r, u"QQ音乐首页请求失败"_qs, u"QQ音乐首页加载失败"_qs);
    co_return QqMusicHomeData::fromJson(qr::data(r));
}

// ---- search ---------------------------------------------------------------------

QCoro::Task<Outcome<QqMusicSearchPageData>> QqMusicClient::searchPage(Result r, QString failure) {
    // The reply has already been awaited by the caller, so no request is sent here; this is the
    // shared ending of the list operations.
    if (!isSuccess(r)) co_return qr::failure(r, failure);
    co_return QqMusicSearchPageData::fromJson(qr::data(r));
}

QCoro::Task<Outcome<QqMusicSearchPageData>> QqMusicClient::searchSongs(QString keyword, int page, int pageSize) {
    keyword = keyword.trimmed();
    // A blank keyword is a success with an empty page and sends no request. A pageSize of 0 or
    // less sends none either, as the loop below never starts.
    if (keyword.isEmpty()) co_return QqMusicSearchPageData{};
    QqMusicSearchPageData out;
    // The result keeps the page that was asked for, even when the songs come from several pages;
    // only nextPage moves on.
    out.page = page;
    out.pageSize = pageSize;
    QSet<QString> seen;
    // The page the next request asks for; it only ever grows.
    int at = page;
    // Short pages and pages with repeats still fill the result, within ten requests.
    for (int pass = 0; pass < 10 && out.items.size() < pageSize; ++pass) {
        const Result r = co_await m_api.qqMusicSearchSongs(keyword, pageSize, createRequestId(u"search_songs"_qs), at);
        // A failure on a later pass ends the whole search, and the songs gathered so far are
        // dropped.
        if (!isSuccess(r)) co_return qr::failure(r, u"QQ音乐单曲搜索失败，请稍后重试"_qs);
        const QqMusicSearchPageData p = QqMusicSearchPageData::fromJson(qr::data(r));
        // The total comes from the first reply alone, so later pages cannot change it.
        if (pass == 0) out.totalCount = p.totalCount;
        for (const QqMusicItem& song : p.items)
            if (!seen.contains(qqSongKey(song))) {
                seen.insert(qqSongKey(song));
                // A page is taken in whole, so the result may exceed pageSize: with 20 wanted and
                // 18 gathered, a page of 15 new songs gives 33. Cutting it to 20 would lose 13
                // songs, because nextPage already points past them.
                out.items.append(song);
            }
        // Overwritten on each pass, so a caller that loads more continues after the last page read
        // here, not after the first.
        out.hasMore = p.hasMore;
        out.nextPage = p.nextPage;
        // Goes on only to a higher page. If page 2 names 2 or 1 as the next one, following it
        // would fetch known songs again until the passes run out.
        if (!p.hasMore || !p.nextPage || *p.nextPage <= at) break;
        at = *p.nextPage;
    }
    co_return out;
}

QCoro::Task<Outcome<QqMusicSearchPageData>> QqMusicClient::searchAlbums(QString keyword, int page, int pageSize) {
    // Trimming serves only the test here; the keyword is handed on as it was given.
    if (keyword.trimmed().isEmpty()) co_return QqMusicSearchPageData{};
    co_return co_await searchPage(
        co_await m_api.qqMusicSearchAlbums(keyword, pageSize, createRequestId(u"search_albums"_qs), page),
        u"QQ音乐专辑搜索失败，请稍后重试"_qs);
}

QCoro::Task<Outcome<QqMusicSearchPageData>> QqMusicClient::searchArtists(QString keyword, int page, int pageSize) {
    if (keyword.trimmed().isEmpty()) co_return QqMusicSearchPageData{};
    co_return co_await searchPage(
        co_await m_api.qqMusicSearchArtists(keyword, pageSize, createRequestId(u"search_artists"_qs), page),
        u"QQ音乐艺人搜索失败，请稍后重试"_qs);
}

// This search and the audiobook one have no page size to pass, so the caller cannot choose how
// many hits a page holds.
QCoro::Task<Outcome<QqMusicSearchPageData>> QqMusicClient::searchPlaylists(QString keyword, int page) {
    if (keyword.trimmed().isEmpty()) co_return QqMusicSearchPageData{};
    co_return co_await searchPage(
        co_await m_api.qqMusicSearchPlaylists(keyword, page, createRequestId(u"search_playlists"_qs)),
        u"QQ音乐歌单搜索失败，请稍后重试"_qs);
}

QCoro::Task<Outcome<QqMusicSearchPageData>> QqMusicClient::searchAudiobooks(QString keyword, int page) {
    if (keyword.trimmed().isEmpty()) co_return QqMusicSearchPageData{};
    co_return co_await searchPage(
        co_await m_api.qqMusicSearchAudiobooks(keyword, page, createRequestId(u"search_audiobooks"_qs)),
        u"QQ音乐听书搜索失败，请稍后重试"_qs);
}

QCoro::Task<Outcome<QqMusicSearchData>> QqMusicClient::search(QString keyword) {
    keyword = keyword.trimmed();
    if (keyword.isEmpty()) co_return QqMusicSearchData{};
    // The five run side by side; each task starts as it is made.
    auto songs = searchSongs(keyword);
    // Each task gets its own copy of the keyword. Songs may take up to ten requests, the other
    // kinds one each, all from page 0.
    auto albums = searchAlbums(keyword);
    auto artists = searchArtists(keyword);
    auto playlists = searchPlaylists(keyword);
    auto audiobooks = searchAudiobooks(keyword);
    // A braced list is evaluated from left to right, so the indexes below are fixed: 0 songs, 1
    // albums, 2 artists, 3 playlists, 4 audiobooks. All five are awaited before any outcome is
    // judged, so one failing kind does not cut the others short.
    const Outcome<QqMusicSearchPageData> pages[] = {co_await std::move(songs), co_await std::move(albums),
                                                    co_await std::move(artists), co_await std::move(playlists),
                                                    co_await std::move(audiobooks)};
    bool any = false;
    for (const auto& p : pages) any = any || p.ok();
    if (!any) {
        qr::log(u"search failed in every kind"_qs);
        co_return Failure{OutcomeKind::Failed, u"QQ音乐搜索失败，请稍后重试"_qs};
    }
    // A failed kind becomes an empty page: if only albums fail, the search succeeds and its albums
    // look like a search without hits.
    const auto pageOr = [](const Outcome<QqMusicSearchPageData>& p) { return p.ok() ? p.value() : QqMusicSearchPageData{}; };
    co_return QqMusicSearchData{pageOr(pages[0]), pageOr(pages[1]), pageOr(pages[2]), pageOr(pages[3]),
                                pageOr(pages[4])};
}

// ---- library and favourites ------------------------------------------------------

QCoro::Task<Outcome<QqMusicSearchPageData>> QqMusicClient::getLikedSongs(QString cursor, int pageSize) {
    // The cursor reaches the request as a filled optional even when it is empty, since QString
    // converts that way; it is never sent as std::nullopt from here.
    co_return co_await searchPage(
        co_await m_api.qqMusicLikedSongs(cursor, pageSize, createRequestId(u"liked_songs"_qs)),
        u"QQ音乐我喜欢加载失败"_qs);
}

QCoro::Task<Outcome<QqMusicSearchPageData>> QqMusicClient::getMinePlaylists(int page, int pageSize) {
    co_return co_await searchPage(
        co_await m_api.qqMusicMinePlaylists(page, pageSize, createRequestId(u"mine_playlists"_qs)),
        u"QQ音乐自建歌单加载失败"_qs);
}

QCoro::Task<Outcome<QqMusicSearchPageData>> QqMusicClient::getCollectedPlaylists(int page, int pageSize) {
    co_return co_await searchPage(
        co_await m_api.qqMusicCollectedPlaylists(page, pageSize, createRequestId(u"collected_playlists"_qs)),
        u"QQ音乐收藏歌单加载失败"_qs);
}

QCoro::Task<Outcome<QqMusicSearchPageData>> QqMusicClient::getCollectedAlbums(int page, int pageSize) {
    co_return co_await searchPage(
        co_await m_api.qqMusicCollectedAlbums(page, pageSize, createRequestId(u"collected_albums"_qs)),
        u"QQ音乐收藏专辑加载失败"_qs);
}

QCoro::Task<Outcome<QqMusicFollowedArtistData>> QqMusicClient::getFollowedArtists(int page, int pageSize) {
    // Followed artists have a data type of their own, so the reply is tested and parsed here
    // instead of in searchPage.
    const Result r = co_await m_api.qqMusicFollowedArtists(page, pageSize, createRequestId(u"followed_artists"_qs));
    if (!isSuccess(r)) co_return qr::failure(r, u"QQ音乐关注歌手请求失败"_qs, u"QQ音乐关注歌手加载失败"_qs);
    co_return QqMusicFollowedArtistData::fromJson(qr::data(r));
}

QCoro::Task<Outcome<QqMusicSearchPageData>> QqMusicClient::getRecentSongs() {
    co_return co_await searchPage(co_await m_api.qqMusicRecentSongs(createRequestId(u"recent_songs"_qs)),
                                  u"QQ音乐最近播放加载失败"_qs);
}

QCoro::Task<Outcome<QqMusicSearchPageData>> QqMusicClient::getPurchasedSongs(int page) {
    co_return co_await searchPage(co_await m_api.qqMusicPurchasedSongs(page, createRequestId(u"purchased_songs"_qs)),
                                  u"QQ音乐已购内容加载失败"_qs);
}

QCoro::Task<Outcome<QqMusicSearchPageData>> QqMusicClient::getPurchasedAlbums(int page) {
    co_return co_await searchPage(co_await m_api.qqMusicPurchasedAlbums(page, createRequestId(u"purchased_albums"_qs)),
                                  u"QQ音乐已购内容加载失败"_qs);
}

QCoro::Task<Outcome<QqMusicSearchPageData>> QqMusicClient::getPurchasedAudiobooks(int page) {
    co_return co_await searchPage(
        co_await m_api.qqMusicPurchasedAudiobooks(page, createRequestId(u"purchased_audiobooks"_qs)),
        u"QQ音乐已购内容加载失败"_qs);
}

QCoro::Task<Outcome<QqMusicSearchPageData>> QqMusicClient::getCollectedAudiobooks(int page) {
    co_return co_await searchPage(
        co_await m_api.qqMusicCollectedAudiobooks(page, createRequestId(u"collected_audiobooks"_qs)),
        u"QQ音乐收藏听书加载失败"_qs);
}

QCoro::Task<Outcome<QString>> QqMusicClient::createMinePlaylist(QString name) {
    name = name.trimmed();
    // Refused before anything is sent; a name of spaces only is empty after the trim above.
    if (name.isEmpty()) co_return Failure{OutcomeKind::Refused, u"歌单名称不能为空"_qs};
    // The client sends names of 1 to 30 characters only; a longer one ends as a refusal.
    const Result r = co_await m_api.qqMusicCreateMinePlaylist(name, createRequestId(u"mine_playlist_create"_qs));
    if (!isSuccess(r)) co_return qr::failure(r, u"新建歌单失败"_qs);
    const QString folderId = qv::text(qr::data(r).value(u"folderId"));
    // A success without a folder id is treated as a failure, since the caller would have nothing
    // to open or add songs to. The empty reply takes the place of the real one, so a message sent
    // along with code 200 does not become the error text.
    if (folderId.isEmpty()) co_return qr::failure(Result::success({}), u"新建歌单失败"_qs);
    co_return folderId;
}

QCoro::Task<Outcome<>> QqMusicClient::deleteMinePlaylist(QString folderId) {
    if (folderId.trimmed().isEmpty()) co_return Failure{OutcomeKind::Refused, u"歌单ID不能为空"_qs};
    const Result r = co_await m_api.qqMusicDeleteMinePlaylist(folderId, createRequestId(u"mine_playlist_delete"_qs));
    if (!isSuccess(r)) co_return qr::failure(r, u"删除歌单失败"_qs);
    const QJsonObject data = qr::data(r);
    // Only an explicit `deleted` of false turns a success into a failure; a reply that leaves the
    // field out counts as done.
    if (data.contains(u"deleted") && !qv::flag(data.value(u"deleted"))) co_return qr::failure(Result::success({}), u"删除歌单失败"_qs);
    co_return Outcome<>();
}

QCoro::Task<Outcome<>> QqMusicClient::addSongToMinePlaylist(QString folderId, QqMusicItem song) {
    const Result r = co_await m_api.qqMusicAddSongToMinePlaylist(folderId, createRequestId(u"playlist_song_add"_qs),
                                                                 song.songId, song.songMid);
    if (!isSuccess(r)) co_return qr::failure(r, u"保存到QQ音乐歌单失败"_qs);
    const QJsonObject data = qr::data(r);
    // Same rule as for deletion: `added` may be missing, but when present it must be true.
    if (data.contains(u"added") && !qv::flag(data.value(u"added")))
        co_return qr::failure(Result::success({}), u"保存到QQ音乐歌单失败"_qs);
    co_return Outcome<>();
}

namespace {
// `isFavorite`, else `favorite`; none when the reply holds neither.
std::optional<bool> qqFavoriteFlag(const QJsonObject& data) {
    // Presence decides, not the value: with `isFavorite` false and `favorite` true the answer is
    // false.
    if (data.contains(u"isFavorite")) return qv::flag(data.value(u"isFavorite"));
    if (data.contains(u"favorite")) return qv::flag(data.value(u"favorite"));
    return std::nullopt;
}
}  // namespace

QCoro::Task<std::optional<bool>> QqMusicClient::getSongFavorite(QqMusicItem song) {
    // With neither id there is nothing to ask about, so the state is unknown and no request goes
    // out.
    if (song.songId.trimmed().isEmpty() && song.songMid.trimmed().isEmpty()) co_return std::nullopt;
    const Result r =
        co_await m_api.qqMusicFavoriteQuery(createRequestId(u"song_favorite_query"_qs), song.songId, song.songMid);
    if (!isSuccess(r)) {
        qr::log(u"song favourite query failed"_qs);
        co_return std::nullopt;
    }
    co_return qqFavoriteFlag(qr::data(r));
}

QCoro::Task<Outcome<bool>> QqMusicClient::setSongFavorite(bool targetFavorite, QqMusicItem song) {
    const auto identity = song.songIdentity();
    // The identity is optional and is dereferenced below, so this check has to stay ahead of the
    // request.
    if (!identity) co_return Failure{OutcomeKind::Refused, u"歌曲标识无效"_qs};
    const Result r = co_await m_api.qqMusicFavoriteSet(createRequestId(u"song_favorite"_qs), *identity, targetFavorite);
    if (!isSuccess(r)) co_return qr::failure(r, u"喜欢歌曲操作失败"_qs);
    const QJsonObject data = qr::data(r);
    // The player must confirm the final state.
    if (!data.contains(u"isFavorite")) co_return qr::failure(Result::success({}), u"设备未返回最终收藏状态"_qs);
    // The player's flag is returned, not the target: if true was asked for and the player reports
    // false, the outcome is a success holding false.
    co_return qv::flag(data.value(u"isFavorite"));
}

QCoro::Task<Outcome<bool>> QqMusicClient::setArtistFavorite(bool isFavorite, QString singerId) {
    const Result r = co_await m_api.qqMusicArtistFavoriteSet(isFavorite, createRequestId(u"artist_favorite"_qs), singerId);
    if (!isSuccess(r)) co_return qr::failure(r, u"关注歌手失败"_qs);
    // The reply's flag wins; the requested one fills in only when the reply holds neither field.
    // Song favourites are stricter and fail in that case.
    co_return qqFavoriteFlag(qr::data(r)).value_or(isFavorite);
}

QCoro::Task<Outcome<bool>> QqMusicClient::setAlbumFavorite(QString albumId, bool isFavorite) {
    const Result r = co_await m_api.qqMusicAlbumFavoriteSet(albumId, isFavorite, createRequestId(u"album_favorite"_qs));
    if (!isSuccess(r)) co_return qr::failure(r, u"收藏专辑失败"_qs);
    co_return qqFavoriteFlag(qr::data(r)).value_or(isFavorite);
}

QCoro::Task<std::optional<bool>> QqMusicClient::setPlaylistFavorite(QString folderId, bool isFavorite) {
    const Result r =
        co_await m_api.qqMusicPlaylistFavoriteSet(folderId, isFavorite, createRequestId(u"playlist_favorite"_qs));
    // Failure is logged and returned as none, so no message reaches the caller, unlike the artist
    // and album changes.
    if (!isSuccess(r)) {
        qr::log(u"playlist favourite change failed"_qs);
        co_return std::nullopt;
    }
    const QJsonObject data = qr::data(r);
    // Once the request has succeeded there is always a value: the player's `isFavorite`, else the
    // flag that was asked for.
    co_return data.contains(u"isFavorite") ? qv::flag(data.value(u"isFavorite")) : isFavorite;
}

// ---- playback quality --------------------------------------------------------------

QCoro::Task<QqMusicClient::QualityResult> QqMusicClient::getPlaybackQuality(bool currentSongOnly) {
    const Result r = co_await m_api.qqMusicPlaybackQuality(currentSongOnly, createRequestId(u"quality"_qs));
    using F = QqMusicPlaybackQualityFailure;
    if (isSuccess(r)) {
        const auto state = QqMusicPlaybackQualityState::fromJson(qr::data(r));
        // A success whose data holds no usable quality state is reported as a failure, so a caller
        // that gets a state can rely on it having content.
        if (state.hasContent()) co_return QualityResult::success(state);
        qr::log(u"quality list unusable"_qs);
        co_return QualityResult::failure({F::failed, u"设备未返回有效的QQ音乐音质列表"_qs, std::nullopt});
    }
    const QString own = qr::message(r);
    qr::log(u"quality read failed"_qs);
    co_return QualityResult::failure({F::failed, own.isEmpty() ? u"QQ音乐音质查询失败"_qs : own, std::nullopt});
}

QCoro::Task<QqMusicClient::QualityResult> QqMusicClient::setPlaybackQuality(QString qualityKey, bool currentSongOnly) {
    // The normalized key is both sent and compared with the answer; comparing the caller's own
    // spelling could reject a switch that did take place.
    const QString key = QqMusicPlaybackQualityState::normalizeKey(qualityKey);
    const Result r = co_await m_api.setQqMusicPlaybackQuality(currentSongOnly, key, createRequestId(u"quality_set"_qs));
    // Read before the success test because both branches need it: the state on success, the error
    // details on refusal.
    const QJsonObject data = qr::data(r);
    if (isSuccess(r)) {
        const auto state = QqMusicPlaybackQualityState::fromJson(data);
        // A player that answers success but reports another quality has not switched.
        if (state.hasContent() && state.currentQualityKey == key) co_return QualityResult::success(state);
        qr::log(u"quality switch not confirmed"_qs);
        co_return QualityResult::failure(
            {QqMusicPlaybackQualityFailure::failed, u"设备未确认音质切换结果"_qs, std::nullopt});
    }
    const QString own = qr::message(r);
    QqMusicPlaybackQualityError error;
    error.sdkErrorCode = qv::nullableInteger(data.value(u"sdkErrorCode"));
    // The cause is worked out from the key, the data, the reply's code and its message. The code
    // is read only when there is a reply; without one it is passed as none.
    error.failure = QqMusicPlaybackQualityError::failureOf(
        key, data, r.ok() ? qv::nullableInteger(r->raw.value(u"code")) : std::nullopt, own);
    error.message = own.isEmpty() ? u"QQ音乐音质切换失败"_qs : own;
    qr::log(u"quality switch refused: "_qs + error.message);
    co_return QualityResult::failure(error);
}
