#pragma once
#include <optional>
#include "app_export.h"
#include <QJsonObject>
#include <QString>

// One entry of a storage-link directory page.
struct APP_EXPORT VeLinkFile {
    QString name;
    QString path;
    bool isDirectory = false;
    bool playable = false;  // never for a directory

    // None when "name" or "path" is not text or "size" is not a number.
    static std::optional<VeLinkFile> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    bool operator==(const VeLinkFile&) const = default;
};
