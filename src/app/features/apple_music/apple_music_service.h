#pragma once
#include "app_export.h"
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"
#include "features/apple_music/application/apple_music_recent_song_actions.h"
#include "features/apple_music/data/apple_music_song_actions.h"
#include "features/apple_music/application/apple_music_search.h"
#include <memory>
#include "features/apple_music/data/apple_music_queue_hand_over.h"
#include "features/apple_music/domain/apple_music_playback_hooks.h"
#include "features/apple_music/data/apple_music_clients.h"

class StreamingPlaybackStaging;
class StreamingPlayFeedback;
struct StreamingRootLinks;
class AppleMusicSongActionsController;
struct AppleMusicConnected;

// Apple Music as the rest of the app reaches it through the registry.
class APP_EXPORT AppleMusicService final : public StreamingService {
public:
    AppleMusicService();
    // Over the root's pieces, its hand-overs staged in the root's playback rules.
    explicit AppleMusicService(const StreamingRootLinks& root);
    ~AppleMusicService() override;

    QString packageName() const override { return QStringLiteral("com.vessany.vsnapplemusic"); }
    QString sourceKind() const override { return QStringLiteral("appleMusic"); }
    // The hub's tab; with the platform, the user's library behind it.
    StreamingFavorites* favorites() override;
    StreamingHub* hub() override;
    StreamingQueuePlayer* queuePlayer() override;

    StreamingSongActions* songActions() override { return m_songActions.get(); }
    // Its search lanes; until the service's client is built they are not available.
    StreamingSearch* search() override { return m_search.get(); }
    // A search over a real client (a fuller build, or a test's fake).
    void useSearch(std::unique_ptr<AppleMusicSearch> search) { m_search = std::move(search); }

    StreamingPlaybackHooks* playbackHooks() override { return &m_playbackHooks; }

    // Builds the service's clients over the app's; until then it is not
    // available. `marks` shows the hub's hand-overs on the playback state.
    void usePlatform(const AppleMusicClients::Platform& platform, std::unique_ptr<StreamingPlaybackStaging> marks);
    void usePlatform(const AppleMusicClients::Platform& platform, StreamingPlaybackStaging& marks);
    // Null until usePlatform().
    AppleMusicClients* clients() const { return m_clients.get(); }
    // The window's one song sheet and playlist picker; its entries do nothing until usePlatform().
    AppleMusicSongActionsController* songSheet() const { return m_songSheet.get(); }
    // Another sheet (a page's own) over the same entries and playlists; nothing before usePlatform().
    void attachSheet(AppleMusicSongActionsController& sheet);
    // The one pending play of its list pages, on the platform's clock; null until usePlatform().
    StreamingPlayFeedback* playFeedback() const { return m_pendingPlay.get(); }

    // Who the service is to the user and its favourites tab: what a stand-in for it describes too.
    static void describeIdentity(StreamingServiceProfile& profile);

protected:
    void describe(StreamingServiceProfile& profile) override;

private:
    // The default search's flows reach the service's own device control and song actions.
    void wireSearch() {
        m_search->useResultsControls(m_clients ? static_cast<AppleMusicQueueHandOver&>(m_clients->handOver)
                                               : m_queueHandOver,
                                     songActionService());
    }
    AppleMusicSongActions& songActionService();
    std::unique_ptr<AppleMusicSongActionsController> m_songSheet;  // outlives the clients it is attached to
    std::unique_ptr<StreamingPlaybackStaging> m_ownedMarks;
    std::unique_ptr<AppleMusicClients> m_clients;  // before everything that uses it
    std::unique_ptr<AppleMusicConnected> m_connected;
    std::unique_ptr<StreamingPlayFeedback> m_pendingPlay;
    std::unique_ptr<AppleMusicSearch> m_search = std::make_unique<AppleMusicSearch>();
    StreamingFavorites m_favorites;  // the hub's tab says "not available" while its lists are not built
    AppleMusicPlaybackHooks m_playbackHooks;
    AppleMusicSongActions m_songActionService;  // not available until the service's client lands
    std::unique_ptr<AppleMusicRecentSongActions> m_songActions =
        std::make_unique<AppleMusicRecentSongActions>(m_songActionService);
    AppleMusicQueueHandOver m_queueHandOver;  // not available until the service's client lands
    bool m_searchWired = (wireSearch(), true);
};
