#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

// Keeps a track the user just chose on screen while a service's app that takes
// plays over (`StreamingPlaybackHooks::handsOverPlayback`) still reports the
// old state: a 4 s track-change window and a 15 s guard started by the
// device's own pending frames. Both run on the monotonic clock and expire
// passively (checked when asked, no timer).
namespace HandOverGuards {
inline constexpr qint64 kTrackTransitionWindowMs = 4'000;
inline constexpr qint64 kPendingConfirmationMs = 15'000;
inline constexpr qint64 kTransientPausePositionLimitMs = 1'500;

enum class Window { inactive, active, expired };
// Active while now is not after its end and the current track is the one
// waited for and hands over; `expired` tells the caller to clear it.
APP_EXPORT Window trackTransitionState(std::optional<qint64> untilMs, const std::optional<QString>& identifier,
                                       qint64 nowMs, bool currentHandsOver, const QString& currentIdentifier);
// Pending and at most 15 s old (15 s still counts).
APP_EXPORT bool isAwaitingConfirmation(bool pending, std::optional<qint64> pendingAtMs, qint64 nowMs,
                                       bool currentHandsOver);
// A device pause is transient while the window is active, the user did not
// pause just now, the pause concerns a handing-over app and the position is
// still near the start (or unknown).
APP_EXPORT bool isTransientPause(bool transitionActive, bool recentUserPause, bool concernsHandOver,
                                 std::optional<qint64> currentMs);
// A pause pressed while the handing-over app has not confirmed the play yet.
APP_EXPORT bool shouldBlockPauseCommand(bool concernsHandOver, bool isPlaying, bool awaitingConfirmation);
}  // namespace HandOverGuards
