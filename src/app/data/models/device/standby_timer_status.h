#pragma once
#include "app_export.h"
#include <QJsonObject>

// The device's standby timer.
struct APP_EXPORT StandbyTimerStatus {
    bool active = false;
    qint64 selectedDelayMillis = 0;

    static StandbyTimerStatus fromJson(const QJsonObject& json);
    bool operator==(const StandbyTimerStatus&) const = default;
};
