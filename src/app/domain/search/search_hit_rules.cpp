/*
 * Turns search hits into the keys, ids, texts and JSON used for rows and play requests, and builds
 * the local queue for players that cannot keep their own. `localQueue` and `queueIndexOf` belong
 * together, as both go by playback identity.
 */
#include "domain/search/search_hit_rules.h"
#include "core/common/text_limits.h"

namespace {
const QString kUnknownArtist = QStringLiteral("未知艺术家");
const QString kUnknownAlbum = QStringLiteral("未知专辑");

// Only a missing or empty value gives `unknown`; a whitespace-only one goes through `elided`,
// whereas `searchHitTextOr` trims before it decides.
QString orUnknown(const std::optional<QString>& value, const QString& unknown) {
    return value && !value->isEmpty() ? TextLimits::elided(*value) : unknown;
}
}  // namespace

QString SearchHitRules::itemKey(const QString& sourceWord, const MusicModel& song) {
    return QStringLiteral("search-song:") + sourceWord + u':' + song.playbackIdentity();
}

// Source value "local" at 1500 microseconds with `next` set gives "search_next_local_1500".
QString SearchHitRules::requestId(const QString& sourceValue, qint64 microseconds, bool next) {
    return (next ? QStringLiteral("search_next_") : QStringLiteral("search_")) + sourceValue + u'_' +
           QString::number(microseconds);
}

// Optional fields without a value are left out rather than sent as null, while title, artist and
// album are always written. Cover and platform URL are trimmed only for the blank test and sent as
// they are.
QJsonObject SearchHitRules::playItem(const MusicModel& song, const QString& id, const QJsonObject& sourceMetadata) {
    QJsonObject item{{"id", id}, {"path", song.path}};
    if (song.trackId) item.insert("trackId", *song.trackId);
    if (song.startOffset) item.insert("startOffset", *song.startOffset);
    if (song.endOffset) item.insert("endOffset", *song.endOffset);
    item.insert("title", song.displayTitle());
    item.insert("artist", orUnknown(song.artist, kUnknownArtist));
    item.insert("album", orUnknown(song.album, kUnknownAlbum));
    if (song.coverArt && !song.coverArt->trimmed().isEmpty()) item.insert("coverArt", *song.coverArt);
    if (!song.platformUrl.trimmed().isEmpty()) item.insert("platformUrl", song.platformUrl);
    if (song.duration) item.insert("duration", *song.duration);
    if (!sourceMetadata.isEmpty()) item.insert("sourceMetadata", sourceMetadata);
    return item;
}

// A blank music id counts as missing, so the playback identity takes over; either one is returned
// trimmed.
QString SearchHitRules::localPlayId(const MusicModel& song) {
    const QString id = song.musicId && !song.musicId->trimmed().isEmpty() ? *song.musicId : song.playbackIdentity();
    return id.trimmed();
}

bool SearchHitRules::needsLegacyFallback(const SearchPlayResult& result) {
    // The message is searched in lower case for a fragment, so "Unknown request path: /x" also
    // triggers the fallback.
    return result.isUnsupported() || result.message.toLower().contains(u"unknown request path");
}

QList<MusicModel> SearchHitRules::localQueue(const QList<MusicModel>& hits) {
    QList<MusicModel> queue;
    QSet<QString> seen;
    for (const MusicModel& hit : hits) {
        // Tested before the identity is recorded, so a hit without a path cannot take the place of
        // a later playable one with the same identity.
        if (hit.path.trimmed().isEmpty()) continue;
        const QString identity = hit.playbackIdentity();
        if (seen.contains(identity)) continue;
        seen.insert(identity);
        queue.append(hit);
    }
    return queue;
}

int SearchHitRules::queueIndexOf(const QList<MusicModel>& queue, const MusicModel& hit) {
    for (int i = 0; i < queue.size(); ++i)
        if (queue.at(i).hasSamePlaybackIdentity(hit)) return i;
    return -1;
}

QString SearchHitRules::subtitle(bool showsArtist, const MusicModel& song) {
    if (showsArtist) return orUnknown(song.artist, kUnknownArtist);
    return orUnknown(song.album, kUnknownAlbum);
}

// A music id of only spaces with track id 42 gives "42".
QString SearchHitRules::plainSongId(const MusicModel& hit) {
    const QString musicId = hit.musicId.value_or(QString()).trimmed();
    if (!musicId.isEmpty()) return musicId;
    return hit.trackId ? QString::number(*hit.trackId) : QString();
}

namespace {
// The text is returned trimmed but the fallback untouched, so `queueTitle` is empty when both the
// title and the name are.
QString searchHitTextOr(const std::optional<QString>& text, const QString& fallback) {
    const QString value = text.value_or(QString()).trimmed();
    return value.isEmpty() ? fallback : value;
}
}  // namespace

QString SearchHitRules::queueTitle(const MusicModel& hit) { return searchHitTextOr(hit.title, hit.name); }
QString SearchHitRules::displayAlbum(const MusicModel& hit) { return searchHitTextOr(hit.album, kUnknownAlbum); }
QString SearchHitRules::displayArtist(const MusicModel& hit) { return searchHitTextOr(hit.artist, kUnknownArtist); }
