/*
 * Builds a batch request's body in two forms from the same two helpers, one for the head and one
 * for a track, so both forms carry the same members. The text form keeps the order in which the
 * helpers set them; the QJsonObject form does not.
 */
#include "data/models/library/local_library_batch_request.h"
#include "domain/playback/local_track_path_utils.h"
#include "core/json/ordered_json.h"
#include <QJsonArray>

namespace {
// Everything but "tracks", in the body's order.
OrderedJson batchRequestHead(const LocalLibraryBatchRequest& r) {
    OrderedJson head;
    head.set(QStringLiteral("action"), r.action).set(QStringLiteral("clientCommandId"), r.clientCommandId);
    // An unset optional leaves its key out instead of sending null, while a playlist id that is
    // set to 0 is still sent.
    if (r.playlistId) head.set(QStringLiteral("playlistId"), *r.playlistId);
    if (r.playlistName) head.set(QStringLiteral("playlistName"), *r.playlistName);
    if (r.expectedRevision) head.set(QStringLiteral("expectedRevision"), *r.expectedRevision);
    if (r.operationId) head.set(QStringLiteral("operationId"), *r.operationId);
    return head;
}

OrderedJson batchTrack(const MusicModel& song) {
    OrderedJson track;
    // The track number is resolved from the full path, since the suffix that may name it is cut
    // from the path sent. Unset numbers go out as 0.
    track.set(QStringLiteral("path"), LocalTrackPathUtils::stripTrackSuffix(song.path))
        .set(QStringLiteral("trackId"), LocalTrackPathUtils::resolveTrackId(song.path, song.trackId).value_or(0))
        .set(QStringLiteral("startOffset"), song.startOffset.value_or(0))
        .set(QStringLiteral("endOffset"), song.endOffset.value_or(0));
    return track;
}
}  // namespace

QJsonObject LocalLibraryBatchRequest::trackReference(const MusicModel& song) {
    const OrderedJson track = batchTrack(song);
    QJsonObject o;
    for (const auto& [key, value] : track.items()) o.insert(key, value);
    return o;
}

QByteArray LocalLibraryBatchRequest::toJsonText() const {
    // Nested track objects keep their order too, so the list is written by hand.
    QByteArray out = batchRequestHead(*this).toJson();
    out.chop(1);  // the closing brace; the head always has "action"
    // Two tracks give ,"tracks":[{…},{…}]} after the head, and an empty list gives ,"tracks":[]}.
    out += ",\"tracks\":[";
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        if (i) out += ',';
        out += batchTrack(tracks.at(i)).toJson();
    }
    return out + "]}";
}

QJsonObject LocalLibraryBatchRequest::toJson() const {
    const OrderedJson head = batchRequestHead(*this);
    QJsonObject o;
    for (const auto& [key, value] : head.items()) o.insert(key, value);
    QJsonArray list;
    for (const MusicModel& song : tracks) list.append(trackReference(song));
    o.insert(QStringLiteral("tracks"), list);
    return o;
}
