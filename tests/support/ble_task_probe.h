#pragma once
#include <QCoroTask>
#include <memory>
#include <optional>

// Starts a task and keeps its result for the test to wait on, so several
// tasks can run at once while the test steps the clock or acknowledges writes.
template <class T>
std::shared_ptr<std::optional<T>> startProbe(QCoro::Task<T> task) {
    auto slot = std::make_shared<std::optional<T>>();
    [](QCoro::Task<T> t, std::shared_ptr<std::optional<T>> out) -> QCoro::Task<> { *out = co_await std::move(t); }(
        std::move(task), slot);
    return slot;
}

inline std::shared_ptr<bool> startProbe(QCoro::Task<> task) {
    auto done = std::make_shared<bool>(false);
    [](QCoro::Task<> t, std::shared_ptr<bool> out) -> QCoro::Task<> {
        co_await std::move(t);
        *out = true;
    }(std::move(task), done);
    return done;
}

#include "fake_clock.h"
#include <QCoreApplication>
#include <QTest>
#include <functional>

// Runs the event loop and steps the fake clock by 100 ms until `done` or
// `maxMs` of fake time: the set-up's waits (1 s, 2 s, 10 s) pass at once.
inline bool driveFakeTime(FakeClock& clock, const std::function<bool()>& done, qint64 maxMs = 200'000) {
    for (qint64 t = 0; t <= maxMs; t += 100) {
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        if (done()) return true;
        clock.advance(100);
    }
    return done();
}

// The same, for a task that also waits on a real socket: each step of
// `stepMs` first gives the loopback peer up to `ioMs` of real time, so a
// loaded machine cannot run the fake clock past the task's deadlines before
// the reply lands.
inline bool driveFakeTimeWithSockets(FakeClock& clock, const std::function<bool()>& done, qint64 maxMs,
                                     int ioMs = 25, qint64 stepMs = 100) {
    for (qint64 t = 0; t <= maxMs; t += stepMs) {
        if (QTest::qWaitFor(done, ioMs)) return true;
        clock.advance(stepMs);
    }
    return done();
}
