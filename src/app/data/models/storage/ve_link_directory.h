#pragma once
#include "app_export.h"
#include "data/models/storage/ve_link_file.h"
#include <QList>

// One page of a storage-link directory (strict reader, JsonTypeError).
struct APP_EXPORT VeLinkDirectory {
    QString storageId;
    QString path;
    qint64 page = 1;
    QList<VeLinkFile> items;
    bool hasMore = false;

    static VeLinkDirectory fromJson(const QJsonObject& json);
    bool operator==(const VeLinkDirectory&) const = default;
};
