#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "features/unified_favorites/domain/favorite_records.h"
#include <QCoroTask>
#include <optional>

// What the favourites hub asks of a service once the player is connected and
// has the service's app: whether the user is signed in, and its sections'
// pages mapped to hub items. Every method's default answers as a service that
// does not offer it ("not available", StreamingUnavailable), so the registry's
// shared default is a plain instance of this class.
class APP_EXPORT StreamingFavorites {
public:
    virtual ~StreamingFavorites() = default;
    // The hub's availability of the service: available, or why not (signed out, time-out, …).
    virtual QCoro::Task<Outcome<FavoriteAvailability>> checkSignIn();
    // `limit` is a wish; a cursor of another kind than the section pages by reads the first page.
    virtual QCoro::Task<FavoritePageResult> loadSection(FavoriteSectionDefinition definition, int limit,
                                                        std::optional<FavoritePageCursor> cursor);
};
