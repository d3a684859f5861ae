/*
 * Builds fixed cards in memory, with no request and no failure path. The lists all go through
 * placeholderCard, which sets the marker isPlaceholder reads back, so a new list must use it too
 * or its cards would pass for fetched ones. Each call builds its list anew, so a caller may change
 * the result without affecting later calls.
 */
#include "features/netease_music/data/netease_home_placeholders.h"

namespace {
const QString kCover = QStringLiteral("assets/images/icon_music_cover.webp");

// Gives every card the same seven keys, so code that reads a card finds them whatever the section;
// song and chart cards add their own on top.
QJsonObject placeholderCard(const QString& id, const QString& title, const QString& subtitle, const QString& cover,
                            const QString& type, const QString& category = {}) {
    QJsonObject c{{u"id"_qs, id},          {u"title"_qs, title},         {u"subtitle"_qs, subtitle},
                  {u"coverUrl"_qs, cover}, {u"resourceType"_qs, type},   {u"vipPlayFlag"_qs, false},
                  {u"placeholder"_qs, true}};
    // The key is left out rather than stored empty, so among these lists only the chart cards
    // carry a category.
    if (!category.isEmpty()) c.insert(u"category"_qs, category);
    return c;
}
}  // namespace

// A card without the key yields an undefined value, which toBool() turns into false, so fetched
// cards need no marker of their own.
bool NetEaseHomePlaceholders::isPlaceholder(const QJsonObject& card) { return card.value(u"placeholder").toBool(); }

// The resourceType tells these three apart. The heart card's "user_like" is the same type
// NetEaseHomeSongs::heartSongs looks for among the daily-mix blocks.
QList<QJsonObject> NetEaseHomePlaceholders::quickCards() {
    return {placeholderCard(u"quick_daily"_qs, u"Daily Picks"_qs, u"Today's songs"_qs, kCover, u"daily_song_rec"_qs),
            placeholderCard(u"quick_heart"_qs, u"Heart Mode"_qs, u"Similar songs"_qs, kCover, u"user_like"_qs),
            placeholderCard(u"quick_roam"_qs, u"Roam"_qs, u"Endless listening"_qs, kNoImage, u"fm"_qs)};
}

// The subtitle is a name on the first card and a mood or genre on the others, so it can't be read
// as an artist here.
QList<QJsonObject> NetEaseHomePlaceholders::recommendPlaylists() {
    return {placeholderCard(u"playlist_1"_qs, u"Evening Favourites"_qs, u"Lin Ran"_qs, kNoImage, u"playlist"_qs),
            placeholderCard(u"playlist_2"_qs, u"Quiet Piano"_qs, u"Calm"_qs, kCover, u"playlist"_qs),
            placeholderCard(u"playlist_3"_qs, u"Road Trip Rock"_qs, u"Rock"_qs, u"assets/images/icon_cover.png"_qs,
                            u"playlist"_qs),
            placeholderCard(u"playlist_4"_qs, u"Morning Folk"_qs, u"Folk"_qs, kCover, u"playlist"_qs)};
}

QList<QJsonObject> NetEaseHomePlaceholders::heartSongs() {
    const auto song = [](const QString& id, const QString& title, const QString& artist, bool vip) {
        QJsonObject c = placeholderCard(id, title, artist, kCover, u"song"_qs);
        // One id goes under three keys: song_1 is its card's id, extSongId and songId, so a reader
        // that prefers one key and falls back to another gets the same answer.
        c.insert(u"extSongId"_qs, id);
        c.insert(u"songId"_qs, id);
        c.insert(u"artist"_qs, artist);
        // insert() replaces the false set by placeholderCard, so song_1 to song_3 end up true and
        // song_4 false.
        c.insert(u"vipPlayFlag"_qs, vip);
        return c;
    };
    return {song(u"song_1"_qs, u"Summer Rain"_qs, u"Lin Ran"_qs, true),
            song(u"song_2"_qs, u"Harbour Lights"_qs, u"Mo Qing"_qs, true),
            song(u"song_3"_qs, u"Paper Boats"_qs, u"Ash Lane"_qs, true),
            song(u"song_4"_qs, u"Slow Tide"_qs, u"Yu Bai"_qs, false)};
}

// The empty subtitle is still stored, as an empty string, so the key exists on artist cards as
// well.
QList<QJsonObject> NetEaseHomePlaceholders::artists() {
    return {placeholderCard(u"artist_1"_qs, u"Lin Ran"_qs, {}, kCover, u"artist"_qs),
            placeholderCard(u"artist_2"_qs, u"Mo Qing"_qs, {}, kCover, u"artist"_qs),
            placeholderCard(u"artist_3"_qs, u"Ash Lane"_qs, {}, kCover, u"artist"_qs)};
}

QList<QJsonObject> NetEaseHomePlaceholders::toplists() {
    const auto top = [](int n, const QString& title, const QString& subtitle, const QString& cover,
                        const QString& category) {
        // The number only forms the id: 1 gives top_1 and 10 gives top_10. Sorted as text, top_10
        // would come before top_2, so the list's own order is the one to keep.
        return placeholderCard(u"top_"_qs + QString::number(n), title, subtitle, cover, u"toplist"_qs, category);
    };
    // Charts of one category stand next to each other: four OFFICIAL, then two each of GLOBAL,
    // LANGUAGE and FEATURE.
    return {top(1, u"Soaring Chart"_qs, u"Updated hourly"_qs, kCover, u"OFFICIAL"_qs),
            top(2, u"New Songs Chart"_qs, u"Updated daily"_qs, kCover, u"OFFICIAL"_qs),
            top(3, u"Hot Songs Chart"_qs, u"Realtime trend"_qs, kCover, u"OFFICIAL"_qs),
            top(4, u"Originals Chart"_qs, u"Updated daily"_qs, kCover, u"OFFICIAL"_qs),
            top(5, u"US Billboard"_qs, u"Updated weekly"_qs, u"assets/images/icon_rock_detail.png"_qs, u"GLOBAL"_qs),
            top(6, u"UK Chart"_qs, u"Updated weekly"_qs, u"assets/images/icon_rock.png"_qs, u"GLOBAL"_qs),
            top(7, u"Mandarin Chart"_qs, u"Updated daily"_qs, u"assets/images/icon_electron.png"_qs, u"LANGUAGE"_qs),
            top(8, u"KR/JP Chart"_qs, u"Updated daily"_qs, kCover, u"LANGUAGE"_qs),
            top(9, u"Electronic Chart"_qs, u"Updated daily"_qs, u"assets/images/icon_album_play.png"_qs, u"FEATURE"_qs),
            top(10, u"Tradition Chart"_qs, u"Updated daily"_qs, u"assets/images/icon_cover.png"_qs, u"FEATURE"_qs)};
}

// The artist's name is only in the subtitle here; unlike the heart songs, these cards have no
// artist key.
QList<QJsonObject> NetEaseHomePlaceholders::albums() {
    return {placeholderCard(u"album_1"_qs, u"City Nights"_qs, u"Lin Ran"_qs, kCover, u"album"_qs),
            placeholderCard(u"album_2"_qs, u"Open Water"_qs, u"Mo Qing"_qs, u"assets/images/icon_album_play.png"_qs,
                            u"album"_qs),
            placeholderCard(u"album_3"_qs, u"Long Way Home"_qs, u"Ash Lane"_qs, u"assets/images/icon_cover.png"_qs,
                            u"album"_qs)};
}

// The type is "radar" although the subtitle says playlist, so a check for the "playlist" type does
// not match these cards.
QList<QJsonObject> NetEaseHomePlaceholders::radarCards() {
    return {placeholderCard(u"radar_1"_qs, u"Night in Sync"_qs, u"Radar Playlist"_qs,
                            u"assets/images/icon_rock_detail.png"_qs, u"radar"_qs),
            placeholderCard(u"radar_2"_qs, u"Songs You May Love Today"_qs, u"Radar Playlist"_qs,
                            u"assets/images/icon_electron.png"_qs, u"radar"_qs),
            placeholderCard(u"radar_3"_qs, u"You Both Like"_qs, u"Radar Playlist"_qs, u"assets/images/icon_rock.png"_qs,
                            u"radar"_qs)};
}
