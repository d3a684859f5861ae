#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include <QStringList>
#include <QVariantMap>

class DatabaseHelper;

// The favourites kept in a device's local music table (named by its serial).
// The database answers a missing table or a failed query with an empty list
// (logged there), so these reads never fail.
class APP_EXPORT FavoriteRepository {
public:
    explicit FavoriteRepository(DatabaseHelper& database);

    QList<MusicModel> getFavoriteSongs(const QString& serial);
    QList<QVariantMap> getFavoriteAlbums(const QString& serial);
    QStringList getFavoriteArtists(const QString& serial);

private:
    DatabaseHelper& m_database;
};
