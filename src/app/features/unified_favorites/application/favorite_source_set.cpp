/*
 * Builds the list of favourites sources for a region and the gateways that read them. Service
 * profiles are turned into tabs, filtered and ordered by region, and both sourcesFor() and the
 * constructor use that same list, so their order agrees. The constructor also makes separate probe
 * gateways, through which the recent plays learn whether a service is available.
 */
#include "features/unified_favorites/application/favorite_source_set.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/streaming_service_profile.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include "features/unified_favorites/data/device_favorite_availability_service.h"
#include "features/unified_favorites/data/favorite_device_link.h"
#include "features/unified_favorites/data/local_favorite_source_gateway.h"
#include "features/unified_favorites/data/recent_favorite_source_gateway.h"
#include "features/unified_favorites/data/streaming_favorite_source_gateway.h"
#include <algorithm>

namespace {
// A registered service's tab, if its profile describes one.
struct ServiceTab {
    StreamingService* service;
    StreamingFavoriteTab tab;
};

QList<ServiceTab> serviceTabsOf(const StreamingServiceRegistry& services) {
    QList<ServiceTab> out;
    for (StreamingService* service : services.services())
        if (std::optional<StreamingFavoriteTab> tab = StreamingFavoriteTab::of(service->profile()))
            out.append({service, std::move(*tab)});
    return out;
}

// The services' tabs of a region, in its order: Greater China by each tab's
// place there, elsewhere the registry's order.
QList<ServiceTab> regionTabsOf(const StreamingServiceRegistry& services, bool china) {
    QList<ServiceTab> out;
    // The list is a temporary of this loop, so its entries can be moved out.
    for (ServiceTab& t : serviceTabsOf(services))
        if (china || !t.tab.greaterChinaOnly) out.append(std::move(t));
    // The sort is stable: places 2, 1, 1 become 1, 1, 2, with the two equal ones still in registry
    // order.
    if (china)
        std::stable_sort(out.begin(), out.end(), [](const ServiceTab& a, const ServiceTab& b) {
            return a.tab.greaterChinaOrder < b.tab.greaterChinaOrder;
        });
    return out;
}
}  // namespace

QList<FavoriteSource> FavoriteSourceSet::sourcesFor(const StreamingServiceRegistry& services, bool china) {
    QList<FavoriteSource> out{FavoriteSource::local, FavoriteSource::recent};
    for (const ServiceTab& t : regionTabsOf(services, china)) out.append(FavoriteSource(t.service->sourceKind()));
    return out;
}

FavoriteSourceSet::FavoriteSourceSet(FavoriteDeviceLink& device, const StreamingServiceRegistry& services, Clock& clock,
                                     bool china)
    : m_china(china), m_availability(std::make_unique<DeviceFavoriteAvailabilityService>(device, clock)) {
    // The gateways get a reference to m_availability, which is declared before them in the class
    // and so is destroyed after them.
    const auto streamingSource = [&](const ServiceTab& t) -> std::unique_ptr<FavoriteSourceGateway> {
        return std::make_unique<StreamingFavoriteSourceGateway>(t.tab, FavoriteSource(t.service->sourceKind()), services,
                                                                *m_availability);
    };
    // The recent plays ask these services only whether they are signed in.
    RecentPlayServices recent{services.playbackHookSet(), {}, {}};
    // Goes over all tabs, not just the region's, so a service whose tab is hidden here still gets
    // a probe for its recent plays.
    for (const ServiceTab& t : serviceTabsOf(services)) {
        const StreamingPlaybackHooks* hooks = t.service->playbackHooks();
        // Without hooks there is no package to file the probe under.
        if (!hooks) continue;
        // The raw pointer stays good while m_probes grows, since only the unique_ptr moves and not
        // the gateway. The callback below must not be called once m_probes is gone.
        FavoriteSourceGateway* probe = m_probes.emplace_back(streamingSource(t)).get();
        recent.probes.insert(hooks->package(), [probe] { return probe->checkAvailability(); });
        recent.sources.insert(hooks->package(), probe->source());
    }
    m_gateways.push_back(std::make_unique<LocalFavoriteSourceGateway>(device.collections(), *m_availability));
    m_gateways.push_back(std::make_unique<RecentFavoriteSourceGateway>(device.collections(), *m_availability, china, recent));
    for (const ServiceTab& t : regionTabsOf(services, china)) m_gateways.push_back(streamingSource(t));
}
// Defined here because the header only forward-declares the availability service, and unique_ptr
// needs the full type to delete it.
FavoriteSourceSet::~FavoriteSourceSet() = default;

// The pointers are borrowed and end with this set.
QList<FavoriteSourceGateway*> FavoriteSourceSet::gateways() const {
    QList<FavoriteSourceGateway*> out;
    for (const auto& g : m_gateways) out << g.get();
    return out;
}
