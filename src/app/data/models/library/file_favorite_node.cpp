/*
 * Builds a node from three texts by position; their order must follow the struct's members, since
 * a swap would still compile.
 */
#include "data/models/library/file_favorite_node.h"
#include "core/json/json_reader.h"

FileFavoriteNode FileFavoriteNode::fromJson(const QJsonObject& json) {
    return {JsonReader::text(json.value(QStringLiteral("name"))), JsonReader::text(json.value(QStringLiteral("nodeRef"))),
            JsonReader::text(json.value(QStringLiteral("displayPath")))};
}
