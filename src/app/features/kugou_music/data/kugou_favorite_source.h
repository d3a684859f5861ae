#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"
#include "features/kugou_music/data/kugou_favorite_library.h"

// The user's Kugou lists for the hub: numbered pages; an entry's record keeps
// what the service needs to play or open it (ids, singer, quality, …) in its raw record.
class APP_EXPORT KugouFavoriteSource final : public StreamingFavorites {
public:
    explicit KugouFavoriteSource(KugouFavoriteLibrary& service) : m_service(service) {}

    QCoro::Task<Outcome<FavoriteAvailability>> checkSignIn() override;
    QCoro::Task<FavoritePageResult> loadSection(FavoriteSectionDefinition definition, int limit,
                                                std::optional<FavoritePageCursor> cursor) override;

    // Numbered pages from 1: more follow when this one was full and the
    // total (below 1: unknown) is not reached. `pageItemCount` counts what the
    // service sent before hidden own playlists were dropped.
    static std::pair<std::optional<FavoritePageCursor>, std::optional<qint64>>
    nextPage(int itemCount, int pageSize, int page, qint64 total, std::optional<int> pageItemCount);
    static FavoriteItem songItem(const FavoriteSectionDefinition& definition, const KugouFavoriteSong& song);
    static FavoriteItem collectionItem(const FavoriteSectionDefinition& definition,
                                       const KugouFavoriteCollection& collection);

private:
    KugouFavoriteLibrary& m_service;
};
