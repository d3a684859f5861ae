#pragma once
#include "data/services/streaming/streaming_service_profile.h"
#include "data/services/streaming/capabilities/streaming_profile_entry.h"
#include "app_playback_hooks.h"
#include "data/services/device_api/api_service.h"
#include "data/services/streaming/streaming_artwork_rules.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include "fake_current_device.h"
#include "features/apple_music/apple_music_service.h"
#include "features/apple_music/domain/apple_music_playback_hooks.h"
#include "features/kugou_music/domain/kugou_playback_hooks.h"
#include "features/netease_music/domain/netease_playback_hooks.h"
#include "features/kugou_music/kugou_music_service.h"
#include "features/netease_music/netease_music_service.h"
#include "features/qq_music/domain/qq_music_playback_hooks.h"
#include "features/qq_music/qq_music_service.h"
#include <memory>

// The app's four services' playback hooks as one set, in the order of the
// registry's table: what the playback rules ask in the app.
inline const StreamingPlaybackHookSet& appPlaybackHookSet() {
    static const AppPlaybackHooks hooks;
    return hooks.set;
}

// The app's four streaming services as its table registers them, but with
// Kugou's entry played by the test's own `KugouEntry` (a StreamingProfileEntry over Kugou's profile).
template <class KugouEntry>
struct AppStreamingServicesWithKugouEntry {
    class KugouService final : public StreamingService {
    public:
        QString packageName() const override { return QStringLiteral("com.vessany.kugouhifi"); }
        QString sourceKind() const override { return QStringLiteral("kugou"); }
        StreamingEntry* entry() override { return &kugou; }
        StreamingFavorites* favorites() override { return &favoriteTab; }
        void describe(StreamingServiceProfile& profile) override { KugouMusicService::describeIdentity(profile); }
        static StreamingServiceProfile described() {
            StreamingServiceProfile profile;
            KugouMusicService::describeIdentity(profile);
            return profile;
        }
        KugouEntry kugou{described()};
        StreamingFavorites favoriteTab;
    };

    ApiService api;  // QQ Music's quality client; never asked by these tests
    StreamingServiceRegistry registry;
    KugouEntry* kugou = nullptr;

    AppStreamingServicesWithKugouEntry() {
        auto service = std::make_unique<KugouService>();
        kugou = &service->kugou;
        registry.add(std::move(service));
        registry.add(std::make_unique<AppleMusicService>());
        registry.add(std::make_unique<NeteaseMusicService>());
        registry.add(std::make_unique<QqMusicService>(api));
    }
};

// The app's four streaming services as its table registers them.
struct AppStreamingServices {
    ApiService api;  // QQ Music's quality client; tests that ask it answer through a fake first
    FakeCurrentDevice player;  // the player of a whole QQ Music
    StreamingServiceRegistry registry;

    AppStreamingServices() { addAll(std::make_unique<QqMusicService>(api)); }
    // QQ Music whole on `clock`, as the root builds it: its hub decides a favourite's mark.
    explicit AppStreamingServices(Clock& clock) { addAll(std::make_unique<QqMusicService>(api, clock, player)); }
    void addAll(std::unique_ptr<QqMusicService> qq) {
        registry.add(std::make_unique<KugouMusicService>());
        registry.add(std::make_unique<AppleMusicService>());
        registry.add(std::make_unique<NeteaseMusicService>());
        registry.add(std::move(qq));
    }
    const StreamingPlaybackHookSet& hooks() const { return registry.playbackHookSet(); }
};

// The app's services' artwork rules installed for the holder's lifetime, as
// the root installs them: the rules that pick a cover ask the services.
struct InstalledAppArtworkRules {
    AppStreamingServices services;
    StreamingArtworkRules rules{services.registry};
    InstalledAppArtworkRules() { ArtworkUrlUtils::setServiceRules(&rules); }
};
