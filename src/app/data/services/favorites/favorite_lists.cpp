#include "data/services/favorites/favorite_lists.h"
#include "data/repositories/favorite_repository.h"

QCoro::Task<Expected<QList<MusicModel>, QString>> RepositoryFavoriteLists::favoriteSongs(QString key) {
    co_return m_repository.getFavoriteSongs(key);
}
QCoro::Task<Expected<QStringList, QString>> RepositoryFavoriteLists::followedArtists(QString key) {
    co_return m_repository.getFavoriteArtists(key);
}
QCoro::Task<Expected<QList<QVariantMap>, QString>> RepositoryFavoriteLists::favoriteAlbums(QString key) {
    co_return m_repository.getFavoriteAlbums(key);
}
