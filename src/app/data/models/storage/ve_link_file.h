#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>

// One entry of a storage-link directory page.
struct APP_EXPORT VeLinkFile {
    QString name;
    QString path;
    bool isDirectory = false;
    bool playable = false;  // never for a directory

    // Throws JsonTypeError when "name" or "path" is not text or "size" is not a number.
    static VeLinkFile fromJson(const QJsonObject& json);
    bool operator==(const VeLinkFile&) const = default;
};
