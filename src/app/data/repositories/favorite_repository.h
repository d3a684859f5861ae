#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/models/library/music_model.h"
#include <QStringList>
#include <QVariantMap>

class DatabaseHelper;

// The favourites kept in a device's local music table (named by its serial).
// A missing table reads as an empty list; a failed read comes back as
// "获取收藏歌曲失败: ", "获取收藏专辑失败: " or "获取关注艺人失败: " + the cause.
class APP_EXPORT FavoriteRepository {
public:
    explicit FavoriteRepository(DatabaseHelper& database);

    Outcome<QList<MusicModel>> getFavoriteSongs(const QString& serial);
    Outcome<QList<QVariantMap>> getFavoriteAlbums(const QString& serial);
    Outcome<QStringList> getFavoriteArtists(const QString& serial);

private:
    DatabaseHelper& m_database;
};
