#pragma once
#include "app_export.h"
#include "features/unified_favorites/data/favorite_source_gateway.h"

class DeviceFavoriteAvailabilityService;
class StreamingServiceRegistry;

// A streaming service's own lists, whose login and playback live on the
// player. The player is asked first (connected, app installed), then the
// service registered for the source's kind, at call time; a service this build
// lacks answers "当前版本暂不支持<name>". No caching or retries: the hub owns those.
class APP_EXPORT StreamingFavoriteSourceGateway final : public FavoriteSourceGateway {
public:
    StreamingFavoriteSourceGateway(FavoriteSource source, const StreamingServiceRegistry& services,
                                   DeviceFavoriteAvailabilityService& availability)
        : m_source(source), m_services(services), m_availability(availability) {}

    FavoriteSource source() const override { return m_source; }
    QCoro::Task<FavoriteAvailability> checkAvailability() override;
    QCoro::Task<FavoritePageResult> loadSection(FavoriteSectionDefinition definition, int limit,
                                                std::optional<FavoritePageCursor> cursor) override;

private:
    FavoriteSource m_source;
    const StreamingServiceRegistry& m_services;
    DeviceFavoriteAvailabilityService& m_availability;
};
