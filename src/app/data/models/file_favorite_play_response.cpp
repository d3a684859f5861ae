#include "file_favorite_play_response.h"
#include "json_reader.h"
#include "json_rules.h"

FileFavoritePlayResponse FileFavoritePlayResponse::fromJson(const QJsonObject& json) {
    return {JsonRules::looseFlag(JsonReader::first(json, {QStringLiteral("isSuccess"), QStringLiteral("success")})),
            JsonReader::text(json.value(QStringLiteral("message")))};
}
