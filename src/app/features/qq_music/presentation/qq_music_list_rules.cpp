/*
 * Decides which items of two pages are the same, joins the pages, and works out covers, tile
 * heights and tags for drawing. The merges share one template, qqListMerge, and differ in the key
 * function they pass and in what they keep besides the items. Nothing is held between calls:
 * results are built from the arguments, and the newer item wins where a key repeats.
 */
#include "features/qq_music/presentation/qq_music_list_rules.h"
#include "features/qq_music/presentation/qq_music_page_rules.h"
#include "presentation/widgets/artwork_image_provider.h"
#include <QHash>
#include <QSet>
#include <cmath>

namespace QqMusicListRules {

// The first filled field decides, and its prefix keeps kinds apart: song id 7 gives "song:7" and
// album id 7 gives "album:7", so the two don't replace each other.
QString detailItemKey(const QqMusicItem& item) {
    if (!item.songId.isEmpty()) return u"song:"_qs + item.songId;
    if (!item.songMid.isEmpty()) return u"songMid:"_qs + item.songMid;
    if (!item.albumId.isEmpty()) return u"album:"_qs + item.albumId;
    if (!item.albumMid.isEmpty()) return u"albumMid:"_qs + item.albumMid;
    if (!item.id.isEmpty()) return u"id:"_qs + item.id;
    return item.resourceType + u'|' + item.title + u'|' + item.artist;
}

// Unlike detailItemKey, this has no fallback to album ids, so two songs of one album without song
// ids are told apart by id, or else by their texts.
QString collectionItemKey(const QqMusicItem& item) {
    if (!item.songId.isEmpty()) return u"songId:"_qs + item.songId;
    if (!item.songMid.isEmpty()) return u"songMid:"_qs + item.songMid;
    if (!item.id.isEmpty()) return u"id:"_qs + item.id;
    return item.title + u'|' + item.artist + u'|' + item.album;
}

namespace {
// With [A, B] shown and [B2, C, C2] arriving, the items become [A, B2, C2], added is 1 and
// replaced is [1]. A repeated key overwrites in place, so no position moves. Repeats inside the
// first list collapse too.
template <typename KeyOf>
Merged qqListMerge(const QList<QqMusicItem>& current, const QList<QqMusicItem>& next, KeyOf keyOf) {
    Merged out;
    out.items.reserve(current.size() + next.size());
    QHash<QString, int> at;
    at.reserve(current.size() + next.size());
    for (const QqMusicItem& item : current) {
        const QString key = keyOf(item);
        if (const auto it = at.constFind(key); it != at.cend()) {
            out.items[*it] = item;
            continue;
        }
        at.insert(key, int(out.items.size()));
        out.items.append(item);
    }
    // Marks where the new items begin: overwriting one appended in this same call isn't reported,
    // as it had no earlier place.
    const int kept = int(out.items.size());
    for (const QqMusicItem& item : next) {
        const QString key = keyOf(item);
        if (const auto it = at.constFind(key); it != at.cend()) {
            out.items[*it] = item;
            if (*it < kept && (out.replaced.isEmpty() || out.replaced.last() != *it)) out.replaced.append(*it);
            continue;
        }
        at.insert(key, int(out.items.size()));
        out.items.append(item);
        ++out.added;
    }
    return out;
}

QString libraryKey(const QqMusicItem& item) {
    if (!item.id.isEmpty()) return item.id;
    if (!item.resourceId.isEmpty()) return item.resourceId;
    return item.resourceType + u'|' + item.title + u'|' + item.artworkUrl;
}
}  // namespace

Merged mergeByDetailKey(const QList<QqMusicItem>& current, const QList<QqMusicItem>& next) {
    return qqListMerge(current, next, detailItemKey);
}

Merged mergeBySearchKey(const QList<QqMusicItem>& current, const QList<QqMusicItem>& next) {
    return qqListMerge(current, next, [](const QqMusicItem& i) {
        if (!i.id.isEmpty()) return i.id;
        if (!i.songMid.isEmpty()) return i.songMid;
        return i.resourceType + u':' + i.title + u':' + i.artist;
    });
}

QqMusicSearchPageData mergeLibraryPages(const QqMusicSearchPageData& current, const QqMusicSearchPageData& next) {
    // Starting from the newer page keeps its other fields; only the items are joined.
    QqMusicSearchPageData out = next;
    out.items = qqListMerge(current.items, next.items, libraryKey).items;
    return out;
}

QqMusicContentDetailData mergeDetailPage(const QqMusicContentDetailData& current, const QqMusicContentDetailData& next) {
    QqMusicContentDetailData out = next;
    // An empty string counts as absent, so a reply can't blank a title already shown.
    const auto keep = [](const QString& reply, const QString& shown) { return reply.isEmpty() ? shown : reply; };
    out.items = mergeByDetailKey(current.items, next.items).items;
    out.title = keep(next.title, current.title);
    out.description = keep(next.description, current.description);
    out.artworkUrl = keep(next.artworkUrl, current.artworkUrl);
    out.folderId = keep(next.folderId, current.folderId);
    out.albumId = keep(next.albumId, current.albumId);
    out.albumMid = keep(next.albumMid, current.albumMid);
    if (next.tags.isEmpty()) out.tags = current.tags;
    if (!next.favoriteCount) out.favoriteCount = current.favoriteCount;
    if (!next.listenCount) out.listenCount = current.listenCount;
    if (!next.songCount) out.songCount = current.songCount;
    return out;
}

QString coverSource(const QString& url) {
    const QString u = url.trimmed();
    // The prefix test is case-sensitive; anything else, an empty address included, gives an empty
    // string.
    return u.startsWith(u"http://") || u.startsWith(u"https://") ? ArtworkImageProvider::imageSource(u) : QString();
}

// At scale 1, a title measuring 17.5 with one extra line measuring 19 gives 17.5 + 160 + 21 =
// 198.5, which becomes 199 + 1 = 200 if it is the tallest. An empty list gives height 1.
SquareRow squareRow(const QList<QqMusicItem>& items, SquareLines lines, double s) {
    SquareRow out;
    out.titleLines = lines.metadata || lines.artistAndDescription || lines.description ? 1 : 2;
    const auto lineHeight = [&](const QString& text) {
        return QqMusicPageRules::measuredTextHeight(text, 14 * s, 152 * s, 1) + 2 * s;
    };
    double tallest = 0;
    for (const QqMusicItem& item : items) {
        QStringList extra;
        const QString metadata = QqMusicPageRules::squareMetadata(item);
        if (lines.metadata && !metadata.isEmpty()) extra.append(metadata);
        const QString description = QString(item.subtitle).replace(u'\n', u' ');
        if (lines.description && !description.isEmpty()) extra.append(description);
        if (lines.artistAndDescription) {
            if (!item.artist.isEmpty()) extra.append(item.artist);
            if (!description.isEmpty()) extra.append(description);
        }
        double h = QqMusicPageRules::measuredTextHeight(item.title, 14 * s, 152 * s, out.titleLines, 1.25) + 160 * s;
        for (const QString& line : std::as_const(extra)) h += lineHeight(line);
        tallest = std::max(tallest, h);
        // Appended even when empty, so lines[i] belongs to items[i].
        out.lines.append(extra);
    }
    out.height = std::ceil(tallest) + 1;
    return out;
}

// Compared after trimming, with case: " Pop", "", "Pop", "Jazz" gives "Pop", "Jazz".
QStringList visibleTags(const QStringList& tags) {
    QStringList out;
    QSet<QString> seen;
    for (const QString& tag : tags) {
        const QString t = tag.trimmed();
        if (t.isEmpty() || seen.contains(t)) continue;
        seen.insert(t);
        out.append(t);
    }
    return out;
}

}  // namespace QqMusicListRules
