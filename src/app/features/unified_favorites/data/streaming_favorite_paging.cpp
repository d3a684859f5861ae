/*
 * Turns a service's lists and failures into the hub's page and availability records. A section
 * load uses cursorOfKind to find where to read, itemOf to seed each entry from its section, and
 * offsetPage to wrap the finished list with the next offset. Nothing here keeps state between
 * calls.
 */
#include "features/unified_favorites/data/streaming_favorite_paging.h"

namespace StreamingFavoritePaging {
FavoriteGatewayFailure failureOf(const StreamingFavoriteFailure& failure, const QString& fallback) {
    return normalizeFavoriteFailure(failure.message, failure.transport, fallback);
}

std::optional<FavoritePageCursor> cursorOfKind(const std::optional<FavoritePageCursor>& cursor,
                                               FavoritePageCursor::Kind kind) {
    if (cursor && cursor->kind == kind) return cursor;
    return std::nullopt;
}

FavoritePageResult unknownSection(const QString& message) {
    return FavoritePageResult::failed(FavoriteFailureKind::unsupported, message);
}

FavoriteItem itemOf(const FavoriteSectionDefinition& d) {
    FavoriteItem item;
    item.source = d.source;
    item.resourceType = d.resourceType;
    item.membershipRole = d.role;
    return item;
}

FavoritePage offsetPage(QList<FavoriteItem> items, int limit, int offset) {
    FavoritePage page;
    // The size is read before the move, which may leave items empty. With limit 20 and offset 40,
    // 20 items give a next offset of 60, while 19 items end the list.
    const int n = int(items.size());
    page.items = std::move(items);
    if (n == limit) page.nextCursor = FavoritePageCursor::offset(offset + n);
    return page;
}
}  // namespace StreamingFavoritePaging

FavoriteAvailability favoriteAvailabilityOf(const FavoriteGatewayFailure& failure) {
    using Status = FavoriteAvailabilityStatus;
    switch (failure.kind) {
    case FavoriteFailureKind::unauthenticated: return {Status::unauthenticated, failure.message};
    case FavoriteFailureKind::network: return {Status::disconnected, failure.message};
    case FavoriteFailureKind::unsupported: return {Status::unsupported, failure.message};
    case FavoriteFailureKind::server: return {Status::error, failure.message};
    }
    // Reached only for a kind outside the cases above.
    return {Status::error, failure.message};
}
