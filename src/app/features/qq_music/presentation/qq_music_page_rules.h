#pragma once
#include "app_export.h"
#include "features/qq_music/data/qq_music_pages.h"
#include <QList>
#include <QString>
#include <optional>

// The QQ Music section's choices that need no view: the design scale, count
// and caption texts, which row a zone section becomes, how the playlist
// categories group in their sheet, the singer sheet's defaults, the account's
// membership line, and which request a tapped item becomes.
namespace QqMusicPageRules {
// Window width / 402, held to [0.8, 1.2].
APP_EXPORT double designScale(double windowWidth);
// "1.2万" in Chinese, "12K" in English; a negative count as 0.
APP_EXPORT QString compactCount(qint64 count, const QString& localeName);
// "title - artist", or the title alone.
APP_EXPORT QString forYouCaption(const QqMusicItem& item);
// The artist, else the album, else the subtitle.
APP_EXPORT QString squareMetadata(const QqMusicItem& item);
// "mv" when any item has a video id, else "song" when any is a song or playable, else "card".
APP_EXPORT QString fallbackSectionType(const QList<QqMusicItem>& items);
APP_EXPORT QqMusicArtist artistFromItem(const QqMusicItem& item);

// One row of the zone tab: "song" (columns of songs), "square" (cover tiles) or "mv" (video cards).
struct ZoneRow {
    QString kind;
    QString title;
    QList<QqMusicItem> items;
};
// MV sections never show; loose items make one section titled by the zone (else "专区精选").
APP_EXPORT QList<ZoneRow> zoneRows(const QqMusicZoneData& zone);
APP_EXPORT bool showsZoneSection(const QqMusicBrowseSection& section);

// The playlist sheet's groups, in the order their first filters came.
struct FilterGroup {
    QString id, title;
    QList<QqMusicBrowseFilter> filters;
};
APP_EXPORT QList<FilterGroup> groupPlaylistFilters(const QList<QqMusicBrowseFilter>& filters);
// The value of the first option titled by a preferred title, else the first option; `current` without options.
APP_EXPORT QString defaultArtistFilterValue(const QList<QqMusicArtistFilterOption>& options, const QString& current,
                                            const QStringList& preferredTitles = {QStringLiteral("全部")});
APP_EXPORT QqMusicArtistFilters resetArtistFilters(const QqMusicArtistData& data, const QqMusicArtistFilters& current);

// The account's membership: kind "standard", "vip" or "svip"; none for no tier.
struct Membership {
    QString kind, label, caption;
};
APP_EXPORT std::optional<Membership> membership(const QString& tier, qint64 level, const QString& endTime,
                                                const QString& localeName);
// The date at the start of `text` (year first) in the locale's medium form; empty when unreadable.
APP_EXPORT QString membershipEndDate(const QString& text, const QString& localeName);

// The AI playlist "211111" by resource id, else folder id.
APP_EXPORT std::optional<QqMusicItem> findMillionFavorites(const QList<QqMusicItem>& items);
// The built-in stand-in when the home data has none.
APP_EXPORT QqMusicItem millionFavoritesPlaceholder();
// Listens and episodes, joined by " | ".
APP_EXPORT QString audiobookMetadata(const QqMusicItem& item, const QString& localeName);

// The category number a chip opens, none (an inert chip) when absent or below 1.
APP_EXPORT std::optional<qint64> audiobookCategoryNumber(const QqMusicAudiobookCategory& category);
APP_EXPORT QString audiobookCategoryIcon(int position);
// A rank heading opens the listing only for an id that reads as an integer of at least 1.
APP_EXPORT std::optional<qint64> audiobookRankNumber(const QString& rankId);

// Which device request a tap becomes, the first that applies.
enum class PlayRoute { notPlayable, recentSource, playlistSource, albumSource, artistSource, queue, single };
struct PlayOptions {
    std::optional<int> queueSize;
    std::optional<int> selectedIndex;
    QString playlistFolderId, albumId, albumMid, singerId, singerMid;
    bool recentSource = false;
    bool allowIdentityFallback = false;
};
APP_EXPORT PlayRoute playRoute(const QqMusicItem& item, const PlayOptions& options);

// A song row's columns of three consecutive items: their first indexes.
APP_EXPORT QList<int> songColumnStarts(int count);
// The column width: the window less 40 design units, at most 340.
APP_EXPORT double songColumnWidth(double windowWidth, double scale);
// The height `text` takes at `pixelSize` within `maxWidth` in at most `maxLines`; empty text as "中Ag".
APP_EXPORT double measuredTextHeight(const QString& text, double pixelSize, double maxWidth, int maxLines,
                                     double lineHeight = 1.0);
}  // namespace QqMusicPageRules
