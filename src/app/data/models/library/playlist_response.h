#pragma once
#include "app_export.h"
#include "data/models/library/playlist_item.h"
#include <QList>

// The device's custom playlists (strict: "playlists" is required).
struct APP_EXPORT PlaylistResponse {
    std::optional<qint64> code;
    std::optional<QString> message;
    std::optional<qint64> catalogRevision;
    QList<PlaylistItem> playlists;

    static PlaylistResponse fromJson(const QJsonObject& json);
    static PlaylistResponse defaultValue();
    QJsonObject toJson() const;
    bool operator==(const PlaylistResponse&) const = default;
};
