#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>

// A file of a storage listing; texts must be text (JsonTypeError).
struct APP_EXPORT FileItem {
    QString name;
    QString filesPath;

    static FileItem fromJson(const QJsonObject& json);
    QString toString() const;
    bool operator==(const FileItem&) const = default;
};
