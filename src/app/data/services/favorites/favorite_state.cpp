/*
 * Loads three favourite lists through one shared coroutine and publishes the outcome through
 * changed(). Each public loader fills a Slot with pointers to its own list, counter, flag and
 * failure, and load works on those alone plus the shared device key. A counter taken before the
 * request and compared after it decides whether an answer may still be stored. clearAll advances
 * the same counters, which cuts off requests still running.
 */
#include "data/services/favorites/favorite_state.h"
#include "core/log/log_categories.h"
#include "data/services/favorites/favorite_lists.h"
#include <functional>

namespace {
// Serials never reach the log: only whether one was given.
QString masked(const QString& serial) { return serial.isEmpty() ? QStringLiteral("null") : QStringLiteral("***"); }
}  // namespace

// Binds load to one list: where its results go, how to fetch them and the log texts. The pointers
// lead into the FavoriteState, so they are valid only while that object lives.
template <class T>
struct FavoriteState::Slot {
    T* list;
    quint64* generation;
    bool* loading;  // none for songs
    std::optional<Failure>* failure;
    std::function<QCoro::Task<Outcome<T>>(QString)> fetch;
    const char* success;
    const char* unit;
    const char* stale;
    const char* failed;
};

FavoriteState::FavoriteState(FavoriteLists& lists, QObject* parent) : QObject(parent), m_lists(lists) {}

// Announces the start, awaits the fetch, then stores the answer only if the object still exists
// and the request is still the latest. The slot is taken by value so that it stays in the
// coroutine frame across the wait.
template <class T>
QCoro::Task<> FavoriteState::load(QString key, Slot<T> slot) {
    key = key.trimmed();
    // A blank key notifies listeners but leaves the counter and the device key alone, so a request
    // already running stays valid.
    if (key.isEmpty()) {
        emit changed();
        co_return;
    }
    const quint64 generation = ++*slot.generation;
    m_currentSn = key;
    if (slot.loading) *slot.loading = true;
    emit changed();

    // This copy keeps the flag itself alive after the object is gone. The destructor sets it to
    // false, so it must be tested after the wait before any member or slot pointer is touched.
    const std::shared_ptr<bool> alive = m_alive;
    const auto answer = co_await slot.fetch(key);
    if (!*alive) co_return;
    // Both halves are needed. Songs for A and then songs for B raise the counter from 1 to 2, so
    // answer 1 is dropped. Songs for A and then albums for B leave the songs counter at 1, and
    // only the key comparison drops A's songs.
    const bool current = *slot.generation == generation && m_currentSn == key;
    if (!current) {
        qCDebug(lcData).noquote() << QString::fromUtf8(slot.stale) + masked(key) +
                                         QStringLiteral(", gen=") + QString::number(generation) + u')';
        co_return;
    }
    if (answer) {
        *slot.list = *answer;
        slot.failure->reset();
        qCDebug(lcData).noquote() << QStringLiteral("[FavoriteProvider] ") + QString::fromUtf8(slot.success) +
                                         QString::number(answer->size()) + QString::fromUtf8(slot.unit);
    } else {
        *slot.failure = answer.failure();
        qCWarning(lcData).noquote() << QStringLiteral("[FavoriteProvider] ") + QString::fromUtf8(slot.failed) +
                                           answer.message();
    }
    if (slot.loading) *slot.loading = false;
    emit changed();
}

QCoro::Task<> FavoriteState::loadFavoriteSongs(QString key) {
    // Songs have no loading flag, hence the nullptr, which load tests before each write.
    co_await load<QList<MusicModel>>(
        std::move(key), {&m_songs, &m_songsGeneration, nullptr, &m_songsFailure, [this](QString k) { return m_lists.favoriteSongs(k); },
                         "加载收藏歌曲成功: ", " 首", "FavoriteProvider: 丢弃已过期的收藏歌曲请求 (sn=", "加载收藏歌曲失败: "});
}

QCoro::Task<> FavoriteState::loadFavoriteArtists(QString key) {
    co_await load<QStringList>(std::move(key),
                               {&m_artists, &m_artistsGeneration, &m_loadingArtists, &m_artistsFailure,
                                [this](QString k) { return m_lists.followedArtists(k); }, "加载关注艺人成功: ", " 位",
                                "FavoriteProvider: 丢弃已过期的关注艺人请求 (sn=", "加载关注艺人失败: "});
}

QCoro::Task<> FavoriteState::loadFavoriteAlbums(QString key) {
    co_await load<QList<QVariantMap>>(std::move(key),
                                      {&m_albums, &m_albumsGeneration, &m_loadingAlbums, &m_albumsFailure,
                                       [this](QString k) { return m_lists.favoriteAlbums(k); }, "加载收藏专辑成功: ",
                                       " 张", "FavoriteProvider: 丢弃已过期的收藏专辑请求 (sn=", "加载收藏专辑失败: "});
}

QCoro::Task<> FavoriteState::loadAllFavorites(QString key) {
    key = key.trimmed();
    // Unlike the single loaders, a blank key returns here without emitting changed().
    if (key.isEmpty()) co_return;
    // The three loads run side by side (tasks start at once) and are joined here.
    auto songs = loadFavoriteSongs(key);
    auto artists = loadFavoriteArtists(key);
    auto albums = loadFavoriteAlbums(key);
    // All three use the same trimmed key, so they do not make each other stale. Awaiting them in
    // turn finishes once the slowest is done.
    co_await std::move(songs);
    co_await std::move(artists);
    co_await std::move(albums);
}

void FavoriteState::clearAll() {
    // The counters are advanced, never reset: with songs request 3 running, the counter becomes 4
    // and the late answer cannot refill the cleared list, even if the same device is loaded again.
    ++m_songsGeneration;
    ++m_artistsGeneration;
    ++m_albumsGeneration;
    m_currentSn.reset();
    m_loadingArtists = false;
    m_loadingAlbums = false;
    m_songs.clear();
    m_artists.clear();
    m_albums.clear();
    m_songsFailure.reset();
    m_artistsFailure.reset();
    m_albumsFailure.reset();
    // Emitted once, after everything is cleared, so listeners never see a half-cleared state.
    emit changed();
}
#include "moc_favorite_state.cpp"
