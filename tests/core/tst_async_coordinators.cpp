/*
 * Drives the latest-wins scheduler and the playback confirmation waiter on a fake clock, so that
 * delays and time-outs are stepped by hand. In the fixture, each started command records its
 * volume and context and then waits on a latch; finishRunning opens the newest latch and lets the
 * scheduler go on to the next command. A test therefore decides when a command is running,
 * superseded or done, and reads the outcome from the recorded lists.
 */
#include "core/async/latest_wins_async_scheduler.h"
#include "core/async/playback_confirmation_waiter.h"
#include "fake_clock.h"
#include <QTest>
#include <stdexcept>

namespace {

// A command the test finishes by hand: each run waits on its own latch.
struct VolumeCommand {
    QString deviceKey;
    QString volume;
};

struct SchedulerFixture {
    FakeClock clock;
    QStringList started;
    QList<std::shared_ptr<AsyncLatch>> finishers;
    QList<std::shared_ptr<LatestWinsExecutionContext>> contexts;
    QStringList errors;
    // Declared after the clock and the lists: it is built with the clock in place, and destroyed
    // before the lists its callbacks write to. Those callbacks hold this, so a fixture has to stay
    // where it was made.
    LatestWinsAsyncScheduler<VolumeCommand> scheduler{
        clock, 0,
        [this](VolumeCommand c, std::shared_ptr<LatestWinsExecutionContext> context) -> QCoro::Task<> {
            started << c.volume;
            contexts << context;
            auto finish = AsyncLatch::create();
            finishers << finish;
            co_await AsyncLatch::wait(finish, clock, -1);
            // Thrown after the latch opens, so the error comes when the test finishes the command
            // and not when it starts.
            if (c.volume == "boom") throw std::runtime_error("device refused");
        },
        [](const VolumeCommand& a, const VolumeCommand& b) { return a.deviceKey == b.deviceKey && a.volume == b.volume; },
        [this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                errors << QString::fromUtf8(ex.what());
            }
        }};

    // Moves no time, but lets what is due now run, such as the gate of a zero delay.
    void settle() { clock.advance(0); }
    void finishRunning() {
        finishers.last()->open();
        settle();
    }
};

class PlaybackStateStub : public QObject {
    Q_OBJECT
signals:
    void changed();
};

}  // namespace

class TestAsyncCoordinators : public QObject {
    Q_OBJECT
private slots:
    void schedulerRunsOnlyTheLatestCommand() {
        SchedulerFixture f;
        f.scheduler.add({"sn:A", "10"});
        f.scheduler.add({"sn:A", "20"});
        f.scheduler.add({"sn:A", "30"});
        QVERIFY(f.started.isEmpty());  // the gate opens on the next turn
        f.settle();
        QCOMPARE(f.started, QStringList{"30"});

        f.scheduler.add({"sn:A", "30"});  // same as running, nothing pending: dropped
        QVERIFY(!f.contexts.last()->isCompleted());
        f.scheduler.add({"sn:A", "40"});
        QVERIFY(f.contexts.last()->isCompleted());  // superseded at once
        f.scheduler.add({"sn:A", "40"});  // same as pending: dropped
        f.scheduler.add({"sn:A", "50"});
        f.settle();
        QCOMPARE(f.started, QStringList{"30"});  // one at a time
        // Finishing 30 starts 50 directly; 40 was replaced while pending and is never run.
        f.finishRunning();
        QCOMPARE(f.started, (QStringList{"30", "50"}));
        QVERIFY(!f.scheduler.isIdle());
        f.finishRunning();
        QVERIFY(f.scheduler.isIdle());
    }

    void schedulerIdleWaitsForTheLastCommandAndSurvivesErrors() {
        SchedulerFixture f;
        bool idleBefore = false;
        // The fixture and flag go in as parameters because the closure is a temporary: a coroutine
        // that suspends keeps its parameters but would be left with captures of a dead lambda.
        [](SchedulerFixture& f, bool& flag) -> QCoro::Task<> { co_await f.scheduler.idle(); flag = true; }(f, idleBefore);
        QVERIFY(idleBefore);  // an idle scheduler is already idle

        bool idle = false;
        f.scheduler.add({"sn:A", "boom"});
        [](SchedulerFixture& f, bool& flag) -> QCoro::Task<> { co_await f.scheduler.idle(); flag = true; }(f, idle);
        f.settle();
        // 60 is queued while boom still runs, so its start shows that the error went to the
        // handler and did not stop the queue, and idle() has to wait for both.
        f.scheduler.add({"sn:A", "60"});
        f.finishRunning();
        QCOMPARE(f.errors, QStringList{"device refused"});
        QCOMPARE(f.started, (QStringList{"boom", "60"}));
        QVERIFY(!idle);
        f.finishRunning();
        QVERIFY(idle);
    }

    void schedulerStopsWhenDisposed() {
        SchedulerFixture f;
        f.scheduler.add({"sn:A", "10"});
        f.settle();
        f.scheduler.add({"sn:A", "20"});
        bool idle = false;
        [](SchedulerFixture& f, bool& flag) -> QCoro::Task<> { co_await f.scheduler.idle(); flag = true; }(f, idle);
        // Disposal marks the running command's context completed, drops the pending 20 and turns
        // away later adds; the idle() wait still ends.
        f.scheduler.dispose();
        QVERIFY(f.contexts.last()->isCompleted());
        f.finishRunning();
        QVERIFY(idle);
        f.scheduler.add({"sn:A", "30"});
        f.settle();
        QCOMPARE(f.started, QStringList{"10"});
    }

    void schedulerDebouncesOnTheClock() {
        FakeClock clock;
        QStringList ran;
        LatestWinsAsyncScheduler<int> scheduler(
            clock, 300, [&ran](int v, auto) -> QCoro::Task<> { ran << QString::number(v); co_return; },
            [](int a, int b) { return a == b; });
        scheduler.add(1);
        // With a delay of 300, the 2 comes at 200 and moves the run to 500: nothing has run at
        // 499, and at 500 only 2 does.
        clock.advance(200);
        scheduler.add(2);  // restarts the gate
        clock.advance(299);
        QVERIFY(ran.isEmpty());
        clock.advance(1);
        QCOMPARE(ran, QStringList{"2"});
    }

    void confirmationWaiterAnswers() {
        FakeClock clock;
        PlaybackConfirmationWaiter waiter(clock);
        PlaybackStateStub state;
        bool current = true;
        bool confirmed = false;
        std::optional<bool> result;
        const auto start = [&] {
            result.reset();
            [](PlaybackConfirmationWaiter& w, PlaybackStateStub& st, bool& cur, bool& conf,
               std::optional<bool>& out) -> QCoro::Task<> {
                out = co_await w.wait([&cur] { return cur; }, [&conf] { return conf; }, &st, &PlaybackStateStub::changed);
            }(waiter, state, current, confirmed, result);
        };

        confirmed = true;
        start();
        QCOMPARE(result, std::optional<bool>(true));  // at once

        confirmed = false;
        current = false;
        start();
        QCOMPARE(result, std::optional<bool>(false));  // superseded at once

        current = true;
        start();
        clock.advance(1'000);
        confirmed = true;
        QVERIFY(!result);  // waits for a change notification
        emit state.changed();
        clock.advance(0);
        QCOMPARE(result, std::optional<bool>(true));

        confirmed = false;
        start();
        // The wait gives up 5000 after its own start: at 4999 it is still open, and one more step
        // ends it.
        clock.advance(4'999);
        QVERIFY(!result);
        clock.advance(1);
        QCOMPARE(result, std::optional<bool>(false));  // timed out
        confirmed = true;
        emit state.changed();  // the listener is gone
        QCOMPARE(result, std::optional<bool>(false));
        QCOMPARE(clock.activeTimerCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestAsyncCoordinators)
#include "tst_async_coordinators.moc"
