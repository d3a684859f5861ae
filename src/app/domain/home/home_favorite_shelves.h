#pragma once
#include "app_export.h"
#include "data/models/library/home_favorite_album_item.h"
#include "data/models/library/music_model.h"
#include "data/models/library/recently_collected_artist_item.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// What Home's favourite album and artist shelves show.
class APP_EXPORT HomeFavoriteShelves {
public:
    static constexpr int kMaxEntries = 10;

    // The summary's favourite albums; without any, the locally kept ones
    // ({album, artist, coverArt, songCount as text}); without those, albums of
    // the newest favourite songs, one per album and artist, in the songs' order.
    static QList<HomeFavoriteAlbumItem> albums(const QList<HomeFavoriteAlbumItem>& favorites,
                                               const QList<QVariantMap>& localAlbums,
                                               const QList<MusicModel>& recentCollected);
    // The summary's favourite artists; without any, the locally followed names.
    static QList<RecentlyCollectedArtistItem> artists(const QList<RecentlyCollectedArtistItem>& favorites,
                                                      const QStringList& localArtists);
    // "loading" only while the player is ready, nothing is shown and a read runs;
    // "unavailable" when nothing is shown because the local read failed (an
    // empty shelf would claim there are none); else "entries" or "empty".
    static QString state(bool deviceReady, bool empty, bool loading, bool unreadable = false);
};
