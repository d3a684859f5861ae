/*
 * Reads the answer to a play request field by field, dropping a track number that can't be real.
 */
#include "data/models/playback/current_cd_play_result.h"
#include "core/json/json_reader.h"

CurrentCdPlayResult CurrentCdPlayResult::fromJson(const QJsonObject& json) {
    CurrentCdPlayResult r;
    r.accepted = JsonReader::flagTrueOrOne(json.value(QStringLiteral("accepted")));
    r.reason = JsonReader::text(json.value(QStringLiteral("reason")));
    r.discId = JsonReader::trimmedText(json.value(QStringLiteral("discId")));
    const auto track = JsonReader::integer(json, {QStringLiteral("trackNumber")});
    // 0 or a negative number leaves trackNumber unset, while 3 is kept.
    if (track && *track >= 1) r.trackNumber = track;
    return r;
}
