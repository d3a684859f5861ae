#pragma once
#include "app_export.h"
#include "presentation/widgets/streaming/streaming_list_route.h"


// A QQ Music page over the user's library or one listing, one route a kind:
// "collected" (playlists, albums, audiobooks), "purchased" (songs, albums,
// audiobooks), "playlists" (own: create and delete), "liked", "recent",
// "audiobooks" (one rank, or one category paged, as the opener hands it in
// `QqMusicLibraryGiven`) and
// "followed" singers. Each tab loads once, when first shown; what a row's
// tap does depends on the kind and the tab.
// What a library page's opener hands; only an audiobook listing reads it: its title, and a
// rank ("rank" and its id) or a category and its sub-category ("category").
struct APP_EXPORT QqMusicLibraryGiven {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString listingKind MEMBER listingKind)
    Q_PROPERTY(qint64 categoryId MEMBER categoryId)
    Q_PROPERTY(qint64 subCategoryId MEMBER subCategoryId)
    Q_PROPERTY(qint64 rankId MEMBER rankId)
public:
    QString title;
    QString listingKind;
    qint64 categoryId = 0;
    qint64 subCategoryId = 0;
    qint64 rankId = 0;
};

namespace QqMusicLibraryList {
// The route of `kind`, named "QqMusicLibraryPage/<kind>".
APP_EXPORT StreamingListRoute route(const QString& kind);
}  // namespace QqMusicLibraryList
