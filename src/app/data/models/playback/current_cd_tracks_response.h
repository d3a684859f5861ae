/*
 * Wraps the disc payload with the reply's code and message; a default object has code 0 and a
 * payload in state error.
 */
#pragma once
#include "app_export.h"
#include "data/models/playback/current_cd_payload.h"

// Reply of the CD current-tracks read.
struct APP_EXPORT CurrentCdTracksResponse {
    qint64 code = 0;
    QString message;
    CurrentCdPayload data;

    static CurrentCdTracksResponse fromJson(const QJsonObject& json);
    static CurrentCdTracksResponse error(const QString& message);
    bool operator==(const CurrentCdTracksResponse&) const = default;
};
