#pragma once
#include "app_export.h"
#include "data/models/library/music_library_overview_payload.h"

// The reply of "/music/library_overview" (tolerant reader). The caller
// decides success by `code` (1 or 200).
struct APP_EXPORT MusicLibraryOverviewResponse {
    qint64 code = 0;
    QString message;
    MusicLibraryOverviewPayload data;

    // "data" that is not an object reads as the empty payload.
    static MusicLibraryOverviewResponse fromJson(const QJsonObject& json);
    // What the client answers when the overview could not be had.
    static MusicLibraryOverviewResponse failure();
    bool operator==(const MusicLibraryOverviewResponse&) const = default;
};
