/*
 * Stores the requested play state with its time; the next report that canApply accepts erases
 * both.
 */
#include "domain/playback/playback_command_lock.h"
#include <cstdlib>

void PlaybackCommandLock::arm(bool playing, qint64 nowMs) {
    m_lockedAt = nowMs;
    m_lockedPlayingState = playing;
}

bool PlaybackCommandLock::isActive(qint64 nowMs) const {
    // The end is exclusive: armed at 1000, the lock is active at 1799 but not at 1800.
    return m_lockedAt && std::llabs(nowMs - *m_lockedAt) < kWindowMs;
}

bool PlaybackCommandLock::canApply(bool playing, qint64 nowMs) {
    if (isActive(nowMs) && m_lockedPlayingState && *m_lockedPlayingState != playing) return false;
    m_lockedAt.reset();
    m_lockedPlayingState.reset();
    return true;
}

bool PlaybackCommandLock::isRecentUserPause(qint64 nowMs) const {
    return isActive(nowMs) && m_lockedPlayingState == false;
}
