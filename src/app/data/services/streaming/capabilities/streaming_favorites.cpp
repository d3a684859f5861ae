#include "data/services/streaming/capabilities/streaming_favorites.h"
#include "data/services/streaming/streaming_unavailable.h"

QCoro::Task<Outcome<FavoriteAvailability>> StreamingFavorites::checkSignIn() { co_return StreamingUnavailable::failure(); }

QCoro::Task<FavoritePageResult> StreamingFavorites::loadSection(FavoriteSectionDefinition, int,
                                                                std::optional<FavoritePageCursor>) {
    co_return FavoritePageResult::failed(FavoriteFailureKind::unsupported, StreamingUnavailable::failure().message);
}
