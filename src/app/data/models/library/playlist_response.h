/*
 * Carries the playlist rows together with the reply's optional status, message and revision.
 */
#pragma once
#include <optional>
#include "app_export.h"
#include "data/models/library/playlist_item.h"
#include <QList>

// The device's custom playlists (strict: "playlists" is required).
struct APP_EXPORT PlaylistResponse {
    // Keep this order: defaultValue fills the members by position, and swapping the two optional
    // numbers would still compile but put -1 in the revision.
    std::optional<qint64> code;
    std::optional<QString> message;
    std::optional<qint64> catalogRevision;
    QList<PlaylistItem> playlists;

    static std::optional<PlaylistResponse> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    static PlaylistResponse defaultValue();
    QJsonObject toJson() const;
    bool operator==(const PlaylistResponse&) const = default;
};
