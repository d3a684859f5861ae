#pragma once
#include "app_export.h"
#include "data/models/streaming/streaming_app.h"
#include <QList>

// The player's own apps in their four groups.
struct APP_EXPORT StreamingAppsResponse {
    QList<StreamingApp> vsnMusicApp;  // "vsn_music_app"
    QList<StreamingApp> streamApp;    // "stream_app"
    QList<StreamingApp> netfileApp;   // "netfile_app"
    QList<StreamingApp> videoApp;     // "video_app"

    // Strict: a present group must be a list of well-formed apps.
    static std::optional<StreamingAppsResponse> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;
    bool operator==(const StreamingAppsResponse&) const = default;
};
