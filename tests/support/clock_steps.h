#pragma once
#include <QtTest/QTest>

// Steps a fake clock by `stepMs` a turn, at most `steps` turns, until `done`
// holds; the event loop runs between the turns, so real loopback replies land
// while the fake time goes on.
template <class FakeTime, class Done>
bool settleOnClock(FakeTime& clock, Done done, qint64 stepMs = 50, int steps = 400) {
    int taken = 0;
    return QTest::qWaitFor([&] {
        if (done()) return true;
        if (taken < steps) {
            ++taken;
            clock.advance(stepMs);
        }
        return done();
    }, 60'000);
}
