#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// A sub-folder of a storage listing (device storage, USB disk, network share).
// Strict about types: texts must be text and "isScan" a boolean (JsonTypeError).
struct APP_EXPORT FolderItem {
    QString name;
    QString path;
    QString scanPath;
    std::optional<QString> availableString;
    std::optional<QString> totalString;
    std::optional<bool> isScan;

    static FolderItem fromJson(const QJsonObject& json);
    QString toString() const;
    bool operator==(const FolderItem&) const = default;
};
