#pragma once
#include "app_export.h"
#include "core/result/expected.h"
#include "core/result/outcome.h"
#include "features/unified_favorites/domain/favorite_records.h"
#include <optional>

// What a streaming service's favourites share when they map their lists to
// hub items: the failure of a read, the cursor a section pages by, offset
// pages, and how a failed sign-in check shows on the hub.

// Why a read failed: the service's text, and whether no answer came at all;
// where the service keeps it, the read's own failure (its kind, the HTTP status).
struct APP_EXPORT StreamingFavoriteFailure {
    QString message;
    bool transport = false;
    std::optional<Failure> cause;
};
template <class T>
using StreamingFavoriteRead = Expected<T, StreamingFavoriteFailure>;

namespace StreamingFavoritePaging {
APP_EXPORT FavoriteGatewayFailure failureOf(const StreamingFavoriteFailure& failure, const QString& fallback);
// The cursor a section reads, or none (the first page) for a cursor of another kind.
APP_EXPORT std::optional<FavoritePageCursor> cursorOfKind(const std::optional<FavoritePageCursor>& cursor,
                                                          FavoritePageCursor::Kind kind);
APP_EXPORT FavoritePageResult unknownSection(const QString& message);
// An entry of the section with the section's type and membership.
APP_EXPORT FavoriteItem itemOf(const FavoriteSectionDefinition& definition);
// Offset paging: a full page (of `limit`) says more may follow.
APP_EXPORT FavoritePage offsetPage(QList<FavoriteItem> items, int limit, int offset);
}  // namespace StreamingFavoritePaging

// How a failed sign-in check shows on the hub.
APP_EXPORT FavoriteAvailability favoriteAvailabilityOf(const FavoriteGatewayFailure& failure);
