#include "live_clock.h"
#include <QElapsedTimer>
#include <QTest>

class TestLiveClock : public QObject {
    Q_OBJECT
private slots:
    // Nobody pushes: the timer still fires, as the app's polls and reconnects must.
    void aTimerFiresByRealTime() {
        LiveClock clock;
        auto timer = clock.createTimer();
        timer->setSingleShot(true);
        bool fired = false;
        connect(timer.get(), &ClockTimer::timeout, this, [&] { fired = true; });
        timer->start(30);
        QTRY_VERIFY(fired);
        QVERIFY(!timer->isActive());
    }

    // A push runs out a window at once, firing what it passes in due order, each at its own
    // due time: a timer started from a handler counts from that handler's due time.
    void aPushFiresWhatItPassesInDueOrder() {
        LiveClock clock;
        QStringList fired;
        auto slow = clock.createTimer();
        auto fast = clock.createTimer();
        auto later = clock.createTimer();
        auto inner = clock.createTimer();
        for (ClockTimer* t : {slow.get(), later.get(), inner.get()}) t->setSingleShot(true);
        connect(slow.get(), &ClockTimer::timeout, this, [&] { fired << u"slow"_qs; });
        connect(later.get(), &ClockTimer::timeout, this, [&] { fired << u"later"_qs; });
        connect(inner.get(), &ClockTimer::timeout, this, [&] { fired << u"inner"_qs; });
        connect(fast.get(), &ClockTimer::timeout, this, [&] {
            // Due at 100 s + 120 s when this one sees its own due time; past the push when it sees the push's end.
            if (!fired.contains(u"fast"_qs)) inner->start(120'000);
            fired << u"fast"_qs;
        });
        slow->start(250'000);
        fast->start(100'000);  // periodic
        later->start(3'600'000);
        clock.advance(320'000);
        QCOMPARE(fired, (QStringList{u"fast"_qs, u"fast"_qs, u"inner"_qs, u"slow"_qs, u"fast"_qs}));
        QVERIFY(!slow->isActive());
        QVERIFY(fast->isActive());
        QVERIFY(later->isActive());
    }

    // A stopped timer never fires, by a push or by the real time after it.
    void aStoppedTimerNeverFires() {
        LiveClock clock;
        int calls = 0;
        auto stopped = clock.createTimer();
        auto witness = clock.createTimer();
        stopped->setSingleShot(true);
        witness->setSingleShot(true);
        bool witnessed = false;
        connect(stopped.get(), &ClockTimer::timeout, this, [&] { ++calls; });
        connect(witness.get(), &ClockTimer::timeout, this, [&] { witnessed = true; });
        stopped->start(20);
        stopped->stop();
        clock.advance(1'000);
        QCOMPARE(calls, 0);
        // A later timer firing by real time shows the stopped one's real time has passed too.
        witness->start(40);
        QTRY_VERIFY(witnessed);
        QCOMPARE(calls, 0);
    }

    // After a push, a waiting timer needs only the real time left of its own due time.
    void aPushShortensWhatIsLeftInRealTime() {
        LiveClock clock;
        auto timer = clock.createTimer();
        timer->setSingleShot(true);
        bool fired = false;
        connect(timer.get(), &ClockTimer::timeout, this, [&] { fired = true; });
        timer->start(60'000);
        clock.advance(59'950);
        QVERIFY(!fired);
        QTRY_VERIFY_WITH_TIMEOUT(fired, 5'000);
    }

    // A push lands on its target even when what it fires keeps the machine busy: a window just
    // past the target is still open, as on an idle machine.
    void aPushLandsOnItsTargetWhateverItsWorkTook() {
        LiveClock clock;
        auto busy = clock.createTimer();
        auto justAfter = clock.createTimer();
        busy->setSingleShot(true);
        justAfter->setSingleShot(true);
        bool after = false;
        connect(busy.get(), &ClockTimer::timeout, this, [] {
            // Work that takes real time, as a loaded machine's frames and replies do.
            QElapsedTimer spent;
            spent.start();
            while (spent.elapsed() < 300) {}
        });
        connect(justAfter.get(), &ClockTimer::timeout, this, [&] { after = true; });
        const qint64 start = clock.nowMs();
        busy->start(10'000);
        justAfter->start(30'200);
        clock.advanceTo(start + 30'000);
        QVERIFY(!after);
        QVERIFY(clock.nowMs() - (start + 30'000) < 200);
        QTRY_VERIFY_WITH_TIMEOUT(after, 5'000);
    }

    void sleepResumesOnAPush() {
        LiveClock clock;
        bool resumed = false;
        // A named closure: the coroutine reads its captures after the first suspension.
        auto body = [&]() -> QCoro::Task<> {
            co_await clock.sleep(30'000);
            resumed = true;
        };
        auto task = body();
        clock.advance(29'000);
        QVERIFY(!resumed);
        clock.advance(1'000);
        QVERIFY(resumed);
    }
};

QTEST_GUILESS_MAIN(TestLiveClock)
#include "tst_live_clock.moc"
