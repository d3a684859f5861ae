/*
 * Passes QML's reads and calls on to FavoriteState and keeps no favourites of its own. Loads are
 * started detached, so their results show up through the state's changed signal, which is
 * forwarded here, and not as return values.
 */
#include "providers/favorite_provider.h"
#include "core/async/detached_task.h"
#include "data/services/favorites/favorite_state.h"
#include "my_app.h"

FavoriteProvider::FavoriteProvider(FavoriteState& state, QObject* parent) : QObject(parent), m_state(state) {
    connect(&m_state, &FavoriteState::changed, this, &FavoriteProvider::changed);
}

// QML calls this to get the singleton. It returns the application's instance, since the engine
// could not supply the constructor's FavoriteState.
FavoriteProvider* FavoriteProvider::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::favoriteProvider); }

QVariantList FavoriteProvider::favoriteSongs() const {
    // A new list is built on each read, so changing it in QML does not alter the state.
    QVariantList songs;
    for (const auto& song : m_state.favoriteSongs()) songs.append(song.toJson().toVariantMap());
    return songs;
}
QStringList FavoriteProvider::followedArtists() const { return m_state.followedArtists(); }
QVariantList FavoriteProvider::favoriteAlbums() const {
    QVariantList albums;
    for (const auto& album : m_state.favoriteAlbums()) albums.append(album);
    return albums;
}
bool FavoriteProvider::isLoadingArtists() const { return m_state.isLoadingArtists(); }
bool FavoriteProvider::isLoadingAlbums() const { return m_state.isLoadingAlbums(); }

void FavoriteProvider::loadFavoriteSongs(const QString& key) {
    // The key is passed through unchecked; the text only labels the detached task.
    Async::startDetached(m_state.loadFavoriteSongs(key), "favourite songs");
}
void FavoriteProvider::loadFavoriteArtists(const QString& key) {
    Async::startDetached(m_state.loadFavoriteArtists(key), "followed artists");
}
void FavoriteProvider::loadFavoriteAlbums(const QString& key) {
    Async::startDetached(m_state.loadFavoriteAlbums(key), "favourite albums");
}
void FavoriteProvider::loadAllFavorites(const QString& key) {
    Async::startDetached(m_state.loadAllFavorites(key), "all favourites");
}
void FavoriteProvider::clearAll() { m_state.clearAll(); }
#include "moc_favorite_provider.cpp"
