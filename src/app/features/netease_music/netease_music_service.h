#pragma once
#include "app_export.h"
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"
#include "features/netease_music/application/netease_recent_song_actions.h"
#include "features/netease_music/application/netease_song_sheet_actions.h"
#include "features/netease_music/application/netease_music_search.h"
#include <memory>
#include "features/netease_music/data/netease_queue_hand_over.h"
#include "features/netease_music/domain/netease_playback_hooks.h"
#include "features/netease_music/application/netease_music_artwork.h"
#include "features/netease_music/data/netease_music_quality.h"

class ApiService;
struct StreamingRootLinks;
class Clock;
class StreamingServiceSettings;
class StreamingSearchChecks;
class NeteaseMusicApi;
class NetEaseOpenApiClient;
class NetEaseOpenApiSearch;
class NetEaseOpenApiLibrary;
class NetEaseDeviceControl;
class NetEaseFavoriteSource;
class NetEaseMusicHub;
class NetEaseQueuePlayer;
class RegistryRowMarks;
class StreamingPlayFeedback;
class MusicProvider;
class NetEaseMineData;
class NetEasePlaylistDetailData;
class NetEaseAlbumDetailData;
class NetEaseArtistDetailData;

class NetEaseImageFetcher;
class NetEaseImageCache;
class NetEaseSheetScreens;
class NetEaseSongSheet;
class NetEaseMusicHomeProvider;
class QObject;

// NetEase Cloud Music as the rest of the app reaches it through the registry;
// it offers only what is built so far.
class APP_EXPORT NeteaseMusicService final : public StreamingService {
public:
    NeteaseMusicService();
    // With the OpenAPI over the root's pieces.
    explicit NeteaseMusicService(const StreamingRootLinks& root);
    ~NeteaseMusicService() override;
    // The service over the player, its own platform connections and its OpenAPI settings (the root's
    // table): search, the hub's lists and plays and queue entries reach the player. Without it
    // they are not available.
    void useOpenApi(ApiService& api, StreamingServiceSettings& settings, Clock& clock);
    NetEaseOpenApiClient* openApiClient() const { return m_client.get(); }
    // The song a hand-over sent and the player has not yet reported (30 s on the app's clock);
    // none before useOpenApi.
    StreamingPlayFeedback* playbackFeedback() const { return m_feedback.get(); }
    // The marks of the service's songs by their ids, following that pending play; none before useNowPlaying.
    RegistryRowMarks* playbackMarks() const { return m_marks.get(); }
    NetEaseDeviceControl* deviceControl() const { return m_control.get(); }
    // The player's NetEase routes (login, quality); none before useOpenApi.
    NeteaseMusicApi* playerApi() const { return m_player.get(); }
    // The signed-in user's data and playlist pages; none before useOpenApi.
    NetEaseMineData* mineData() const { return m_mine.get(); }
    NetEasePlaylistDetailData* playlistDetails() const { return m_playlistDetails.get(); }
    NetEaseAlbumDetailData* albumDetails() const { return m_albumDetails.get(); }
    NetEaseArtistDetailData* artistDetails() const { return m_artistDetails.get(); }
    // The player's reports end the pending song once it plays.
    void useNowPlaying(const MusicProvider& music);

    // NetEase covers with the CDN's headers; none before useOpenApi.
    NetEaseImageFetcher* imageFetcher() const { return m_imageFetcher.get(); }
    // The process's cover bytes over the fetcher; none before useOpenApi.
    NetEaseImageCache* imageCache() const { return m_imageCache.get(); }
    // What the service's sheets and marks reach from QML.
    NetEaseSheetScreens* screens() const { return m_screens.get(); }
    NetEaseSongSheet* songSheet() const { return m_sheet.get(); }
    // The song sheet with the service's own entries (queue, like, playlist); the detail pages' rows open it.
    NetEaseSongActions* songSheetActions() { return &m_songActionService; }
    // The user's lists over the OpenAPI (liked songs, collected albums and artists); none before useOpenApi.
    NetEaseOpenApiLibrary* openApiLibrary() const { return m_library.get(); }
    // A home view's own state (its bundle, its taps to the player); none before useOpenApi.
    std::unique_ptr<NetEaseMusicHomeProvider> createHomeProvider(QObject* parent = nullptr);

    QString packageName() const override { return QStringLiteral("com.vessany.vsncloudmusic"); }
    QString sourceKind() const override { return QStringLiteral("netease"); }
    StreamingFavorites* favorites() override;
    StreamingHub* hub() override;
    StreamingQueuePlayer* queuePlayer() override;
    StreamingQuality* quality() override { return &m_quality; }

    StreamingSongActions* songActions() override { return &m_songActions; }
    // Its search lanes; until the service's client is built they are not available.
    StreamingSearch* search() override { return m_search.get(); }
    // A search over a real client (a fuller build, or a test's fake).
    void useSearch(std::unique_ptr<NeteaseMusicSearch> search) { m_search = std::move(search); }

    StreamingPlaybackHooks* playbackHooks() override { return &m_playbackHooks; }
    StreamingArtwork* artwork() override { return &m_artwork; }
    // The image CDN and web origin the artwork rules read (the service's settings).
    void useArtworkSettings(const NeteaseArtworkRules::Settings& settings);

    // Who the service is to the user and its favourites tab: what a stand-in for it describes too.
    static void describeIdentity(StreamingServiceProfile& profile);

protected:
    void describe(StreamingServiceProfile& profile) override;

private:
    std::unique_ptr<NeteaseMusicApi> m_player;
    std::unique_ptr<NetEaseOpenApiClient> m_client;
    std::unique_ptr<StreamingSearchChecks> m_checks;
    std::unique_ptr<NetEaseOpenApiSearch> m_openApiSearch;
    std::unique_ptr<NetEaseOpenApiLibrary> m_library;
    std::unique_ptr<StreamingPlayFeedback> m_feedback;
    std::unique_ptr<NetEaseDeviceControl> m_control;
    std::unique_ptr<NetEaseFavoriteSource> m_favoriteSource;
    std::unique_ptr<NetEaseMusicHub> m_hub;
    std::unique_ptr<NetEaseQueuePlayer> m_queuePlayer;
    std::unique_ptr<NetEaseMineData> m_mine;
    std::unique_ptr<NetEasePlaylistDetailData> m_playlistDetails;
    std::unique_ptr<NetEaseAlbumDetailData> m_albumDetails;
    std::unique_ptr<NetEaseArtistDetailData> m_artistDetails;

    std::unique_ptr<NetEaseImageFetcher> m_imageFetcher;
    std::unique_ptr<NetEaseImageCache> m_imageCache;
    std::unique_ptr<NetEaseSongSheet> m_sheet;
    std::unique_ptr<NetEaseSheetScreens> m_screens;
    Clock* m_clock = nullptr;
    NeteaseArtworkRules::Settings m_artworkSettings;
    // The default search's flows reach the service's own device control and song sheet.
    void wireSearch() { m_search->useResultsControls(m_queueHandOver, m_songActionService); }
    std::unique_ptr<NeteaseMusicSearch> m_search = std::make_unique<NeteaseMusicSearch>();
    StreamingFavorites m_favorites;  // the hub's tab says "not available" while its lists are not built
    NeteasePlaybackHooks m_playbackHooks;
    NeteaseMusicQuality m_quality;
    NeteaseMusicArtwork m_artwork;
    NetEaseSongSheetActions m_songActionService;  // not available until the service's client lands
    NeteaseRecentSongActions m_songActions{m_songActionService};
    NetEaseQueueHandOver m_queueHandOver;  // not available until the service's client lands
    bool m_searchWired = (wireSearch(), true);
    std::unique_ptr<RegistryRowMarks> m_marks;  // reads the hooks above
};
