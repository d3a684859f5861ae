#include "data/models/library/singer_photo_item.h"
#include "core/json/json_rules.h"

SingerPhotoItem SingerPhotoItem::fromJson(const QJsonObject& json) {
    return {JsonRules::requireText(json, QStringLiteral("artistName")),
            JsonRules::optionalText(json, QStringLiteral("coverContent"))};
}

QJsonObject SingerPhotoItem::toJson() const {
    return {{QStringLiteral("artistName"), artistName},
            {QStringLiteral("coverContent"), coverContent ? QJsonValue(*coverContent) : QJsonValue()}};
}
