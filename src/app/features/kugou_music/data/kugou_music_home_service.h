#pragma once
#include "app_export.h"
#include "features/kugou_music/data/kugou_favorite_library.h"
#include "features/kugou_music/data/kugou_platform_client.h"
#include "features/kugou_music/data/kugou_search_service.h"
#include "features/kugou_music/domain/kugou_song_records.h"

class KugouAuthService;
class KugouMusicDeviceControlService;
class KugouFavoriteSongOverrides;
class KugouRuntimeConfig;

// The Kugou catalogue and the user's lists over the open platform: search
// pages for the app's search, the liked songs and collections for the hub.
class APP_EXPORT KugouMusicHomeService final : public KugouSearchService, public KugouFavoriteLibrary {
public:
    // Own-playlist covers looked up at once, at most.
    static constexpr int kCoverLookupsInFlight = 4;

    KugouMusicHomeService(KugouPlatformClient& platform, KugouRuntimeConfig& config, KugouAuthService& auth,
                          KugouMusicDeviceControlService& device);

    // --- search ---
    QString createSearchRequestId() override;
    QCoro::Task<std::optional<LoginState>> checkLogin(bool forceRefresh) override;
    QCoro::Task<Outcome<Page>> fetchSearch(Kind kind, QString keyword, int pageSize, int page,
                                                     QString requestId) override;

    // --- the hub's lists ---
    QCoro::Task<StreamingFavoriteRead<bool>> isLoggedIn() override;
    QCoro::Task<Songs> fetchMineFavoriteSongs(int page, int size) override;
    QCoro::Task<Collections> fetchMineSelfPlaylists(int page, int size, bool includeFavoriteContainers) override;
    QCoro::Task<Collections> fetchMineFavoritePlaylists(int page, int size) override;
    QCoro::Task<Collections> fetchMineFavoriteAlbumList(int page, int size) override;
    QCoro::Task<Collections> fetchMineFavoriteSingerList(int page, int size) override;

    struct PlaylistPage {
        qint64 total = 0;
        QList<KugouMinePlaylistDto> playlists;
        int pageItemCount = 0;
    };
    QCoro::Task<KugouPlatformClient::Result<PlaylistPage>> fetchMinePlaylists(bool self, int page, int size,
                                                                              bool includeFavoriteContainers);
    QCoro::Task<KugouPlatformClient::Result<std::optional<KugouMinePlaylistDto>>> resolveFavoriteSongsPlaylist();
    static std::optional<KugouMinePlaylistDto> findFavoriteSongsPlaylist(const QList<KugouMinePlaylistDto>& own,
                                                                         bool preferDefault);
    // One page of the liked songs of a container already found, the app's own recent changes laid over it.
    using SongsPage = KugouFavoritePage<KugouFavoriteSong>;
    QCoro::Task<KugouPlatformClient::Result<SongsPage>> fetchFavoriteSongsIn(KugouMinePlaylistDto container, int page,
                                                                            int size);
    void useFavoriteOverrides(KugouFavoriteSongOverrides* overrides) { m_overrides = overrides; }

private:
    QCoro::Task<QList<KugouMinePlaylistDto>> hydrateSelfPlaylistCovers(QList<KugouMinePlaylistDto> playlists);
    QCoro::Task<QString> firstSelfPlaylistSongCover(QString playlistId);
    // One page of a signed-in list; none while signed out (nothing is sent).
    QCoro::Task<KugouPlatformClient::Result<std::optional<QJsonObject>>> signedInPage(QString fallback, QString path,
                                                                                      int page, int size);
    QCoro::Task<Collections> playlistCollections(bool self, int page, int size, bool includeFavoriteContainers);
    // The request forms tried in order until one succeeds.
    QCoro::Task<KugouPlatformClient::Result<QJsonObject>> postForms(QString fallback, QString path,
                                                                    QList<OrderedJson> forms);

    KugouPlatformClient& m_platform;
    KugouRuntimeConfig& m_config;
    KugouAuthService& m_auth;
    KugouMusicDeviceControlService& m_device;
    KugouFavoriteSongOverrides* m_overrides = nullptr;
};
