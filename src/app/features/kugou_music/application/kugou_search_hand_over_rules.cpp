/*
 * Reads Kugou song ids out of search hits and builds a play queue from them, and filters JSON
 * records by a name. `queue()` passes `songId()` to the shared `SearchHitRules::distinctQueue`, so
 * both go by the same idea of a hit's id.
 */
#include "features/kugou_music/application/kugou_search_hand_over_rules.h"
#include "domain/search/search_hit_rules.h"
#include <QUrl>
#include <QUrlQuery>

namespace {
const QString kKugouPathPrefix = QStringLiteral("external_com.vessany.kugouhifi:");
const QString kKugouScheme = QStringLiteral("kugouhifi://");
}  // namespace

// A plain id wins over the path. The path is matched with regard to letter case, either by its
// prefix or as a URL with a `songId` parameter; anything else gives an empty id.
QString KugouSearchHandOverRules::songId(const MusicModel& hit) {
    const QString id = SearchHitRules::plainSongId(hit);
    if (!id.isEmpty()) return id;
    const QString path = hit.path.trimmed();
    if (path.startsWith(kKugouPathPrefix)) return path.mid(kKugouPathPrefix.size()).trimmed();
    if (path.startsWith(kKugouScheme)) {
        // Strict mode rejects a malformed address instead of repairing it. The parameter is then
        // percent-decoded, so `a%2Db` gives `a-b`.
        const QUrl url(path, QUrl::StrictMode);
        if (!url.isValid()) return {};
        return QUrlQuery(url).queryItemValue(QStringLiteral("songId"), QUrl::FullyDecoded).trimmed();
    }
    return {};
}

QList<KugouQueueTrack> KugouSearchHandOverRules::queue(const QList<MusicModel>& hits) {
    return SearchHitRules::distinctQueue<KugouQueueTrack>(
        hits, &KugouSearchHandOverRules::songId, [](const MusicModel& hit, const QString& id) {
            return KugouQueueTrack{.id = id,
                                   .title = SearchHitRules::queueTitle(hit),
                                   .artist = SearchHitRules::displayArtist(hit),
                                   .album = SearchHitRules::displayAlbum(hit),
                                   .albumImage = hit.coverArt.value_or(QString()).trimmed(),
                                   .qualityLabel = hit.format.value_or(QString()).trimmed(),
                                   .durationMs = hit.duration.value_or(0)};
        });
}

QList<QJsonObject> KugouSearchHandOverRules::named(const QList<QJsonObject>& records, const char* field,
                                                   const QString& name) {
    QList<QJsonObject> out;
    // Going through `QVariant` lets a numeric field match too, 123 against `123`. A missing field
    // reads as empty and so matches a blank name.
    for (const QJsonObject& record : records)
        if (record.value(QLatin1String(field)).toVariant().toString().trimmed() == name.trimmed()) out.append(record);
    return out;
}
