/*
 * Parses the connection answer strictly and writes it back with null for absent values.
 */
#include "data/models/device/connection_response.h"
#include "core/json/json_reader.h"

std::optional<ConnectionResponse> ConnectionResponse::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json, QStringLiteral("ConnectionResponse"));
    ConnectionResponse r;
    // The code is the only required key; the others may be missing, so callers must test them
    // before use.
    r.code = s.requiredNumber(QStringLiteral("code"));
    r.sn = s.optionalText(QStringLiteral("sn"));
    r.websocketPort = s.optionalNumber(QStringLiteral("websocketPort"));
    r.deviceName = s.optionalText(QStringLiteral("deviceName"));
    r.phoneIp = s.optionalText(QStringLiteral("phoneIp"));
    // The reads above run without checks between them, and this call settles success or failure.
    return s.result(std::move(r), error);
}

QJsonObject ConnectionResponse::toJson() const {
    auto opt = [](const auto& v) { return v ? QJsonValue(*v) : QJsonValue(); };
    return {{"code", code},
            {"sn", opt(sn)},
            {"websocketPort", opt(websocketPort)},
            {"deviceName", opt(deviceName)},
            {"phoneIp", opt(phoneIp)}};
}
