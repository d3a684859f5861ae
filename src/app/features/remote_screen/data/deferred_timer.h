#pragma once
#include "core/async/clock.h"
#include <memory>

// A timer that a session replaces or cancels from inside its own callback
// chains (a time-out that ends in a restart): it is stopped at once and
// deleted later, never while it is still emitting.
struct DeferredTimerDelete {
    void operator()(ClockTimer* timer) const {
        if (!timer) return;
        timer->stop();
        timer->deleteLater();
    }
};
using DeferredTimer = std::unique_ptr<ClockTimer, DeferredTimerDelete>;

// The parent takes the timer along if no event loop runs its deleteLater.
inline DeferredTimer makeDeferredTimer(Clock& clock, QObject* parent) {
    return DeferredTimer(clock.createTimer(parent).release());
}
