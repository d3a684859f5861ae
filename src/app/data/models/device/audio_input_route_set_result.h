#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// The device's answer to switching the audio input route.
struct APP_EXPORT AudioInputRouteSetResult {
    bool accepted = false;
    bool confirmed = false;
    std::optional<QString> target;  // the input now selected
    // The reply itself when it carries a full route status; the settings
    // state re-applies it as the current route status.
    std::optional<QJsonObject> statusData;

    // None when the device neither accepted the switch nor sent a route status.
    static std::optional<AudioInputRouteSetResult> tryParse(const QJsonObject& reply);
    bool operator==(const AudioInputRouteSetResult&) const = default;
};
