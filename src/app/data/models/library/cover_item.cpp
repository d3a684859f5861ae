#include "data/models/library/cover_item.h"
#include "core/json/json_rules.h"

CoverItem CoverItem::fromJson(const QJsonObject& json) {
    return {JsonRules::requireText(json, QStringLiteral("songName")), JsonRules::requireText(json, QStringLiteral("coverContent"))};
}

QJsonObject CoverItem::toJson() const {
    return {{QStringLiteral("songName"), songName}, {QStringLiteral("coverContent"), coverContent}};
}
