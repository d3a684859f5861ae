#include "data/models/library/file_favorites_response.h"
#include "core/json/json_reader.h"
#include "core/json/json_rules.h"

FileFavoritesResponse FileFavoritesResponse::fromJson(const QJsonObject& json) {
    using namespace JsonRules;
    FileFavoritesResponse r;
    for (const QJsonObject& o : objectsOfList(json, QStringLiteral("items"))) r.items.append(FileFavorite::fromJson(o));
    r.isSuccess = looseFlag(JsonReader::first(json, {QStringLiteral("isSuccess"), QStringLiteral("success")}));
    r.browseSupported = looseFlag(json.value(QStringLiteral("browseSupported")));
    r.playSupported = looseFlag(json.value(QStringLiteral("playSupported")));
    r.message = JsonReader::text(json.value(QStringLiteral("message")));
    return r;
}
