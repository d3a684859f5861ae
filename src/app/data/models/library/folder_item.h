#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// A sub-folder of a storage listing (device storage, USB disk, network share).
// Strict about types: texts must be text and "isScan" a boolean (none otherwise).
struct APP_EXPORT FolderItem {
    QString name;
    QString path;
    QString scanPath;
    std::optional<QString> availableString;
    std::optional<QString> totalString;
    std::optional<bool> isScan;

    static std::optional<FolderItem> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    QString toString() const;
    bool operator==(const FolderItem&) const = default;
};
