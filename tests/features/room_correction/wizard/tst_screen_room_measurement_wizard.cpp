#include "wizard_walk_stage.h"
#include "room_correction/simulated_room.h"
#include <QElapsedTimer>

// The measurement wizard in the real app, opened from the room correction
// screen: every stage walked by pressing its controls in the default window,
// the sweeps played through a fake room on a fake clock, the design repeated
// after a time-out and the candidate saved on the fake player.
using namespace ScreenProbe;

namespace {
// The GUI thread's frame cadence: the intervals between the window's
// animation steps, until `done` or `maxMs` of real time.
struct FrameTimes {
    int frames = 0;
    double meanMs = 0;
    double p95Ms = 0;
    double worstMs = 0;
};
FrameTimes frameTimes(QQuickWindow* window, const std::function<bool()>& done, qint64 maxMs) {
    QList<qint64> stamps;
    QElapsedTimer timer;
    timer.start();
    const auto connection = QObject::connect(window, &QQuickWindow::afterAnimating, window, [&] { stamps << timer.nsecsElapsed(); });
    (void)QTest::qWaitFor([&] { return done() || timer.elapsed() >= maxMs; }, int(maxMs) + 1000);
    QObject::disconnect(connection);
    QList<double> gaps;
    for (qsizetype i = 1; i < stamps.size(); ++i) gaps << (stamps[i] - stamps[i - 1]) / 1e6;
    FrameTimes out;
    out.frames = int(gaps.size());
    if (gaps.isEmpty()) return out;
    std::sort(gaps.begin(), gaps.end());
    double sum = 0;
    for (double g : gaps) sum += g;
    out.meanMs = sum / gaps.size();
    out.p95Ms = gaps[qsizetype(0.95 * double(gaps.size() - 1))];
    out.worstMs = gaps.last();
    return out;
}
}  // namespace

class TestScreenRoomMeasurementWizard : public QObject {
    Q_OBJECT
    // One app, window and fake player for the program.
    WizardStageHolder m_stages;
    WizardScreenStage& freshStage() { return m_stages.fresh(); }
private slots:
    void cleanup() { m_stages.cleanup(); }
    void cleanupTestCase() { m_stages.stage.reset(); }
    // The narrow window's walk is a program of its own.
    void walksEveryStage() { walkEveryStage(freshStage(), QSize(1180, 820)); }

#ifdef VSN_BENCHMARKS
    // Opt-in (VSN_BENCH=1, under xvfb-run), nothing timed is asserted: the
    // wizard's animated first page, its frame times idle, then while one full
    // design (three positions, two channels, 7.5 s captures) runs on the
    // design worker through the runner the wizard uses.
    void designFrameTimeBenchmark() {
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        m_stages.stage.reset();  // one app at a time
        WizardScreenStage s;
        QVERIFY(s.openWizard(QSize(1180, 820)));
        QVERIFY(findVisible(s.content(), "measurement-coverage-screen"));
        const RoomCorrectionDesignRequest request = simulatedDesignRequest(resonantRooms());
        const FrameTimes idle = frameTimes(s.window, [] { return false; }, 8000);
        RoomCorrectionDesignRunner runner(Clock::system());
        std::optional<RoomCorrectionDesignRunner::RunResult> result;
        QElapsedTimer designTime;
        designTime.start();
        runner.run(request, {}).then([&result](RoomCorrectionDesignRunner::RunResult r) { result = std::move(r); });
        const FrameTimes busy = frameTimes(s.window, [&] { return result.has_value(); }, 120'000);
        const qint64 designMs = designTime.elapsed();
        QVERIFY(result && result->ok());
        const auto line = [](const char* name, const FrameTimes& f) {
            return QStringLiteral("%1: %2 frames, mean %3 ms, p95 %4 ms, worst %5 ms")
                .arg(name).arg(f.frames).arg(f.meanMs, 0, 'f', 2).arg(f.p95Ms, 0, 'f', 2).arg(f.worstMs, 0, 'f', 1);
        };
        qInfo().noquote() << "BENCH" << line("idle", idle);
        qInfo().noquote() << "BENCH" << line("design", busy) << QStringLiteral("(design %1 ms)").arg(designMs);
        qInfo().noquote() << "BENCH mean ratio" << QString::number(busy.meanMs / std::max(idle.meanMs, 0.001), 'f', 2)
                          << "p95 ratio" << QString::number(busy.p95Ms / std::max(idle.p95Ms, 0.001), 'f', 2);
    }
#endif
};

QTEST_MAIN(TestScreenRoomMeasurementWizard)
#include "tst_screen_room_measurement_wizard.moc"
