#pragma once
#include "app_export.h"
#include "data/models/library/home_favorite_album_item.h"
#include "data/models/library/music_model.h"
#include "data/models/library/recently_collected_artist_item.h"
#include <QList>
#include <QString>

// What Home's favourite album and artist shelves show.
class APP_EXPORT HomeFavoriteShelves {
public:
    static constexpr int kMaxEntries = 10;

    // The summary's favourite albums; without any, albums of the newest
    // favourite songs, one per album and artist, in the songs' order.
    static QList<HomeFavoriteAlbumItem> albums(const QList<HomeFavoriteAlbumItem>& favorites,
                                               const QList<MusicModel>& recentCollected);
    static QList<RecentlyCollectedArtistItem> artists(const QList<RecentlyCollectedArtistItem>& favorites);
    // "loading" only while the player is ready, nothing is shown and a read runs;
    // else "entries" or "empty".
    static QString state(bool deviceReady, bool empty, bool loading);
};
