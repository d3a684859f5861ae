#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>

// A sub-folder or file inside a file favourite.
struct APP_EXPORT FileFavoriteNode {
    QString name;
    QString nodeRef;  // the device's reference to open or play it
    QString displayPath;

    static FileFavoriteNode fromJson(const QJsonObject& json);
    bool operator==(const FileFavoriteNode&) const = default;
};
