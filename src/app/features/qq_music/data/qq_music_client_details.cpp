/*
 * Sends the browse, detail and lookup requests to the music API and turns each awaited reply into
 * records or an error the caller can show. Browse and detail replies mostly end in qqDetailRead,
 * which either builds a Failure or parses the payload into the wanted record. Hot words and the
 * song resolvers report trouble more quietly, as an empty list or nullopt. The resolvers use ids
 * already on the song first and search by name only without them, leaving the choice among hits to
 * bestNamedMatch.
 */
#include "core/async/clock.h"
#include "features/qq_music/data/qq_music_client.h"
#include "features/qq_music/data/qq_music_client_replies.h"

namespace qv = QqMusicValues;
namespace qr = QqMusicClientReplies;
using Result = QqMusicApi::Result;

namespace {
// Only a successful reply reaches Record::fromJson. Both return statements convert to
// Outcome<Record>, so a caller gets either the record or the Failure, and qr::failure has already
// logged the text by then.
template <class Record>
Outcome<Record> qqDetailRead(const Result& r, const QString& noReply, const QString& refused) {
    if (!QqMusicClient::isSuccess(r)) return qr::failure(r, noReply, refused);
    return Record::fromJson(qr::data(r));
}
// For operations that show the same text whether no reply came or the player refused.
template <class Record>
Outcome<Record> qqDetailRead(const Result& r, const QString& single) { return qqDetailRead<Record>(r, single, single); }

// Used on both sides of a comparison, so " Blue " equals "blue". Inner spaces and punctuation
// still count.
QString qqDetailFold(const QString& s) { return s.trimmed().toLower(); }
}  // namespace

// ---- browse ------------------------------------------------------------------------

QCoro::Task<Outcome<QqMusicZoneData>> QqMusicClient::getZones(QString filterId) {
    // A filter of nothing but spaces becomes empty here and is then sent as nullopt, so the API
    // call sees no filter instead of a blank one.
    filterId = filterId.trimmed();
    const Result r = co_await m_api.qqMusicZones(filterId.isEmpty() ? std::nullopt : std::optional(filterId),
                                                 createRequestId(u"zones"_qs));
    co_return qqDetailRead<QqMusicZoneData>(r, u"QQ音乐专区请求失败"_qs, u"QQ音乐专区加载失败"_qs);
}

QCoro::Task<Outcome<QqMusicPlaylistData>> QqMusicClient::getPlaylists(QString filterId, int page) {
    filterId = filterId.trimmed();
    const Result r = co_await m_api.qqMusicPlaylists(filterId.isEmpty() ? std::nullopt : std::optional(filterId), page,
                                                     createRequestId(u"playlists"_qs));
    co_return qqDetailRead<QqMusicPlaylistData>(r, u"QQ音乐歌单请求失败"_qs, u"QQ音乐歌单加载失败"_qs);
}

// Unlike the filter of getZones, these values are trimmed but still passed when empty. No nullopt
// stands for an unset filter.
QCoro::Task<Outcome<QqMusicArtistData>> QqMusicClient::getArtists(QqMusicArtistFilters f, int offset) {
    const Result r = co_await m_api.qqMusicArtists(f.area.trimmed(), f.genre.trimmed(), f.index.trimmed(), offset,
                                                   createRequestId(u"artists"_qs), f.sex.trimmed());
    co_return qqDetailRead<QqMusicArtistData>(r, u"QQ音乐歌手请求失败"_qs, u"QQ音乐歌手加载失败"_qs);
}

QCoro::Task<Outcome<QqMusicAudiobookData>> QqMusicClient::getAudiobooks() {
    const Result r = co_await m_api.qqMusicAudiobooks(createRequestId(u"audiobooks"_qs));
    co_return qqDetailRead<QqMusicAudiobookData>(r, u"QQ音乐听书请求失败"_qs, u"QQ音乐听书加载失败"_qs);
}

QCoro::Task<Outcome<QqMusicRankData>> QqMusicClient::getRanks() {
    const Result r = co_await m_api.qqMusicRanks(createRequestId(u"ranks"_qs));
    co_return qqDetailRead<QqMusicRankData>(r, u"QQ音乐排行榜请求失败"_qs, u"QQ音乐排行榜加载失败"_qs);
}

// The rank reply is reshaped into a search page so that both can share one record type. The whole
// rank counts as a single page: a limit of 30 and a count of 100 give pageSize 30 and totalCount
// 100, yet hasMore stays false.
QCoro::Task<Outcome<QqMusicSearchPageData>> QqMusicClient::getAudiobookRank(qint64 rankId) {
    const Result r = co_await m_api.qqMusicAudiobookRank(rankId, createRequestId(u"audiobook_rank"_qs));
    if (!isSuccess(r)) co_return qr::failure(r, u"QQ音乐听书榜单加载失败"_qs);
    QJsonObject data = qr::data(r);
    data.insert(u"page", 0);
    // The fallback of 50, like the 0 for the count below, applies only when nullableInteger yields
    // no value.
    data.insert(u"pageSize", qv::nullableInteger(data.value(u"limit")).value_or(50));
    data.insert(u"totalCount", qv::nullableInteger(data.value(u"count")).value_or(0));
    data.insert(u"hasMore", false);
    // Taken out so that the object given to fromJson cannot name a next page while hasMore says
    // there is none.
    data.remove(u"nextPage");
    co_return QqMusicSearchPageData::fromJson(data);
}

QCoro::Task<Outcome<QqMusicSearchPageData>> QqMusicClient::getAudiobookCategory(qint64 categoryId, qint64 subCategoryId,
                                                                               int page) {
    const Result r = co_await m_api.qqMusicAudiobookCategory(categoryId, page, createRequestId(u"audiobook_category"_qs),
                                                             subCategoryId);
    co_return qqDetailRead<QqMusicSearchPageData>(r, u"QQ音乐听书分类加载失败"_qs);
}

// An unset area is passed on as nullopt; no default is chosen here.
QCoro::Task<Outcome<QqMusicNewContentData>> QqMusicClient::getNewAlbums(std::optional<int> area) {
    const Result r = co_await m_api.qqMusicNewAlbums(area, createRequestId(u"new_albums"_qs));
    co_return qqDetailRead<QqMusicNewContentData>(r, u"QQ音乐最新专辑加载失败"_qs);
}

QCoro::Task<Outcome<QqMusicNewContentData>> QqMusicClient::getNewSongs(std::optional<int> tag) {
    const Result r = co_await m_api.qqMusicNewSongs(createRequestId(u"new_songs"_qs), tag);
    co_return qqDetailRead<QqMusicNewContentData>(r, u"QQ音乐最新单曲加载失败"_qs);
}

QCoro::Task<Outcome<QqMusicProfileData>> QqMusicClient::getProfile() {
    const Result r = co_await m_api.qqMusicMineProfile(createRequestId(u"mine_profile"_qs));
    co_return qqDetailRead<QqMusicProfileData>(r, u"QQ音乐用户信息请求失败"_qs, u"QQ音乐用户信息加载失败"_qs);
}

// ---- details -----------------------------------------------------------------------

QCoro::Task<Outcome<QqMusicContentDetailData>> QqMusicClient::getAlbumDetail(QqMusicItem album, int page) {
    // The row's general id is used only when both album ids are empty. An item from
    // qqAlbumFromSong may hold the mid in id, so with albumId "" and albumMid "M1" the request
    // carries nullopt and "M1", and does not send the mid a second time as an album id.
    std::optional<QString> albumId;
    if (!album.albumId.isEmpty()) albumId = album.albumId;
    else if (album.albumMid.isEmpty()) albumId = album.id;
    // Without either id the client sends nothing, which ends as the failure text.
    const Result r = co_await m_api.qqMusicAlbumDetail(albumId, album.albumMid, page, createRequestId(u"album_detail"_qs));
    co_return qqDetailRead<QqMusicContentDetailData>(r, u"QQ音乐专辑详情加载失败"_qs);
}

QCoro::Task<Outcome<QqMusicContentDetailData>> QqMusicClient::getPlaylistDetail(QString cursor, QqMusicItem playlist) {
    // The first nonempty of the three wins, in this order. The test does not trim, so a value of
    // spaces would count as present.
    const QString folderId = !playlist.folderId.isEmpty() ? playlist.folderId
                             : !playlist.resourceId.isEmpty() ? playlist.resourceId
                                                              : playlist.id;
    cursor = cursor.trimmed();
    const Result r = co_await m_api.qqMusicPlaylistDetail(cursor.isEmpty() ? std::nullopt : std::optional(cursor),
                                                          folderId, createRequestId(u"playlist_detail"_qs));
    co_return qqDetailRead<QqMusicContentDetailData>(r, u"QQ音乐歌单详情加载失败"_qs);
}

QCoro::Task<Outcome<QqMusicContentDetailData>> QqMusicClient::getRankDetail(int page, QqMusicItem rank) {
    // Rank requests take a number while items carry text, so the chosen id has to be converted
    // before anything is sent.
    const QString raw = rank.resourceId.isEmpty() ? rank.id : rank.resourceId;
    const auto id = qv::nullableInteger(raw);
    // Text without a usable integer, and values such as "0", end here without a request. This path
    // does not go through qr::failure, so it writes its own log line with the raw id.
    if (!id || *id <= 0) {
        qr::log(u"rank id unusable: "_qs + raw);
        co_return Failure{OutcomeKind::Refused, u"QQ音乐榜单标识不可用"_qs};
    }
    const Result r = co_await m_api.qqMusicRankDetail(page, *id, createRequestId(u"rank_detail"_qs));
    co_return qqDetailRead<QqMusicContentDetailData>(r, u"QQ音乐榜单详情加载失败"_qs);
}

QCoro::Task<Outcome<QqMusicContentDetailData>> QqMusicClient::getDailySongs() {
    const Result r = co_await m_api.qqMusicDailySongs(createRequestId(u"daily_songs"_qs));
    co_return qqDetailRead<QqMusicContentDetailData>(r, u"QQ音乐每日30首加载失败"_qs);
}

QCoro::Task<Outcome<QqMusicContentDetailData>> QqMusicClient::getPersonalSongs() {
    const Result r = co_await m_api.qqMusicPersonalSongs(createRequestId(u"personal_songs"_qs));
    co_return qqDetailRead<QqMusicContentDetailData>(r, u"QQ音乐猜你喜欢加载失败"_qs);
}

// Both ids are trimmed and sent together, even when one of them is empty; this method does not
// choose between them.
QCoro::Task<Outcome<QqMusicArtistDetailData>> QqMusicClient::getArtistDetail(QqMusicArtist artist, int page) {
    const Result r = co_await m_api.qqMusicArtistDetail(page, createRequestId(u"artist_detail"_qs), artist.id.trimmed(),
                                                        artist.mid.trimmed());
    co_return qqDetailRead<QqMusicArtistDetailData>(r, u"QQ音乐艺人详情请求失败"_qs, u"QQ音乐艺人详情加载失败"_qs);
}

QCoro::Task<Outcome<QqMusicSearchPageData>> QqMusicClient::getArtistAlbums(QqMusicArtist artist, int page) {
    const Result r = co_await m_api.qqMusicArtistAlbums(page, createRequestId(u"artist_albums"_qs), artist.id.trimmed(),
                                                        artist.mid.trimmed());
    co_return qqDetailRead<QqMusicSearchPageData>(r, u"QQ音乐艺人专辑请求失败"_qs, u"QQ音乐艺人专辑加载失败"_qs);
}

// ---- hot words and song resolution ---------------------------------------------------

QCoro::Task<QStringList> QqMusicClient::getHotKeywords() {
    // Failure has no separate result here: a failed request, a reply without an items array and an
    // empty array all give an empty list. Reading items before the success check works because
    // qr::data returns an empty object when no reply came.
    const Result r = co_await m_api.qqMusicHotKeywords(createRequestId(u"hot_keywords"_qs));
    const QJsonValue items = qr::data(r).value(u"items");
    if (!isSuccess(r) || !items.isArray()) co_return QStringList();
    static const QStringList keys{QStringLiteral("keyword"), QStringLiteral("title"), QStringLiteral("name"),
                                  QStringLiteral("word"), QStringLiteral("searchWord")};
    QStringList out;
    for (const QJsonValue& e : items.toArray()) {
        // An entry may be a plain string or an object that keeps its word under one of the keys
        // above.
        const QString word = e.isString() ? e.toString().trimmed() : qv::firstText(qv::map(e), keys);
        // The comparison is case-sensitive, so "Jay" and "jay" are both kept. The linear search
        // stays cheap because the list never passes 12 words.
        if (!word.isEmpty() && !out.contains(word)) out.append(word);
        // The limit counts kept words, not entries read. With 20 entries of which 5 are blank or
        // repeated, the list still fills to 12.
        if (out.size() == 12) break;
    }
    co_return out;
}

// The first pass wants title and secondary text to match, the second accepts the title alone, and
// within a pass the earliest hit wins. For hits "Blue / Ann" and "Blue / Bob", secondary "bob"
// picks the second, while "Cy" falls through to the first. There is no partial matching. A blank
// name would match a blank title, so callers rule it out beforehand.
std::optional<QqMusicItem> QqMusicClient::bestNamedMatch(const QList<QqMusicItem>& hits, const QString& name,
                                                         const QString& secondary) {
    const QString wanted = qqDetailFold(name), by = qqDetailFold(secondary);
    if (!by.isEmpty())
        for (const QqMusicItem& h : hits)
            if (qqDetailFold(h.title) == wanted && qqDetailFold(h.secondaryText()) == by) return h;
    for (const QqMusicItem& h : hits)
        if (qqDetailFold(h.title) == wanted) return h;
    return std::nullopt;
}

namespace {
// Builds an album row from what the song already holds, without a request. The artwork is the
// song's own.
QqMusicItem qqAlbumFromSong(const QqMusicItem& song) {
    QqMusicItem a;
    a.resourceType = QStringLiteral("album");
    // Only id falls back to the mid. albumId and resourceId stay empty in that case, so later code
    // can still tell which kind of id it has.
    a.id = song.albumId.isEmpty() ? song.albumMid : song.albumId;
    a.resourceId = a.albumId = song.albumId;
    a.albumMid = song.albumMid;
    a.title = song.album;
    a.artist = song.artist;
    a.artworkUrl = song.artworkUrl;
    a.playable = true;
    return a;
}
bool qqHasAlbumIds(const QqMusicItem& s) { return !s.albumId.isEmpty() || !s.albumMid.isEmpty(); }
}  // namespace

// Makes at most two requests, one after the other: a song search to recover missing album details,
// then an album search by name. A failed request gives nullopt or moves on to the next step, so
// the caller cannot tell an error from no match.
QCoro::Task<std::optional<QqMusicItem>> QqMusicClient::resolveAlbumForSong(QqMusicItem song) {
    if (qqHasAlbumIds(song)) co_return qqAlbumFromSong(song);
    QString name = song.album.trimmed();
    const QString title = song.title.trimmed();
    QString singer;
    // This lookup needs a title to search for and a song id to recognise the right hit; the title
    // alone could pick another song.
    if (name.isEmpty() && !title.isEmpty() && (!song.songId.isEmpty() || !song.songMid.isEmpty())) {
        // The same song found by its title may carry the album the row lacks.
        const Result r = co_await m_api.qqMusicSearchSongs(title, 20, createRequestId(u"resolve_album_song"_qs));
        if (isSuccess(r)) {
            const QList<QqMusicItem> hits = QqMusicSearchPageData::fromJson(qr::data(r)).items;
            std::optional<QqMusicItem> same;
            // All hits are tried by songId before any by songMid, so an id match further down
            // beats a mid match at the top. The isEmpty tests keep a missing id from matching a
            // hit that lacks it too.
            for (const QqMusicItem& h : hits)
                if (!same && !song.songId.isEmpty() && h.songId == song.songId) same = h;
            for (const QqMusicItem& h : hits)
                if (!same && !song.songMid.isEmpty() && h.songMid == song.songMid) same = h;
            if (same && qqHasAlbumIds(*same)) co_return qqAlbumFromSong(*same);
            // The hit has no album ids but may still name the album. Its name and artist then feed
            // the album search below.
            if (same) {
                name = same->album.trimmed();
                singer = same->artist.trimmed();
            }
        }
    }
    // Also reached when the song search failed or found no match, since name is still empty then.
    if (name.isEmpty()) co_return std::nullopt;
    // The artist of the matched hit takes precedence; the song's own fills in when there was no
    // lookup or the hit named none.
    if (singer.isEmpty()) singer = song.artist.trimmed();
    const Result r = co_await m_api.qqMusicSearchAlbums(name, 20, createRequestId(u"resolve_album"_qs));
    if (!isSuccess(r)) co_return std::nullopt;
    co_return bestNamedMatch(QqMusicSearchPageData::fromJson(qr::data(r)).items, name, singer);
}

// With a singer id or mid the artist row is built from the song at once; otherwise one search by
// artist name decides.
QCoro::Task<std::optional<QqMusicItem>> QqMusicClient::resolveArtistForSong(QqMusicItem song) {
    if (!song.singerId.isEmpty() || !song.singerMid.isEmpty()) {
        QqMusicItem a;
        a.resourceType = QStringLiteral("artist");
        a.id = song.singerId.isEmpty() ? song.singerMid : song.singerId;
        a.resourceId = a.singerId = song.singerId;
        a.singerMid = song.singerMid;
        a.title = song.artist;
        a.artworkUrl = song.artworkUrl;
        a.playable = true;
        co_return a;
    }
    const QString name = song.artist.trimmed();
    if (name.isEmpty()) co_return std::nullopt;
    const Result r = co_await m_api.qqMusicSearchArtists(name, 20, createRequestId(u"resolve_artist"_qs));
    if (!isSuccess(r)) co_return std::nullopt;
    // The empty secondary text skips the first pass of bestNamedMatch, so the earliest hit with
    // the same name is taken.
    co_return bestNamedMatch(QqMusicSearchPageData::fromJson(qr::data(r)).items, name, QString());
}
