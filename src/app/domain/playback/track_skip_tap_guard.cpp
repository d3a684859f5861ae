/*
 * Keeps a lock that `tryAcquire` takes and `release` frees; without the release, later taps stay
 * refused.
 */
#include "domain/playback/track_skip_tap_guard.h"

bool TrackSkipTapGuard::tryAcquire(qint64 nowMs) {
    if (m_inFlight) return false;
    if (m_lastReleaseMs && nowMs - *m_lastReleaseMs < kMinimumIntervalMs) return false;
    m_inFlight = true;
    return true;
}

void TrackSkipTapGuard::release(qint64 nowMs) {
    if (!m_inFlight) return;
    m_inFlight = false;
    m_lastReleaseMs = nowMs;
}
