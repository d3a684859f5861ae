#pragma once
#include <optional>
#include "app_export.h"
#include "data/models/library/file_favorite.h"
#include <QList>

// The list of file favourites. "items", when present, must be a list
// (none otherwise); entries that are not objects are skipped.
struct APP_EXPORT FileFavoritesResponse {
    QList<FileFavorite> items;
    bool isSuccess = false;
    bool browseSupported = false;
    bool playSupported = false;
    QString message;

    static std::optional<FileFavoritesResponse> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    static FileFavoritesResponse error() { return {}; }
    bool operator==(const FileFavoritesResponse&) const = default;
};
