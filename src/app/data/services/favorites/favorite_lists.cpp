/*
 * Answers each list with a direct repository call inside a coroutine that never suspends, so the
 * read runs on the caller's thread and is finished when the task is returned.
 */
#include "data/services/favorites/favorite_lists.h"
#include "data/repositories/favorite_repository.h"

QCoro::Task<Outcome<QList<MusicModel>>> RepositoryFavoriteLists::favoriteSongs(QString key) {
    co_return m_repository.getFavoriteSongs(key);
}
QCoro::Task<Outcome<QStringList>> RepositoryFavoriteLists::followedArtists(QString key) {
    co_return m_repository.getFavoriteArtists(key);
}
QCoro::Task<Outcome<QList<QVariantMap>>> RepositoryFavoriteLists::favoriteAlbums(QString key) {
    co_return m_repository.getFavoriteAlbums(key);
}
