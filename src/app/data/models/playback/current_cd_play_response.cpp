/*
 * Builds a CD play reply in one of two ways, from the device's JSON or from a local error text.
 */
#include "data/models/playback/current_cd_play_response.h"
#include "core/json/json_reader.h"

CurrentCdPlayResponse CurrentCdPlayResponse::fromJson(const QJsonObject& json) {
    CurrentCdPlayResponse r;
    r.code = JsonReader::integer(json, {QStringLiteral("code")}).value_or(0);
    r.message = JsonReader::text(json.value(QStringLiteral("message")));
    const QJsonValue data = json.value(QStringLiteral("data"));
    // A data value that is missing or no object leaves accepted false and explains itself through
    // the reason.
    if (data.isObject()) r.data = CurrentCdPlayResult::fromJson(data.toObject());
    else r.data.reason = QStringLiteral("invalid_response");
    return r;
}

CurrentCdPlayResponse CurrentCdPlayResponse::error(const QString& message) {
    CurrentCdPlayResponse r;
    // Differs from the 0 that a reply without a readable code gets.
    r.code = -1;
    r.message = message;
    r.data.reason = QStringLiteral("request_failed");
    return r;
}
