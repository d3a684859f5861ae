#pragma once
#include "app_export.h"
#include <QtGlobal>
#include <optional>

// After a user play/pause the device keeps echoing the old state for a moment;
// for 800 ms (monotonic) only an echo of the requested state is applied.
class APP_EXPORT PlaybackCommandLock {
public:
    static constexpr qint64 kWindowMs = 800;

    void arm(bool playing, qint64 nowMs);
    bool isActive(qint64 nowMs) const;
    // False while active and `playing` differs from the request; otherwise
    // clears the lock and answers true.
    bool canApply(bool playing, qint64 nowMs);
    bool isRecentUserPause(qint64 nowMs) const;

    std::optional<qint64> lockedAt() const { return m_lockedAt; }
    std::optional<bool> lockedPlayingState() const { return m_lockedPlayingState; }

    bool operator==(const PlaybackCommandLock&) const = default;

private:
    std::optional<qint64> m_lockedAt;
    std::optional<bool> m_lockedPlayingState;
};
