#pragma once
#include "app_export.h"
#include <QtGlobal>
#include <optional>

// One next/previous at a time, and no tap within 500 ms of the last finished
// skip. Times are monotonic milliseconds.
class APP_EXPORT TrackSkipTapGuard {
public:
    static constexpr qint64 kMinimumIntervalMs = 500;

    bool tryAcquire(qint64 nowMs);
    void release(qint64 nowMs);

private:
    bool m_inFlight = false;
    std::optional<qint64> m_lastReleaseMs;
};
