#include "data/models/library/file_favorite_play_response.h"
#include "core/json/json_reader.h"
#include "core/json/json_rules.h"

FileFavoritePlayResponse FileFavoritePlayResponse::fromJson(const QJsonObject& json) {
    return {JsonRules::looseFlag(JsonReader::first(json, {QStringLiteral("isSuccess"), QStringLiteral("success")})),
            JsonReader::text(json.value(QStringLiteral("message")))};
}
