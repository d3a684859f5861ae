/*
 * Splits a service's reply into code, message and data, keeping the whole object beside them for
 * fields not read here.
 */
#include "data/models/streaming/device_service_reply.h"
#include "core/json/json_reader.h"

DeviceServiceReply DeviceServiceReply::fromJson(const QJsonObject& json) {
    DeviceServiceReply r;
    r.code = JsonReader::integer(json, JsonReader::keys({"code", "status"}));
    r.message = JsonReader::text(json, JsonReader::keys({"message", "msg"}));
    r.data = json.value(QStringLiteral("data"));
    r.raw = json;
    return r;
}
