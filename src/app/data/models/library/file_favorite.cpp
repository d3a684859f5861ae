/*
 * Reads one pinned entry with lenient readers; there is no failure result, so the caller gets a
 * record whatever the object holds.
 */
#include "data/models/library/file_favorite.h"
#include "core/json/json_reader.h"

FileFavorite FileFavorite::fromJson(const QJsonObject& json) {
    FileFavorite f;
    f.id = JsonReader::integerOrZero(json.value(QStringLiteral("id")));
    f.sourceType = JsonReader::text(json.value(QStringLiteral("sourceType")), QStringLiteral("LOCAL"));
    f.displayName = JsonReader::text(json.value(QStringLiteral("displayName")));
    f.displayPath = JsonReader::text(json.value(QStringLiteral("displayPath")));
    // Stays optional, unlike the texts above, so a missing label is not mistaken for an empty one.
    f.sourceLabel = JsonReader::trimmedText(json.value(QStringLiteral("sourceLabel")));
    return f;
}
