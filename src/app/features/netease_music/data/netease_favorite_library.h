#pragma once
#include "app_export.h"
#include "features/unified_favorites/data/streaming_favorite_paging.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>

// What the favourites hub reads of NetEase Cloud Music's own lists. Every
// default answers that this build lacks the service.

struct APP_EXPORT NetEaseFavoriteCard {
    QString id;
    QString title;
    QString secondaryLine;
    QString subtitle;
    QString coverUrl;
    QJsonObject raw;  // what playing or opening the card hands back to the service
};

class APP_EXPORT NetEaseFavoriteLibrary {
public:
    virtual ~NetEaseFavoriteLibrary() = default;
    // "当前版本暂不支持网易云音乐": the answer of a read this build lacks.
    static StreamingFavoriteFailure notBuilt();
    // The build's switch for the service's open catalogue.
    virtual bool canUseOpenApi() const { return false; }
    // The player's login reply (`neteaseMusicLogin`, no forced refresh).
    virtual QCoro::Task<StreamingFavoriteRead<QJsonObject>> neteaseMusicLogin();
    // Installs the reply's login token for the catalogue; false when it carries none.
    virtual bool updateDeviceLoginAccessTokenFromResponse(const QJsonObject&) { return false; }
    using Cards = StreamingFavoriteRead<QList<NetEaseFavoriteCard>>;
    virtual QCoro::Task<Cards> getMineCreatedPlaylists(int pageSize, int offset);
    virtual QCoro::Task<Cards> getMineLikedSongs(int pageSize, int offset);
    virtual QCoro::Task<Cards> getMineCollectedPlaylists(int pageSize, int offset);
    virtual QCoro::Task<Cards> getMineCollectedAlbums(int pageSize, int offset);
    virtual QCoro::Task<Cards> getMineCollectedArtists(int pageSize, int offset);
};
