#include "data/repositories/favorite_repository.h"
#include "data/database/database_helper.h"

namespace {
template <class T>
Expected<T, QString> favouritesRead(Expected<T, QString> read, const char* failurePrefix) {
    if (read) return read;
    return Expected<T, QString>::failure(QString::fromUtf8(failurePrefix) + read.error());
}
}  // namespace

FavoriteRepository::FavoriteRepository(DatabaseHelper& database) : m_database(database) {}

Expected<QList<MusicModel>, QString> FavoriteRepository::getFavoriteSongs(const QString& serial) {
    return favouritesRead(m_database.getFavoriteMusicList(serial), "获取收藏歌曲失败: ");
}

Expected<QList<QVariantMap>, QString> FavoriteRepository::getFavoriteAlbums(const QString& serial) {
    return favouritesRead(m_database.getFavoriteAlbums(serial), "获取收藏专辑失败: ");
}

Expected<QStringList, QString> FavoriteRepository::getFavoriteArtists(const QString& serial) {
    return favouritesRead(m_database.getFavoriteArtists(serial), "获取关注艺人失败: ");
}
