/*
 * Checks a clock whose time moves only when a test advances it: timers fire, sleeping coroutines
 * resume and single shots run inside advance(), so no test waits on real time. Tests that look at
 * times subtract a start value read from the clock, so its starting point does not matter.
 */
#include "fake_clock.h"
#include <QTest>

class TestFakeClock : public QObject {
    Q_OBJECT
private slots:
    void firesTimersInDueOrderAtTheirOwnTime() {
        FakeClock clock;
        const qint64 t0 = clock.nowMs();
        QList<QPair<QString, qint64>> fired;
        auto slow = clock.createTimer();
        auto fast = clock.createTimer();
        slow->setSingleShot(true);
        connect(slow.get(), &ClockTimer::timeout, this, [&] { fired.append({"slow", clock.nowMs() - t0}); });
        connect(fast.get(), &ClockTimer::timeout, this, [&] { fired.append({"fast", clock.nowMs() - t0}); });
        slow->start(250);
        fast->start(100);  // periodic
        clock.advance(320);
        // The periodic timer falls due at 100, 200 and 300, the single shot once at 250. Each
        // handler must read its own due time, not the 320 on which the advance ends.
        const QList<QPair<QString, qint64>> expected{{"fast", 100}, {"fast", 200}, {"slow", 250}, {"fast", 300}};
        QCOMPARE(fired, expected);
        QCOMPARE(clock.nowMs() - t0, 320);
        QVERIFY(!slow->isActive());
        QVERIFY(fast->isActive());
    }

    // A test's handler that advances the clock from inside a timer (a fake
    // host's piece every second) must not see time run back afterwards.
    void anAdvanceFromInsideATimerNeverTurnsTimeBack() {
        FakeClock clock;
        const qint64 t0 = clock.nowMs();
        auto piece = clock.createTimer();
        piece->setSingleShot(true);
        // Runs at 500 and moves the clock to 1500, past the outer advance's target of 1000; the
        // outer call must then leave 1500 standing.
        connect(piece.get(), &ClockTimer::timeout, this, [&] { clock.advance(1000); });
        piece->start(500);
        clock.advance(1000);
        QCOMPARE(clock.nowMs() - t0, 1500);
    }

    void sleepResumesOnlyWhenTimeAdvances() {
        FakeClock clock;
        bool resumed = false;
        // A named closure: the coroutine reads its captures after the first suspension.
        auto body = [&]() -> QCoro::Task<> {
            co_await clock.sleep(5000);
            resumed = true;
        };
        auto task = body();
        clock.advance(4999);
        QVERIFY(!resumed);
        clock.advance(1);
        QVERIFY(resumed);
    }

    void singleShotIsDroppedWhenContextDies() {
        FakeClock clock;
        int calls = 0;
        auto* context = new QObject;
        clock.singleShot(10, context, [&] { ++calls; });
        delete context;
        // With no context there is nothing whose death could drop the call. Adding 10 rather than
        // 1 tells the two apart: 11 would mean both ran.
        clock.singleShot(10, nullptr, [&] { calls += 10; });
        clock.advance(20);
        QCOMPARE(calls, 10);
    }
};

QTEST_GUILESS_MAIN(TestFakeClock)
#include "tst_fake_clock.moc"
