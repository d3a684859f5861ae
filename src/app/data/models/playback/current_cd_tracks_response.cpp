/*
 * Builds the reply of the tracks read from the device's JSON or from a local error text.
 */
#include "data/models/playback/current_cd_tracks_response.h"
#include "core/json/json_reader.h"

CurrentCdTracksResponse CurrentCdTracksResponse::fromJson(const QJsonObject& json) {
    CurrentCdTracksResponse r;
    r.code = JsonReader::integer(json, {QStringLiteral("code")}).value_or(0);
    r.message = JsonReader::text(json.value(QStringLiteral("message")));
    const QJsonValue data = json.value(QStringLiteral("data"));
    // Without a data object the payload keeps its defaults, so its state is error.
    if (data.isObject()) r.data = CurrentCdPayload::fromJson(data.toObject());
    return r;
}

CurrentCdTracksResponse CurrentCdTracksResponse::error(const QString& message) {
    CurrentCdTracksResponse r;
    r.code = -1;
    r.message = message;
    // Repeated inside the payload so that code holding only the payload has it too.
    r.data.message = message;
    return r;
}
