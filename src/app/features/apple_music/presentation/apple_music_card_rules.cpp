#include "features/apple_music/presentation/apple_music_card_rules.h"
#include "domain/streaming/platform_address_policy.h"
#include "presentation/widgets/artwork_image_provider.h"
#include "presentation/widgets/responsive_grid.h"
#include <QUrl>

namespace AppleMusicCardRules {

bool markedUnplayable(const AppleMusicItem& item) {
    // Unknown playability is not marked. Once it is known, lacking either the playable flag or the
    // play parameters is enough.
    return item.playabilityKnown && (!item.isPlayable || !item.hasPlayParameters);
}

QString badgeText(const AppleMusicItem& item) {
    const QString label = item.typeLabel.trimmed();
    if (!label.isEmpty()) return label;
    const QString type = item.type.toLower();
    // A label from the item wins; otherwise the whole type must match, ignoring case. "Songs" gets
    // a badge, "library-songs" gets none.
    if (type == u"songs") return QStringLiteral("单曲");
    if (type == u"albums") return QStringLiteral("专辑");
    if (type == u"playlists") return QStringLiteral("歌单");
    if (type == u"artists") return QStringLiteral("艺人");
    return {};
}

quint32 fnv1a(const QString& text) {
    quint32 hash = 2166136261u;
    for (const char byte : text.toUtf8()) {
        // The cast matters where char is signed: a UTF-8 byte from 0x80 up would otherwise extend
        // its sign into the upper bits and change the hash. The multiplication wraps at 32 bits,
        // as FNV-1a expects.
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return hash;
}

int gradientIndex(const AppleMusicItem& item) {
    // The remainder is taken while the hash is still unsigned, so the index stays within 0 to 3.
    // Id "a" hashes to 0xE40C292C, which gives 0. The title steps in only for an empty id.
    return int(fnv1a(item.id.isEmpty() ? item.title : item.id) % 4u);
}

std::pair<QColor, QColor> gradientColors(int index) {
    static const std::pair<QRgb, QRgb> pairs[] = {
        {0xFFFF6A88, 0xFFFF99AC}, {0xFFFFA000, 0xFFFF2D55}, {0xFF0059FF, 0xFF22D3EE}, {0xFF23A6D5, 0xFF23D5AB}};
    // Out-of-range indexes are clamped, not wrapped: -1 takes the first pair and 9 the last.
    const auto& p = pairs[qBound(0, index, 3)];
    return {QColor::fromRgba(p.first), QColor::fromRgba(p.second)};
}

QString coverText(const QString& title) {
    const QString t = title.trimmed();
    if (t.isEmpty()) return QStringLiteral("M");
    return t.left(2);
}

QList<QList<AppleMusicItem>> chunk(const QList<AppleMusicItem>& items, int size) {
    QList<QList<AppleMusicItem>> out;
    // Seven items in chunks of 3 give 3, 3 and 1; no items give no chunks. size must be at least
    // 1, or the loop never advances.
    for (qsizetype i = 0; i < items.size(); i += size) out.append(items.mid(i, size));
    return out;
}

int genreColumns(double width) { return ResponsiveGrid::columns(width, kGenreMinSide, kGenreMaxSide, kGenreGap, 2); }

double genreSide(double width) {
    return qMin(ResponsiveGrid::tileWidth(width, genreColumns(width), kGenreGap), kGenreMaxSide);
}

std::pair<QColor, QColor> genreColors(int position) {
    static const std::pair<QColor, QColor> pairs[] = {
        {QColor(73, 214, 255), QColor(139, 247, 170)}, {QColor(179, 230, 28), QColor(128, 166, 0)},
        {QColor(224, 212, 0), QColor(138, 132, 0)},    {QColor(246, 160, 30), QColor(176, 103, 0)},
        {QColor(219, 211, 0), QColor(119, 115, 0)},    {QColor(59, 175, 255), QColor(23, 111, 158)}};
    // Adding 6 covers negative positions, whose remainder in C++ is negative: -1 gives 5, and 7
    // gives 1.
    return pairs[((position % 6) + 6) % 6];
}

QString artworkSource(const QString& url) {
    // A cover named by a reply reaches the public web only, never this machine or the LAN.
    const QUrl parsed(url.trimmed());
    // A refused address comes back as an empty source, so callers get a row without a cover rather
    // than an error.
    if (!PlatformAddressPolicy::isPublicWebUrl(parsed)) return {};
    return ArtworkImageProvider::imageSource(parsed.toString());
}

StreamingRow cardOf(const AppleMusicItem& item) {
    const auto colors = gradientColors(gradientIndex(item));
    StreamingRow row;
    row.id = item.id;
    row.title = item.title;
    row.subtitle = item.subtitle;
    row.cover = artworkSource(item.artworkUrl);
    // The colours and letters are filled in even when there is a cover. "songId" is the resolved
    // id and may differ from row.id, which stays the item's own.
    row.record = QVariantMap{{"type", item.type},
                             {"badge", badgeText(item)},
                             {"gradientFrom", colors.first},
                             {"gradientTo", colors.second},
                             {"coverText", coverText(item.title)},
                             {"songId", item.resolvedSongId()},
                             {"unplayable", markedUnplayable(item)}};
    return row;
}

QString tileVisual(const QString& songId, bool unplayable, const QString& mark, bool playerPreparing) {
    // The order decides: no song id is idle whatever else holds, and unplayable beats a "playing"
    // mark. A playing tile keeps its mark while the player prepares, but other playable tiles then
    // turn to "preparing".
    if (songId.trimmed().isEmpty()) return QStringLiteral("idle");
    if (unplayable) return QStringLiteral("unplayable");
    if (mark == u"playing") return mark;
    if (mark == u"preparing" || playerPreparing) return QStringLiteral("preparing");
    return QStringLiteral("idle");
}
}  // namespace AppleMusicCardRules
