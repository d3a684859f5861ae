/*
 * Turns a service's songs and JSON records into one generic hit shape and back again. The payload
 * of a hit carries the whole original record, so the way back reads that alone and ignores the
 * display fields. The page overloads wrap a converted list with its next page number, or pass on
 * the failure in place of a list.
 */
#include "data/services/search/streaming_search_hits.h"

QString StreamingSearchHits::firstText(const QJsonObject& record, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        // Going through QVariant turns numbers into text, so an id of 42 gives "42". A missing
        // key, a null, an object or an array gives empty text, and the next key is tried.
        const QString value = record.value(QLatin1String(key)).toVariant().toString().trimmed();
        if (!value.isEmpty()) return value;
    }
    return {};
}

StreamingSearchHit StreamingSearchHits::ofSong(const MusicModel& song) {
    StreamingSearchHit hit;
    // The playback identity stands in only when musicId is unset; one that is set but empty is
    // kept.
    hit.id = song.musicId.value_or(song.playbackIdentity());
    hit.title = song.displayTitle();
    hit.subtitle = song.displayArtist();
    hit.artworkUrl = song.coverArt.value_or(QString());
    hit.payload = song.toJson();
    return hit;
}

StreamingSearchHit StreamingSearchHits::ofRecord(const QJsonObject& record) {
    StreamingSearchHit hit;
    // Key order decides: a record with albumId 7 and mid "x" gets the id "7". The title and
    // subtitle lists share singerName, so a record with no other name shows it in both.
    hit.id = firstText(record, {"id", "albumId", "singerId", "songMid", "mid"});
    hit.title = firstText(record, {"title", "name", "albumName", "singerName"});
    hit.subtitle = firstText(record, {"artistName", "subtitle", "singerName", "artist"});
    hit.artworkUrl = firstText(record, {"coverUrl", "cover", "artworkUrl", "albumCover"});
    hit.payload = record;
    return hit;
}

QList<StreamingSearchHit> StreamingSearchHits::ofSongs(const QList<MusicModel>& songs) {
    QList<StreamingSearchHit> hits;
    for (const MusicModel& song : songs) hits.append(ofSong(song));
    return hits;
}

QList<StreamingSearchHit> StreamingSearchHits::ofRecords(const QList<QJsonObject>& records) {
    QList<StreamingSearchHit> hits;
    for (const QJsonObject& record : records) hits.append(ofRecord(record));
    return hits;
}

MusicModel StreamingSearchHits::songOf(const StreamingSearchHit& hit) {
    // A payload that does not parse becomes a default song, so songsOf keeps one entry per hit, in
    // the same order.
    return MusicModel::tryFromJson(hit.payload).value_or(MusicModel{});
}

QList<MusicModel> StreamingSearchHits::songsOf(const QList<StreamingSearchHit>& hits) {
    QList<MusicModel> songs;
    for (const StreamingSearchHit& hit : hits) songs.append(songOf(hit));
    return songs;
}

QList<QJsonObject> StreamingSearchHits::recordsOf(const QList<StreamingSearchHit>& hits) {
    QList<QJsonObject> records;
    for (const StreamingSearchHit& hit : hits) records.append(hit.payload);
    return records;
}

Outcome<StreamingSearchPage> StreamingSearchHits::page(const Expected<QList<MusicModel>, QString>& songs,
                                                       std::optional<int> nextPage) {
    // An Expected carries only a text, so the kind is set to Failed here; the Outcome overloads
    // below keep the kind they were given.
    if (!songs) return Failure{OutcomeKind::Failed, songs.error()};
    return StreamingSearchPage{ofSongs(*songs), nextPage};
}

Outcome<StreamingSearchPage> StreamingSearchHits::page(const Expected<QList<QJsonObject>, QString>& records,
                                                       std::optional<int> nextPage) {
    if (!records) return Failure{OutcomeKind::Failed, records.error()};
    return StreamingSearchPage{ofRecords(*records), nextPage};
}

Outcome<StreamingSearchPage> StreamingSearchHits::page(const Outcome<QList<MusicModel>>& songs,
                                                       std::optional<int> nextPage) {
    if (!songs) return songs.failure();
    return StreamingSearchPage{ofSongs(*songs), nextPage};
}

Outcome<StreamingSearchPage> StreamingSearchHits::page(const Outcome<QList<QJsonObject>>& records,
                                                       std::optional<int> nextPage) {
    if (!records) return records.failure();
    return StreamingSearchPage{ofRecords(*records), nextPage};
}
