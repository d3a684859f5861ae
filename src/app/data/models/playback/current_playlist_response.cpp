/*
 * Digs the entries, the current entry and the counters out of a queue reply whose nesting varies,
 * writes them as JSON, and thins or cuts the list. Reading starts by choosing one container value;
 * the entries come from it, and the other values are sought at the top level first and then in it.
 * deduplicate works on a copy, while pageOf uses up the object it is called on. Both change data
 * alone: total, currentIndex and currentItem stay as they were read.
 */
#include "data/models/playback/current_playlist_response.h"
#include "core/json/json_reader.h"
#include <QHash>
#include <QSet>

namespace {

// Shared by fromJson and parseItems, so an envelope is recognised by the same names at each level
// of nesting.
const QStringList& containerKeys() {
    static const QStringList k{QStringLiteral("data"), QStringLiteral("list"), QStringLiteral("items"),
                               QStringLiteral("playlist"), QStringLiteral("currentPlaylist")};
    return k;
}

// Bounds recursion through nested envelopes from a hostile reply.
constexpr int kMaxDepth = 16;

// Follows container keys down through objects until it meets an array: for {"data": {"list":
// [...]}} it is given the inner object and finds the list one step down. Array elements that are
// no objects are skipped, and a value that is neither object nor array gives an empty list.
QList<CurrentPlaylistItem> parseItems(const QJsonValue& v, int depth = 0) {
    QList<CurrentPlaylistItem> out;
    if (depth > kMaxDepth) return out;
    if (v.isObject()) return parseItems(JsonReader::first(v.toObject(), containerKeys()), depth + 1);
    if (v.isArray())
        for (const auto& e : v.toArray())
            if (e.isObject()) out.append(CurrentPlaylistItem::fromJson(e.toObject()));
    return out;
}

// Takes an object as it is, or the first element of an array, going into nested arrays up to the
// depth limit. An empty array or a plain value gives none.
std::optional<CurrentPlaylistItem> parseItem(const QJsonValue& v, int depth = 0) {
    if (v.isObject()) return CurrentPlaylistItem::fromJson(v.toObject());
    if (v.isArray() && !v.toArray().isEmpty() && depth < kMaxDepth) return parseItem(v.toArray().first(), depth + 1);
    return std::nullopt;
}

// Unlike the item reader's version this keeps none apart from 0, which lets callers choose their
// own fallback.
std::optional<qint64> playlistInt(const QJsonValue& v) {
    if (v.isBool()) return v.toBool() ? 1 : 0;
    return JsonReader::integer(v);
}

// First at the top level, then in the container map.
std::optional<qint64> readIntTwoLevels(const QJsonObject& top, const QJsonObject& container, const QStringList& keys) {
    // A top-level value that can't be read as a number counts as missing, and the container is
    // tried next.
    if (auto n = playlistInt(JsonReader::first(top, keys))) return n;
    return playlistInt(JsonReader::first(container, keys));
}

// Gives tracks of one disc image a common key: "/cd/a.cue#track02" and "/cd/a.cue#track03" both
// become "/cd/a.cue". The marker is found in any letter case, but the rest is compared exactly.
QString fileKey(const QString& musicPath) {
    const int at = musicPath.lastIndexOf(QLatin1String("#track"), -1, Qt::CaseInsensitive);
    return at < 0 ? musicPath : musicPath.left(at);
}

}  // namespace

CurrentPlaylistResponse CurrentPlaylistResponse::fromJson(const QJsonObject& json) {
    CurrentPlaylistResponse r;
    const QJsonValue container = JsonReader::first(json, containerKeys());
    // Empty when the container is a bare array, so the lookups in it then simply find nothing.
    const QJsonObject containerMap = container.toObject();
    r.data = parseItems(container);

    static const QStringList currentKeys{QStringLiteral("currentItem"), QStringLiteral("current_item"),
                                         QStringLiteral("currentPlaying"), QStringLiteral("current_playing")};
    QJsonValue rawCurrent = JsonReader::first(json, currentKeys);
    if (rawCurrent.isNull()) rawCurrent = JsonReader::first(containerMap, currentKeys);
    r.currentItem = parseItem(rawCurrent);

    // A reply without a readable code is judged by its content: 1, a success, if entries were
    // found, otherwise 0. The entries must therefore be parsed before this.
    r.code = playlistInt(JsonReader::first(json, {QStringLiteral("code"), QStringLiteral("status"),
                                              QStringLiteral("statusCode")}))
                 .value_or(r.data.isEmpty() ? 0 : 1);
    r.message = JsonReader::cleanText(json, {QStringLiteral("message"), QStringLiteral("msg"), QStringLiteral("error")});
    // Falls back to the number of entries parsed, not to 0.
    r.total = readIntTwoLevels(json, containerMap,
                               {QStringLiteral("total"), QStringLiteral("totalCount"), QStringLiteral("count"),
                                QStringLiteral("size")})
                  .value_or(r.data.size());
    r.currentIndex = readIntTwoLevels(json, containerMap,
                                      {QStringLiteral("currentIndex"), QStringLiteral("current_index"),
                                       QStringLiteral("positionIndex"), QStringLiteral("position_index")});
    r.currentPage =
        readIntTwoLevels(json, containerMap, {QStringLiteral("currentPage"), QStringLiteral("current_page")});
    return r;
}

QJsonObject CurrentPlaylistResponse::toJson() const {
    QJsonArray items;
    for (const auto& e : data) items.append(e.toJson());
    // Missing values are written as JSON null, so the keys stay present.
    auto opt = [](const std::optional<qint64>& v) { return v ? QJsonValue(*v) : QJsonValue(); };
    return {{"code", code},
            {"data", items},
            {"message", message ? QJsonValue(*message) : QJsonValue()},
            {"total", total},
            {"currentIndex", opt(currentIndex)},
            {"currentPage", opt(currentPage)},
            {"currentItem", currentItem ? QJsonValue(currentItem->toJson()) : QJsonValue()}};
}

// The code stays 0, which is not a success, and the list stays empty. Index and page are set to
// -1, unlike a reply that lacks them, where they are none.
CurrentPlaylistResponse CurrentPlaylistResponse::defaultValue() {
    CurrentPlaylistResponse r;
    r.message = QStringLiteral("No data available");
    r.currentIndex = -1;
    r.currentPage = -1;
    return r;
}

// Goes through the queue once and keeps the order of what remains. For a whole-file entry of A
// followed by A track 1, A track 1 and A track 2, the second track 1 is skipped, the whole-file
// entry is marked as dropped, and tracks 1 and 2 are left.
CurrentPlaylistResponse CurrentPlaylistResponse::deduplicate() const {
    if (data.isEmpty()) return *this;
    QList<CurrentPlaylistItem> kept;
    kept.reserve(data.size());
    QHash<QString, QSet<qint64>> tracksByFile;
    // Where each file's whole-file entry sits in `kept`; a later track of the
    // same file drops it. Dropped slots are skipped at the end instead of
    // being erased on the spot, which made long queues quadratic.
    QHash<QString, qsizetype> wholeFileAt;
    QSet<qsizetype> dropped;
    for (const auto& entry : data) {
        const QString key = fileKey(entry.musicPath);
        // Without a path there is nothing to compare by, so such entries are all kept.
        if (key.isEmpty()) {
            kept.append(entry);
            continue;
        }
        // Below 1 means the whole file. It is left out if the file was seen before in either form,
        // so tracks win even when they come first.
        if (entry.trackId < 1) {
            if (tracksByFile.contains(key) || wholeFileAt.contains(key)) continue;
            // The size before the append is the index the entry is about to get. It stays right
            // because kept only grows until the loop is over.
            wholeFileAt.insert(key, kept.size());
            kept.append(entry);
            continue;
        }
        // Only a file's first track has a whole-file entry to drop. This test must come before the
        // operator[] below, which inserts the key.
        if (!tracksByFile.contains(key))
            if (const auto at = wholeFileAt.constFind(key); at != wholeFileAt.cend()) dropped.insert(*at);
        QSet<qint64>& ids = tracksByFile[key];
        if (ids.contains(entry.trackId)) continue;
        ids.insert(entry.trackId);
        kept.append(entry);
    }
    if (!dropped.isEmpty()) {
        QList<CurrentPlaylistItem> compact;
        compact.reserve(kept.size() - dropped.size());
        for (qsizetype i = 0; i < kept.size(); ++i)
            if (!dropped.contains(i)) compact.append(std::move(kept[i]));
        kept = std::move(compact);
    }
    CurrentPlaylistResponse r = *this;
    r.data = kept;
    return r;
}

// Pages count from 0: page 2 of 50 starts at entry 100, so a queue of 120 gives its last 20. A
// page beyond the end is empty and a negative one counts as 0. The length of data decides whether
// anything is cut, so deduplicating before or after this call can give different results.
CurrentPlaylistResponse CurrentPlaylistResponse::pageOf(int page, int pageSize) && {
    if (pageSize > 0 && data.size() > pageSize) {
        const qsizetype from = qMax<qsizetype>(0, qsizetype(page) * pageSize);
        data = from < data.size() ? data.mid(from, pageSize) : QList<CurrentPlaylistItem>();
    }
    return std::move(*this);
}
