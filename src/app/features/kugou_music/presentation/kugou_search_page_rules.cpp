#include "features/kugou_music/presentation/kugou_search_page_rules.h"
#include "features/kugou_music/data/kugou_device_track_factories.h"
#include "features/kugou_music/presentation/kugou_screen_rules.h"
#include "features/kugou_music/presentation/kugou_section_rules.h"
#include <QHash>
#include <QSet>

namespace {
QString kugouSearchTitle(const QString& name) {
    const QString t = name.trimmed();
    return t.isEmpty() ? QStringLiteral("-") : t;
}

QString kugouSearchIdOr(const QString& id, const QString& kind, const QString& title) {
    const QString t = id.trimmed();
    return t.isEmpty() ? KugouSearchPageRules::syntheticId(kind, title) : t;
}

QString kugouSearchCount(qint64 count) {
    return count >= 1 ? QString::number(count) + QStringLiteral("首歌曲") : QString();
}

// Every field present, so rows of different kinds compare and merge alike.
QVariantMap kugouSearchBlankRow() {
    QVariantMap row;
    for (const QString& f : KugouSearchPageRules::rowFields()) row.insert(f, QString());
    row.insert(QStringLiteral("duration"), qint64(0));
    row.insert(QStringLiteral("count"), qint64(0));
    row.insert(QStringLiteral("singers"), QVariantList());
    row.insert(QStringLiteral("subtitleParts"), QStringList());
    row.insert(QStringLiteral("playing"), false);
    row.insert(QStringLiteral("preparing"), false);
    return row;
}

QVariantMap kugouSearchResultRow(const QString& kind, const QString& recordId, const QString& name,
                                 const QStringList& subtitleParts, const QString& cover, const QString& quality) {
    QVariantMap row = kugouSearchBlankRow();
    QStringList parts;
    for (const QString& p : subtitleParts)
        if (!p.trimmed().isEmpty()) parts.append(p.trimmed());
    const QString subtitle = KugouSearchPageRules::joinNonEmpty(parts);
    // Each part goes through the text gate on its own: a joined text matches no whole phrase.
    row.insert(QStringLiteral("subtitleParts"), parts);
    const QString title = kugouSearchTitle(name);
    const QString id = kugouSearchIdOr(recordId, kind, title);
    row.insert(QStringLiteral("kind"), kind);
    row.insert(QStringLiteral("id"), id);
    row.insert(QStringLiteral("recordId"), recordId.trimmed());
    row.insert(QStringLiteral("title"), title);
    row.insert(QStringLiteral("name"), name.trimmed());
    row.insert(QStringLiteral("subtitle"), subtitle);
    row.insert(QStringLiteral("cover"), cover.trimmed());
    row.insert(QStringLiteral("image"), KugouSectionRules::imageSource(cover));
    row.insert(QStringLiteral("quality"), quality);
    row.insert(QStringLiteral("qualityIcon"), KugouSectionRules::qualityIconSource(quality));
    row.insert(QStringLiteral("coverColor"), KugouSearchPageRules::coverStartColor(id));
    return row;
}
}  // namespace

const QStringList& KugouSearchPageRules::rowFields() {
    static const QStringList fields{
        "kind",    "id",       "recordId", "title",     "name",     "subtitle",   "subtitleParts",   "cover",       "image",
        "quality", "qualityIcon", "coverColor", "moreLabel", "moreKind", "singer", "singerId", "singers", "album",
        "albumId", "rawQuality", "duration", "intro",    "shortIntro", "publishTime", "author",  "count",
        "playing", "preparing"};
    return fields;
}

QString KugouSearchPageRules::normalizeQualityLabel(const QString& label) {
    const QString t = label.trimmed();
    if (t.isEmpty()) return t;
    const QString l = t.toLower();
    if (l == u"tape_192khz" || l.contains(u"192")) return QStringLiteral("超母带");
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

QString KugouSearchPageRules::syntheticId(const QString& kind, const QString& title) {
    return kind + u'_' + QString::number(KugouScreenRules::fnv1a(title));
}

QString KugouSearchPageRules::coverStartColor(const QString& id) {
    static const char* const kPalette[] = {"#FF6C86EA", "#FFDB6FA5", "#FF8DD3A6", "#FF7F5C55", "#FF74B8E5", "#FFB7C7D9"};
    return QString::fromLatin1(kPalette[KugouScreenRules::fnv1a(id) % 6u]);
}

QVariantMap KugouSearchPageRules::songRow(const KugouPlaylistSongDto& s) {
    const QString singer = s.singerName.trimmed();
    QVariantMap row = kugouSearchResultRow(
        QStringLiteral("song"), s.songId, s.songName,
        {QStringLiteral("歌曲"), singer.isEmpty() ? QStringLiteral("未知歌手") : singer}, s.coverUrl,
        normalizeQualityLabel(s.qualityLabel));
    QVariantList singers;
    for (const KugouSongSingerDto& one : s.singers)
        singers.append(QVariantMap{{"id", one.id}, {"name", one.name}, {"imageUrl", one.imageUrl}});
    row.insert(QStringLiteral("singer"), singer);
    row.insert(QStringLiteral("singerId"), s.singerId.trimmed());
    row.insert(QStringLiteral("singers"), singers);
    row.insert(QStringLiteral("album"), s.albumName.trimmed());
    row.insert(QStringLiteral("albumId"), s.albumId.trimmed());
    row.insert(QStringLiteral("rawQuality"), s.qualityLabel);
    row.insert(QStringLiteral("duration"), s.duration);
    return row;
}

QVariantMap KugouSearchPageRules::albumRow(const QJsonObject& a) {
    const QString singers = a.value("singerName").toString().trimmed();
    const qint64 count = a.value("songCount").toVariant().toLongLong();
    QVariantMap row = kugouSearchResultRow(
        QStringLiteral("album"), a.value("albumId").toString(), a.value("albumName").toString(),
        {QStringLiteral("专辑"), singers.isEmpty() ? QStringLiteral("未知歌手") : singers, kugouSearchCount(count)},
        a.value("coverUrl").toString(), normalizeQualityLabel(a.value("qualityLabel").toString()));
    row.insert(QStringLiteral("singer"), singers);
    row.insert(QStringLiteral("rawQuality"), a.value("qualityLabel").toString());
    row.insert(QStringLiteral("intro"), a.value("intro").toString());
    row.insert(QStringLiteral("publishTime"), a.value("publishTime").toString());
    row.insert(QStringLiteral("count"), count);
    return row;
}

QVariantMap KugouSearchPageRules::playlistRow(const KugouSearchPlaylistDto& p) {
    QVariantMap row = kugouSearchResultRow(
        QStringLiteral("playlist"), p.playlistId, p.name,
        {QStringLiteral("歌单"), p.authorName, kugouSearchCount(p.songCount)}, p.coverUrl, {});
    row.insert(QStringLiteral("intro"), p.intro);
    row.insert(QStringLiteral("author"), p.authorName.trimmed());
    row.insert(QStringLiteral("count"), p.songCount);
    return row;
}

QVariantMap KugouSearchPageRules::singerRow(const QJsonObject& s) {
    const QString shortIntro = s.value("shortIntro").toString().trimmed();
    const QString intro = s.value("intro").toString();
    QVariantMap row = kugouSearchResultRow(QStringLiteral("singer"), s.value("singerId").toString(),
                                           s.value("singerName").toString(),
                                           {QStringLiteral("歌手"), shortIntro.isEmpty() ? intro : shortIntro},
                                           s.value("coverUrl").toString(), {});
    row.insert(QStringLiteral("intro"), intro);
    row.insert(QStringLiteral("shortIntro"), shortIntro);
    return row;
}

QVariantMap KugouSearchPageRules::moreRow(const QString& kind, const QString& label) {
    QVariantMap row = kugouSearchBlankRow();
    row.insert(QStringLiteral("kind"), QStringLiteral("more"));
    row.insert(QStringLiteral("id"), QStringLiteral("more_") + kind);
    row.insert(QStringLiteral("moreLabel"), label);
    row.insert(QStringLiteral("moreKind"), kind);
    return row;
}

void KugouSearchPageRules::appendSection(QList<QVariantMap>& list, const QString& kind, const QString& label,
                                         const QList<QVariantMap>& results) {
    if (results.isEmpty()) return;
    list.append(results.mid(0, kCompositeSection));
    if (results.size() > kCompositeSection) list.append(moreRow(kind, label));
}

bool KugouSearchPageRules::hasMore(int page, qint64 total, int rawReturned) {
    if (total > 0) return qint64(page) * kPageSize < total;
    return rawReturned >= kPageSize;
}

KugouSearchPageRules::Tab KugouSearchPageRules::tabOfKind(const QString& kind) {
    if (kind == u"song") return Songs;
    if (kind == u"album") return Albums;
    if (kind == u"playlist") return Playlists;
    if (kind == u"singer") return Singers;
    return Composite;
}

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

QVariantList KugouSearchPageRules::highlightSpans(const QString& suggestion, const QString& query) {
    const auto span = [](const QString& text, bool hit) { return QVariantMap{{"text", text}, {"hit", hit}}; };
    const QString q = query.trimmed().toLower();
    if (q.isEmpty()) return {span(suggestion, false)};
    const QString lower = suggestion.toLower();
    QVariantList out;
    qsizetype from = 0;
    // Lower-casing keeps the lengths of the texts this list shows; a text where it does not stays plain.
    if (lower.size() != suggestion.size()) return {span(suggestion, false)};
    for (qsizetype at = lower.indexOf(q, from); at >= 0; at = lower.indexOf(q, from)) {
        if (at > from) out.append(span(suggestion.mid(from, at - from), false));
        out.append(span(suggestion.mid(at, q.size()), true));
        from = at + q.size();
    }
    if (from < suggestion.size()) out.append(span(suggestion.mid(from), false));
    if (out.isEmpty()) return {span(suggestion, false)};
    return out;
}

QStringList KugouSearchPageRules::readHistory(const QString& stored) {
    QStringList out;
    for (const QString& part : stored.split(kHistorySeparator)) {
        if (part.trimmed().isEmpty()) continue;
        out.append(part.trimmed());
        if (out.size() == kHistoryMax) break;
    }
    return out;
}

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
        out = out.trimmed();
    }
    return out;
}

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
    if (at >= 0) t.remove(at, 15);
    t = t.trimmed();
    return t.isEmpty() ? fallback : t;
}

QJsonObject KugouSearchPageRules::keepQueueItem(const QVariantMap& row) {
    const QString id = row.value("recordId").toString().trimmed();
    QJsonObject item{{"id", id}, {"title", row.value("name").toString()}, {"artist", row.value("singer").toString()}};
    if (!row.value("album").toString().trimmed().isEmpty()) item.insert("album", row.value("album").toString());
    if (!row.value("cover").toString().trimmed().isEmpty()) item.insert("coverArt", row.value("cover").toString());
    if (row.value("duration").toLongLong() > 0) item.insert("duration", row.value("duration").toLongLong());
    QJsonObject metadata{{"songId", id}};
    if (!row.value("rawQuality").toString().trimmed().isEmpty())
        metadata.insert("qualityLabel", row.value("rawQuality").toString());
    item.insert("sourceMetadata", metadata);
    return item;
}

KugouDeviceTrack KugouSearchPageRules::trackOf(const QVariantMap& row) {
    KugouPlaylistSongDto song;
    song.songId = row.value("recordId").toString().trimmed();
    song.songName = row.value("name").toString();
    song.singerName = row.value("singer").toString();
    song.albumName = row.value("album").toString();
    song.coverUrl = row.value("cover").toString();
    song.qualityLabel = row.value("rawQuality").toString();
    song.duration = row.value("duration").toLongLong();
    return KugouDeviceTracks::fromPlaylistSong(song);
}

KugouSearchPageRules::ListPlay KugouSearchPageRules::listPlay(const QList<QVariantMap>& rows, const QVariantMap& tapped) {
    const QString songId = tapped.value("recordId").toString().trimmed();
    ListPlay out;
    int at = -1;
    for (const QVariantMap& row : rows) {
        if (row.value("kind").toString() != u"song") continue;
        const KugouDeviceTrack track = trackOf(row);
        if (!track.isValid()) continue;
        if (at < 0 && track.id.trimmed() == songId) at = int(out.tracks.size());
        out.tracks.append(track);
    }
    out.startIndex = qMax(0, at);
    if (out.tracks.isEmpty()) {
        out.tracks = {trackOf(tapped)};
        out.startIndex = 0;
    }
    return out;
}

QString KugouSearchPageRules::markOf(const MarkInputs& in) {
    const QString id = in.rowSongId.trimmed();
    if (id.isEmpty()) return {};
    if (in.matching && !in.awaiting) return QStringLiteral("playing");
    const bool reportsOther = !in.currentKugouSongId.isEmpty() && in.currentKugouSongId != id;
    if (in.awaiting && (in.matching || (id == in.preparingSongId && !reportsOther))) return QStringLiteral("preparing");
    return {};
}

KugouBiSearchResultIds KugouSearchPageRules::resultIds(const QList<QVariantMap>& rows) {
    KugouBiSearchResultIds ids;
    for (const QVariantMap& row : rows) {
        const QString kind = row.value("kind").toString();
        const QString id = row.value("id").toString();
        if (kind == u"song") ids.songIds.append(id);
        else if (kind == u"album") ids.albumIds.append(id);
        else if (kind == u"playlist") ids.playlistIds.append(id);
        else if (kind == u"singer") ids.singerIds.append(id);
        else continue;
        ++ids.num;
    }
    return ids;
}

QString KugouSearchPageRules::logLine(const LogPage& p) {
    const auto logId = [](const QVariantMap& row) {
        const QString kind = row.value("kind").toString();
        const QString id = row.value("id").toString().trimmed();
        return kind == u"more" || id.isEmpty() ? QString() : kind + u':' + id;
    };
    QStringList ids;
    QHash<QString, int> seen;
    for (const QVariantMap& row : p.answer)
        if (const QString id = logId(row); !id.isEmpty()) {
            ids.append(id);
            ++seen[id];
        }
    QStringList duplicates, overlap;
    QSet<QString> listed, before;
    for (const QVariantMap& row : p.previous) before.insert(logId(row));
    for (const QString& id : ids) {
        if (listed.contains(id)) continue;
        listed.insert(id);
        if (seen.value(id) > 1) duplicates.append(id + u'x' + QString::number(seen.value(id)));
        if (before.contains(id)) overlap.append(id);
    }
    // Joined, not formatted: a keyword may hold "%1".
    const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringLiteral("[KugouSearch][PageData] tab=") + logTabName(p.tab) + QStringLiteral(", keyword=") + p.keyword +
           QStringLiteral(", requestId=") + p.requestId + QStringLiteral(", page=") + QString::number(p.page) +
           QStringLiteral(", requestedSize=") + QString::number(kPageSize) + QStringLiteral(", rawReturned=") +
           QString::number(p.rawReturned) + QStringLiteral(", returned=") + QString::number(p.answer.size()) +
           QStringLiteral(", total=") + QString::number(p.total) + QStringLiteral(", before=") +
           QString::number(p.previous.size()) + QStringLiteral(", after=") + QString::number(p.after) +
           QStringLiteral(", hasMore=") + flag(p.hasMore) + QStringLiteral(", ids=") + ids.join(u'|') +
           QStringLiteral(", duplicatesInPage=") + duplicates.join(u'|') + QStringLiteral(", overlapPreviousPages=") +
           overlap.join(u'|');
}
