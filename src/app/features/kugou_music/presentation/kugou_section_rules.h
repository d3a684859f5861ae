#pragma once
#include "app_export.h"
#include "features/kugou_music/data/kugou_bi_report_service.h"
#include "features/kugou_music/data/kugou_catalogue_records.h"
#include <QString>
#include <QStringList>
#include <utility>

// The small decisions the Kugou section's tabs and cards draw by: tab
// identities, dates, quality icons, which picture addresses count, the
// generated colours, the banner link check, grid spacing and the tag filter.
struct APP_EXPORT KugouSectionRules {
    // "recommend", "category", "curated", "mine".
    static const QStringList& tabIds();
    static int mineTabIndex() { return 3; }
    // An index outside the list counts as the recommend tab.
    static KugouBiPage biPageOf(int index);
    static KugouBiElement biElementOf(int index);

    // "2023-05-01 12:00:00" and "2023年05月01日" → "2023/05/01"; a bare year stays.
    static QString formatPublishTime(const QString& text);
    // The drawn icon of a quality label (trimmed, exact case), empty when none.
    static QString qualityIconSource(const QString& label);
    // The quality badge (`KugouPlaybackQualityBadge`'s type) that draws such an icon in the
    // UI's language, empty for any other picture: the icons' own words are Chinese.
    static QString qualityBadgeOfIcon(const QString& source);
    // What an image address from a reply may show: an http(s) address (the scheme as
    // written, lower case), a bundled "assets/…" picture without "..", else nothing.
    static QString imageSource(const QString& address);
    // A fixed 32-bit FNV-1a hash (the same in every run).
    static quint32 fnv1a(const QString& text);
    // The generated cover's two colours (ARGB) for an item without a palette of its own.
    static std::pair<quint32, quint32> generatedColors(const QString& seed);
    // The generated cover's label size for the box's shorter side.
    static double generatedLabelSize(double side);

    // A banner's activity address: http(s), a host, no user part.
    static bool isActivityUrlAllowed(const QString& address);
    // Tests: their own web pages on this machine's loopback are let through
    // (the rule otherwise holds); never set by the app.
    static void trustLoopbackPages(bool trusted);
    static bool loopbackPagesTrusted();

    struct GridSpacing {
        double side = 0;
        double top = 0;
        double row = 0;
        double column = 0;
    };
    static GridSpacing categoryGrid(double width);
    // Hot albums' card width for the list's width.
    static double horizontalCardWidth(double available);
    // The curated grid cell's second line.
    static QString curatedSecondLine(const QString& subtitle);

    // The filter sheet's selection after a tap on `tagId` of `group`.
    static KugouTagSelection toggleSelection(const KugouTagSelection& selection,
                                             const KugouFeaturedAlbumTagGroupDto& group, const QString& tagId);
    static QStringList selectedOf(const KugouTagSelection& selection, const QString& typeId);
    // A group with more than 6 tags opens expanded when one of its selected tags lies past the first 6.
    static bool shouldDefaultExpand(const KugouFeaturedAlbumTagGroupDto& group, const KugouTagSelection& selection);
    static constexpr int kCollapsedTagCount = 6;

    // The curated grid: two columns on a phone's width; a wider tab adds columns so a
    // card stays about a phone's size. A cell is its card plus the gap; the card is as
    // high as wide plus room for the two lines (12 and 11 points, scaled).
    struct CuratedGrid {
        int columns = 2;
        double cellWidth = 0;
        double cellHeight = 0;
        double cardWidth = 0;
        double cardHeight = 0;
    };
    static constexpr double kCuratedGap = 12;
    static constexpr double kCuratedMaxCell = 236;
    static CuratedGrid curatedGrid(double width, double textScale = 1.0);
};
