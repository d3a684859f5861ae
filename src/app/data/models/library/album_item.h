#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// One album row of the device's album list. tryFromJson is strict
// (none on a missing or mistyped required key).
struct APP_EXPORT AlbumItem {
    qint64 id = 0;
    QString name;
    QString path;
    qint64 trackCount = 0;
    qint64 lastModified = 0;
    std::optional<QString> coverArt;
    std::optional<QString> artist;
    qint64 addalbum = 0;  // 1 marks a favourite album
    std::optional<QString> firstLetter;

    static std::optional<AlbumItem> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    // The overview's tolerant reading: never fails, optional texts trimmed.
    static AlbumItem fromLenientJson(const QJsonObject& json);
    QJsonObject toJson() const;
    bool operator==(const AlbumItem&) const = default;
};
