#pragma once
#include <optional>
#include "app_export.h"
#include <QJsonObject>
#include <QString>

// A file of a storage listing; texts must be text (none otherwise).
struct APP_EXPORT FileItem {
    QString name;
    QString filesPath;

    static std::optional<FileItem> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    QString toString() const;
    bool operator==(const FileItem&) const = default;
};
