#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "features/netease_music/data/netease_favorite_library.h"
#include <QJsonObject>
#include <QList>
#include <QStringList>

class NetEaseOpenApiClient;
class NeteaseMusicApi;

// The signed-in user's NetEase lists over the OpenAPI, for the favourites
// hub, and a playlist's songs by pages. Personal lists carry the player's
// login token only, never the anonymous one.
class APP_EXPORT NetEaseOpenApiLibrary final : public NetEaseFavoriteLibrary {
public:
    static constexpr int kPlaylistPageSize = 100;
    NetEaseOpenApiLibrary(NetEaseOpenApiClient& client, NeteaseMusicApi& player) : m_client(client), m_player(player) {}

    bool canUseOpenApi() const override;
    QCoro::Task<StreamingFavoriteRead<QJsonObject>> neteaseMusicLogin() override;
    bool updateDeviceLoginAccessTokenFromResponse(const QJsonObject& reply) override;
    QCoro::Task<Cards> getMineCreatedPlaylists(int pageSize, int offset) override;
    QCoro::Task<Cards> getMineLikedSongs(int pageSize, int offset) override;
    QCoro::Task<Cards> getMineCollectedPlaylists(int pageSize, int offset) override;
    QCoro::Task<Cards> getMineCollectedAlbums(int pageSize, int offset) override;
    QCoro::Task<Cards> getMineCollectedArtists(int pageSize, int offset) override;

    // One page of a playlist's songs as cards (a negative offset reads from 0).
    QCoro::Task<Outcome<QList<QJsonObject>>> playlistSongsPage(QString playlistId, int offset,
                                                                         int limit = kPlaylistPageSize,
                                                                         bool personal = false);
    static NetEaseFavoriteCard favoriteCard(const QJsonObject& card);
    // The records of a list reply under `keys` (in "data", its "data", then the reply); none when it holds no list.
    static std::optional<QList<QJsonObject>> extractRecords(const QJsonObject& reply, const QStringList& keys);

private:
    QCoro::Task<Cards> playlists(QString path, int limit, int offset);
    QCoro::Task<Cards> collected(QString path, QStringList keys, bool albums, int limit, int offset);

    NetEaseOpenApiClient& m_client;
    NeteaseMusicApi& m_player;
};
