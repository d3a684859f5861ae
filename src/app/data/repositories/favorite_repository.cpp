/*
 * Reads songs, albums and artists from the database helper, passing each result through
 * favouritesRead(), which leaves a success alone and rewords a failure.
 */
#include "data/repositories/favorite_repository.h"
#include "data/database/database_helper.h"

namespace {
template <class T>
Outcome<T> favouritesRead(Outcome<T> read, const char* failurePrefix) {
    if (read) return read;
    // Only the message changes; the failure kind is kept so callers can still branch on it. The
    // prefixes hold Chinese text, hence fromUtf8().
    return Outcome<T>::failure(read.kind(), QString::fromUtf8(failurePrefix) + read.message());
}
}  // namespace

FavoriteRepository::FavoriteRepository(DatabaseHelper& database) : m_database(database) {}

Outcome<QList<MusicModel>> FavoriteRepository::getFavoriteSongs(const QString& serial) {
    return favouritesRead(m_database.getFavoriteMusicList(serial), "获取收藏歌曲失败: ");
}

Outcome<QList<QVariantMap>> FavoriteRepository::getFavoriteAlbums(const QString& serial) {
    return favouritesRead(m_database.getFavoriteAlbums(serial), "获取收藏专辑失败: ");
}

Outcome<QStringList> FavoriteRepository::getFavoriteArtists(const QString& serial) {
    return favouritesRead(m_database.getFavoriteArtists(serial), "获取关注艺人失败: ");
}
