#pragma once
#include "app_export.h"
#include "data/models/device/audio_output_gain_status.h"
#include "data/models/device/audio_route_selection.h"

// The answer to "/settings/audio/status": selected routes, ports and gain.
struct APP_EXPORT AudioRouteStatus {
    QString deviceModel;
    bool decoderConnected = false;
    AudioRouteSelection input;
    AudioRouteSelection output;
    AudioOutputGainStatus outputGain;

    // None exactly when "input" or "output" is not an object.
    static std::optional<AudioRouteStatus> tryParse(const QJsonObject& json);

    // The two shared rules, also used by the route change results.
    // Trimmed text; blank or exactly "null" is none.
    static std::optional<QString> routeText(const QJsonValue& v);
    // true/false, numbers true unless 0, text exactly "1" or "true" in any case (untrimmed); else false.
    static bool routeFlag(const QJsonValue& v);

    bool operator==(const AudioRouteStatus&) const = default;
};
