#pragma once
#include "app_export.h"
#include "data/models/library/file_favorite_node.h"
#include <QList>
#include <optional>

// One page of a favourite folder. "folders" and "files", when present, must
// be lists (none otherwise).
struct APP_EXPORT FileFavoriteBrowseResponse {
    QList<FileFavoriteNode> folders;
    QList<FileFavoriteNode> files;
    bool isSuccess = false;
    QString currentNodeRef;
    bool hasMore = false;
    std::optional<QString> nextCursor;
    QString message;

    static std::optional<FileFavoriteBrowseResponse> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    static FileFavoriteBrowseResponse error() { return {}; }
    bool operator==(const FileFavoriteBrowseResponse&) const = default;
};
