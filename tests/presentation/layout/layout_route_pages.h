#pragma once
#include "fake_music_library.h"
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace LayoutRouteSweep {

// The NetEase playlist the stage's catalogue holds rows for.
inline const QString kNetEasePlaylistId = QStringLiteral("pl25");

// The Kugou album, playlist and category the stage's platform has rows for.
inline const QString kKugouAlbumId = QStringLiteral("ka1");
inline const QString kKugouPlaylistId = QStringLiteral("kp1");
inline const QString kKugouCategoryId = QStringLiteral("c1");

// What an opener hands a page that shows one thing (an album, a playlist, an
// artist), pointing at the fake player's or the fake catalogue's rows, so the
// page's first state has rows to lay out; an empty map for a page that finds
// its own.
inline QVariantMap pageProperties(const QString& route, const FakeMusicLibrary& library) {
    const FakeMusicLibrary::Song song = library.song(0);
    const QVariantMap neteasePlaylist{{QStringLiteral("id"), kNetEasePlaylistId},
                                      {QStringLiteral("title"), QStringLiteral("Morning List")},
                                      {QStringLiteral("subtitle"), QStringLiteral("Lin")},
                                      {QStringLiteral("resourceType"), QStringLiteral("playlist")}};
    if (route == QLatin1String("PlaylistSongsScreen"))
        return {{QStringLiteral("playlistId"), QStringLiteral("1")},
                {QStringLiteral("playlistName"), QStringLiteral("Late Night")},
                {QStringLiteral("songCount"), 12}};
    if (route == QLatin1String("AlbumSongsScreen"))
        return {{QStringLiteral("albumName"), song.album}, {QStringLiteral("albumLookupName"), song.album},
                {QStringLiteral("artistName"), song.artist}};
    if (route == QLatin1String("ArtistDetailScreen")) return {{QStringLiteral("artistName"), song.artist}};
    // As Settings opens it: with the withdrawal of consent.
    if (route == QLatin1String("PrivacyPolicyScreen")) return {{QStringLiteral("showWithdrawConsent"), true}};
    if (route == QLatin1String("NetEasePlaylistDetailPage") || route == QLatin1String("NetEaseToplistDetailPage"))
        return {{QStringLiteral("card"), neteasePlaylist}};
    if (route == QLatin1String("KugouAlbumDetailPage"))
        return {{QStringLiteral("albumId"), kKugouAlbumId}, {QStringLiteral("albumTitle"), QStringLiteral("Pop Album")},
                {QStringLiteral("artistName"), QStringLiteral("Singer")}};
    if (route == QLatin1String("KugouPlaylistDetailPage"))
        return {{QStringLiteral("playlistId"), kKugouPlaylistId}, {QStringLiteral("playlistTitle"), QStringLiteral("Road Trip")},
                {QStringLiteral("songCount"), 6}};
    if (route.startsWith(QLatin1String("KugouCategory")))
        return {{QStringLiteral("categoryId"), kKugouCategoryId}, {QStringLiteral("categoryName"), QStringLiteral("Pop")}};
    if (route.startsWith(QLatin1String("KugouSinger")))
        return {{QStringLiteral("singerId"), QStringLiteral("s1")}, {QStringLiteral("singerName"), QStringLiteral("Singer")}};
    return {};
}

// The items that show a page's rows have come, for a page that asks a
// service for them; none for one whose first state is drawn at once. A page
// whose sections come one by one names one row of each above the fold.
inline QStringList rowsShownBy(const QString& route) {
    if (route == QLatin1String("NetEasePlaylistDetailPage")) return {QStringLiteral("netease-playlist-song-0")};
    if (route == QLatin1String("NetEaseMusicPage"))
        return {QStringLiteral("netease-card-heart-0"), QStringLiteral("netease-card-playlists-0")};
    if (route == QLatin1String("PlaylistSongsScreen")) return {QStringLiteral("song-row-more")};
    // Kugou's detail pages ask the platform only once the player has handed over the account.
    if (route == QLatin1String("KugouCategoryDetailPage")) return {QStringLiteral("kugou-category-hot-0")};
    if (route == QLatin1String("KugouSingerDetailPage")) return {QStringLiteral("kugou-singer-hot-0")};
    return {};
}

}  // namespace LayoutRouteSweep
