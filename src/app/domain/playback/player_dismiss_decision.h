#pragma once
#include "app_export.h"
#include <optional>

// When a drag on the now-playing page closes it. Lyrics mode has lower limits:
// its drags start only after the list reached its top.
class APP_EXPORT PlayerDismissDecision {
public:
    static constexpr double kProgressLimit = 0.18;
    static constexpr double kVelocityLimit = 900;
    static constexpr double kLyricsProgressLimit = 0.12;
    static constexpr double kLyricsVelocityLimit = 700;
    // A lyrics pointer must move this far down before the page follows it.
    static constexpr double kLyricsStartSlop = 6;

    // Refused while a drag runs or the volume slider is held.
    static bool canBegin(bool alreadyDragging, bool volumeSliderHeld);
    // `velocity`: px/s, downward positive; none counts as 0.
    static bool shouldDismiss(double dismissProgress, std::optional<double> velocity, bool lyricsMode);
    // Speed between two samples; the previous estimate when no whole millisecond passed.
    static double velocityBetween(double previousY, double previousMs, double y, double ms, double previousVelocity);
    static bool lyricsDragStarts(double downY, double y, bool listAtTop);
};
