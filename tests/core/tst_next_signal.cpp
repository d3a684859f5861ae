#include "core/async/async_latch.h"
#include "core/async/next_signal.h"
#include "fake_clock.h"
#include <QCoroTask>
#include <QTest>

class Ticker : public QObject {
    Q_OBJECT
signals:
    void tick(int n);
};

// Two emissions queued before the first reaches its waiter: the plain
// qCoro(sender, signal) resumed a freed awaiter on the second (ASan).
class TestNextSignal : public QObject {
    Q_OBJECT

private slots:
    void twoQueuedEmissionsResumeOnce() {
        Ticker ticker;
        int resumed = 0;
        auto task = [](Ticker* t, int& count) -> QCoro::Task<> {
            co_await Async::nextSignal(t, &Ticker::tick);
            ++count;
            co_await Async::nextSignal(t, &Ticker::tick);
            ++count;
        }(&ticker, resumed);
        emit ticker.tick(1);
        emit ticker.tick(2);
        QCoreApplication::processEvents();
        QCOMPARE(resumed, 1);  // the second emission was queued for the first wait
        emit ticker.tick(3);
        QCoreApplication::processEvents();
        QCOMPARE(resumed, 2);
        QVERIFY(task.isReady());
    }

    void aSenderAlreadyGoneResumesAtOnce() {
        auto ticker = std::make_unique<Ticker>();
        QPointer<Ticker> gone(ticker.get());
        ticker.reset();
        bool resumed = false;
        auto task = [](Ticker* t, bool& flag) -> QCoro::Task<> {
            co_await Async::nextSignal(t, &Ticker::tick);
            flag = true;
        }(gone.data(), resumed);
        QVERIFY(resumed);
    }

    void aLatchTimingOutAndOpeningInOneTurnWakesItsWaiterOnce() {
        FakeClock clock;
        auto latch = AsyncLatch::create();
        auto wait = AsyncLatch::wait(latch, clock, 100);
        latch->open();
        emit latch->wake();  // what a time-out in the same turn adds
        QCoreApplication::processEvents();
        QVERIFY(wait.isReady());
        QVERIFY(QCoro::waitFor(std::move(wait)));
        QCoreApplication::processEvents();
    }
};

QTEST_GUILESS_MAIN(TestNextSignal)
#include "tst_next_signal.moc"
