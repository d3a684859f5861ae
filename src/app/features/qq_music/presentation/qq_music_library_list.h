#pragma once
#include "app_export.h"
#include "presentation/widgets/streaming/streaming_list_route.h"


// A QQ Music page over the user's library or one listing, one route a kind:
// "collected" (playlists, albums, audiobooks), "purchased" (songs, albums,
// audiobooks), "playlists" (own: create and delete), "liked", "recent",
// "audiobooks" (one rank, or one category paged, as the opener hands it:
// "title", "listingKind", "rankId", "categoryId", "subCategoryId") and
// "followed" singers. Each tab loads once, when first shown; what a row's
// tap does depends on the kind and the tab.
namespace QqMusicLibraryList {
// The route of `kind`, named "QqMusicLibraryPage/<kind>".
APP_EXPORT StreamingListRoute route(const QString& kind);
}  // namespace QqMusicLibraryList
