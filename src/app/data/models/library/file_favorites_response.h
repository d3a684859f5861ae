#pragma once
#include "app_export.h"
#include "data/models/library/file_favorite.h"
#include <QList>

// The list of file favourites. "items", when present, must be a list
// (JsonTypeError otherwise); entries that are not objects are skipped.
struct APP_EXPORT FileFavoritesResponse {
    QList<FileFavorite> items;
    bool isSuccess = false;
    bool browseSupported = false;
    bool playSupported = false;
    QString message;

    static FileFavoritesResponse fromJson(const QJsonObject& json);
    static FileFavoritesResponse error() { return {}; }
    bool operator==(const FileFavoritesResponse&) const = default;
};
