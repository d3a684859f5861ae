#include "data/models/library/file_favorite_browse_response.h"
#include "core/json/json_reader.h"
#include "core/json/json_rules.h"

FileFavoriteBrowseResponse FileFavoriteBrowseResponse::fromJson(const QJsonObject& json) {
    using namespace JsonRules;
    FileFavoriteBrowseResponse r;
    for (const QJsonObject& o : objectsOfList(json, QStringLiteral("folders"))) r.folders.append(FileFavoriteNode::fromJson(o));
    for (const QJsonObject& o : objectsOfList(json, QStringLiteral("files"))) r.files.append(FileFavoriteNode::fromJson(o));
    r.isSuccess = looseFlag(JsonReader::first(json, {QStringLiteral("isSuccess"), QStringLiteral("success")}));
    r.currentNodeRef = JsonReader::text(json.value(QStringLiteral("currentNodeRef")));
    r.hasMore = looseFlag(json.value(QStringLiteral("hasMore")));
    r.nextCursor = trimmedText(json.value(QStringLiteral("nextCursor")));
    r.message = JsonReader::text(json.value(QStringLiteral("message")));
    return r;
}
