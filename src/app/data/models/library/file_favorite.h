#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// A folder or file the user pinned on the device.
struct APP_EXPORT FileFavorite {
    qint64 id = 0;
    QString sourceType = QStringLiteral("LOCAL");
    QString displayName;
    QString displayPath;
    std::optional<QString> sourceLabel;

    static FileFavorite fromJson(const QJsonObject& json);
    bool operator==(const FileFavorite&) const = default;
};
