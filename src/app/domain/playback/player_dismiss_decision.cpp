#include "domain/playback/player_dismiss_decision.h"
#include <cmath>

bool PlayerDismissDecision::canBegin(bool alreadyDragging, bool volumeSliderHeld) {
    return !alreadyDragging && !volumeSliderHeld;
}

bool PlayerDismissDecision::shouldDismiss(double dismissProgress, std::optional<double> velocity, bool lyricsMode) {
    const double progressLimit = lyricsMode ? kLyricsProgressLimit : kProgressLimit;
    const double velocityLimit = lyricsMode ? kLyricsVelocityLimit : kVelocityLimit;
    return dismissProgress >= progressLimit || velocity.value_or(0) >= velocityLimit;
}

double PlayerDismissDecision::velocityBetween(double previousY, double previousMs, double y, double ms, double previousVelocity) {
    const double before = std::floor(previousMs);
    const double now = std::floor(ms);
    if (now <= before) return previousVelocity;
    return (y - previousY) * 1000 / (now - before);
}

bool PlayerDismissDecision::lyricsDragStarts(double downY, double y, bool listAtTop) {
    return listAtTop && y - downY > kLyricsStartSlop;
}
