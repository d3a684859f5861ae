/*
 * Builds the play result in member order, a flag then a text, with "isSuccess" or "success" as the
 * flag's key.
 */
#include "data/models/library/file_favorite_play_response.h"
#include "core/json/json_reader.h"

FileFavoritePlayResponse FileFavoritePlayResponse::fromJson(const QJsonObject& json) {
    return {JsonReader::looseFlag(JsonReader::first(json, {QStringLiteral("isSuccess"), QStringLiteral("success")})),
            JsonReader::text(json.value(QStringLiteral("message")))};
}
