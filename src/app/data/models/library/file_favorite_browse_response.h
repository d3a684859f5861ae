#pragma once
#include "app_export.h"
#include "data/models/library/file_favorite_node.h"
#include <QList>
#include <optional>

// One page of a favourite folder. "folders" and "files", when present, must
// be lists (JsonTypeError otherwise).
struct APP_EXPORT FileFavoriteBrowseResponse {
    QList<FileFavoriteNode> folders;
    QList<FileFavoriteNode> files;
    bool isSuccess = false;
    QString currentNodeRef;
    bool hasMore = false;
    std::optional<QString> nextCursor;
    QString message;

    static FileFavoriteBrowseResponse fromJson(const QJsonObject& json);
    static FileFavoriteBrowseResponse error() { return {}; }
    bool operator==(const FileFavoriteBrowseResponse&) const = default;
};
