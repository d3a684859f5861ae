#include "domain/home/home_favorite_shelves.h"
#include <QSet>

QList<HomeFavoriteAlbumItem> HomeFavoriteShelves::albums(const QList<HomeFavoriteAlbumItem>& favorites,
                                                         const QList<QVariantMap>& localAlbums,
                                                         const QList<MusicModel>& recentCollected) {
    if (!favorites.isEmpty()) return favorites.mid(0, kMaxEntries);
    QList<HomeFavoriteAlbumItem> out;
    if (!localAlbums.isEmpty()) {
        for (const QVariantMap& album : localAlbums.mid(0, kMaxEntries)) {
            bool ok = false;
            const qint64 count = album.value(QStringLiteral("songCount")).toString().trimmed().toLongLong(&ok);
            out.append(HomeFavoriteAlbumItem{album.value(QStringLiteral("album")).toString(),
                                             album.value(QStringLiteral("artist")).toString(),
                                             album.value(QStringLiteral("coverArt")).toString(), ok ? count : 0});
        }
        return out;
    }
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

QList<RecentlyCollectedArtistItem> HomeFavoriteShelves::artists(const QList<RecentlyCollectedArtistItem>& favorites,
                                                                const QStringList& localArtists) {
    if (!favorites.isEmpty()) return favorites.mid(0, kMaxEntries);
    QList<RecentlyCollectedArtistItem> out;
    for (const QString& name : localArtists.mid(0, kMaxEntries)) out.append(RecentlyCollectedArtistItem{name, {}, 0});
    return out;
}

QString HomeFavoriteShelves::state(bool deviceReady, bool empty, bool loading, bool unreadable) {
    if (!empty) return QStringLiteral("entries");
    if (deviceReady && loading) return QStringLiteral("loading");
    return unreadable ? QStringLiteral("unavailable") : QStringLiteral("empty");
}
