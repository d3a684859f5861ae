/*
 * Creates, connects and starts a clock timer that the caller then owns.
 */
#include "data/services/discovery/discovery_environment.h"
#include "core/async/clock.h"

std::unique_ptr<ClockTimer> startScanTimer(Clock& clock, qint64 intervalMs, bool repeating, QObject* context,
                                           std::function<void()> tick) {
    auto timer = clock.createTimer();
    timer->setSingleShot(!repeating);
    // With context as receiver, ticks end once that object is destroyed.
    QObject::connect(timer.get(), &ClockTimer::timeout, context, std::move(tick));
    timer->start(intervalMs);
    return timer;
}
