#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"
#include "features/unified_favorites/data/device_favorite_availability_service.h"
#include "features/unified_favorites/data/favorite_source_gateway.h"

class StreamingServiceRegistry;

// A streaming service's own lists, whose login and playback live on the
// player. The player is asked first (connected, app installed), then the
// service registered for the source's kind, at call time; a service whose
// lists this build lacks answers "当前版本暂不支持<name>". No caching or
// retries: the hub owns those.
class APP_EXPORT StreamingFavoriteSourceGateway final : public FavoriteSourceGateway {
public:
    // `tab`: the service's tab, as its favourites describe it.
    StreamingFavoriteSourceGateway(StreamingFavoriteTab tab, FavoriteSource source, const StreamingServiceRegistry& services,
                                   DeviceFavoriteAvailabilityService& availability)
        : m_tab(std::move(tab)), m_source(std::move(source)), m_services(services), m_availability(availability) {}

    FavoriteSource source() const override { return m_source; }
    QList<FavoriteSectionDefinition> sections() const override { return m_tab.sections; }
    const StreamingFavoriteTab* tab() const override { return &m_tab; }
    QCoro::Task<FavoriteAvailability> checkAvailability() override;
    QCoro::Task<FavoriteAvailability> checkAvailabilityAfresh() override;
    QCoro::Task<FavoritePageResult> loadSection(FavoriteSectionDefinition definition, int limit,
                                                std::optional<FavoritePageCursor> cursor) override;

private:
    QCoro::Task<FavoriteAvailability> check(DeviceFavoriteAvailabilityService::Read read);

    StreamingFavoriteTab m_tab;
    FavoriteSource m_source;
    const StreamingServiceRegistry& m_services;
    DeviceFavoriteAvailabilityService& m_availability;
};
