/*
 * Works out what the page shows and how a tap plays, as free functions that keep no state between
 * calls. Raw items, sections and filters go in, and captions, row kinds, grouped choices, icon
 * names, play routes or tile sizes come out. Zone data takes the longest path: `zoneRows` wraps
 * loose items in a section if needed, drops video sections through `showsZoneSection`, then names
 * each remaining row's kind. Where a section's type is not recognised, `fallbackSectionType`
 * judges it by its items, so those functions must agree on the same type words.
 */
#include "features/qq_music/presentation/qq_music_page_rules.h"
#include "features/qq_music/presentation/qq_music_display_rules.h"
#include "generated/l10n/message_catalogue.h"
#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QTextLayout>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>
#include <algorithm>

namespace QqMusicPageRules {

// A width of 402 gives 1.0. Below 321.6 the factor stays at 0.8, and above 482.4 it stays at 1.2.
double designScale(double windowWidth) { return std::clamp(windowWidth / 402.0, 0.8, 1.2); }

QString compactCount(qint64 count, const QString& localeName) {
    const qint64 n = std::max<qint64>(0, count);
    UErrorCode status = U_ZERO_ERROR;
    // Going through QLocale gives ICU a full language and territory name, so "en" arrives as
    // "en_US".
    const icu::Locale locale(QLocale(localeName).name().toUtf8().constData());
    // Both calls share `status`; ICU skips its work once a failure is set, so one check at the end
    // covers the chain.
    const icu::UnicodeString out = icu::number::NumberFormatter::withLocale(locale)
                                       .notation(icu::number::Notation::compactShort())
                                       .formatInt(n, status)
                                       .toString(status);
    if (U_FAILURE(status)) return QString::number(n);
    // Both string types hold UTF-16, so the buffer can be read as QChar. The length is passed
    // because the ICU buffer need not end in a null.
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

QString forYouCaption(const QqMusicItem& item) {
    return item.artist.isEmpty() ? item.title : item.title + QStringLiteral(" - ") + item.artist;
}

// The first non-empty field wins, and the result may still be empty.
QString squareMetadata(const QqMusicItem& item) {
    if (!item.artist.isEmpty()) return item.artist;
    if (!item.album.isEmpty()) return item.album;
    return item.subtitle;
}

// The video test comes first, so a single item with a `vid` makes a mixed list "mv". An empty list
// gives "card".
QString fallbackSectionType(const QList<QqMusicItem>& items) {
    if (std::any_of(items.begin(), items.end(), [](const QqMusicItem& i) { return !i.vid.isEmpty(); }))
        return QStringLiteral("mv");
    if (std::any_of(items.begin(), items.end(), [](const QqMusicItem& i) { return i.isSong() || i.isPlayable(); }))
        return QStringLiteral("song");
    return QStringLiteral("card");
}

QqMusicArtist artistFromItem(const QqMusicItem& item) {
    // The item's own id stands in when it has no singer id.
    return {item.singerId.isEmpty() ? item.id : item.singerId, item.title, item.singerMid, item.artworkUrl,
            item.resourceId};
}

bool showsZoneSection(const QqMusicBrowseSection& section) {
    const QString type = section.type.trimmed().toLower();
    if (type == u"mv") return false;
    if (type == u"song" || type == u"card" || type == u"album" || type == u"playlist") return true;
    // An unknown or blank type is hidden only if some item in the section has a `vid`.
    return fallbackSectionType(section.items) != u"mv";
}

namespace {
QString zoneRowKind(QString type, const QList<QqMusicItem>& items) {
    type = type.trimmed().toLower();
    if (type == u"song") return QStringLiteral("song");
    if (type == u"card" || type == u"album" || type == u"playlist") return QStringLiteral("square");
    if (type == u"mv") return QStringLiteral("mv");
    // This recurses at most once, because the fallback returns only "mv", "song" or "card", and
    // each is handled above.
    return zoneRowKind(fallbackSectionType(items), items);
}
}  // namespace

QList<ZoneRow> zoneRows(const QqMusicZoneData& zone) {
    QList<QqMusicBrowseSection> sections = zone.sections;
    // Loose items count only when the zone has no sections. If one of them has a `vid`, the new
    // section is typed "mv" and the loop below drops it, leaving no rows.
    if (sections.isEmpty() && !zone.items.isEmpty())
        sections.append({zone.title.isEmpty() ? QStringLiteral("专区精选") : zone.title,
                         fallbackSectionType(zone.items), zone.items});
    QList<ZoneRow> out;
    for (const QqMusicBrowseSection& s : std::as_const(sections))
        if (showsZoneSection(s)) out.append({zoneRowKind(s.type, s.items), s.title, s.items});
    return out;
}

QList<FilterGroup> groupPlaylistFilters(const QList<QqMusicBrowseFilter>& filters) {
    QList<FilterGroup> out;
    // Holds positions in `out` rather than pointers, since appending a group may move the list's
    // storage. Groups keep the order in which they first appear.
    QHash<QString, qsizetype> at;
    for (const QqMusicBrowseFilter& f : filters) {
        QString id = f.groupId.trimmed();
        QString title = f.groupTitle.trimmed();
        // The "title:" prefix keeps a group known only by its title apart from one whose real id
        // is the same text. Filters with neither share one group.
        if (id.isEmpty()) id = title.isEmpty() ? QStringLiteral("playlist-ungrouped") : QStringLiteral("title:") + title;
        if (title.isEmpty()) title = id == u"playlist-common" ? QStringLiteral("常用") : QStringLiteral("歌单类型");
        auto found = at.constFind(id);
        // The first filter of a group fixes its title; later filters with the same id only add
        // themselves.
        if (found == at.cend()) {
            found = at.insert(id, out.size());
            out.append({id, title, {}});
        }
        out[*found].filters.append(f);
    }
    return out;
}

// The order of `preferredTitles` outranks the order of the options, and without a match the first
// option is taken. `current` survives only when there are no options.
QString defaultArtistFilterValue(const QList<QqMusicArtistFilterOption>& options, const QString& current,
                                 const QStringList& preferredTitles) {
    if (options.isEmpty()) return current;
    for (const QString& title : preferredTitles)
        for (const QqMusicArtistFilterOption& o : options)
            if (o.title == title) return o.value;
    return options.first().value;
}

QqMusicArtistFilters resetArtistFilters(const QqMusicArtistData& data, const QqMusicArtistFilters& current) {
    return {defaultArtistFilterValue(data.areaOptions, current.area),
            defaultArtistFilterValue(data.sexOptions, current.sex),
            defaultArtistFilterValue(data.genreOptions, current.genre),
            defaultArtistFilterValue(data.indexOptions, current.index, {QStringLiteral("热门"), QStringLiteral("全部")})};
}

std::optional<Membership> membership(const QString& tier, qint64 level, const QString& endTime,
                                     const QString& localeName) {
    const QString t = tier.trimmed().toLower();
    if (t.isEmpty() || t == u"none") return std::nullopt;
    // Levels below 1 show no number: "svip" at level 3 reads "SVIP 3", at level 0 just "SVIP".
    const QString suffix = level < 1 ? QString() : u' ' + QString::number(level);
    Membership m;
    if (t == u"green" || t == u"vip") m = {QStringLiteral("vip"), QStringLiteral("VIP") + suffix, {}};
    else if (t == u"super" || t == u"svip") m = {QStringLiteral("svip"), QStringLiteral("SVIP") + suffix, {}};
    else return Membership{QStringLiteral("standard"), QStringLiteral("普通用户"), {}};
    const QString date = membershipEndDate(endTime, localeName);
    m.caption = date.isEmpty() ? QStringLiteral("会员权益生效中") : date + QStringLiteral(" 到期");
    return m;
}

QString membershipEndDate(const QString& text, const QString& localeName) {
    // The locale's own medium date ("Mar 4, 2025", "4 mars 2025"), as the mine tab's card shows it.
    return QqMusicDisplayRules::membershipEndDate(text, QLocale(localeName));
}

std::optional<QqMusicItem> findMillionFavorites(const QList<QqMusicItem>& items) {
    for (const QqMusicItem& item : items) {
        if (item.resourceType.trimmed().toLower() != u"playlist") continue;
        const QString resource = item.resourceId.trimmed();
        // The folder id is consulted only when the resource id is blank, so a different resource
        // id rules the item out.
        const QString id = resource.isEmpty() ? item.folderId.trimmed() : resource;
        if (id == u"211111") return item;
    }
    return std::nullopt;
}

// Carries the type and resource id that `findMillionFavorites` looks for, so that search would
// match it too.
QqMusicItem millionFavoritesPlaceholder() {
    QqMusicItem item;
    item.id = QStringLiteral("AI歌单-211111");
    item.title = QStringLiteral("百万收藏");
    item.subtitle = QStringLiteral("QQ音乐");
    item.resourceType = QStringLiteral("playlist");
    item.resourceId = QStringLiteral("211111");
    item.folderId = QStringLiteral("211111");
    item.playable = true;
    return item;
}

// Zero or negative counts are left out, so the text is empty when neither count is positive.
QString audiobookMetadata(const QqMusicItem& item, const QString& localeName) {
    QStringList parts;
    if (item.listenCount > 0) parts.append(compactCount(item.listenCount, localeName));
    if (item.songCount > 0) {
        const QLocale locale(localeName);
        const MessageCatalogue s = MessageCatalogue::lookup(locale);
        parts.append(s.message(QStringLiteral("uiEpisodeCount"), {QString::number(item.songCount)}));
    }
    return parts.join(u" | ");
}

std::optional<qint64> audiobookCategoryNumber(const QqMusicAudiobookCategory& category) {
    std::optional<qint64> n = category.categoryId;
    // The text id is read only when the numeric one is absent. A `categoryId` of 0 with id "12"
    // therefore still yields nothing.
    if (!n) {
        bool ok = false;
        const qint64 v = category.id.trimmed().toLongLong(&ok);
        if (ok) n = v;
    }
    if (!n || *n < 1) return std::nullopt;
    return n;
}

QString audiobookCategoryIcon(int position) {
    static const char* const kIcons[] = {"audiobook", "children", "music",   "audiobook", "emotion", "cross_talk",
                                         "talk_show", "variety",  "acg",     "history",   "audiobook", "news"};
    // The 12 must equal the length of `kIcons`. Position 13 wraps to index 1, "children", and
    // negative positions use the first icon.
    return QStringLiteral("qq_audiobook_category_%1.svg").arg(QLatin1String(kIcons[std::max(0, position) % 12]));
}

std::optional<qint64> audiobookRankNumber(const QString& rankId) {
    bool ok = false;
    const qint64 v = rankId.trimmed().toLongLong(&ok);
    return ok && v >= 1 ? std::optional<qint64>(v) : std::nullopt;
}

// The order of the checks is the priority: recent, playlist, album, artist, queue, then the single
// song. A song opened from a playlist with a valid queue thus takes the playlist route.
PlayRoute playRoute(const QqMusicItem& item, const PlayOptions& o) {
    const bool identity = !item.songId.isEmpty() || !item.songMid.isEmpty();
    // With the fallback allowed, a song id or mid is enough to go on for an item not marked
    // playable.
    if (!item.isPlayable() && !(o.allowIdentityFallback && identity)) return PlayRoute::notPlayable;
    if (o.recentSource) return PlayRoute::recentSource;
    if (!o.playlistFolderId.trimmed().isEmpty()) return PlayRoute::playlistSource;
    if (!o.albumId.trimmed().isEmpty() || !o.albumMid.trimmed().isEmpty()) return PlayRoute::albumSource;
    if (!o.singerId.trimmed().isEmpty() || !o.singerMid.trimmed().isEmpty()) return PlayRoute::artistSource;
    // An index outside the queue, or an empty queue, falls through to playing the one song.
    if (o.queueSize && o.selectedIndex && *o.selectedIndex >= 0 && *o.selectedIndex < *o.queueSize)
        return PlayRoute::queue;
    return PlayRoute::single;
}

// Each column holds three songs, so 7 songs start columns at 0, 3 and 6.
QList<int> songColumnStarts(int count) {
    QList<int> out;
    for (int i = 0; i < count; i += 3) out.append(i);
    return out;
}

double songColumnWidth(double windowWidth, double scale) { return std::min(windowWidth - 40 * scale, 340 * scale); }

double measuredTextHeight(const QString& text, double pixelSize, double maxWidth, int maxLines, double lineHeight) {
    QFont font;
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    // Empty text is measured as a sample, so it still takes up one line.
    QTextLayout layout(text.isEmpty() ? QStringLiteral("中Ag") : text, font);
    // As the tiles wrap: at word boundaries, else anywhere.
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    // The extra space per line: a font height of 20 with a `lineHeight` of 1.2 adds 4.
    const double leading = QFontMetricsF(font).height() * (lineHeight - 1.0);
    for (int lines = 0; lines < std::max(1, maxLines); ++lines) {
        QTextLine line = layout.createLine();
        // The text ran out before `maxLines`, so shorter text gives a smaller height.
        if (!line.isValid()) break;
        // Setting the width lays the line out, so it must come before its height is read.
        line.setLineWidth(maxWidth);
        height += line.height() + leading;
    }
    layout.endLayout();
    return height;
}
}  // namespace QqMusicPageRules
