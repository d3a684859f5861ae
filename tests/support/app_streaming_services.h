#pragma once
#include "data/services/streaming/streaming_service_profile.h"
#include "data/services/streaming/capabilities/streaming_profile_entry.h"
#include "data/services/device_api/api_service.h"
#include "data/services/streaming/streaming_artwork_rules.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include "fake_clock.h"
#include "fake_current_device.h"
#include "my_app_streaming_table.h"
#include <memory>
#include <type_traits>

class Clock;

// A service of a table as the tests build it: bare (over the api when its quality client asks
// one), or, given a clock, whole on it over `player` where the service can be built so.
template <class Service>
std::unique_ptr<StreamingService> builtForTests(ApiService& api, Clock* clock, CurrentDeviceSource& player) {
    if constexpr (std::is_constructible_v<Service, ApiService&, Clock&, CurrentDeviceSource&>)
        if (clock) return std::make_unique<Service>(api, *clock, player);
    if constexpr (std::is_default_constructible_v<Service>) return std::make_unique<Service>();
    else return std::make_unique<Service>(api);
}

// The services of `Table` as its registry loops over them, in its order.
template <class Table>
struct StreamingServicesOf {
    FakeClock apiClock;  // the quality client's waits; nothing moves it
    ApiService api{nullptr, apiClock};  // a quality client's; tests that ask it answer through a fake first
    FakeCurrentDevice player;  // the player of a service built whole
    StreamingServiceRegistry registry;

    StreamingServicesOf() { addAll(nullptr); }
    // The services that can be built whole on `clock`, as the root builds them (a hub that decides a
    // favourite's mark).
    explicit StreamingServicesOf(Clock& clock) { addAll(&clock); }
    const StreamingPlaybackHookSet& hooks() const { return registry.playbackHookSet(); }

private:
    void addAll(Clock* clock) {
        Table::forEach([&]<class Service>() { registry.add(builtForTests<Service>(api, clock, player)); });
    }
};

// The app's streaming services as its table registers them.
struct AppStreamingServices : StreamingServicesOf<AppStreamingServiceTable> {
    using StreamingServicesOf::StreamingServicesOf;
};

// The app's services' playback hooks as one set, in the order of the table: what the playback
// rules ask in the app.
inline AppStreamingServices& appStreamingServices() {
    static AppStreamingServices* services = new AppStreamingServices;  // lives as long as the tests
    return *services;
}
inline const StreamingPlaybackHookSet& appPlaybackHookSet() { return appStreamingServices().hooks(); }

// The app's services as its table registers them, but with `Service`'s entry played by the test's
// own `Entry` (a StreamingProfileEntry over the service's profile).
template <class Service, class Entry>
struct AppStreamingServicesWithEntry : AppStreamingServices {
    class StandIn final : public StreamingService {
    public:
        explicit StandIn(const StreamingService& own) : m_package(own.packageName()), m_kind(own.sourceKind()) {}
        QString packageName() const override { return m_package; }
        QString sourceKind() const override { return m_kind; }
        StreamingEntry* entry() override { return &played; }
        StreamingFavorites* favorites() override { return &favoriteTab; }
        void describe(StreamingServiceProfile& profile) override { Service::describeIdentity(profile); }
        static StreamingServiceProfile described() {
            StreamingServiceProfile profile;
            Service::describeIdentity(profile);
            return profile;
        }

    private:
        QString m_package;
        QString m_kind;

    public:
        Entry played{described()};
        StreamingFavorites favoriteTab;
    };

    Entry* entry = nullptr;
    std::unique_ptr<StreamingService> own;  // the table's own, while the stand-in answers

    AppStreamingServicesWithEntry() {
        auto standIn = std::make_unique<StandIn>(*registry.template service<Service>());
        entry = &standIn->played;
        own = registry.replace(std::move(standIn));
    }
};

// The app's services' artwork rules installed for the holder's lifetime, as
// the root installs them: the rules that pick a cover ask the services.
struct InstalledAppArtworkRules {
    AppStreamingServices services;
    StreamingArtworkRules rules{services.registry};
    InstalledAppArtworkRules() { ArtworkUrlUtils::setServiceRules(&rules); }
};
