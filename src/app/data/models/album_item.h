#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// One row of the device's album list.
struct APP_EXPORT AlbumItem {
    qint64 id = 0;
    QString name;
    QString path;
    qint64 trackCount = 0;
    qint64 lastModified = 0;
    std::optional<QString> coverArt;
    std::optional<QString> artist;
    qint64 addalbum = 0;  // 1: favourite album
    std::optional<QString> firstLetter;

    static AlbumItem fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    bool operator==(const AlbumItem&) const = default;
};
