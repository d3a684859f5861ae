#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

// Timing of the WebSocket client's reconnection: how long to wait before the
// next attempt and whether to try at all. Pure: times are monotonic
// milliseconds of the caller's clock, `nowMs` included.
struct APP_EXPORT SimpleConnectionHelper {
    static constexpr qint64 kFastDelayMs = 1'000;
    static constexpr qint64 kStandardDelayMs = 3'000;
    static constexpr qint64 kSlowDelayMs = 10'000;
    static constexpr qint64 kFastWindowMs = 5 * 60'000;
    static constexpr qint64 kStandardWindowMs = 60 * 60'000;
    static constexpr int kGiveUpFailures = 10;

    // 1 s soon after a good link with few failures, 3 s within the hour,
    // 10 s otherwise and when there never was a good link.
    static qint64 getReconnectDelay(int failures, std::optional<qint64> lastConnectedAtMs, qint64 nowMs);
    // False from 10 failures on; otherwise true unless the last attempt was
    // more recent than the delay above.
    static bool shouldAttemptReconnection(int failures, std::optional<qint64> lastAttemptAtMs,
                                          std::optional<qint64> lastConnectedAtMs, qint64 nowMs);
    // "FAST", "STANDARD" or "SLOW" for the delay above.
    static QString getReconnectStrategyName(int failures, std::optional<qint64> lastConnectedAtMs, qint64 nowMs);
};
