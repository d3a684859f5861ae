#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/models/library/music_model.h"
#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <optional>

class FavoriteLists;

// The favourite songs, followed artists and favourite albums of one device.
// Each list has its own request counter; the device key of the latest load of
// any list is shared, so a load for another device makes every older load
// stale. A stale answer changes nothing and notifies nobody.
class APP_EXPORT FavoriteState : public QObject {
    Q_OBJECT
public:
    explicit FavoriteState(FavoriteLists& lists, QObject* parent = nullptr);

    const QList<MusicModel>& favoriteSongs() const { return m_songs; }
    const QStringList& followedArtists() const { return m_artists; }
    const QList<QVariantMap>& favoriteAlbums() const { return m_albums; }
    bool isLoadingArtists() const { return m_loadingArtists; }
    bool isLoadingAlbums() const { return m_loadingAlbums; }
    // Why the last read of the list failed; none once a read succeeds. The
    // list itself keeps what was read before.
    const std::optional<Failure>& artistsFailure() const { return m_artistsFailure; }
    const std::optional<Failure>& albumsFailure() const { return m_albumsFailure; }
    std::optional<QString> currentSn() const { return m_currentSn; }

    QCoro::Task<> loadFavoriteSongs(QString key);
    QCoro::Task<> loadFavoriteArtists(QString key);
    QCoro::Task<> loadFavoriteAlbums(QString key);
    QCoro::Task<> loadAllFavorites(QString key);
    void clearAll();

signals:
    void changed();

private:
    template <class T>
    struct Slot;
    template <class T>
    QCoro::Task<> load(QString key, Slot<T> slot);

    FavoriteLists& m_lists;
    QList<MusicModel> m_songs;
    QStringList m_artists;
    QList<QVariantMap> m_albums;
    bool m_loadingArtists = false;
    bool m_loadingAlbums = false;
    std::optional<Failure> m_songsFailure;
    std::optional<Failure> m_artistsFailure;
    std::optional<Failure> m_albumsFailure;
    quint64 m_songsGeneration = 0;
    quint64 m_artistsGeneration = 0;
    quint64 m_albumsGeneration = 0;
    std::optional<QString> m_currentSn;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

public:
    ~FavoriteState() override { *m_alive = false; }
};
