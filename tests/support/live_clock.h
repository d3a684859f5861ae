#pragma once
#include "core/async/clock.h"
#include <memory>

// A clock for the whole app in a test: it runs with real time, so the app's own
// reconnects, polls and debounces go on as they do for a user, and the test can
// push it forward to run out a long window at once. nowMs() is real time plus
// the pushes; a timer fires when its due time passes either way, and a push
// fires the timers it passes in due order, each seeing nowMs() at its own due
// time, as FakeClock::advance does. A timer may outlive the clock.
class LiveClock final : public Clock {
public:
    LiveClock();
    ~LiveClock() override;

    qint64 nowMs() const override;
    QDateTime now() const override;
    std::unique_ptr<ClockTimer> createTimer(QObject* parent = nullptr) override;

    // Pushes time forward by `ms`, firing the timers of this thread that fall due
    // on the way; queued events and coroutine resumptions run after each.
    void advance(qint64 ms);
    // Pushes time to `ms` of this clock; nothing when it is already past.
    void advanceTo(qint64 ms) { advance(ms - nowMs()); }
    // Real time runs on while a test checks a window: it checks this much short of the
    // window's end (counted from before what opened it), then pushes this much more.
    static constexpr qint64 kShortOfEndMs = 500;
    // What is left of a window in real time once pushed to its end runs out well within this.
    static constexpr int kCatchUpMs = 5'000;

    // The pushes and the timers, shared with every timer made.
    struct Core;

private:
    std::shared_ptr<Core> m_core;
};
