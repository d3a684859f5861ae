#pragma once
#include "app_export.h"
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"
#include "features/kugou_music/application/kugou_recent_song_actions.h"
#include "features/kugou_music/data/kugou_song_actions.h"
#include "features/kugou_music/application/kugou_music_search.h"
#include <memory>
#include "features/kugou_music/data/kugou_queue_hand_over.h"
#include "features/kugou_music/domain/kugou_playback_hooks.h"
#include "features/kugou_music/data/kugou_music_quality.h"
#include "features/kugou_music/application/kugou_music_home_provider.h"
#include "features/kugou_music/presentation/kugou_mine_services.h"
#include "features/kugou_music/presentation/kugou_song_sheet.h"

class ApiService;
class Clock;
class KugouAuthService;
class KugouBiReportService;
class KugouFavoriteOperations;
class KugouMineAccountService;
class KugouPhoneAreas;
class KugouRecentPlays;
class KugouMusicDeviceControlService;
class KugouPlatformClient;
class PreferencesPlugin;
class QSslConfiguration;
class SecureCredentialStore;
class StreamingServiceSettings;
struct StreamingRootLinks;

// Kugou (the Rodaz OvAv app on the player) as the rest of the app reaches it
// through the registry. Built without its links it offers only the tab and
// the rules; with them, its search, the hub's lists and plays, and queue entries.
class APP_EXPORT KugouMusicService final : public StreamingService {
public:
    // What the service's own client needs of the root.
    struct Links {
        ApiService& api;
        Clock& clock;
        const StreamingServiceSettings& settings;
        PreferencesPlugin& preferences;
        SecureCredentialStore& credentials;
    };
    KugouMusicService();
    explicit KugouMusicService(Links links);
    explicit KugouMusicService(const StreamingRootLinks& root);
    ~KugouMusicService() override;

    QString packageName() const override { return QStringLiteral("com.vessany.kugouhifi"); }
    QString sourceKind() const override { return QStringLiteral("kugou"); }
    StreamingFavorites* favorites() override;
    StreamingHub* hub() override;
    StreamingQueuePlayer* queuePlayer() override;
    StreamingQuality* quality() override { return &m_quality; }

    StreamingSongActions* songActions() override { return &m_songActions; }
    StreamingSearch* search() override { return m_search.get(); }
    // A search over a real client (a fuller build, or a test's fake).
    void useSearch(std::unique_ptr<KugouMusicSearch> search) {
        m_search = std::move(search);
        m_search->usePages([this] { return pages(); });
    }

    StreamingPlaybackHooks* playbackHooks() override { return &m_playbackHooks; }
    QString playingCoverOverlay() const override {
        return QStringLiteral("qrc:/Vessany/features/kugou_music/presentation/KugouPlayingCoverOverlay.qml");
    }
    QString collectionCover() const override {
        return QStringLiteral("qrc:/Vessany/features/kugou_music/presentation/KugouHubCardCover.qml");
    }

    // The one road of Kugou plays to the player; null when built without links.
    KugouMusicDeviceControlService* deviceControl() const;
    KugouAuthService* auth() const;
    // The account's favourite states and changes, recent plays and usage reports; null without links.
    KugouFavoriteOperations* favoriteOperations() const;
    KugouRecentPlays* recentPlays() const;
    KugouBiReportService* biReports() const;
    // The SMS login's allowed phone areas (the login page's state reads them).
    KugouPhoneAreas* phoneAreas() const;
    // The account's overview, own playlists' and profile edits.
    KugouMineAccountService* mineAccount() const;
    // The window's one song sheet (with no client, every sheet answers "not available").
    KugouSongSheet& songSheet() const { return *m_sheet; }
    // What the account's list pages read and change.
    KugouMineServices& mineServices() const { return *m_mineServices; }
    // The signed-in account's user id of this run, empty when none.
    QString runtimeUserId() const;

    // The public catalogue; null when built without links.
    KugouCatalogueService* catalogue() const;
    // The section's state for one visit, its account read from `mineAccount()` unless `mine` is given;
    // null when built without links.
    std::unique_ptr<KugouMusicHomeProvider> createHomeProvider(KugouMusicHomeProvider::MineReader mine = {}) const;
    // Test hook: the trust a loopback platform host is reached with.
    void useLoopbackTlsConfiguration(const QSslConfiguration& configuration);

    // Who the service is to the user and its favourites tab: what a stand-in for it describes too.
    static void describeIdentity(StreamingServiceProfile& profile);

protected:
    void describe(StreamingServiceProfile& profile) override;

private:
    struct Client;
    std::unique_ptr<Client> m_client;
    std::unique_ptr<KugouMusicSearch> m_search;
    StreamingFavorites m_favorites;  // the hub's tab says "not available" while its lists are not built
    KugouPlaybackHooks m_playbackHooks;
    KugouMusicQuality m_quality;
    std::unique_ptr<KugouSongSheet> makeSheet() const;
    std::unique_ptr<KugouSongSheet> m_sheet = makeSheet();
    KugouRecentSongActions m_songActions{*m_sheet};
    std::unique_ptr<KugouMineServices> m_mineServices = makeMineServices();
    std::unique_ptr<KugouMineServices> makeMineServices();
    KugouQueueHandOver m_noHandOver;  // "not available" without a client
};
