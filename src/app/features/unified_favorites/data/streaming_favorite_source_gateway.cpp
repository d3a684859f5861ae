/*
 * Answers the hub's availability and page requests for one streaming service. Both availability
 * calls run through check, which asks the player first and the service's sign-in second, so a
 * player that isn't available settles the answer by itself. Pages go straight to the service
 * without that check.
 */
#include "features/unified_favorites/data/streaming_favorite_source_gateway.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "data/services/streaming/streaming_unavailable.h"
#include "features/unified_favorites/data/device_favorite_availability_service.h"
#include "features/unified_favorites/data/streaming_favorite_paging.h"

QCoro::Task<FavoriteAvailability> StreamingFavoriteSourceGateway::checkAvailability() {
    return check(DeviceFavoriteAvailabilityService::Read::held);
}

QCoro::Task<FavoriteAvailability> StreamingFavoriteSourceGateway::checkAvailabilityAfresh() {
    return check(DeviceFavoriteAvailabilityService::Read::afresh);
}

QCoro::Task<FavoriteAvailability> StreamingFavoriteSourceGateway::check(DeviceFavoriteAvailabilityService::Read read) {
    using Status = FavoriteAvailabilityStatus;
    // The gateway may be destroyed while the coroutine is suspended, so what is needed later is
    // held in locals, and the weak pointer is tested after each await.
    const std::weak_ptr<const void> alive = lifetime();
    const QString kind = m_source.name();
    const StreamingFavoriteTab tab = m_tab;
    const StreamingServiceRegistry* services = &m_services;
    const FavoriteAvailability device = co_await m_availability.check(tab, read);
    if (alive.expired()) co_return gone();
    if (device.status != Status::available) co_return device;
    const Outcome<FavoriteAvailability> signedIn = co_await services->favorites(kind).checkSignIn();
    if (alive.expired()) co_return gone();
    if (signedIn.ok()) co_return *signedIn;
    if (signedIn.kind() == OutcomeKind::Unsupported)
        co_return FavoriteAvailability{Status::unsupported, DeviceFavoriteAvailabilityService::notBuiltMessage(tab.name)};
    // A timeout is passed on as a transport failure, since no answer came.
    co_return favoriteAvailabilityOf(normalizeFavoriteFailure(signedIn.message(), signedIn.kind() == OutcomeKind::Timeout,
                                                              u"暂时无法确认登录状态"_qs));
}

QCoro::Task<FavoritePageResult> StreamingFavoriteSourceGateway::loadSection(FavoriteSectionDefinition definition, int limit,
                                                                            std::optional<FavoritePageCursor> cursor) {
    // Copied before the await because the code after it needs the tab's name and makes no lifetime
    // test.
    const StreamingFavoriteTab tab = m_tab;
    FavoritePageResult r = co_await m_services.favorites(m_source.name()).loadSection(definition, limit, cursor);
    // Only a failure with exactly this text is reworded; its kind stays as it was.
    if (!r.page && r.failure.message == StreamingUnavailable::kMessage)
        r.failure.message = DeviceFavoriteAvailabilityService::notBuiltMessage(tab.name);
    co_return r;
}
