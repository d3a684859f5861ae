#pragma once
#include "app_export.h"
#include <QJsonValue>
#include <QString>
#include <optional>

// The adjustable output gain; a value that is not an object gives the defaults.
struct APP_EXPORT AudioOutputGainStatus {
    bool visible = false;
    bool supported = false;
    std::optional<qint64> currentDb;
    qint64 minDb = 0;
    qint64 maxDb = 13;
    // Both ends came from the player; the defaults above stand in otherwise.
    bool rangeReported = false;
    bool confirmed = false;
    std::optional<QString> error;

    static AudioOutputGainStatus fromJson(const QJsonValue& value);
    bool operator==(const AudioOutputGainStatus&) const = default;
};
