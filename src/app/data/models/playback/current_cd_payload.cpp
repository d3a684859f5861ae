/*
 * Builds the current CD record from JSON without an error path; each field falls back on its own.
 */
#include "data/models/playback/current_cd_payload.h"
#include "core/json/json_reader.h"

CurrentCdPayload CurrentCdPayload::fromJson(const QJsonObject& json) {
    using namespace JsonReader;
    CurrentCdPayload p;
    p.state = currentCdStateFromWireValue(json.value(QStringLiteral("state")));
    p.discId = trimmedText(json.value(QStringLiteral("discId")));
    p.albumTitle = trimmedText(json.value(QStringLiteral("albumTitle")));
    p.albumArtist = trimmedText(json.value(QStringLiteral("albumArtist")));
    p.metadataPending = flagTrueOrOne(json.value(QStringLiteral("metadataPending")));
    // toArray() gives an empty list for anything but an array, and entries that are not maps are
    // skipped, so a track's index here can be lower than in the JSON.
    for (const QJsonValue& t : json.value(QStringLiteral("tracks")).toArray())
        if (t.isObject()) p.tracks.append(CurrentCdTrack::fromJson(t.toObject()));
    p.message = trimmedText(json.value(QStringLiteral("message")));
    return p;
}
