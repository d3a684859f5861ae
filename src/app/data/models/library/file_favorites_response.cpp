/*
 * Reads the list of favourites: the strict reader covers only "items", whose objects each become a
 * FileFavorite. The flags and the message are read leniently and cannot fail the reply.
 */
#include "data/models/library/file_favorites_response.h"
#include "core/json/json_reader.h"

std::optional<FileFavoritesResponse> FileFavoritesResponse::tryFromJson(const QJsonObject& json, QString* error) {
    using namespace JsonReader;
    Strict s(json);
    FileFavoritesResponse r;
    for (const QJsonObject& o : s.objectsOfList(QStringLiteral("items"))) r.items.append(FileFavorite::fromJson(o));
    r.isSuccess = looseFlag(JsonReader::first(json, {QStringLiteral("isSuccess"), QStringLiteral("success")}));
    r.browseSupported = looseFlag(json.value(QStringLiteral("browseSupported")));
    r.playSupported = looseFlag(json.value(QStringLiteral("playSupported")));
    r.message = JsonReader::text(json.value(QStringLiteral("message")));
    // What the reader noted about "items" takes effect here, so the reading must come first.
    return s.result(std::move(r), error);
}
