/*
 * Reads one page of a favourite folder in two manners: both lists go through the strict reader,
 * while the flags and texts are taken straight from the object. Only the lists can therefore turn
 * the result into none.
 */
#include "data/models/library/file_favorite_browse_response.h"
#include "core/json/json_reader.h"

std::optional<FileFavoriteBrowseResponse> FileFavoriteBrowseResponse::tryFromJson(const QJsonObject& json,
                                                                                  QString* error) {
    using namespace JsonReader;
    Strict s(json);
    FileFavoriteBrowseResponse r;
    for (const QJsonObject& o : s.objectsOfList(QStringLiteral("folders"))) r.folders.append(FileFavoriteNode::fromJson(o));
    for (const QJsonObject& o : s.objectsOfList(QStringLiteral("files"))) r.files.append(FileFavoriteNode::fromJson(o));
    // Two spellings of the key are accepted, with "isSuccess" listed first.
    r.isSuccess = looseFlag(JsonReader::first(json, {QStringLiteral("isSuccess"), QStringLiteral("success")}));
    r.currentNodeRef = JsonReader::text(json.value(QStringLiteral("currentNodeRef")));
    r.hasMore = looseFlag(json.value(QStringLiteral("hasMore")));
    r.nextCursor = trimmedText(json.value(QStringLiteral("nextCursor")));
    r.message = JsonReader::text(json.value(QStringLiteral("message")));
    return s.result(std::move(r), error);
}
