#pragma once
#include "app_export.h"
#include "data/models/device/audio_port_capability.h"
#include <QList>
#include <optional>

// The input or the output side of the audio route.
struct APP_EXPORT AudioRouteSelection {
    std::optional<QString> current;
    bool confirmed = false;
    std::optional<QString> lastKnown;
    QList<AudioPortCapability> ports;  // only ports with an id and a uiType

    static AudioRouteSelection fromJson(const QJsonObject& json);
    bool operator==(const AudioRouteSelection&) const = default;
};
