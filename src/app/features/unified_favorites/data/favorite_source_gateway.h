#pragma once
#include "app_export.h"
#include "features/unified_favorites/domain/favorite_records.h"
#include <QCoroTask>
#include <QList>
#include <memory>
#include <optional>

struct StreamingFavoriteTab;

// One favourites source as the hub reads it. Failures are answers, never
// exceptions: the availability says why a source cannot be read, a page
// result carries a FavoriteGatewayFailure.
class APP_EXPORT FavoriteSourceGateway {
public:
    virtual ~FavoriteSourceGateway() = default;
    virtual FavoriteSource source() const = 0;
    // In the order the hub shows and loads them.
    virtual QList<FavoriteSectionDefinition> sections() const { return favoriteSectionsOf(source()); }
    // A streaming service's tab; none for the library and the recent plays.
    virtual const StreamingFavoriteTab* tab() const { return nullptr; }
    virtual QCoro::Task<FavoriteAvailability> checkAvailability() = 0;
    // The user asks again (Check Again, a pull, back from the source's page): what the source
    // knows of the player is read anew before it answers.
    virtual QCoro::Task<FavoriteAvailability> checkAvailabilityAfresh() { return checkAvailability(); }
    // `limit` is a wish: a source may answer fewer or more entries.
    virtual QCoro::Task<FavoritePageResult> loadSection(FavoriteSectionDefinition definition, int limit,
                                                        std::optional<FavoritePageCursor> cursor) = 0;

protected:
    // A hub that drops its sources leaves their reads suspended; a read that
    // resumes after its gateway is gone must not touch it again.
    std::weak_ptr<const void> lifetime() const { return m_lifetime; }
    static FavoriteAvailability gone() { return {FavoriteAvailabilityStatus::error, {}}; }

private:
    std::shared_ptr<const bool> m_lifetime = std::make_shared<const bool>(true);
};
