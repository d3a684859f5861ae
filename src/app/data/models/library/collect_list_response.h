#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"

// Favourite songs; also album, artist, genre and playlist song lists.
struct APP_EXPORT CollectListResponse {
    qint64 code = -1;
    QString message;
    QList<MusicModel> data;
    qint64 total = 0;

    // Strict envelope; "data" that is not a list reads as no songs.
    static std::optional<CollectListResponse> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;
    static CollectListResponse defaultValue();
    bool operator==(const CollectListResponse&) const = default;
};
