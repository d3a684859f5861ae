/*
 * Converts one artist photo between JSON and its record.
 */
#include "data/models/library/singer_photo_item.h"
#include "core/json/json_reader.h"

std::optional<SingerPhotoItem> SingerPhotoItem::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json);
    SingerPhotoItem p;
    p.artistName = s.requiredText(QStringLiteral("artistName"));
    p.coverContent = s.optionalText(QStringLiteral("coverContent"));
    return s.result(std::move(p), error);
}

QJsonObject SingerPhotoItem::toJson() const {
    // An absent photo is written as null, so the key is always there. Both branches are QJsonValue
    // because the conditional needs a common type.
    return {{QStringLiteral("artistName"), artistName},
            {QStringLiteral("coverContent"), coverContent ? QJsonValue(*coverContent) : QJsonValue()}};
}
