/*
 * Pairs the reply's code and message with the play result; one factory fills them from JSON, the
 * other from a message alone.
 */
#pragma once
#include "app_export.h"
#include "data/models/playback/current_cd_play_result.h"

// Reply of a CD play request.
struct APP_EXPORT CurrentCdPlayResponse {
    qint64 code = 0;
    QString message;
    CurrentCdPlayResult data;

    static CurrentCdPlayResponse fromJson(const QJsonObject& json);
    static CurrentCdPlayResponse error(const QString& message);
    bool operator==(const CurrentCdPlayResponse&) const = default;
};
