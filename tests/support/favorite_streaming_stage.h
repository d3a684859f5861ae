#pragma once
#include "core/async/async_latch.h"
#include "core/async/queued_signal_wait.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/collections_api.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"
#include "data/services/streaming/capabilities/streaming_hub.h"
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "fake_clock.h"
#include "features/unified_favorites/data/device_favorite_availability_service.h"
#include "features/unified_favorites/data/favorite_device_link.h"
#include "features/unified_favorites/data/streaming_favorite_source_gateway.h"
#include <QCoroTask>
#include <memory>

// A player for the favourites' streaming sources: connected, every service's
// app installed, and a registry a test registers its streaming services in.
namespace FavoriteStreamingStage {

struct ScriptedLink final : FavoriteDeviceLink {
    bool primary = true;
    StreamingAppsResponse library;
    ApiService api;  // never asked: the streaming sources do not read the library
    CollectionsApi collectionsApi{api};
    bool isPrimaryControlAvailable() const override { return primary; }
    CollectionsApi& collections() override { return collectionsApi; }
    std::shared_ptr<AsyncLatch> gate;  // when set, the library read waits for it
    QCoro::Task<std::optional<StreamingAppsResponse>> readStreamingApps() override {
        while (gate && !gate->isOpen()) co_await QueuedSignalWait(gate.get(), &AsyncLatch::wake);
        co_return std::optional<StreamingAppsResponse>(library);  // a copy: the task moves what it is given
    }
};

inline StreamingAppsResponse allInstalled() {
    StreamingAppsResponse r;
    for (const char* name : {"网易云音乐", "Apple Music", "Kugou", "QQ音乐"}) r.vsnMusicApp.append({QString::fromUtf8(name), "true"});
    return r;
}

// A service that offers the hub's capabilities it is given, under a source kind.
class FavoritesService final : public StreamingService {
public:
    FavoritesService(QString sourceKind, StreamingFavorites* favorites, StreamingHub* hub = nullptr)
        : m_kind(std::move(sourceKind)), m_favorites(favorites), m_hub(hub) {}
    QString packageName() const override { return u"com.example."_qs + m_kind; }
    QString sourceKind() const override { return m_kind; }
    StreamingFavorites* favorites() override { return m_favorites; }
    StreamingHub* hub() override { return m_hub; }

private:
    QString m_kind;
    StreamingFavorites* m_favorites;
    StreamingHub* m_hub;
};

struct Stage {
    FakeClock clock;
    ScriptedLink link;
    StreamingServiceRegistry services;
    std::unique_ptr<DeviceFavoriteAvailabilityService> availability;
    Stage() {
        link.library = allInstalled();
        availability = std::make_unique<DeviceFavoriteAvailabilityService>(link, clock);
    }
    // `favorites` answers for `source` from now on.
    void registerFavorites(FavoriteSource source, StreamingFavorites& favorites) {
        services.add(std::make_unique<FavoritesService>(favoriteSourceName(source), &favorites));
    }
    std::unique_ptr<StreamingFavoriteSourceGateway> gateway(FavoriteSource source) {
        return std::make_unique<StreamingFavoriteSourceGateway>(source, services, *availability);
    }
};

}  // namespace FavoriteStreamingStage
