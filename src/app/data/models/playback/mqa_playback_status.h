#pragma once
#include "app_export.h"
#include <QJsonValue>
#include <QString>
#include <optional>

// MQA decoding state of the device's local playback. Accepted only for the
// track the snapshot names, so a stale block never lights the badge.
struct APP_EXPORT MqaPlaybackStatus {
    int detectionState = 0;  // 0..3
    int lightState = 0;      // 0..3: 1 "MQA", 2 "MQA.", 3 "OFS"

    static std::optional<MqaPlaybackStatus> tryParse(const QJsonValue& value, const QString& currentMediaId);
    bool operator==(const MqaPlaybackStatus&) const = default;
};
