#include "features/unified_favorites/application/favorite_source_set.h"
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include "features/unified_favorites/data/device_favorite_availability_service.h"
#include "features/unified_favorites/data/favorite_device_link.h"
#include "features/unified_favorites/data/local_favorite_source_gateway.h"
#include "features/unified_favorites/data/recent_favorite_source_gateway.h"
#include "features/unified_favorites/data/streaming_favorite_source_gateway.h"

QList<FavoriteSource> FavoriteSourceSet::sourcesFor(bool china) { return favoriteSourcesFor(china); }

namespace {
// The hub's source of a service, by the source kind it is registered under.
std::optional<FavoriteSource> hubSourceOf(const QString& sourceKind) {
    for (FavoriteSource s : favoriteSourcesFor(true))
        if (s != FavoriteSource::local && s != FavoriteSource::recent && favoriteSourceName(s) == sourceKind) return s;
    return std::nullopt;
}
}  // namespace

FavoriteSourceSet::FavoriteSourceSet(FavoriteDeviceLink& device, const StreamingServiceRegistry& services, Clock& clock,
                                     bool china)
    : m_china(china), m_availability(std::make_unique<DeviceFavoriteAvailabilityService>(device, clock)) {
    const auto streamingSource = [&](FavoriteSource s) -> std::unique_ptr<FavoriteSourceGateway> {
        return std::make_unique<StreamingFavoriteSourceGateway>(s, services, *m_availability);
    };
    // The recent plays ask these services only whether they are signed in.
    RecentPlayServices recent{services.playbackHookSet(), {}, {}};
    for (StreamingService* service : services.services()) {
        const StreamingPlaybackHooks* hooks = service->playbackHooks();
        const std::optional<FavoriteSource> source = hubSourceOf(service->sourceKind());
        if (!hooks || !source) continue;
        FavoriteSourceGateway* probe = m_probes.emplace_back(streamingSource(*source)).get();
        recent.probes.insert(hooks->package(), [probe] { return probe->checkAvailability(); });
        recent.sources.insert(hooks->package(), *source);
    }
    for (FavoriteSource s : sourcesFor(china)) {
        if (s == FavoriteSource::local)
            m_gateways.push_back(std::make_unique<LocalFavoriteSourceGateway>(device.collections(), *m_availability));
        else if (s == FavoriteSource::recent)
            m_gateways.push_back(
                std::make_unique<RecentFavoriteSourceGateway>(device.collections(), *m_availability, china, recent));
        else
            m_gateways.push_back(streamingSource(s));
    }
}

FavoriteSourceSet::~FavoriteSourceSet() = default;

QList<FavoriteSourceGateway*> FavoriteSourceSet::gateways() const {
    QList<FavoriteSourceGateway*> out;
    for (const auto& g : m_gateways) out << g.get();
    return out;
}
