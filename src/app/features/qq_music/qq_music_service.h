#pragma once
#include "app_export.h"
#include "data/services/streaming/streaming_service.h"
#include "features/qq_music/application/qq_music_search.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"
#include "features/qq_music/data/qq_music_quality.h"
#include "features/qq_music/data/qq_music_queue_hand_over.h"
#include "features/qq_music/domain/qq_music_playback_hooks.h"
#include "data/services/streaming/streaming_root_links.h"
#include <QObject>
#include <memory>

class ApiService;
class Clock;
class CurrentDeviceSource;
class MusicProvider;
class QqMusicClient;
class QqMusicDeviceControl;
class QqMusicHomeProvider;
class QqMusicHub;
class QqMusicScreens;
class StreamingPlayFeedback;
class ToastUtils;
struct QqMusicItem;

// QQ Music as the rest of the app reaches it through the registry. Everything
// goes to the player's "/qq/music/" routes: the app keeps no QQ login and
// calls no QQ host. Built with the player's session it offers search, the
// hub's lists and play, and queue entries; built over the transport alone,
// only its entry, tab, hooks and quality.
class APP_EXPORT QqMusicService final : public StreamingService {
public:
    // A registry entry whose lists nobody reads; its quality's request ids use the transport's clock.
    explicit QqMusicService(ApiService& api);
    // The app's: one client (and its request counter) for every operation, the
    // pending mark on `clock`, dropped with the home state when the player changes.
    QqMusicService(ApiService& api, Clock& clock, CurrentDeviceSource& player);
    explicit QqMusicService(const StreamingRootLinks& root) : QqMusicService(root.api, root.clock, root.player) {}
    ~QqMusicService() override;

    QString packageName() const override { return QStringLiteral("com.vessany.qqmusic"); }
    QString sourceKind() const override { return QStringLiteral("qqMusic"); }
    StreamingFavorites* favorites() override;
    StreamingQuality* quality() override { return m_quality.get(); }
    StreamingSearch* search() override { return m_search.get(); }
    StreamingHub* hub() override;
    StreamingQueuePlayer* queuePlayer() override;
    StreamingPlaybackHooks* playbackHooks() override { return &m_playbackHooks; }
    StreamingSongActions* songActions() override;

    // A search over another client (a test's fake); it plays through this service's hand-over.
    void useSearch(std::unique_ptr<QqMusicSearch> search);
    // The player's playback as the rows read it; the app's music state once it stands.
    void useNowPlaying(const MusicProvider& music);
    // What the screens share (the song sheet, rows' playback state); null over the transport alone.
    QqMusicScreens* screens();
    void useToasts(ToastUtils& toasts);
    // The one client, for what else of the app asks QQ Music; null over the transport alone.
    QqMusicClient* client();
    // The play path with its preparing mark; null over the transport alone.
    QqMusicDeviceControl* deviceControl();
    // The clock its waits and marks run on.
    Clock& clock();
    // The play path's one pending play (hub cards, search hits); null without a player.
    StreamingPlayFeedback* playFeedback();
    // A QQ Music page's state over the one client, dropped when another player
    // becomes current; null over the transport alone.
    std::unique_ptr<QqMusicHomeProvider> createHomeProvider(QObject* parent = nullptr);

    // Who the service is to the user and its favourites tab: what a stand-in for it describes too.
    static void describeIdentity(StreamingServiceProfile& profile);

protected:
    void describe(StreamingServiceProfile& profile) override;

private:
    struct Parts;
    std::shared_ptr<Parts> m_parts;  // shared with a search check still running
    std::unique_ptr<QqMusicQuality> m_quality;
    std::unique_ptr<QqMusicSearch> m_search = std::make_unique<QqMusicSearch>();
    StreamingFavorites m_favorites;  // the hub's tab says "not available" while its lists are not built
    QqMusicPlaybackHooks m_playbackHooks;
    QqMusicQueueHandOver m_noHandOver;  // "not available"
};
