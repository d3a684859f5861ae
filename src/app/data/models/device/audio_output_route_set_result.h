#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// The device's answer to switching the audio output route.
struct APP_EXPORT AudioOutputRouteSetResult {
    bool success = false;
    std::optional<QJsonObject> data;
    std::optional<QString> error;  // the device's error code

    static AudioOutputRouteSetResult tryParseResponse(const QJsonObject& reply);
    // The device could not confirm the new output mode.
    bool requiresLegacyHttpFallback() const { return !success && error == QStringLiteral("OUTPUT_MODE_CONFIRM_MISMATCH"); }
    bool operator==(const AudioOutputRouteSetResult&) const = default;
};
