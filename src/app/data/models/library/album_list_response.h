#pragma once
#include <optional>
#include "data/models/library/album_item.h"
#include "app_export.h"
#include <QList>

// One page of the album list (strict reader; "data" may be absent).
struct APP_EXPORT AlbumListResponse {
    qint64 code = 0;
    QString message;
    QList<AlbumItem> data;
    std::optional<qint64> total;
    std::optional<qint64> offset;
    std::optional<QString> letter;
    std::optional<qint64> pageSize;
    std::optional<bool> hasMore;

    static std::optional<AlbumListResponse> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;
    bool operator==(const AlbumListResponse&) const = default;
};
