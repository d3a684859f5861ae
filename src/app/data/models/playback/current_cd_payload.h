#pragma once
#include "app_export.h"
#include "data/models/playback/current_cd_state.h"
#include "data/models/playback/current_cd_track.h"
#include <QList>
#include <optional>

// The disc in the drive, as the current-tracks read reports it. The default
// value is the empty payload (state error, nothing known).
struct APP_EXPORT CurrentCdPayload {
    CurrentCdState state = CurrentCdState::error;
    std::optional<QString> discId;
    std::optional<QString> albumTitle;
    std::optional<QString> albumArtist;
    bool metadataPending = false;
    QList<CurrentCdTrack> tracks;
    std::optional<QString> message;

    static CurrentCdPayload fromJson(const QJsonObject& json);
    bool operator==(const CurrentCdPayload&) const = default;
};
