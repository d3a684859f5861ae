#pragma once
#include "app_export.h"
#include "features/unified_favorites/data/favorite_source_gateway.h"

class CollectionsApi;
class DeviceFavoriteAvailabilityService;
struct CollectAlbumsItem;
struct MusicModel;
struct PlaylistItem;

// The player library's own favourites: its playlists, favourite songs,
// albums and artists. Pages are the device's pages of 100, counted from 0.
class APP_EXPORT LocalFavoriteSourceGateway final : public FavoriteSourceGateway {
public:
    static constexpr int kDevicePageSize = 100;
    LocalFavoriteSourceGateway(CollectionsApi& api, DeviceFavoriteAvailabilityService& availability);

    FavoriteSource source() const override { return FavoriteSource::local; }
    QCoro::Task<FavoriteAvailability> checkAvailability() override;
    QCoro::Task<FavoritePageResult> loadSection(FavoriteSectionDefinition definition, int limit,
                                                std::optional<FavoritePageCursor> cursor) override;

    static FavoriteItem songItem(const FavoriteSectionDefinition& definition, const MusicModel& track);
    static FavoriteItem collectionItem(const FavoriteSectionDefinition& definition, const CollectAlbumsItem& entry);
    static FavoriteItem playlistItem(const FavoriteSectionDefinition& definition, const PlaylistItem& playlist);
    // Exactly 100 entries: page + 1 follows and the total is not known yet.
    static FavoritePage pageOf(QList<FavoriteItem> items, int page);

private:
    QCoro::Task<FavoritePageResult> load(FavoriteSectionDefinition definition, int page);
    CollectionsApi& m_api;
    DeviceFavoriteAvailabilityService& m_availability;
};
