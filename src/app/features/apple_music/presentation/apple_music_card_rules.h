#pragma once
#include "app_export.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include "features/apple_music/data/apple_music_records.h"
#include <QColor>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <utility>

// How the section's cards and tiles draw an item: its dimming, badge,
// fallback gradient, cover text, the rank pager's pages and the genre grid.
namespace AppleMusicCardRules {
inline constexpr double kUnplayableOpacity = 0.42;
inline constexpr int kRankPageSize = 4;
inline constexpr double kGenreGap = 12;
inline constexpr double kGenreMaxSide = 140;
inline constexpr double kGenreMinSide = 120;

// The record says it cannot be played (known, and not playable or without play parameters).
APP_EXPORT bool markedUnplayable(const AppleMusicItem& item);
// The type label, else the badge of its type ("单曲", "专辑", "歌单", "艺人"), else none.
APP_EXPORT QString badgeText(const AppleMusicItem& item);
// 32-bit FNV-1a of the text's UTF-8: the same seed gives the same colours in every run.
APP_EXPORT quint32 fnv1a(const QString& text);
// One of the four fallback colour pairs, seeded by the id (the title when it has none).
APP_EXPORT int gradientIndex(const AppleMusicItem& item);
APP_EXPORT std::pair<QColor, QColor> gradientColors(int index);
// The trimmed title's first two characters; "M" when empty.
APP_EXPORT QString coverText(const QString& title);
// Consecutive slices of `size` (the last holds the rest).
APP_EXPORT QList<QList<AppleMusicItem>> chunk(const QList<AppleMusicItem>& items, int size = kRankPageSize);
// The genre grid's columns in `width`: two, and more once two cards would pass their largest side.
APP_EXPORT int genreColumns(double width);
// The side of a genre card when its columns fill `width`.
APP_EXPORT double genreSide(double width);
APP_EXPORT std::pair<QColor, QColor> genreColors(int position);
// Only http(s) artwork reaches an Image; anything else draws the fallback.
APP_EXPORT QString artworkSource(const QString& url);
// What a song's tile shows ("unplayable", "playing", "preparing" or "idle"): nothing without a
// song, dimmed first, then the list's `mark`, preparing also when the player said it prepares it.
APP_EXPORT QString tileVisual(const QString& songId, bool unplayable, const QString& mark, bool playerPreparing);
// What a card's QML reads of one item: id, title, subtitle, cover, and in its record
// type, badge, gradientFrom, gradientTo, coverText, songId and unplayable.
APP_EXPORT StreamingRow cardOf(const AppleMusicItem& item);
}  // namespace AppleMusicCardRules
