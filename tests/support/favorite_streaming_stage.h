#pragma once
#include "core/async/async_latch.h"
#include "core/async/queued_signal_wait.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/collections_api.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"
#include "data/services/streaming/capabilities/streaming_hub.h"
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/streaming_service_profile.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "app_streaming_services.h"
#include "fake_clock.h"
#include "features/unified_favorites/data/device_favorite_availability_service.h"
#include "features/unified_favorites/data/favorite_device_link.h"
#include "features/unified_favorites/data/streaming_favorite_source_gateway.h"
#include <QCoroTask>
#include <functional>
#include <memory>

// A player for the favourites' streaming sources: connected, every service's
// app installed, and a registry that holds the app's services (their tabs,
// without lists) in whose place a test puts its own favourites.
namespace FavoriteStreamingStage {

struct ScriptedLink final : FavoriteDeviceLink {
    bool primary = true;
    StreamingAppsResponse library;
    FakeClock apiClock;
    ApiService api{nullptr, apiClock};  // never asked: the streaming sources do not read the library
    CollectionsApi collectionsApi{api};
    bool isPrimaryControlAvailable() const override { return primary; }
    CollectionsApi& collections() override { return collectionsApi; }
    std::shared_ptr<AsyncLatch> gate;  // when set, the library read waits for it
    QCoro::Task<std::optional<StreamingAppsResponse>> readStreamingApps() override {
        while (gate && !gate->isOpen()) co_await QueuedSignalWait(gate.get(), &AsyncLatch::wake);
        co_return std::optional<StreamingAppsResponse>(library);  // a copy: the task moves what it is given
    }
};

// The player with every app a service's tab looks for installed, under a name its profile finds it by.
inline StreamingAppsResponse allInstalled() {
    StreamingAppsResponse r;
    for (const StreamingServiceProfile& profile : AppStreamingServices().registry.profiles()) {
        for (const QString& name : profile.apps.names + profile.apps.parts) {
            if (!profile.apps.matches(name, StreamingAppMatch::Reading::installed)) continue;
            r.vsnMusicApp.append({name, "true"});
            break;
        }
    }
    return r;
}

using Describe = std::function<void(StreamingServiceProfile&)>;

// A service that offers the hub's capabilities it is given, under a source kind,
// and describes itself (its tab) as it is told.
class FavoritesService final : public StreamingService {
public:
    FavoritesService(QString sourceKind, StreamingFavorites* favorites, StreamingHub* hub = nullptr,
                     QString packageName = {}, Describe describe = {})
        : m_kind(std::move(sourceKind)),
          m_package(packageName.isEmpty() ? u"com.example."_qs + m_kind : std::move(packageName)),
          m_favorites(favorites),
          m_hub(hub),
          m_describe(std::move(describe)) {}
    void describe(StreamingServiceProfile& profile) override {
        if (m_describe) m_describe(profile);
    }
    QString packageName() const override { return m_package; }
    QString sourceKind() const override { return m_kind; }
    StreamingFavorites* favorites() override { return m_favorites; }
    StreamingHub* hub() override { return m_hub; }

private:
    QString m_kind;
    QString m_package;
    StreamingFavorites* m_favorites;
    StreamingHub* m_hub;
    Describe m_describe;
};

// The tab the app's service of `sourceKind` describes; empty when it has none.
inline StreamingFavoriteTab appTab(const QString& sourceKind) {
    AppStreamingServices app;
    return app.registry.favoriteTab(sourceKind).value_or(StreamingFavoriteTab{});
}

// A section of the tab of the app's service of `sourceKind`.
inline FavoriteSectionDefinition appSection(const QString& sourceKind, const QString& id) {
    return appTab(sourceKind).section(id).value_or(FavoriteSectionDefinition{});
}

struct Stage {
    FakeClock clock;
    ScriptedLink link;
    AppStreamingServices app;
    StreamingServiceRegistry& services = app.registry;
    std::unique_ptr<DeviceFavoriteAvailabilityService> availability;
    std::vector<std::unique_ptr<StreamingService>> replaced;  // the app's own, while a test's stand in
    Stage() {
        link.library = allInstalled();
        availability = std::make_unique<DeviceFavoriteAvailabilityService>(link, clock);
    }
    // `favorites` answers for `source` from now on, in the place of the app's
    // service of that kind (whose tab stays with a set built before), described by `describe`.
    void registerFavorites(const FavoriteSource& source, StreamingFavorites& favorites, Describe describe = {}) {
        const StreamingService* own = services.bySourceKind(source.name());
        auto fake = std::make_unique<FavoritesService>(source.name(), &favorites, nullptr,
                                                       own ? own->packageName() : QString(), std::move(describe));
        if (own) replaced.push_back(services.replace(std::move(fake)));
        else services.add(std::move(fake));
    }
    // The source's gateway, with the tab of the app's service of that kind.
    std::unique_ptr<StreamingFavoriteSourceGateway> gateway(const FavoriteSource& source) {
        return std::make_unique<StreamingFavoriteSourceGateway>(appTab(source.name()), source, services, *availability);
    }
};

}  // namespace FavoriteStreamingStage
