#pragma once
#include <optional>
#include "app_export.h"
#include "data/models/library/artist_item.h"
#include <QList>

// One page of the artist list (strict reader; "data" may be absent).
struct APP_EXPORT ArtistListResponse {
    qint64 code = 0;
    QString message;
    QList<ArtistItem> data;
    std::optional<qint64> total;
    std::optional<qint64> offset;
    std::optional<QString> letter;
    std::optional<qint64> pageSize;
    std::optional<bool> hasMore;

    static std::optional<ArtistListResponse> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;
    bool operator==(const ArtistListResponse&) const = default;
};
