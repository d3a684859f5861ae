/*
 * Turns the service's search hits into rows for the list page, and turns those rows back into what
 * playing, usage reports and the log need. A hit enters through the builder of its kind, which
 * hands a shared helper the subtitle parts and a record; the row carries that record as a variant,
 * and later steps read the kind, raw quality and names from it, not from the shown words. A hit
 * without an id keeps an empty one in its row and gets a made-up one where an id is needed. The
 * rest are text rules for keywords, history, highlights and errors. Nothing here keeps state
 * between calls, so they may run in any order.
 */
#include "features/kugou_music/presentation/kugou_search_page_rules.h"
#include "features/kugou_music/data/kugou_device_track_factories.h"
#include "features/kugou_music/data/kugou_row_record.h"
#include "features/kugou_music/presentation/kugou_screen_rules.h"
#include "features/kugou_music/presentation/kugou_section_rules.h"
#include <QHash>
#include <QSet>

namespace {
// The dash is also the text that gets hashed when a hit has no id, so unnamed hits of one kind
// without ids share a single made-up id.
QString kugouSearchTitle(const QString& name) {
    const QString t = name.trimmed();
    return t.isEmpty() ? QStringLiteral("-") : t;
}

// Expects the title as kugouSearchTitle returns it. The row stores that same text, so hitId later
// arrives at the same made-up id as the one used here for the colour.
QString kugouSearchIdOr(const QString& id, const QString& kind, const QString& title) {
    const QString t = id.trimmed();
    return t.isEmpty() ? KugouSearchPageRules::syntheticId(kind, title) : t;
}

// A count of zero or less gives an empty text, which the subtitle then drops instead of showing
// "0首歌曲".
QString kugouSearchCount(qint64 count) {
    return count >= 1 ? QString::number(count) + QStringLiteral("首歌曲") : QString();
}

// A hit's row: the fields every list draws, the record with the tile's looks.
StreamingRow kugouSearchResultRow(const QString& kind, const QString& recordId, const QString& name,
                                  const QStringList& subtitleParts, const QString& cover, const QString& quality,
                                  KugouRowRecord record = {}) {
    // Blank parts go before anything is joined, so a missing count or author leaves no stray
    // separator behind.
    QStringList parts;
    for (const QString& p : subtitleParts)
        if (!p.trimmed().isEmpty()) parts.append(p.trimmed());
    const QString title = kugouSearchTitle(name);
    // The caller fills in what is special to its kind; the fields set from here on are common to
    // all hits and overwrite whatever the caller put there.
    record.kind = kind;
    // Unlike the title, the record's name may stay empty: trackOf reads it, so the dash never
    // reaches a track as a song's name.
    record.name = name.trimmed();
    // Each part goes through the text gate on its own: a joined text matches no whole phrase.
    record.subtitleParts = parts;
    record.image = KugouSectionRules::imageSource(cover);
    record.qualityIcon = KugouSectionRules::qualityIconSource(quality);
    record.coverColor = KugouSearchPageRules::coverStartColor(kugouSearchIdOr(recordId, kind, title));
    // The id stays empty when the service gave none. Putting the made-up one here would let it
    // pass for a real song id in trackOf.
    return {.id = recordId.trimmed(),
            .title = title,
            .subtitle = KugouSearchPageRules::joinNonEmpty(parts),
            .cover = cover.trimmed(),
            .quality = quality,
            .record = record.toVariant()};
}
}  // namespace

// The first match wins, so the order of the tests is part of the rule: "杜比全景声" becomes "杜比"
// because that test comes before the one for "全景声", while "Dolby Atmos" misses it and becomes
// "全景声". A label no test knows is returned trimmed, not dropped.
QString KugouSearchPageRules::normalizeQualityLabel(const QString& label) {
    const QString t = label.trimmed();
    if (t.isEmpty()) return t;
    const QString l = t.toLower();
    if (l == u"tape_192khz" || l.contains(u"192")) return QStringLiteral("超母带");
    // A bare 96 is not enough: "母带 96kHz" becomes "母带", but "96kHz" alone falls through to the end
    // and is shown as it came.
    if (l == u"tape_96khz" || l == QStringLiteral("母带") || (l.contains(u"96") && t.contains(QStringLiteral("母带"))))
        return QStringLiteral("母带");
    if (l == u"super" || l == u"dsd") return QStringLiteral("DSD");
    if (l == u"hires2" || l == u"hires" || l == u"hi-res") return QStringLiteral("Hi-Res");
    if (l == u"flac" || t == QStringLiteral("无损") || l.contains(u"lossless")) return QStringLiteral("无损");
    if (l == u"dolby" || t.contains(QStringLiteral("杜比"))) return QStringLiteral("杜比");
    if (l == u"viper_atmos" || t.contains(QStringLiteral("全景声")) || l.contains(u"atmos")) return QStringLiteral("全景声");
    return t;
}

QString KugouSearchPageRules::joinNonEmpty(const QStringList& parts) {
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty()) kept.append(p.trimmed());
    return kept.join(QStringLiteral(" · "));
}

// The same kind and title give the same id each time, so it is stable between searches but not
// unique: two id-less songs with equal titles share it.
QString KugouSearchPageRules::syntheticId(const QString& kind, const QString& title) {
    return kind + u'_' + QString::number(KugouScreenRules::fnv1a(title));
}

// The remainder of the hash picks the colour, so an id keeps its colour wherever it appears. The
// divisor must equal the palette's length; change both together.
QString KugouSearchPageRules::coverStartColor(const QString& id) {
    static const char* const kPalette[] = {"#FF6C86EA", "#FFDB6FA5", "#FF8DD3A6", "#FF7F5C55", "#FF74B8E5", "#FFB7C7D9"};
    return QString::fromLatin1(kPalette[KugouScreenRules::fnv1a(id) % 6u]);
}

StreamingRow KugouSearchPageRules::songRow(const KugouPlaylistSongDto& s, bool inSongsTab) {
    const QString singer = s.singerName.trimmed();
    const QString named = singer.isEmpty() ? QStringLiteral("未知歌手") : singer;
    return kugouSearchResultRow(QStringLiteral("song"), s.songId, s.songName,
                                inSongsTab ? QStringList{named} : QStringList{QStringLiteral("歌曲"), named}, s.coverUrl,
                                normalizeQualityLabel(s.qualityLabel),
                                {.singer = singer,
                                 .singerId = s.singerId.trimmed(),
                                 .album = s.albumName.trimmed(),
                                 .albumId = s.albumId.trimmed(),
                                 .rawQuality = s.qualityLabel,
                                 .duration = s.duration});
}

StreamingRow KugouSearchPageRules::albumRow(const QJsonObject& a) {
    const QString singers = a.value("singerName").toString().trimmed();
    // Going through a variant accepts the count as a number or as a numeric string; a missing
    // value becomes 0 and so drops out of the subtitle.
    const qint64 count = a.value("songCount").toVariant().toLongLong();
    return kugouSearchResultRow(
        QStringLiteral("album"), a.value("albumId").toString(), a.value("albumName").toString(),
        {QStringLiteral("专辑"), singers.isEmpty() ? QStringLiteral("未知歌手") : singers, kugouSearchCount(count)},
        a.value("coverUrl").toString(), normalizeQualityLabel(a.value("qualityLabel").toString()),
        {.singer = singers,
         .rawQuality = a.value("qualityLabel").toString(),
         .count = count,
         .publishTime = a.value("publishTime").toString(),
         .intro = a.value("intro").toString()});
}

StreamingRow KugouSearchPageRules::playlistRow(const KugouSearchPlaylistDto& p) {
    KugouRowRecord record{.count = p.songCount, .intro = p.intro};
    record.author = p.authorName.trimmed();
    return kugouSearchResultRow(QStringLiteral("playlist"), p.playlistId, p.name,
                                {QStringLiteral("歌单"), p.authorName, kugouSearchCount(p.songCount)}, p.coverUrl, {},
                                record);
}

// The subtitle prefers the short intro and falls back to the full one; the record holds the full
// one either way.
StreamingRow KugouSearchPageRules::singerRow(const QJsonObject& s) {
    const QString shortIntro = s.value("shortIntro").toString().trimmed();
    const QString intro = s.value("intro").toString();
    return kugouSearchResultRow(QStringLiteral("singer"), s.value("singerId").toString(), s.value("singerName").toString(),
                                {QStringLiteral("歌手"), shortIntro.isEmpty() ? intro : shortIntro},
                                s.value("coverUrl").toString(), {}, {.intro = intro});
}

// A link row, not a hit: it has no id, and its own kind "more" keeps it out of listPlay, resultIds
// and the log's ids. The kind it leads to travels in moreKind.
StreamingRow KugouSearchPageRules::moreRow(const QString& kind, const QString& label) {
    KugouRowRecord record;
    record.kind = QStringLiteral("more");
    record.moreKind = kind;
    return {.title = label, .record = record.toVariant()};
}

// An empty section adds nothing. The link row appears only when results were cut off: exactly
// kCompositeSection results get none, one more result gets it.
void KugouSearchPageRules::appendSection(QList<StreamingRow>& list, const QString& kind, const QString& label,
                                         const QList<StreamingRow>& results) {
    if (results.isEmpty()) return;
    list.append(results.mid(0, kCompositeSection));
    if (results.size() > kCompositeSection) list.append(moreRow(kind, label));
}

QString KugouSearchPageRules::kindOf(const StreamingRow& row) { return KugouRowRecord::of(row.record).kind; }

QString KugouSearchPageRules::hitId(const StreamingRow& row) {
    return row.id.isEmpty() ? syntheticId(kindOf(row), row.title) : row.id;
}

// Pages count from 1. With twenty a page and a total of 45, page 2 has more (40 < 45) and page 3
// has not (60). Without a total, a full raw page is taken to mean more, so the page after it may
// turn out empty. The widening comes before the multiplication so that a large page number cannot
// overflow an int.
bool KugouSearchPageRules::hasMore(int page, qint64 total, int rawReturned) {
    if (total > 0) return qint64(page) * kPageSize < total;
    return rawReturned >= kPageSize;
}

// Any other kind, "more" and an empty one included, lands on the composite tab.
KugouSearchPageRules::Tab KugouSearchPageRules::tabOfKind(const QString& kind) {
    if (kind == u"song") return Songs;
    if (kind == u"album") return Albums;
    if (kind == u"playlist") return Playlists;
    if (kind == u"singer") return Singers;
    return Composite;
}

// The switch has no default, so a compiler can warn when a new tab lacks a case; until it has one,
// it gets the composite path.
QString KugouSearchPageRules::urlPath(Tab tab) {
    switch (tab) {
    case Songs: return QStringLiteral("/search/song");
    case Albums: return QStringLiteral("/search/album");
    case Playlists: return QStringLiteral("/search/playlist");
    case Singers: return QStringLiteral("/search/singer");
    case Composite: break;
    }
    return QStringLiteral("/search/composite");
}

QString KugouSearchPageRules::logTabName(Tab tab) {
    switch (tab) {
    case Songs: return QStringLiteral("歌曲");
    case Albums: return QStringLiteral("专辑");
    case Playlists: return QStringLiteral("歌单");
    case Singers: return QStringLiteral("歌手");
    case Composite: break;
    }
    return QStringLiteral("综合");
}

KugouBiElement KugouSearchPageRules::elementOfTab(Tab tab) {
    switch (tab) {
    case Songs: return KugouBiElement::song;
    case Albums: return KugouBiElement::album;
    case Playlists: return KugouBiElement::playlist;
    case Singers: return KugouBiElement::singer;
    case Composite: break;
    }
    return KugouBiElement::comprehensive;
}

KugouBiElement KugouSearchPageRules::elementOfKind(const QString& kind) { return elementOfTab(tabOfKind(kind)); }

// Cuts the suggestion into spans that, joined in order, give back the whole text. For "Love me
// love" and the query " love " the spans are "Love" (hit), " me " (plain) and "love" (hit).
QVariantList KugouSearchPageRules::highlightSpans(const QString& suggestion, const QString& query) {
    const auto span = [](const QString& text, bool hit) { return QVariantMap{{"text", text}, {"hit", hit}}; };
    const QString q = query.trimmed().toLower();
    if (q.isEmpty()) return {span(suggestion, false)};
    const QString lower = suggestion.toLower();
    QVariantList out;
    qsizetype from = 0;
    // Lower-casing keeps the lengths of the texts this list shows; a text where it does not stays plain.
    if (lower.size() != suggestion.size()) return {span(suggestion, false)};
    // Positions are found in the lower-cased copy but cut from the original, which keeps its
    // capitals; this works only because both have the same length. The search resumes after each
    // hit, so hits never overlap, and the non-empty query guarantees that the loop moves on.
    for (qsizetype at = lower.indexOf(q, from); at >= 0; at = lower.indexOf(q, from)) {
        if (at > from) out.append(span(suggestion.mid(from, at - from), false));
        out.append(span(suggestion.mid(at, q.size()), true));
        from = at + q.size();
    }
    if (from < suggestion.size()) out.append(span(suggestion.mid(from), false));
    // Reached only for an empty suggestion, so the caller still gets one span.
    if (out.isEmpty()) return {span(suggestion, false)};
    return out;
}

// Keeps the stored order and stops at the limit, so entries further back are the ones lost. Blank
// pieces do not count towards the limit.
QStringList KugouSearchPageRules::readHistory(const QString& stored) {
    QStringList out;
    for (const QString& part : stored.split(kHistorySeparator)) {
        if (part.trimmed().isEmpty()) continue;
        out.append(part.trimmed());
        if (out.size() == kHistoryMax) break;
    }
    return out;
}

// Control characters are removed, not replaced by a space: "a", a tab and "b" become "ab". Removal
// and trimming come before the length test, so they do not use up the limit, which counts UTF-16
// units.
QString KugouSearchPageRules::cleanKeyword(const QString& text) {
    QString out;
    out.reserve(qMin<qsizetype>(text.size(), kKeywordMax));
    for (const QChar c : text)
        if (c.category() != QChar::Other_Control) out.append(c);
    out = out.trimmed();
    if (out.size() > kKeywordMax) {
        out.truncate(kKeywordMax);
        // Never half a surrogate pair at the cut.
        if (out.back().isHighSurrogate()) out.chop(1);
        // The cut may have landed just after a space, so the end is trimmed once more.
        out = out.trimmed();
    }
    return out;
}

// The new keyword goes first and replaces an older entry that differs only in case: "ABC" added to
// "Jay", "abc" gives "ABC", "Jay". At the limit the last entries fall off. A keyword that cleans
// to nothing leaves the history as it was.
QStringList KugouSearchPageRules::withKeyword(const QStringList& history, const QString& keyword) {
    const QString k = cleanKeyword(keyword);
    if (k.isEmpty()) return history;
    QStringList out{k};
    for (const QString& h : history)
        if (h.toLower() != k.toLower() && out.size() < kHistoryMax) out.append(h);
    return out;
}

QString KugouSearchPageRules::normalizeError(const QString& message, const QString& fallback) {
    QString t = message;
    const qsizetype at = t.indexOf(QLatin1String("HttpException: "));
    // 15 is the length of the marker searched for above, its trailing space included; the two must
    // change together. Text in front of the marker stays.
    if (at >= 0) t.remove(at, 15);
    t = t.trimmed();
    return t.isEmpty() ? fallback : t;
}

// Rebuilds a song from its row, taking name, singer and quality from the record because the row's
// title and quality are display words.
KugouDeviceTrack KugouSearchPageRules::trackOf(const StreamingRow& row) {
    const KugouRowRecord r = KugouRowRecord::of(row.record);
    KugouPlaylistSongDto song;
    song.songId = row.id;
    song.songName = r.name;
    song.singerName = r.singer;
    song.albumName = r.album;
    song.coverUrl = row.cover;
    song.qualityLabel = r.rawQuality;
    song.duration = r.duration;
    return KugouDeviceTracks::fromPlaylistSong(song);
}

// Id, title and artist are always written, even when empty; the other fields appear only when they
// hold something, so an unknown duration is absent rather than 0.
QJsonObject KugouSearchPageRules::keepQueueItem(const KugouDeviceTrack& t) {
    QJsonObject item{{"id", t.id}, {"title", t.title}, {"artist", t.artist}};
    if (!t.album.trimmed().isEmpty()) item.insert("album", t.album);
    if (!t.coverUrl.trimmed().isEmpty()) item.insert("coverArt", t.coverUrl);
    if (t.duration > 0) item.insert("duration", t.duration);
    QJsonObject metadata{{"songId", t.id}};
    if (!t.qualityLabel.trimmed().isEmpty()) metadata.insert("qualityLabel", t.qualityLabel);
    item.insert("sourceMetadata", metadata);
    return item;
}

// The start index counts tracks, not rows, since other kinds and invalid songs are skipped: for an
// album, song A and song B with B tapped, the tracks are A and B and the index is 1.
KugouSearchPageRules::ListPlay KugouSearchPageRules::listPlay(const QList<StreamingRow>& rows, const StreamingRow& tapped) {
    ListPlay out;
    int at = -1;
    for (const StreamingRow& row : rows) {
        if (kindOf(row) != u"song") continue;
        const KugouDeviceTrack track = trackOf(row);
        if (!track.isValid()) continue;
        // The first match is kept, so a song listed twice starts at its earlier place. The tapped
        // id was trimmed when its row was built, hence the trim on this side.
        if (at < 0 && track.id.trimmed() == tapped.id) at = int(out.tracks.size());
        out.tracks.append(track);
    }
    out.startIndex = qMax(0, at);
    // With no valid song among the rows, the tapped one goes alone, without the validity test, so
    // the list is never empty.
    if (out.tracks.isEmpty()) {
        out.tracks = {trackOf(tapped)};
        out.startIndex = 0;
    }
    return out;
}

// The count rises only for rows sorted into one of the four lists, so it equals their sizes added
// up. Hits without a service id are listed under their made-up one.
KugouBiSearchResultIds KugouSearchPageRules::resultIds(const QList<StreamingRow>& rows) {
    KugouBiSearchResultIds ids;
    for (const StreamingRow& row : rows) {
        const QString kind = kindOf(row);
        const QString id = hitId(row);
        if (kind == u"song") ids.songIds.append(id);
        else if (kind == u"album") ids.albumIds.append(id);
        else if (kind == u"playlist") ids.playlistIds.append(id);
        else if (kind == u"singer") ids.singerIds.append(id);
        else continue;
        ++ids.num;
    }
    return ids;
}

// The returned figure is the size of the whole answer, link rows included, so it can exceed the
// number of ids printed.
QString KugouSearchPageRules::logLine(const LogPage& p) {
    QStringList ids;
    QHash<QString, int> seen;
    for (const StreamingRow& row : p.answer)
        if (const QString kind = kindOf(row); kind != u"more") {
            // The kind in front keeps a song and an album with the same number from being counted
            // as duplicates.
            const QString id = kind + u':' + hitId(row);
            ids.append(id);
            ++seen[id];
        }
    QStringList duplicates;
    QSet<QString> listed;
    for (const QString& id : ids) {
        // A repeated id is reported once, at its first place, with its count: "song:7" seen three
        // times gives "song:7x3".
        if (listed.contains(id)) continue;
        listed.insert(id);
        if (seen.value(id) > 1) duplicates.append(id + u'x' + QString::number(seen.value(id)));
    }
    // Joined, not formatted: a keyword may hold "%1".
    const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringLiteral("[KugouSearch][PageData] tab=") + logTabName(p.tab) + QStringLiteral(", keyword=") + p.keyword +
           QStringLiteral(", requestId=") + p.requestId + QStringLiteral(", page=") + QString::number(p.page) +
           QStringLiteral(", requestedSize=") + QString::number(kPageSize) + QStringLiteral(", rawReturned=") +
           QString::number(p.rawReturned) + QStringLiteral(", returned=") + QString::number(p.answer.size()) +
           QStringLiteral(", total=") + QString::number(p.total) + QStringLiteral(", before=") +
           QString::number(p.before) + QStringLiteral(", after=") + QString::number(p.after) +
           QStringLiteral(", hasMore=") + flag(p.hasMore) + QStringLiteral(", ids=") + ids.join(u'|') +
           QStringLiteral(", duplicatesInPage=") + duplicates.join(u'|');
}
