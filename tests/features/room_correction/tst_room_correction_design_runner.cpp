/*
 * Runs RoomCorrectionDesignRunner from request to answer with scripted designers and workers, and
 * checks the answer, the event phases and the thread a design ran on. A test builds a FakeClock, a
 * script and a runner, then calls start. QTRY macros turn the event loop while other threads work,
 * and clock.advance moves the time that the runner's limits are measured in. The scripts share
 * state with their running copies through shared pointers, so a test can release a hang or read a
 * counter during a run. With VSN_BENCHMARKS, a benchmark also sends a generated recording through
 * the real design.
 */
#include "fake_clock.h"
#include "features/room_correction/application/room_correction_design_runner.h"
#include "room_correction/recorded_design_events.h"
#include <QTest>
#include <QPointer>
#ifdef VSN_BENCHMARKS
#include "bench_probes.h"
#include <QElapsedTimer>
#include <cmath>
#endif
#include <QThread>
#include <atomic>

namespace {
using Runner = RoomCorrectionDesignRunner;
using Kind = RoomCorrectionRunFailure::Kind;

// A designer under the test's control: it notes where it ran and, when told
// to hang, holds until the runner gives it up through the cancel flag.
struct ScriptedDesigner {
    // Shared by the copies that designer() makes, so a test can still clear it while the runner
    // holds its own copy. Atomic, because the test and the design use it from different threads.
    std::shared_ptr<std::atomic_bool> hang = std::make_shared<std::atomic_bool>(false);
    std::shared_ptr<std::atomic_int> calls = std::make_shared<std::atomic_int>(0);
    // A plain string written on the design's thread. Read it once the answer has come, not while a
    // design may still be running.
    std::shared_ptr<QString> threadName = std::make_shared<QString>();
    std::shared_ptr<std::atomic_bool> onGuiThread = std::make_shared<std::atomic_bool>(false);
    // This and outOfMemory are plain values, copied when designer() is called. Set them before the
    // runner is built, as a later change would not reach the copy it runs.
    QString error;
    bool outOfMemory = false;

    // Captures the whole struct by value, so the function does not depend on this object's
    // lifetime, while the copied shared pointers still lead to the same flags and counters.
    Runner::Designer designer() const {
        return [*this](const RoomCorrectionDesignRequest& request, const RoomCorrectionDesignHooks& hooks) {
            // Counted before the design can throw or hang, so a count of 1 tells a waiting test
            // that the design has been entered, and a count of 0 that it never was.
            ++*calls;
            if (outOfMemory) throw std::bad_alloc();
            *threadName = QThread::currentThread()->objectName();
            *onGuiThread = QThread::currentThread() == qApp->thread();
            // Sent ahead of the hang, so design_started belongs to the phases of a design that
            // hangs as well.
            hooks.progress(QStringLiteral("design_started"), {{"durationMs", request.durationMs}});
            while (*hang && !hooks.cancelled->load()) QThread::yieldCurrentThread();
            // Checked before the scripted error and the result, so a cancelled design reports the
            // cancellation whatever else was scripted.
            if (hooks.cancelled->load()) return Expected<RoomCorrectionDesignResult, QString>::failure(RoomCorrectionDesign::kCancelled);
            if (!error.isEmpty()) return Expected<RoomCorrectionDesignResult, QString>::failure(error);
            RoomCorrectionDesignResult result;
            result.preampMillibels = -42;
            return Expected<RoomCorrectionDesignResult, QString>::success(result);
        };
    }
};

// A worker entry under the test's control: it never reports ready by itself,
// notes its thread, and may end that thread at once.
struct ScriptedWorker {
    // Filled on the worker's thread and read by the test. It sits behind a shared pointer because
    // the entry function may run on after a test has returned early.
    struct State {
        std::atomic<RoomCorrectionDesignChannel*> channel = nullptr;
        std::atomic<quint64> runId = 0;
        std::atomic_bool started = false;
        // Becomes null when the QThread object is destroyed, which lets a test see that the runner
        // got rid of the thread and did not merely stop waiting for it.
        QPointer<QThread> thread;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
    bool exits = false;

    // Copies the state pointer and exits, so exits must be set before this call. The function does
    // no designing itself; it records what it was given and returns.
    Runner::WorkerEntryPoint entry() const {
        return [state = state, exits = exits](RoomCorrectionDesignChannel* channel, quint64 runId) {
            state->thread = QThread::currentThread();
            state->channel = channel;
            state->runId = runId;
            // Set last. A test that has seen started can rely on channel, runId and thread being
            // filled in.
            state->started = true;
            if (exits) QThread::currentThread()->quit();
        };
    }
    // The ready message a slow worker sends at last.
    void reportReady() const { emit state->channel.load()->ready(state->runId); }
};

using Events = RecordedDesignEvents;

// Starts a run and keeps its answer once it comes.
std::shared_ptr<std::optional<Runner::RunResult>> start(Runner& runner, Events& events) {
    // The continuation holds its own reference to the answer. If a failed check returns from the
    // test early, a late answer still has somewhere valid to go.
    auto answer = std::make_shared<std::optional<Runner::RunResult>>();
    RoomCorrectionDesignRequest request;
    // Filler bytes, not recordings: the scripted designer does not decode them. The unequal
    // lengths give the runner_start summary distinct totals to check, 10 + 6 = 16 bytes in 2
    // positions on the left and 4 bytes on the right.
    request.leftPcms = {QByteArray(10, 'a'), QByteArray(6, 'b')};
    request.rightPcms = {QByteArray(4, 'c')};
    request.channelMode = QStringLiteral("separate");
    runner.run(request, events.sink()).then([answer](Runner::RunResult r) { *answer = std::move(r); });
    return answer;
}
}  // namespace

// Qt Test calls the private slots one by one, and a slot named with _data supplies the rows for
// its namesake. Each test builds its own clock, script and runner, so nothing carries over between
// them.
class TestRoomCorrectionDesignRunner : public QObject {
    Q_OBJECT

private slots:
    void designsOnItsOwnThread() {
        FakeClock clock;
        ScriptedDesigner script;
        // The settings are the overall limit and the start-up limit, both in milliseconds, then
        // the designer. A worker entry and the fallback switch may follow; here both keep their
        // defaults.
        Runner runner(clock, {60000, 10000, script.designer()});
        Events events;
        auto answer = start(runner, events);
        QTRY_VERIFY(answer->has_value());
        QVERIFY((*answer)->ok());
        // The scripted value comes back unchanged, so the answer is the designer's own result.
        QCOMPARE((**answer)->preampMillibels, -42);
        QCOMPARE(*script.threadName, QStringLiteral("room-correction-design"));
        QVERIFY(!runner.isRunning());
        // The exact list, in order: a phase added, dropped or moved in the runner or its worker
        // fails here. design_started is the designer's own progress message, forwarded between the
        // worker's phases.
        QCOMPARE(events.phases, (QStringList{"runner_start", "isolate_spawned", "worker_started", "worker_ready", "input_dispatched",
                                             "worker_input_received", "input_materialized", "design_started",
                                             "worker_result_received"}));
        for (const auto& d : events.details) QVERIFY(d.contains("elapsedMs"));
        // The first event is runner_start, which carries the summary of the request.
        const auto summary = events.details.first();
        QCOMPARE(summary.value("leftCount").toInt(), 2);
        QCOMPARE(summary.value("leftBytes").toInt(), 16);
        QCOMPARE(summary.value("rightBytes").toInt(), 4);
        QCOMPARE(summary.value("channelMode").toString(), QStringLiteral("separate"));
    }

    void secondRunIsRefused() {
        FakeClock clock;
        ScriptedDesigner script;
        *script.hang = true;
        Runner runner(clock, {60000, 10000, script.designer()});
        Events events;
        auto first = start(runner, events);
        // The refused run gets its own recorder. Sharing the first one would hide any phase the
        // refusal sent by mistake.
        Events other;
        auto second = start(runner, other);
        // Checked without turning the event loop, because the refusal must be there as soon as run
        // returns.
        QVERIFY(second->has_value());
        QCOMPARE((*second)->error().kind, Kind::AlreadyRunning);
        QCOMPARE((*second)->error().message, QStringLiteral("room_correction_design_already_running"));
        QVERIFY(other.phases.isEmpty());
        // The refusal must leave the first run alone: it is still pending here, and completes
        // normally once the hang is released.
        QVERIFY(!first->has_value());
        *script.hang = false;
        QTRY_VERIFY(first->has_value());
        QVERIFY((*first)->ok());
    }

    void hungDesignTimesOut() {
        FakeClock clock;
        ScriptedDesigner script;
        *script.hang = true;
        Runner runner(clock, {60000, 10000, script.designer()});
        Events events;
        auto answer = start(runner, events);
        // Wait until the design is really running. Moving the clock earlier would test a time-out
        // during start-up instead.
        QTRY_COMPARE(int(*script.calls), 1);
        // One millisecond short of the limit, so the pair of steps pins it to exactly 60000 ms.
        clock.advance(59999);
        QVERIFY(!answer->has_value());
        clock.advance(1);
        // No event loop turn in between: the answer is given while the clock advances, without
        // waiting for the hung design to let go.
        QVERIFY(answer->has_value());
        QCOMPARE((*answer)->error().kind, Kind::Timeout);
        QCOMPARE((*answer)->error().message, QStringLiteral("room_correction_design_generation_timeout: 60s"));
        QCOMPARE(events.phases.last(), QStringLiteral("runner_timeout"));
        QCOMPARE(events.details.last().value("elapsedMs").toLongLong(), 60000);
        // Neither the overall limit nor the start-up limit may leave a timer behind to fire into a
        // later run.
        QCOMPARE(clock.activeTimerCount(), 0);
    }

    void cancelEndsTheRun() {
        FakeClock clock;
        ScriptedDesigner script;
        *script.hang = true;
        Runner runner(clock, {60000, 10000, script.designer()});
        runner.cancel();  // nothing to cancel
        Events events;
        auto answer = start(runner, events);
        // The design is entered although cancel was called earlier, so cancelling an idle runner
        // does not stop the run that follows.
        QTRY_COMPARE(int(*script.calls), 1);
        runner.cancel();
        QTRY_VERIFY(answer->has_value());
        QCOMPARE((*answer)->error().kind, Kind::Cancelled);
        QCOMPARE((*answer)->error().message, QStringLiteral("room_correction_design_cancelled"));
        // Late messages of the abandoned design are dropped.
        const auto seen = events.phases.size();
        // One turn of the event loop delivers messages already queued from the design's thread.
        // The count was taken after the answer, so any phase that still got through would raise
        // it.
        QTest::qWait(0);
        QCOMPARE(events.phases.size(), seen);
        QVERIFY(!runner.isRunning());
    }

    // A worker that never gets ready is stopped and the design moves to the
    // thread pool, never onto the GUI thread.
    void fallbackOffTheGuiThread() {
        FakeClock clock;
        ScriptedDesigner script;
        ScriptedWorker worker;
        Runner runner(clock, {60000, 10000, script.designer(), worker.entry()});
        Events events;
        auto answer = start(runner, events);
        // Start-up time runs out here with the worker's thread running and silent, not with a
        // thread that has yet to start.
        QTRY_VERIFY(worker.state->started);
        clock.advance(9999);
        // At 9999 ms the designer is still untouched; the next millisecond reaches the start-up
        // limit and starts the fallback.
        QCOMPARE(int(*script.calls), 0);
        clock.advance(1);
        QTRY_VERIFY(answer->has_value());
        QVERIFY((*answer)->ok());
        QVERIFY(!*script.onGuiThread);
        QVERIFY(*script.threadName != QStringLiteral("room-correction-design"));
        // No worker_started or worker_ready appears, since the scripted worker sends neither, and
        // the fallback closes with a phase of its own in place of worker_result_received.
        QCOMPARE(events.phases, (QStringList{"runner_start", "isolate_spawned", "main_isolate_fallback_started", "design_started",
                                             "main_isolate_fallback_completed"}));
        // Index 2 is main_isolate_fallback_started. The limit is reported in whole seconds, 10000
        // ms as 10.
        QCOMPARE(events.details[2].value("startupTimeoutSeconds").toInt(), 10);
        // Waited for, as the thread object may be destroyed some event loop turns after the
        // answer.
        QTRY_VERIFY(worker.state->thread.isNull());
    }

    // Without the fallback the run waits for its worker: a late ready still
    // designs there, and a worker that never gets ready ends at the overall limit.
    void withoutFallbackTheWorkerIsAwaited_data() {
        QTest::addColumn<qint64>("readyAtMs");
        // 30000 ms lies between the start-up limit of 10000 and the overall limit of 60000, the
        // span in which a run with the fallback would already have moved on.
        QTest::newRow("ready after the start-up limit") << qint64(30000);
        // -1 stands for never: the test then goes to 59999 ms and on to the limit.
        QTest::newRow("never ready") << qint64(-1);
    }
    void withoutFallbackTheWorkerIsAwaited() {
        QFETCH(qint64, readyAtMs);
        FakeClock clock;
        ScriptedDesigner script;
        ScriptedWorker worker;
        // The last setting turns the fallback off; it is on when left out, as the tests around
        // this one rely on.
        Runner runner(clock, {60000, 10000, script.designer(), worker.entry(), false});
        Events events;
        auto answer = start(runner, events);
        QTRY_VERIFY(worker.state->started);
        clock.advance(readyAtMs < 0 ? 59999 : readyAtMs);
        QTest::qWait(0);
        QVERIFY(!answer->has_value());
        QVERIFY(!events.phases.contains("main_isolate_fallback_started"));
        if (readyAtMs >= 0) {
            // Ready is all the runner was waiting for. It then has the design run on the worker's
            // thread, as the thread name below shows.
            worker.reportReady();
            QTRY_VERIFY(answer->has_value());
            QVERIFY((*answer)->ok());
            QCOMPARE(*script.threadName, QStringLiteral("room-correction-design"));
            QCOMPARE(events.phases.last(), QStringLiteral("worker_result_received"));
        } else {
            clock.advance(1);
            QVERIFY(answer->has_value());
            QCOMPARE((*answer)->error().kind, Kind::Timeout);
            // Timing out while waiting for the worker must not start a design on the way out.
            QCOMPARE(int(*script.calls), 0);
            QTRY_VERIFY(worker.state->thread.isNull());
        }
    }

    // A worker whose thread ends before it is ready ends the run.
    void workerThatExitsEndsTheRun() {
        FakeClock clock;
        ScriptedDesigner script;
        ScriptedWorker worker;
        worker.exits = true;
        Runner runner(clock, {60000, 10000, script.designer(), worker.entry()});
        Events events;
        auto answer = start(runner, events);
        // The clock is never advanced, so the answer can come from the thread's end alone and not
        // from a limit.
        QTRY_VERIFY(answer->has_value());
        QCOMPARE((*answer)->error().kind, Kind::WorkerExited);
        QCOMPARE((*answer)->error().message, QStringLiteral("room_correction_design_worker_exited"));
        // The fallback is on, yet the designer is not called: it answers a worker that is slow,
        // not one that has ended.
        QCOMPARE(int(*script.calls), 0);
        QVERIFY(!runner.isRunning());
        QCOMPARE(clock.activeTimerCount(), 0);
    }

    // The overall limit still holds for a fallback design, since the GUI
    // thread stays free to run it.
    void hungFallbackTimesOut() {
        FakeClock clock;
        ScriptedDesigner script;
        *script.hang = true;
        ScriptedWorker worker;
        Runner runner(clock, {60000, 10000, script.designer(), worker.entry()});
        Events events;
        auto answer = start(runner, events);
        clock.advance(10000);
        QTRY_COMPARE(int(*script.calls), 1);
        // 10000 + 50000 reaches the overall limit counted from the start of the run. If the
        // fallback began a fresh 60000 ms, there would be no answer yet.
        clock.advance(50000);
        QVERIFY(answer->has_value());
        QCOMPARE((*answer)->error().kind, Kind::Timeout);
    }

    // The design's own message reaches the caller word for word.
    void designErrorKeepsItsWords() {
        FakeClock clock;
        ScriptedDesigner script;
        script.error = QStringLiteral("Measurement signal is clipping (left position 2, peak=1.000000, clipped=900/307200, ratio=0.002930)");
        Runner runner(clock, {60000, 10000, script.designer()});
        Events events;
        auto answer = start(runner, events);
        QTRY_VERIFY(answer->has_value());
        QCOMPARE((*answer)->error().kind, Kind::Design);
        // Compared with the whole scripted text, so a prefix or a shortened message fails.
        QCOMPARE((*answer)->error().message, script.error);
    }

    // A design that runs out of memory ends the run as a failure, on the
    // worker and on the fallback alike, and the runner takes the next run.
    void designThatThrowsFails_data() {
        QTest::addColumn<bool>("fallback");
        QTest::newRow("worker") << false;
        QTest::newRow("thread pool") << true;
    }
    void designThatThrowsFails() {
        QFETCH(bool, fallback);
        FakeClock clock;
        ScriptedDesigner script;
        script.outOfMemory = true;
        ScriptedWorker worker;
        // The scripted worker stays silent, which forces the fallback once the clock moves.
        // Runner::designWorker gets ready by itself and needs no clock step.
        Runner runner(clock, {60000, 10000, script.designer(), fallback ? worker.entry() : Runner::WorkerEntryPoint(Runner::designWorker)});
        Events events;
        auto answer = start(runner, events);
        if (fallback) {
            QTRY_VERIFY(worker.state->started);
            clock.advance(10000);
        }
        QTRY_VERIFY(answer->has_value());
        QCOMPARE((*answer)->error().kind, Kind::Design);
        // The caller gets a fixed message, not the exception's text, and the same one on both
        // paths.
        QCOMPARE((*answer)->error().message, QStringLiteral("room_correction_design_failed"));
        QVERIFY(!runner.isRunning());
    }

#ifdef VSN_BENCHMARKS
    // A recording declared at 1 Hz: 100 samples a channel, one position,
    // through the real runner and design on its thread. "lifted": the same
    // recording upsampled 48000-fold by the linear interpolation the design
    // used before it checked the rate, then designed at 48 kHz, as the
    // design did before the check. Peak memory above the run's start, the
    // longest gap between two turns of the GUI thread, and the time to the answer.
    void benchmarkRecordingAtOneHertz_data() {
        QTest::addColumn<bool>("lifted");
        QTest::newRow("rate check lifted") << true;
        QTest::newRow("as it is") << false;
    }
    void benchmarkRecordingAtOneHertz() {
        QFETCH(bool, lifted);
        constexpr int kSamples = 100;
        QByteArray pcm(2 * kSamples, '\0');
        for (int i = 0; i < kSamples; ++i) {
            // Written low byte first, as decodePcm16 reads it. Sample 1 is 12000 * sin(0.7),
            // rounded to 7731 or 0x1E33, so bytes 2 and 3 become 0x33 and 0x1E.
            const auto v = qint16(std::lround(12000 * std::sin(i * 0.7)));
            pcm[2 * i] = char(v & 0xFF);
            pcm[2 * i + 1] = char((v >> 8) & 0xFF);
        }
        RoomCorrectionDesignRequest request;
        request.leftPcms = {pcm};
        request.rightPcms = {pcm};
        request.leftSampleRates = {1};
        request.rightSampleRates = {1};
        request.channelMode = QStringLiteral("separate");
        Runner::Designer designer = RoomCorrectionDesign::design;
        if (lifted) {
            designer = [](const RoomCorrectionDesignRequest& given, const RoomCorrectionDesignHooks& hooks) {
                const auto upsample = [](const QByteArray& bytes, int rate) {
                    const std::vector<double> in = RoomCorrectionDsp::decodePcm16(bytes);
                    const auto n = (long long)in.size();
                    // 100 samples at 1 Hz last 100 seconds, so count is 100 * 48000 / 1 =
                    // 4,800,000 samples, or 9,600,000 bytes. An empty input gives count 0 and
                    // skips the loop, whose clamp needs n to be at least 1.
                    const auto count = (long long)std::llround(double(n) * RoomCorrectionDsp::kDesignRate / rate);
                    QByteArray out(int(2 * count), '\0');
                    for (long long i = 0; i < count; ++i) {
                        // The position of output sample i in the input. At 1 Hz, i = 24000 gives p
                        // = 0.5, halfway between samples 0 and 1.
                        const double p = double(i) * rate / RoomCorrectionDsp::kDesignRate;
                        const long long i0 = std::clamp((long long)std::floor(p), 0LL, n - 1);
                        // Past the last input sample both indexes are n - 1, so the last value is
                        // held: i = 4,799,999 lies just below 100 and reads sample 99 twice.
                        const long long i1 = std::clamp(i0 + 1, 0LL, n - 1);
                        const double v = in[size_t(i0)] + (in[size_t(i1)] - in[size_t(i0)]) * (p - double(i0));
                        // Reverses the scaling of decodePcm16. The clamp matters at the top, where
                        // 1.0 would become 32768 and not fit into 16 bits.
                        const auto q = qint16(std::clamp(std::lround(v * 32768.0), -32768L, 32767L));
                        out[int(2 * i)] = char(q & 0xFF);
                        out[int(2 * i + 1)] = char((q >> 8) & 0xFF);
                    }
                    return out;
                };
                RoomCorrectionDesignRequest at48k = given;
                for (qsizetype i = 0; i < at48k.leftPcms.size(); ++i)
                    at48k.leftPcms[i] = upsample(given.leftPcms[i], given.leftSampleRates[i]);
                for (qsizetype i = 0; i < at48k.rightPcms.size(); ++i)
                    at48k.rightPcms[i] = upsample(given.rightPcms[i], given.rightSampleRates[i]);
                // The rates must change along with the samples, one entry for each position, or
                // the design would reject or resample the lifted recordings again.
                at48k.leftSampleRates = QList<int>(at48k.leftPcms.size(), RoomCorrectionDsp::kDesignRate);
                at48k.rightSampleRates = QList<int>(at48k.rightPcms.size(), RoomCorrectionDsp::kDesignRate);
                return RoomCorrectionDesign::design(at48k, hooks);
            };
        }
        FakeClock clock;  // no time-out while measuring
        Runner runner(clock, {600000, 600000, designer});
        Events events;
        auto answer = std::make_shared<std::optional<Runner::RunResult>>();
        // The baseline is read before the run and the peak mark is reset right after, so the
        // reported difference leaves out what the process held before.
        const qint64 startKib = BenchProbes::residentKib();
        BenchProbes::resetPeakKib();
        BenchProbes::StallProbe stalls;
        QElapsedTimer elapsed;
        elapsed.start();
        runner.run(request, events.sink()).then([answer](Runner::RunResult r) { *answer = std::move(r); });
        // The fake clock stands still here, so this wait has a bound of its own in place of the
        // runner's limits.
        QVERIFY(BenchProbes::runUntil([&] { return answer->has_value(); }, 600'000));
        const qint64 ms = elapsed.elapsed();
        // Either outcome is accepted and printed. The benchmark measures the cost of reaching an
        // answer and does not judge which one it is.
        const QString outcome = (*answer)->ok() ? QStringLiteral("designed") : (*answer)->error().message;
        BenchProbes::report(QStringLiteral("recording at 1 Hz, %1 samples a channel, %2: %3 ms, peak +%4 MB, "
                                           "longest GUI stall %5 ms, answer \"%6\"")
                                .arg(kSamples)
                                .arg(lifted ? QStringLiteral("rate check lifted") : QStringLiteral("as it is"))
                                .arg(ms)
                                .arg((BenchProbes::peakKib() - startKib) / 1024)
                                .arg(stalls.longestMs())
                                .arg(outcome));
    }
#endif
};

// Creates a QCoreApplication without a GUI. The GUI thread in these tests is therefore the main
// thread the test slots run on, which is what qApp->thread() returns.
QTEST_GUILESS_MAIN(TestRoomCorrectionDesignRunner)
#include "tst_room_correction_design_runner.moc"
