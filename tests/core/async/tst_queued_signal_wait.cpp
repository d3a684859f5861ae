#include "core/async/async_latch.h"
#include "core/async/queued_signal_wait.h"
#include "fake_clock.h"
#include <QCoroTask>
#include <QTest>

namespace {
class Emitter : public QObject {
    Q_OBJECT
signals:
    void ping();
};

QCoro::Task<> waitOnce(Emitter* emitter, QueuedResumptions* owner, int* resumed) {
    co_await QueuedSignalWait(emitter, &Emitter::ping, owner);
    ++*resumed;
}

enum class Before { nothing, secondWake, ownerDrops, senderGoes };
}  // namespace

Q_DECLARE_METATYPE(Before)

class TestQueuedSignalWait : public QObject {
    Q_OBJECT
private slots:
    void resumesOnceOrNotAtAll_data() {
        QTest::addColumn<Before>("before");
        QTest::addColumn<int>("resumed");
        QTest::newRow("one wake") << Before::nothing << 1;
        // The second wake would resume a finished coroutine.
        QTest::newRow("two wakes in one turn") << Before::secondWake << 1;
        // The owner's teardown between the wake and its delivery.
        QTest::newRow("owner drops the queued wake") << Before::ownerDrops << 0;
        QTest::newRow("the sender goes first") << Before::senderGoes << 0;
    }
    // The wake is queued: nothing runs inside the emitter, and what happens
    // before the event loop delivers it decides whether the waiter resumes.
    void resumesOnceOrNotAtAll() {
        QFETCH(Before, before);
        QFETCH(int, resumed);
        auto emitter = std::make_unique<Emitter>();
        QueuedResumptions owner;
        int count = 0;
        auto task = waitOnce(emitter.get(), &owner, &count);
        emit emitter->ping();
        QCOMPARE(count, 0);
        switch (before) {
        case Before::nothing: break;
        case Before::secondWake: emit emitter->ping(); break;
        case Before::ownerDrops: owner.dropAll(); break;
        case Before::senderGoes: emitter.reset(); break;
        }
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(count, resumed);
        QCOMPARE(task.isReady(), resumed == 1);
    }

    // A second wake queued for the first wait is not kept for the next one.
    void aLaterWaitWaitsForAFreshWake() {
        Emitter emitter;
        int resumed = 0;
        auto task = [](Emitter* e, int& count) -> QCoro::Task<> {
            co_await QueuedSignalWait(e, &Emitter::ping);
            ++count;
            co_await QueuedSignalWait(e, &Emitter::ping);
            ++count;
        }(&emitter, resumed);
        emit emitter.ping();
        emit emitter.ping();
        QCoreApplication::processEvents();
        QCOMPARE(resumed, 1);
        emit emitter.ping();
        QCoreApplication::processEvents();
        QCOMPARE(resumed, 2);
        QVERIFY(task.isReady());
    }

    void aSenderAlreadyGoneResumesAtOnce() {
        int resumed = 0;
        auto task = waitOnce(nullptr, nullptr, &resumed);
        QCOMPARE(resumed, 1);
    }

    // A latch's time-out and its open in one turn: the waiter wakes once.
    void aLatchTimingOutAndOpeningInOneTurnWakesOnce() {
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

QTEST_GUILESS_MAIN(TestQueuedSignalWait)
#include "tst_queued_signal_wait.moc"
