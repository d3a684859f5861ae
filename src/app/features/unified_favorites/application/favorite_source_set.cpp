#include "features/unified_favorites/application/favorite_source_set.h"
#include "features/unified_favorites/data/device_favorite_availability_service.h"
#include "features/unified_favorites/data/favorite_device_link.h"
#include "features/unified_favorites/data/local_favorite_source_gateway.h"
#include "features/unified_favorites/data/recent_favorite_source_gateway.h"
#include "features/unified_favorites/data/streaming_favorite_source_gateways.h"

QList<FavoriteSource> FavoriteSourceSet::sourcesFor(bool china) {
    using S = FavoriteSource;
    if (china) return {S::local, S::recent, S::qqMusic, S::netease, S::appleMusic, S::kugou};
    return {S::local, S::recent, S::appleMusic};
}

namespace {
template <class T>
T& orElse(T* given, T& fallback) { return given ? *given : fallback; }
}  // namespace

FavoriteSourceSet::FavoriteSourceSet(FavoriteDeviceLink& device, Clock& clock, bool china)
    : m_china(china), m_availability(std::make_unique<DeviceFavoriteAvailabilityService>(device, clock)) {
    const StreamingFavoriteLibraries given = device.streamingFavoriteLibraries();
    NetEaseFavoriteLibrary& netease = orElse(given.netease, m_noNetEase);
    AppleFavoriteLibrary& apple = orElse(given.apple, m_noApple);
    KugouFavoriteLibrary& kugou = orElse(given.kugou, m_noKugou);
    QqMusicFavoriteLibrary& qqMusic = orElse(given.qqMusic, m_noQqMusic);
    const auto gatewayFor = [&](FavoriteSource s) -> std::unique_ptr<FavoriteSourceGateway> {
        switch (s) {
        case FavoriteSource::local:
            return std::make_unique<LocalFavoriteSourceGateway>(device.collections(), *m_availability);
        case FavoriteSource::recent: return nullptr;  // needs the probes: built below
        case FavoriteSource::netease:
            return std::make_unique<NetEaseFavoriteSourceGateway>(netease, *m_availability, clock);
        case FavoriteSource::appleMusic: return std::make_unique<AppleFavoriteSourceGateway>(apple, *m_availability, clock);
        case FavoriteSource::kugou: return std::make_unique<KugouFavoriteSourceGateway>(kugou, *m_availability);
        case FavoriteSource::qqMusic:
            return std::make_unique<QqMusicFavoriteSourceGateway>(qqMusic, *m_availability, clock);
        }
        return nullptr;
    };
    // The recent plays ask these services only whether they are signed in.
    QMap<RecentMusicOrigin, RecentPlayedVisibilityFilter::Loader> loaders;
    for (const auto& [origin, source] : {std::pair{RecentMusicOrigin::appleMusic, FavoriteSource::appleMusic},
                                         std::pair{RecentMusicOrigin::netease, FavoriteSource::netease},
                                         std::pair{RecentMusicOrigin::kugou, FavoriteSource::kugou}}) {
        FavoriteSourceGateway* probe = m_probes.emplace_back(gatewayFor(source)).get();
        loaders.insert(origin, [probe] { return probe->checkAvailability(); });
    }
    for (FavoriteSource s : sourcesFor(china)) {
        if (s == FavoriteSource::recent)
            m_gateways.push_back(
                std::make_unique<RecentFavoriteSourceGateway>(device.collections(), *m_availability, china, loaders));
        else
            m_gateways.push_back(gatewayFor(s));
    }
}

FavoriteSourceSet::~FavoriteSourceSet() = default;

QList<FavoriteSourceGateway*> FavoriteSourceSet::gateways() const {
    QList<FavoriteSourceGateway*> out;
    for (const auto& g : m_gateways) out << g.get();
    return out;
}
