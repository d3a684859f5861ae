#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>

// Result of playing a node of a file favourite.
struct APP_EXPORT FileFavoritePlayResponse {
    bool isSuccess = false;
    QString message;

    static FileFavoritePlayResponse fromJson(const QJsonObject& json);
    static FileFavoritePlayResponse error() { return {}; }
    bool operator==(const FileFavoritePlayResponse&) const = default;
};
