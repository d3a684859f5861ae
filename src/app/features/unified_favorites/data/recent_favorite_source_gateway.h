#pragma once
#include "app_export.h"
#include "features/unified_favorites/data/favorite_source_gateway.h"
#include "features/unified_favorites/data/recent_played_visibility_filter.h"

class CollectionsApi;
class DeviceFavoriteAvailabilityService;
struct RecentPlayedRecord;

// What removing one recent play answered; an empty message leaves the wording to the caller.
struct FavoriteItemRemovalResult {
    bool success = false;
    QString message;
};

// The streaming services whose records the recent plays can hold, by the
// package their playback hooks name: the sign-in check of each, and the hub
// source its records play through.
struct RecentPlayServices {
    const StreamingPlaybackHookSet& hooks;
    QMap<QString, RecentPlayedVisibilityFilter::Loader> probes;
    QMap<QString, FavoriteSource> sources;
};

// The player's recent plays, without the records of services the user
// cannot use here. Paged by the device's continuation tokens.
class APP_EXPORT RecentFavoriteSourceGateway final : public FavoriteSourceGateway {
public:
    RecentFavoriteSourceGateway(CollectionsApi& api, DeviceFavoriteAvailabilityService& availability,
                                bool chinaMusicRegion, RecentPlayServices services);

    FavoriteSource source() const override { return FavoriteSource::recent; }
    QCoro::Task<FavoriteAvailability> checkAvailability() override;
    QCoro::Task<FavoritePageResult> loadSection(FavoriteSectionDefinition definition, int limit,
                                                std::optional<FavoritePageCursor> cursor) override;

    QCoro::Task<bool> checkItemRemovalAvailability();
    QCoro::Task<FavoriteItemRemovalResult> removeItem(FavoriteItem item);

    FavoriteItem recentItem(const FavoriteSectionDefinition& definition, const RecentPlayedRecord& record) const;
    bool isChinaMusicRegion() const { return m_chinaRegion; }

private:
    CollectionsApi& m_api;
    DeviceFavoriteAvailabilityService& m_availability;
    bool m_chinaRegion = false;
    QMap<QString, FavoriteSource> m_sources;
    RecentPlayedVisibilityFilter m_filter;
};
