#pragma once
#include "app_export.h"
#include "features/unified_favorites/data/favorite_source_gateway.h"

class DeviceFavoriteAvailabilityService;

// A streaming service this build cannot read yet: never available (without a
// player, disconnected like every source), no pages.
class APP_EXPORT UnavailableFavoriteSourceGateway final : public FavoriteSourceGateway {
public:
    UnavailableFavoriteSourceGateway(FavoriteSource source, const DeviceFavoriteAvailabilityService& availability)
        : m_source(source), m_availability(availability) {}
    FavoriteSource source() const override { return m_source; }
    QCoro::Task<FavoriteAvailability> checkAvailability() override;
    QCoro::Task<FavoritePageResult> loadSection(FavoriteSectionDefinition definition, int limit,
                                                std::optional<FavoritePageCursor> cursor) override;

private:
    FavoriteSource m_source;
    const DeviceFavoriteAvailabilityService& m_availability;
};
