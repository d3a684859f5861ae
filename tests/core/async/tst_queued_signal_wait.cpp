#include "core/async/queued_signal_wait.h"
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
};

QTEST_GUILESS_MAIN(TestQueuedSignalWait)
#include "tst_queued_signal_wait.moc"
