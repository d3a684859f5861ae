/*
 * Measures from its own first call, which fixes the start for the whole process.
 */
#include "core/async/monotonic_clock.h"
#include "core/async/clock.h"

qint64 MonotonicClock::elapsedMilliseconds() {
    static const qint64 start = Clock::system().nowMs();
    return Clock::system().nowMs() - start;
}
