#include "data/models/storage/server_list_response.h"
#include "core/json/json_rules.h"
#include <QJsonArray>

ServerListResponse ServerListResponse::fromJson(const QJsonValue& value) {
    ServerListResponse r;
    if (value.isArray()) {
        for (const QJsonValue& e : value.toArray()) {
            if (!e.isObject()) throw JsonTypeError("server entry is not an object");
            r.data.append(ServerModel::fromJson(e.toObject()));
        }
        r.success = true;
        r.message = QStringLiteral("获取服务器列表成功");
        return r;
    }
    if (!value.isObject()) return defaultValue();
    const QJsonObject json = value.toObject();
    for (const QJsonObject& o : JsonRules::objectList(json, QStringLiteral("data"))) r.data.append(ServerModel::fromJson(o));
    r.success = json.value(QStringLiteral("code")).toDouble(-1) == 1 || JsonRules::isTrue(json.value(QStringLiteral("isSuccess")));
    r.message = JsonRules::optionalText(json, QStringLiteral("message")).value_or(QString());
    return r;
}

ServerListResponse ServerListResponse::defaultValue() {
    return {false, QStringLiteral("获取服务器列表失败"), {}};
}
