#pragma once
#include "app_export.h"
#include "data/models/streaming/third_party_music_info.h"
#include <QJsonObject>
#include <QJsonValue>
#include <optional>

// A Kugou preview plays only trialBeginMs..trialEndMs of the song, and the
// device reports positions in the full song: the clock shows the window as
// the whole track.
class APP_EXPORT KugouAuditionWindow {
public:
    // Slack around the window edges, in seconds.
    static constexpr double kEdgeToleranceSeconds = 0.25;

    // Window length in seconds when `current` is a preview with a window
    // whose end is after its start.
    static std::optional<double> limitSeconds(const std::optional<ThirdPartyMusicInfo>& current);
    static bool isAtLimit(const std::optional<ThirdPartyMusicInfo>& current, double limitSeconds, double positionSeconds);
    // A full-song position inside the window becomes a window position; a
    // window starting at 0 needs no shift.
    static double normalizePositionSeconds(const std::optional<ThirdPartyMusicInfo>& current, double positionSeconds,
                                           double limitSeconds);

    // The payload of a preview frame as an object the track reader takes. A
    // bare flag (or text that is no JSON object) becomes an audition flag of
    // the Kugou app. `error` receives the JSON error of a broken object text.
    static QJsonObject decodePayload(const QJsonValue& payload, QString* error = nullptr);
};
