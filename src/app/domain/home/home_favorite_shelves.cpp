#include "domain/home/home_favorite_shelves.h"
#include <QSet>

QList<HomeFavoriteAlbumItem> HomeFavoriteShelves::albums(const QList<HomeFavoriteAlbumItem>& favorites,
                                                         const QList<MusicModel>& recentCollected) {
    if (!favorites.isEmpty()) return favorites.mid(0, kMaxEntries);
    QList<HomeFavoriteAlbumItem> out;
    QSet<QString> taken;
    for (const MusicModel& song : recentCollected) {
        const QString album = song.album.value_or(QString()).trimmed();
        if (album.isEmpty()) continue;
        const QString artist = song.artist.value_or(QString()).trimmed();
        const QString key = album + QChar(0) + artist;
        if (taken.contains(key)) continue;
        taken.insert(key);
        out.append(HomeFavoriteAlbumItem{album, artist, song.coverArt.value_or(QString()).trimmed(), 0});
        if (out.size() == kMaxEntries) break;
    }
    return out;
}

QList<RecentlyCollectedArtistItem> HomeFavoriteShelves::artists(const QList<RecentlyCollectedArtistItem>& favorites) {
    return favorites.mid(0, kMaxEntries);
}

QString HomeFavoriteShelves::state(bool deviceReady, bool empty, bool loading) {
    if (!empty) return QStringLiteral("entries");
    return deviceReady && loading ? QStringLiteral("loading") : QStringLiteral("empty");
}
