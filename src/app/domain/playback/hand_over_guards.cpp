/*
 * Stateless checks that take the clock and the player's state as arguments. Two of them turn
 * timestamps into a window state or a yes/no answer, and the other two combine flags of that kind
 * to judge a pause.
 */
#include "domain/playback/hand_over_guards.h"

namespace HandOverGuards {

Window trackTransitionState(std::optional<qint64> untilMs, const std::optional<QString>& identifier, qint64 nowMs,
                            bool currentHandsOver, const QString& currentIdentifier) {
    if (!untilMs) return Window::inactive;
    // Tested before the current track, so an ended window reports expired even when that track
    // does not hand over.
    if (nowMs > *untilMs) return Window::expired;
    if (!currentHandsOver) return Window::inactive;
    const QString waited = identifier.value_or(QString());
    // A blank identifier on either side cannot disprove the match, so the window then stays
    // active.
    if (!waited.isEmpty() && !currentIdentifier.isEmpty())
        return waited == currentIdentifier ? Window::active : Window::inactive;
    return Window::active;
}

bool isAwaitingConfirmation(bool pending, std::optional<qint64> pendingAtMs, qint64 nowMs, bool currentHandsOver) {
    return pending && pendingAtMs && currentHandsOver && nowMs - *pendingAtMs <= kPendingConfirmationMs;
}

bool isTransientPause(bool transitionActive, bool recentUserPause, bool concernsHandOver,
                      std::optional<qint64> currentMs) {
    if (!transitionActive || recentUserPause || !concernsHandOver) return false;
    return !currentMs || *currentMs <= kTransientPausePositionLimitMs;
}

bool shouldBlockPauseCommand(bool concernsHandOver, bool isPlaying, bool awaitingConfirmation) {
    return concernsHandOver && isPlaying && awaitingConfirmation;
}

}  // namespace HandOverGuards
