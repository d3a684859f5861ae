#include "data/models/library/cover_response.h"
#include "core/json/json_rules.h"
#include <QJsonArray>

CoverResponse CoverResponse::fromJson(const QJsonObject& json) {
    using namespace JsonRules;
    CoverResponse r{requireNumber(json, QStringLiteral("code")), requireText(json, QStringLiteral("message")), {}};
    for (const QJsonObject& o : objectList(json, QStringLiteral("data"), true)) r.data.append(CoverItem::fromJson(o));
    return r;
}

CoverResponse CoverResponse::defaultValue() { return {-1, QStringLiteral("获取封面失败"), {}}; }

QJsonObject CoverResponse::toJson() const {
    QJsonArray rows;
    for (const auto& r : data) rows.append(r.toJson());
    return {{QStringLiteral("code"), code}, {QStringLiteral("message"), message}, {QStringLiteral("data"), rows}};
}
