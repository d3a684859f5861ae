/*
 * Reads a server list from either a bare array or an envelope object, sending both through the
 * same strict row reader.
 */
#include "data/models/storage/server_list_response.h"
#include "core/json/json_reader.h"
#include <QJsonArray>

std::optional<ServerListResponse> ServerListResponse::tryFromJson(const QJsonValue& value, QString* error) {
    ServerListResponse r;
    if (value.isArray()) {
        // A bare list reads as the "data" of an envelope.
        JsonReader::Strict s(QJsonObject{{QStringLiteral("data"), value}});
        r.data = s.rows<ServerModel>(QStringLiteral("data"));
        if (!s.ok()) return s.result(std::move(r), error);
        r.success = true;
        r.message = QStringLiteral("获取服务器列表成功");
        return r;
    }
    // A value that is neither array nor object yields the failure value, not an empty optional, so
    // callers must check success too.
    if (!value.isObject()) return defaultValue();
    const QJsonObject json = value.toObject();
    JsonReader::Strict s(json);
    r.data = s.rows<ServerModel>(QStringLiteral("data"));
    // The -1 default keeps a missing or non-numeric code from counting as 1; either sign of
    // success is enough.
    r.success = json.value(QStringLiteral("code")).toDouble(-1) == 1 || JsonReader::isTrue(json.value(QStringLiteral("isSuccess")));
    r.message = s.optionalText(QStringLiteral("message")).value_or(QString());
    return s.result(std::move(r), error);
}

ServerListResponse ServerListResponse::defaultValue() {
    return {false, QStringLiteral("获取服务器列表失败"), {}};
}
