#pragma once
#include <optional>
#include "app_export.h"
#include "data/models/storage/ve_link_file.h"
#include <QList>

// One page of a storage-link directory (strict reader: none when malformed).
struct APP_EXPORT VeLinkDirectory {
    QString storageId;
    QString path;
    qint64 page = 1;
    QList<VeLinkFile> items;
    bool hasMore = false;

    static std::optional<VeLinkDirectory> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    bool operator==(const VeLinkDirectory&) const = default;
};
