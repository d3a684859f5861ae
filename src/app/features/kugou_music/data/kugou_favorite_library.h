#pragma once
#include "app_export.h"
#include "features/unified_favorites/data/streaming_favorite_paging.h"
#include <QCoroTask>
#include <QList>
#include <optional>

// What the favourites hub reads of the user's Kugou lists. Every default
// answers that this build lacks the service.

struct APP_EXPORT KugouFavoriteSong {
    QString songId;
    QString name;
    QString singer;
    QString albumName;
    QString image;
    QString qualityLabel;
    qint64 duration = 0;
    QString extraId;
};

// A playlist, album or followed singer.
struct APP_EXPORT KugouFavoriteCollection {
    QString id;
    QString extraId;
    QString name;
    QString singerId;
    QString singerNames;
    QString image;
    QString intro;
    QString qualityLabel;
    QString publishTime;
    qint64 songCount = 0;
};

template <class T>
struct KugouFavoritePage {
    QList<T> items;
    qint64 total = 0;  // below 1: unknown
    // Playlists the service sent before hidden own ones were dropped.
    std::optional<int> sentCount;
};

class APP_EXPORT KugouFavoriteLibrary {
public:
    virtual ~KugouFavoriteLibrary() = default;
    static StreamingFavoriteFailure notBuilt();
    virtual QCoro::Task<StreamingFavoriteRead<bool>> isLoggedIn();
    using Songs = StreamingFavoriteRead<KugouFavoritePage<KugouFavoriteSong>>;
    using Collections = StreamingFavoriteRead<KugouFavoritePage<KugouFavoriteCollection>>;
    virtual QCoro::Task<Songs> fetchMineFavoriteSongs(int page, int size);
    virtual QCoro::Task<Collections> fetchMineSelfPlaylists(int page, int size, bool includeFavoriteContainers);
    virtual QCoro::Task<Collections> fetchMineFavoritePlaylists(int page, int size);
    virtual QCoro::Task<Collections> fetchMineFavoriteAlbumList(int page, int size);
    virtual QCoro::Task<Collections> fetchMineFavoriteSingerList(int page, int size);
};
