#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// One favourite album (strict reader: present texts must be text).
struct APP_EXPORT CollectAlbumsItem {
    std::optional<QString> albumName;
    std::optional<QString> singerName;
    std::optional<QString> singerPhoto;
    std::optional<QString> coverArt;
    std::optional<qint64> songNum;  // whole number or numeric text, else absent

    static std::optional<CollectAlbumsItem> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;

    std::optional<QString> normalizedAlbumName() const;
    QString displayAlbumName() const;  // "未知专辑" when blank
    // The name exactly as received, for looking the album up on the device.
    std::optional<QString> albumLookupName() const;
    std::optional<QString> effectiveCoverArt() const;
    bool operator==(const CollectAlbumsItem&) const = default;
};
