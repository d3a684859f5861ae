/*
 * Reads JSON items for songs, playlists, albums and singers, whose keys come in several spellings,
 * into DTOs or camelCase JSON. Apart from playlists, an item is first flattened so that nested and
 * outer fields sit in one map, then each field takes the first of its keys that holds a value.
 * Songs resolve their singers before anything else, since the display name and singer id are
 * derived from that list. The playlist predicates at the end work on the already parsed DTO and
 * recognise the special favourites containers by id, extra id or name. No state is kept between
 * calls.
 */
#include "features/kugou_music/domain/kugou_song_records.h"
#include "features/kugou_music/domain/kugou_value_readers.h"
#include <QRegularExpression>
#include <QSet>

namespace {
using R = KugouValueReaders;
// Shared by both song parsers. The first key holding a non-null value wins, even when that value
// is 0.
const QStringList kDurationKeys{"duration", "duration_ms", "durationMs", "time_length", "timeLength", "timelen"};

// Keeps the first singer for each key and the incoming order. The key is the id when there is one,
// else the lower-cased name; the two prefixes stop an id "12" from clashing with a singer named
// "12". Two id-less singers "Ann" and "ann" become "Ann", while an "Ann" with id 7 and an "Ann"
// without an id both stay, as their keys differ.
QList<KugouSongSingerDto> dedupe(const QList<KugouSongSingerDto>& singers) {
    QList<KugouSongSingerDto> out;
    QSet<QString> keys;
    for (const KugouSongSingerDto& s : singers) {
        const QString id = s.id.trimmed();
        const QString name = s.name.trimmed();
        if (id.isEmpty() && name.isEmpty()) continue;
        const QString key = id.isEmpty() ? QStringLiteral("name:") + name.toLower() : QStringLiteral("id:") + id;
        if (keys.contains(key)) continue;
        keys.insert(key);
        out.append(s);
    }
    return out;
}

// An empty result means no list or no named singer in it; both album parsers take that as the sign
// to fall back to the flat name fields.
QString albumSingerNames(const QJsonObject& merged) {
    const auto list = R::firstValue(merged, {"singers", "artists", "artist_list"});
    QStringList names;
    if (list)
        for (const QJsonObject& singer : R::asListOfMaps(*list))
            if (const QString n = R::readString(singer, {"singer_name", "singerName", "name"}); !n.isEmpty()) names.append(n);
    return names.join(QStringLiteral(" / "));
}
}  // namespace

// Cuts at slashes and commas, half or full width, and at the enumeration comma, dropping empty
// pieces: "A / B、C" gives A, B, C and "A//B" gives A, B. An ampersand is no separator, so "A & B"
// stays one name.
QStringList KugouSongRecords::splitSingerNames(const QString& text) {
    static const QRegularExpression separators(QStringLiteral("\\s*(?:/|／|、|,|，)\\s*"));
    QStringList out;
    const QString t = text.trimmed();
    if (t.isEmpty()) return out;
    for (const QString& piece : t.split(separators))
        if (!piece.trimmed().isEmpty()) out.append(piece.trimmed());
    return out;
}

// Prefers a structured singer list and turns to the record's flat fields when that list is absent,
// is no array or yields nobody. Either way the result passes through dedupe, so callers get no
// singer lacking both id and name.
QList<KugouSongSingerDto> KugouSongRecords::parseSongSingers(const QJsonObject& record) {
    QList<KugouSongSingerDto> singers;
    const auto list = R::firstValue(record, {"singers", "artists", "artist_list", "singer_list", "singerList",
                                             "singer_infos", "singerInfos"});
    if (list)
        for (const QJsonObject& entry : R::asListOfMaps(*list)) {
            KugouSongSingerDto s;
            s.name = R::readString(entry, {"singer_name", "singerName", "artist_name", "artistName", "name"});
            s.id = R::readString(entry, {"singer_id", "singerId", "artist_id", "artistId", "id"});
            s.imageUrl = R::normalizeImage(R::readString(
                entry, {"singer_img", "singerImg", "artist_img", "artistImg", "avatar", "avatarUrl", "img", "pic", "image"}));
            // asListOfMaps turns an array element that is no object into an empty map; such an
            // entry has neither id nor name and is dropped here.
            if (s.id.isEmpty() && s.name.isEmpty()) continue;
            singers.append(s);
        }
    if (singers.isEmpty()) {
        // A plain "id" is not among these keys, because on the record itself it is the song's id,
        // as parseFavoriteSong reads it.
        const QString id = R::readString(record, {"singer_id", "singerId", "artist_id", "artistId"});
        const QString image = R::normalizeImage(R::readString(
            record, {"singer_img", "singerImg", "artist_img", "artistImg", "avatar", "avatarUrl", "img", "pic"}));
        const QStringList names = splitSingerNames(R::readString(
            record, {"singer_name_bak", "singerNameBak", "singer_name", "singerName", "artist", "artistName", "author",
                     "authorName"}));
        // An id without a name still makes a singer, so singerFirstId can find it; an image alone
        // does not.
        if (names.isEmpty()) return id.isEmpty() ? QList<KugouSongSingerDto>{} : QList<KugouSongSingerDto>{{id, {}, image}};
        // The flat fields hold one id and one image, and they go to the first name. With id 7 and
        // the text "A/B", A gets 7 and the image while B has just a name.
        for (int i = 0; i < names.size(); ++i)
            singers.append(i == 0 ? KugouSongSingerDto{id, names.at(i), image} : KugouSongSingerDto{{}, names.at(i), {}});
    }
    return dedupe(singers);
}

// The fallback is returned untouched, and just when no singer has a name; one named singer is
// enough to ignore it.
QString KugouSongRecords::singerDisplayName(const QList<KugouSongSingerDto>& singers, const QString& fallback) {
    QStringList names;
    for (const KugouSongSingerDto& s : singers)
        if (!s.name.trimmed().isEmpty()) names.append(s.name.trimmed());
    return names.isEmpty() ? fallback : names.join(QStringLiteral(" / "));
}

// Skips singers without an id, so the result may belong to a later singer than the first one.
QString KugouSongRecords::singerFirstId(const QList<KugouSongSingerDto>& singers) {
    for (const KugouSongSingerDto& s : singers)
        if (!s.id.trimmed().isEmpty()) return s.id.trimmed();
    return {};
}

// Also reads extraId, which parseSearchSong leaves empty; the other fields follow the same key
// lists in both, so a new key spelling has to be added in both places.
KugouPlaylistSongDto KugouSongRecords::parseFavoriteSong(const QJsonObject& item) {
    // The first of these keys that holds a value supplies the nested map, and the item's own
    // fields override it: {"base": {"song_id": "9", "name": "x"}, "name": "y"} reads as song 9
    // named y.
    const QJsonObject m = R::flatten(item, {"base", "song", "info"});
    KugouPlaylistSongDto s;
    s.singers = parseSongSingers(m);
    s.songId = R::readString(m, {"song_id", "songId", "id"});
    s.songName = R::readString(m, {"song_name", "songName", "name"});
    // The name is rebuilt from the parsed singers, so a flat "A、B" is shown as "A / B".
    s.singerName = singerDisplayName(s.singers, R::readString(m, {"singer_name_bak", "singerNameBak", "singer_name", "singerName"}));
    s.albumId = R::readString(m, {"album_id", "albumId"});
    s.albumName = R::readString(m, {"album_name", "albumName"});
    s.coverUrl = R::normalizeImage(R::readString(m, {"album_img", "albumImg", "pic"}));
    s.singerId = singerFirstId(s.singers);
    // Needed when a singer list has names but no ids: parseSongSingers then never looks at the
    // record's own singer id.
    if (s.singerId.isEmpty()) s.singerId = R::readString(m, {"singer_id", "singerId"});
    s.qualityLabel = R::resolvePreferredQualityLabel(m);
    s.duration = R::readInt(m, kDurationKeys);
    s.extraId = R::readString(m, {"song_extra_id", "songExtraId", "extra_id", "extraId", "audio_id", "audioId",
                                  "favorite_id", "favoriteId"});
    return s;
}

// Same reading as parseFavoriteSong, without the extra id.
KugouPlaylistSongDto KugouSongRecords::parseSearchSong(const QJsonObject& item) {
    const QJsonObject m = R::flatten(item, {"base", "song", "info"});
    KugouPlaylistSongDto s;
    s.singers = parseSongSingers(m);
    s.songId = R::readString(m, {"song_id", "songId", "id"});
    s.songName = R::readString(m, {"song_name", "songName", "name"});
    s.singerId = singerFirstId(s.singers);
    if (s.singerId.isEmpty()) s.singerId = R::readString(m, {"singer_id", "singerId"});
    s.singerName = singerDisplayName(s.singers, R::readString(m, {"singer_name_bak", "singerNameBak", "singer_name", "singerName"}));
    s.albumId = R::readString(m, {"album_id", "albumId"});
    s.albumName = R::readString(m, {"album_name", "albumName"});
    s.coverUrl = R::normalizeImage(R::readString(m, {"album_img", "albumImg", "pic"}));
    s.qualityLabel = R::resolvePreferredQualityLabel(m);
    s.duration = R::readInt(m, kDurationKeys);
    return s;
}

// Reads the item as it is, without flattening, so nested fields are not seen. The plain "id" comes
// last, after the more specific spellings.
KugouMinePlaylistDto KugouSongRecords::parseMinePlaylist(const QJsonObject& item) {
    KugouMinePlaylistDto p;
    p.playlistId = R::readString(item, {"playlist_id", "playlistId", "playlistid", "playlistID", "list_id", "listId",
                                        "songlist_id", "songListId", "global_collection_id", "globalCollectionId", "id"});
    p.name = R::readString(item, {"playlist_name", "playlistName", "name", "title"});
    p.coverUrl = R::normalizeImage(R::readString(item, {"pic", "image", "img", "cover", "cover_img"}));
    p.songCount = R::readInt(item, {"total", "song_count", "songCount", "count"});
    p.intro = R::readString(item, {"intro", "description", "desc", "subtitle"});
    // isDefaultFavoritePlaylist and isLikedFavoriteSongsPlaylist compare this with "1" and "2";
    // readString turns a JSON number 2 into "2", so both number and text match.
    p.playlistExtraId = R::readString(item, {"playlist_extra_id", "playlistExtraId", "playlist_extraid",
                                             "playlistExtraID", "extra_id", "extraId"});
    return p;
}

QJsonObject KugouSongRecords::parseSearchAlbum(const QJsonObject& item) {
    const QJsonObject m = R::flatten(item, {"base", "album", "info"});
    QString singer = albumSingerNames(m);
    if (singer.isEmpty()) singer = R::readString(m, {"singer_name", "singerName", "singer_name_bak", "singerNameBak"});
    // Each key is present in the result even when its source is missing: texts are then empty and
    // songCount is 0. The spelling pbulish_time is matched literally as one more source key.
    return {{"albumId", R::readString(m, {"album_id", "albumId", "id"})},
            {"albumName", R::readString(m, {"album_name", "albumName", "name"})},
            {"singerName", singer},
            {"coverUrl", R::normalizeImage(R::readString(m, {"album_img", "albumImg", "pic"}))},
            {"intro", R::readString(m, {"intro", "description", "desc"})},
            {"qualityLabel", R::resolvePreferredQualityLabel(m)},
            {"publishTime", R::readString(m, {"publish_time", "publishTime", "publish_date", "publishDate", "pbulish_time"})},
            {"songCount", R::readInt(m, {"song_cnt", "songCnt", "song_count", "songCount"})}};
}

QJsonObject KugouSongRecords::parseSearchSinger(const QJsonObject& item) {
    const QJsonObject m = R::flatten(item, {"base", "singer", "info"});
    // One value fills both subtitle and shortIntro below, so the two stay equal.
    const QString shortIntro = R::readString(m, {"short_intro", "shortIntro", "identity", "type"});
    return {{"singerId", R::readString(m, {"singer_id", "singerId", "id"})},
            {"singerName", R::readString(m, {"singer_name", "singerName", "name"})},
            {"coverUrl", R::normalizeImage(R::readString(m, {"singer_img", "singerImg", "avatar", "avatarUrl", "img"}))},
            {"intro", R::readString(m, {"intro", "introduction", "desc", "description"})},
            {"subtitle", shortIntro},
            {"shortIntro", shortIntro}};
}

// Beyond what parseSearchAlbum gives, this adds the singer's id and the album's extra id, and
// accepts "total" as the song count.
QJsonObject KugouSongRecords::parseMineFavoriteAlbum(const QJsonObject& item) {
    const QJsonObject m = R::flatten(item, {"base", "album", "info"});
    QString singerId;
    if (const auto list = R::firstValue(m, {"singers", "artists", "artist_list"})) {
        const QList<QJsonObject> singers = R::asListOfMaps(*list);
        // Just the first listed singer is asked for an id; if it has none, the album's flat singer
        // id is used. The emptiness check guards first(), which must not be called on an empty
        // list.
        if (!singers.isEmpty()) singerId = R::readString(singers.first(), {"singer_id", "singerId", "id"});
    }
    if (singerId.isEmpty()) singerId = R::readString(m, {"singer_id", "singerId"});
    QString singer = albumSingerNames(m);
    // Here singer_name_bak goes before singer_name, the reverse of parseSearchAlbum.
    if (singer.isEmpty()) singer = R::readString(m, {"singer_name_bak", "singerNameBak", "singer_name", "singerName"});
    return {{"albumId", R::readString(m, {"album_id", "albumId", "id"})},
            {"albumName", R::readString(m, {"album_name", "albumName", "name"})},
            {"coverUrl", R::normalizeImage(R::readString(m, {"album_img", "albumImg", "pic"}))},
            {"singerId", singerId},
            {"singerName", singer},
            {"intro", R::readString(m, {"intro", "description", "desc"})},
            {"qualityLabel", R::resolvePreferredQualityLabel(m)},
            {"publishTime", R::readString(m, {"publish_time", "publishTime", "publish_date", "publishDate"})},
            {"albumExtraId", R::readString(m, {"album_extra_id", "albumExtraId"})},
            {"songCount", R::readInt(m, {"song_count", "songCount", "song_cnt", "songCnt", "total"})}};
}

QJsonObject KugouSongRecords::parseMineFavoriteSinger(const QJsonObject& item) {
    const QJsonObject m = R::flatten(item, {"base", "singer", "info"});
    return {{"singerId", R::readString(m, {"singer_id", "singerId", "id"})},
            {"singerName", R::readString(m, {"singer_name", "singerName", "name"})},
            {"coverUrl", R::normalizeImage(R::readString(m, {"singer_img", "singerImg", "avatar", "avatarUrl", "img", "pic"}))}};
}

bool KugouSongRecords::isFavoriteContainerPlaylistName(const QString& name) {
    const QString n = name.trimmed().remove(u' ').toLower();
    // The name was lower-cased and stripped of blanks, so words in this list must be written that
    // way too. Matching is by containment: "My Liked Songs" becomes "mylikedsongs" and matches.
    for (const char16_t* word : {u"我喜欢", u"我喜歡", u"收藏单曲", u"收藏單曲", u"喜欢的音乐", u"喜歡的音樂", u"likedsongs", u"favoritesongs"})
        if (n.contains(QStringView(word))) return true;
    return false;
}

bool KugouSongRecords::isDefaultFavoritePlaylist(const KugouMinePlaylistDto& p) {
    // The leading underscore matters: an id ending in "_1_0" matches, one ending in "_11_0" does
    // not.
    if (p.playlistExtraId.trimmed() == u"1" || p.playlistId.trimmed().endsWith(u"_1_0")) return true;
    const QString n = p.name.trimmed().remove(u' ');
    return n.contains(u"默认收藏") || n.contains(u"默認收藏");
}

// One sign is enough: the name, the extra id 2 or the id's ending. isHiddenSelfPlaylist combines
// this with the default favourites check.
bool KugouSongRecords::isLikedFavoriteSongsPlaylist(const KugouMinePlaylistDto& p) {
    return isFavoriteContainerPlaylistName(p.name) || p.playlistExtraId.trimmed() == u"2" ||
           p.playlistId.trimmed().endsWith(u"_2_0");
}
