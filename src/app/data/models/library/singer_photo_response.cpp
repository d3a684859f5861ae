#include "data/models/library/singer_photo_response.h"
#include "core/json/json_rules.h"
#include <QJsonArray>

SingerPhotoResponse SingerPhotoResponse::fromJson(const QJsonObject& json) {
    using namespace JsonRules;
    SingerPhotoResponse r{requireNumber(json, QStringLiteral("code")), requireText(json, QStringLiteral("message")), {}};
    for (const QJsonObject& o : objectList(json, QStringLiteral("data"), true)) r.data.append(SingerPhotoItem::fromJson(o));
    return r;
}

SingerPhotoResponse SingerPhotoResponse::defaultValue() { return {-1, QStringLiteral("获取歌手头像失败"), {}}; }

QJsonObject SingerPhotoResponse::toJson() const {
    QJsonArray rows;
    for (const auto& r : data) rows.append(r.toJson());
    return {{QStringLiteral("code"), code}, {QStringLiteral("message"), message}, {QStringLiteral("data"), rows}};
}
