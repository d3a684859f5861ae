#include "data/models/library/collect_albums_response.h"
#include "core/json/json_rules.h"
#include <QJsonArray>

CollectAlbumsResponse CollectAlbumsResponse::fromJson(const QJsonObject& json) {
    using namespace JsonRules;
    CollectAlbumsResponse r;
    r.code = requireNumber(json, QStringLiteral("code"));
    for (const QJsonObject& o : objectList(json, QStringLiteral("data"))) r.data.append(CollectAlbumsItem::fromJson(o));
    r.message = optionalText(json, QStringLiteral("message"));
    return r;
}

CollectAlbumsResponse CollectAlbumsResponse::defaultValue() { return {-1, {}, QStringLiteral("获取数据失败")}; }

QJsonObject CollectAlbumsResponse::toJson() const {
    QJsonArray rows;
    for (const auto& r : data) rows.append(r.toJson());
    return {{QStringLiteral("code"), code}, {QStringLiteral("data"), rows},
            {QStringLiteral("message"), message ? QJsonValue(*message) : QJsonValue()}};
}
