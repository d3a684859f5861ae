/*
 * Holds one playlist with its JSON conversions; the id, name and count are plain values because
 * reading requires them, and the rest are optional.
 */
#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QStringList>
#include <optional>

// One custom playlist of the device (strict reader).
struct APP_EXPORT PlaylistItem {
    qint64 playListId = 0;
    QString playListName;
    qint64 songCount = 0;
    std::optional<qint64> catalogRevision;
    std::optional<QStringList> coverUrls;

    static std::optional<PlaylistItem> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;
    bool operator==(const PlaylistItem&) const = default;
};
