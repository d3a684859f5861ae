#include "features/unified_favorites/application/favorite_source_set.h"
#include "features/unified_favorites/data/device_favorite_availability_service.h"
#include "features/unified_favorites/data/favorite_device_link.h"
#include "features/unified_favorites/data/local_favorite_source_gateway.h"
#include "features/unified_favorites/data/recent_favorite_source_gateway.h"
#include "features/unified_favorites/data/unavailable_favorite_source_gateway.h"

QList<FavoriteSource> FavoriteSourceSet::sourcesFor(bool china) {
    using S = FavoriteSource;
    if (china) return {S::local, S::recent, S::qqMusic, S::netease, S::appleMusic, S::kugou};
    return {S::local, S::recent, S::appleMusic};
}

FavoriteSourceSet::FavoriteSourceSet(FavoriteDeviceLink& device, Clock& clock, bool china)
    : m_china(china), m_availability(std::make_unique<DeviceFavoriteAvailabilityService>(device, clock)) {
    QMap<RecentMusicOrigin, RecentPlayedVisibilityFilter::Loader> loaders;
    for (const auto& [origin, source] : {std::pair{RecentMusicOrigin::appleMusic, FavoriteSource::appleMusic},
                                         std::pair{RecentMusicOrigin::netease, FavoriteSource::netease},
                                         std::pair{RecentMusicOrigin::kugou, FavoriteSource::kugou}}) {
        FavoriteSourceGateway* probe = m_probes.emplace_back(std::make_unique<UnavailableFavoriteSourceGateway>(source, *m_availability)).get();
        loaders.insert(origin, [probe] { return probe->checkAvailability(); });
    }
    for (FavoriteSource s : sourcesFor(china)) {
        if (s == FavoriteSource::local)
            m_gateways.push_back(std::make_unique<LocalFavoriteSourceGateway>(device.collections(), *m_availability));
        else if (s == FavoriteSource::recent)
            m_gateways.push_back(
                std::make_unique<RecentFavoriteSourceGateway>(device.collections(), *m_availability, china, loaders));
        else
            m_gateways.push_back(std::make_unique<UnavailableFavoriteSourceGateway>(s, *m_availability));
    }
}

FavoriteSourceSet::~FavoriteSourceSet() = default;

QList<FavoriteSourceGateway*> FavoriteSourceSet::gateways() const {
    QList<FavoriteSourceGateway*> out;
    for (const auto& g : m_gateways) out << g.get();
    return out;
}
