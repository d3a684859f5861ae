/*
 * Answers for a streaming source that has no library to read. The check reports the source
 * unsupported once a player is connected, and every section load fails the same way.
 */
#include "features/unified_favorites/data/unavailable_favorite_source_gateway.h"
#include "features/unified_favorites/data/device_favorite_availability_service.h"

QCoro::Task<FavoriteAvailability> UnavailableFavoriteSourceGateway::checkAvailability() {
    // Asked first, so a missing player is what the hub reports, not the service.
    if (const std::optional<FavoriteAvailability> none = m_availability.disconnected()) co_return *none;
    co_return FavoriteAvailability{FavoriteAvailabilityStatus::unsupported,
                                   u"当前版本暂不支持"_qs + DeviceFavoriteAvailabilityService::displayName(m_source)};
}

QCoro::Task<FavoritePageResult> UnavailableFavoriteSourceGateway::loadSection(FavoriteSectionDefinition, int,
                                                                              std::optional<FavoritePageCursor>) {
    co_return FavoritePageResult::failed(FavoriteFailureKind::unsupported, u"当前设备暂不支持此功能"_qs);
}
