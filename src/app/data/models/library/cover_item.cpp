#include "data/models/library/cover_item.h"
#include "core/json/json_reader.h"

std::optional<CoverItem> CoverItem::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json);
    CoverItem c;
    c.songName = s.requiredText(QStringLiteral("songName"));
    c.coverContent = s.requiredText(QStringLiteral("coverContent"));
    return s.result(std::move(c), error);
}

QJsonObject CoverItem::toJson() const {
    QJsonObject o{{QStringLiteral("songName"), songName}, {QStringLiteral("coverContent"), coverContent}};
    if (path) o.insert(QStringLiteral("path"), *path);
    return o;
}
