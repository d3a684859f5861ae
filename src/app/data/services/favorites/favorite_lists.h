#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/models/library/music_model.h"
#include <QCoroTask>
#include <QStringList>
#include <QVariantMap>

class FavoriteRepository;

// Where the favourite lists of one device come from; failures carry the
// repository's message.
class APP_EXPORT FavoriteLists {
public:
    virtual ~FavoriteLists() = default;
    virtual QCoro::Task<Outcome<QList<MusicModel>>> favoriteSongs(QString key) = 0;
    virtual QCoro::Task<Outcome<QStringList>> followedArtists(QString key) = 0;
    virtual QCoro::Task<Outcome<QList<QVariantMap>>> favoriteAlbums(QString key) = 0;
};

// Over the local database; a device key that is not a valid table name reads
// as a device without a table.
class APP_EXPORT RepositoryFavoriteLists final : public FavoriteLists {
public:
    explicit RepositoryFavoriteLists(FavoriteRepository& repository) : m_repository(repository) {}
    QCoro::Task<Outcome<QList<MusicModel>>> favoriteSongs(QString key) override;
    QCoro::Task<Outcome<QStringList>> followedArtists(QString key) override;
    QCoro::Task<Outcome<QList<QVariantMap>>> favoriteAlbums(QString key) override;

private:
    FavoriteRepository& m_repository;
};
