#pragma once
#include "app_export.h"
#include "features/qq_music/data/qq_music_pages.h"
#include <QList>
#include <QString>
#include <QStringList>

// How the QQ Music detail and listing pages key, merge and draw their rows.
// Pure: the controllers decide with these.
namespace QqMusicListRules {
// The key a detail page (album, playlist, rank, singer songs) merges its pages by.
APP_EXPORT QString detailItemKey(const QqMusicItem& item);
// The key the liked, recent and purchased song lists find a song by.
APP_EXPORT QString collectionItemKey(const QqMusicItem& item);

// `current` followed by `next`, each key once: a repeated key takes the newer
// item at the older place. `added` counts the keys that were new.
struct Merged {
    QList<QqMusicItem> items;
    int added = 0;
    // Positions in `current` whose item was replaced by a newer one.
    QList<int> replaced;
};
APP_EXPORT Merged mergeByDetailKey(const QList<QqMusicItem>& current, const QList<QqMusicItem>& next);

// A search tab's next page over its shown hits: keyed by id, else song mid, else kind, title and artist.
APP_EXPORT Merged mergeBySearchKey(const QList<QqMusicItem>& current, const QList<QqMusicItem>& next);

// The user's own or collected lists: keyed by id, else resource id, else kind, title and cover.
APP_EXPORT QqMusicSearchPageData mergeLibraryPages(const QqMusicSearchPageData& current,
                                                    const QqMusicSearchPageData& next);

// The next page of an album, playlist or rank over the one shown: the songs
// merged by key, texts and counts kept where the reply has none, paging the reply's.
APP_EXPORT QqMusicContentDetailData mergeDetailPage(const QqMusicContentDetailData& current,
                                                     const QqMusicContentDetailData& next);

// A cover as the rows load it: network addresses through the artwork provider, else none.
APP_EXPORT QString coverSource(const QString& url);

// The extra lines a row of cover tiles shows under each title.
struct SquareLines {
    bool metadata = false, artistAndDescription = false, description = false, popularity = false;
};
// A row of cover tiles as measured: each tile's extra lines, the lines of its titles, and
// its height, that of its tallest tile.
struct SquareRow {
    QList<QStringList> lines;
    int titleLines = 2;
    double height = 0;
};
APP_EXPORT SquareRow squareRow(const QList<QqMusicItem>& items, SquareLines lines, double scale);

// Trimmed, blank ones and repeats left out, in their first order.
APP_EXPORT QStringList visibleTags(const QStringList& tags);
}  // namespace QqMusicListRules
