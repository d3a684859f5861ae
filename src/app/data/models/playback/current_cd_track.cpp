/*
 * Turns one JSON object into a disc track.
 */
#include "data/models/playback/current_cd_track.h"
#include "core/json/json_reader.h"

CurrentCdTrack CurrentCdTrack::fromJson(const QJsonObject& json) {
    // Filled by position, so the values must follow the struct's field order.
    return {JsonReader::integer(json, {QStringLiteral("trackNumber")}).value_or(0),
            JsonReader::text(json.value(QStringLiteral("title"))), JsonReader::text(json.value(QStringLiteral("artist")))};
}
