#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// One favourite album row.
struct APP_EXPORT CollectAlbumsItem {
    std::optional<QString> albumName;
    std::optional<QString> singerName;
    std::optional<QString> singerPhoto;
    std::optional<QString> coverArt;
    std::optional<qint64> songNum;

    static CollectAlbumsItem fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    // An integer or integer text; anything else, fractions included, is none.
    static std::optional<qint64> songNumFromJson(const QJsonValue& v);
    bool operator==(const CollectAlbumsItem&) const = default;
};
