#pragma once
#include <optional>
#include "app_export.h"
#include "data/models/library/collect_albums_item.h"
#include <QList>

// The favourite-album list (strict reader).
struct APP_EXPORT CollectAlbumsResponse {
    qint64 code = 0;
    QList<CollectAlbumsItem> data;
    std::optional<QString> message;

    static std::optional<CollectAlbumsResponse> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    static CollectAlbumsResponse defaultValue();
    QJsonObject toJson() const;
    bool operator==(const CollectAlbumsResponse&) const = default;
};
