#include "data/models/device/remote_input_poll_result.h"
#include "core/json/json_reader.h"

RemoteInputPollResult RemoteInputPollResult::fromJson(const QJsonObject& json) {
    RemoteInputPollResult r;
    r.code = JsonReader::integer(json.value(QStringLiteral("code"))).value_or(-1);
    r.cursor = JsonReader::integerOrZero(json.value(QStringLiteral("cursor")));
    r.message = JsonReader::text(json.value(QStringLiteral("message")));
    r.errorCode = JsonReader::optionalText(json.value(QStringLiteral("errorCode")));
    const QJsonValue event = json.value(QStringLiteral("event"));
    if (event.isObject()) r.event = RemoteInputEvent::fromJson(event.toObject());
    return r;
}
