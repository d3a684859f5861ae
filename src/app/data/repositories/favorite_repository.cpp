#include "data/repositories/favorite_repository.h"
#include "data/database/database_helper.h"

FavoriteRepository::FavoriteRepository(DatabaseHelper& database) : m_database(database) {}

QList<MusicModel> FavoriteRepository::getFavoriteSongs(const QString& serial) {
    return m_database.getFavoriteMusicList(serial);
}

QList<QVariantMap> FavoriteRepository::getFavoriteAlbums(const QString& serial) {
    return m_database.getFavoriteAlbums(serial);
}

QStringList FavoriteRepository::getFavoriteArtists(const QString& serial) {
    return m_database.getFavoriteArtists(serial);
}
