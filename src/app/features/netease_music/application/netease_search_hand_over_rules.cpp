/*
 * Turns search hits and raw result records into the cards that the player's queue and the album
 * and artist pages take. Songs become cards through queue, keyed by songId, while albumOf and
 * artistOf look for a record whose title equals the text shown on the hit. The functions keep no
 * state, so they can be called in any order.
 */
#include "features/netease_music/application/netease_search_hand_over_rules.h"
#include "domain/search/search_hit_rules.h"

namespace {
// Going through a variant turns a numeric field into text as well: an id of 42 becomes "42", where
// a direct string read would give an empty one. A missing key gives an empty string.
QString neteaseCardText(const QJsonObject& item, const char* key) {
    return item.value(QLatin1String(key)).toVariant().toString().trimmed();
}

NetEaseQueueCard neteaseCardOf(const QJsonObject& record, const QString& kind) {
    return NetEaseQueueCard{.id = neteaseCardText(record, "id"),
                            .title = neteaseCardText(record, "title"),
                            .subtitle = neteaseCardText(record, "subtitle"),
                            .coverUrl = neteaseCardText(record, "coverUrl"),
                            .kind = kind};
}
}  // namespace

QString NeteaseSearchHandOverRules::songId(const MusicModel& hit) { return SearchHitRules::plainSongId(hit); }

QList<NetEaseQueueCard> NeteaseSearchHandOverRules::queue(const QList<MusicModel>& hits) {
    return SearchHitRules::distinctQueue<NetEaseQueueCard>(hits, &NeteaseSearchHandOverRules::songId,
                                                           [](const MusicModel& hit, const QString& id) {
                                                               const QString artist = SearchHitRules::displayArtist(hit);
                                                               // The song id fills both id and songId, and the
                                                               // artist both subtitle and artistName, so a reader
                                                               // of either field finds the same value.
                                                               return NetEaseQueueCard{
                                                                   .id = id,
                                                                   .title = SearchHitRules::queueTitle(hit),
                                                                   .subtitle = artist,
                                                                   .coverUrl = hit.coverArt.value_or(QString()).trimmed(),
                                                                   .songId = id,
                                                                   .artistName = artist};
                                                           });
}

std::optional<NetEaseQueueCard> NeteaseSearchHandOverRules::albumOf(const MusicModel& hit,
                                                                   const QList<QJsonObject>& albums) {
    const QString name = SearchHitRules::displayAlbum(hit);
    // The comparison is exact, case included, and the first match in result order wins. "Blue"
    // does not match "Blue (Live)".
    for (const QJsonObject& album : albums)
        if (neteaseCardText(album, "title") == name) return neteaseCardOf(album, QStringLiteral("album"));
    return std::nullopt;
}

std::optional<NetEaseQueueCard> NeteaseSearchHandOverRules::artistOf(const MusicModel& hit,
                                                                    const QList<QJsonObject>& artists) {
    const QString name = SearchHitRules::displayArtist(hit);
    // Without this check an empty name would reach the last line and become a card with neither id
    // nor title.
    if (name.isEmpty()) return std::nullopt;
    for (const QJsonObject& artist : artists)
        if (neteaseCardText(artist, "title") == name) return neteaseCardOf(artist, QStringLiteral("artist"));
    // No record matched, so the name stands in as the id too. The page can still be asked for by
    // name, but the card has no cover.
    return NetEaseQueueCard{.id = name, .title = name, .kind = QStringLiteral("artist")};
}
