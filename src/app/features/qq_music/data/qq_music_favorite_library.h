/*
 * Defines plain value rows, a generic page that wraps them, and a library interface whose reads
 * return such pages asynchronously. The reads are virtual but not pure, so a subclass can override
 * just those it serves and the rest still answer.
 */
#pragma once
#include "app_export.h"
#include "features/unified_favorites/data/streaming_favorite_paging.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <optional>

// What the favourites hub reads of the user's QQ Music lists. Every default
// answers that this build lacks the service.

struct APP_EXPORT QqMusicFavoriteItem {
    QString id;
    QString title;
    QString artist;
    QString subtitle;
    QString artworkUrl;
    qint64 songCount = 0;
    bool isPlayable = false;
    QJsonObject raw;
};

struct APP_EXPORT QqMusicFavoriteArtist {
    QString id;
    QString name;
    QString artworkUrl;
    QJsonObject raw;
};

// Carries both ways of continuing: nextToken suits getLikedSongs, which takes a token, and
// nextPage suits the reads that take a page number.
template <class T>
struct QqMusicFavoritePage {
    QList<T> items;
    bool hasMore = false;
    QString nextToken;
    std::optional<int> nextPage;
    qint64 totalCount = 0;
};

class APP_EXPORT QqMusicFavoriteLibrary {
public:
    // The status travels inside a StreamingFavoriteRead, so a status of failed is distinct from a
    // read that itself failed.
    enum class LoginStatus { loggedIn, loggedOut, unavailable, consentRequired, failed, unknown };
    virtual ~QqMusicFavoriteLibrary() = default;
    static StreamingFavoriteFailure notBuilt();
    virtual QCoro::Task<StreamingFavoriteRead<LoginStatus>> checkLogin();
    using Items = StreamingFavoriteRead<QqMusicFavoritePage<QqMusicFavoriteItem>>;
    virtual QCoro::Task<Items> getLikedSongs(QString token, int pageSize);
    virtual QCoro::Task<StreamingFavoriteRead<QqMusicFavoritePage<QqMusicFavoriteArtist>>> getFollowedArtists(int page,
                                                                                                              int pageSize);
    virtual QCoro::Task<Items> getMinePlaylists(int page, int pageSize);
    virtual QCoro::Task<Items> getCollectedPlaylists(int page, int pageSize);
    virtual QCoro::Task<Items> getCollectedAlbums(int page, int pageSize);
};
