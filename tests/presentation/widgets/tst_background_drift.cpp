#include "presentation/widgets/background_drift.h"
#include <QSignalSpy>
#include <QTest>
#include <cmath>

namespace {
// The curve's own y at the parameter whose x is `x`, solved far past 12 steps.
double exactEase(double x) {
    double lo = 0, hi = 1;
    for (int i = 0; i < 60; ++i) {
        const double s = (lo + hi) / 2;
        const double bx = 3 * (1 - s) * (1 - s) * s * 0.42 + 3 * (1 - s) * s * s * 0.58 + s * s * s;
        (bx < x ? lo : hi) = s;
    }
    const double s = (lo + hi) / 2;
    return 3 * (1 - s) * s * s + s * s * s;
}
}  // namespace

class TestBackgroundDrift : public QObject {
    Q_OBJECT
private slots:
    void easesInAndOut_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("eased");
        QTest::newRow("start") << 0.0 << 0.0;
        QTest::newRow("slow start") << 0.1 << 0.0197;
        QTest::newRow("quarter") << 0.25 << 0.1292;
        QTest::newRow("middle") << 0.5 << 0.5;
        QTest::newRow("three quarters") << 0.75 << 0.8708;
        QTest::newRow("slow end") << 0.9 << 0.9803;
        QTest::newRow("end") << 1.0 << 1.0;
    }
    void easesInAndOut() {
        QFETCH(double, x);
        QFETCH(double, eased);
        QVERIFY2(std::abs(BackgroundDrift::easeInOut(x) - eased) < 5e-4, qPrintable(QString::number(BackgroundDrift::easeInOut(x))));
        // 12 halvings are enough: on the 72 px drift the error stays far below a pixel.
        QVERIFY(72 * std::abs(BackgroundDrift::easeInOut(x) - exactEase(x)) < 0.05);
    }

    // Each step of the pass reads the solved curve at its own time, rising.
    void passTableFollowsTheCurve() {
        const auto& table = BackgroundDrift::passTable();
        for (int i = 0; i <= BackgroundDrift::kStepsPerPass; ++i) {
            QCOMPARE(table[i], BackgroundDrift::easeInOut(double(i) / BackgroundDrift::kStepsPerPass));
            if (i > 0) QVERIFY(table[i] >= table[i - 1]);
        }
    }

    // Forwards for 7 s, back for 7 s, then the same again; every value of the
    // drift comes from the eased position of the step.
    void stepsGoThereAndBack_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<double>("eased");
        const int pass = BackgroundDrift::kStepsPerPass;
        QTest::newRow("rest") << 0 << 0.0;
        QTest::newRow("half way out") << pass / 2 << BackgroundDrift::easeInOut(double(pass / 2) / pass);
        QTest::newRow("far end") << pass << 1.0;
        QTest::newRow("half way back") << pass + pass / 2 << BackgroundDrift::easeInOut(double(pass - pass / 2) / pass);
        QTest::newRow("a step before rest") << 2 * pass - 1 << BackgroundDrift::easeInOut(1.0 / pass);
        QTest::newRow("next cycle") << 2 * pass + pass / 2 << BackgroundDrift::easeInOut(double(pass / 2) / pass);
        QTest::newRow("negative wraps") << -1 << BackgroundDrift::easeInOut(1.0 / pass);
    }
    void stepsGoThereAndBack() {
        QFETCH(int, step);
        QFETCH(double, eased);
        BackgroundDrift drift;
        drift.setStep(step);
        QVERIFY(std::abs(drift.eased() - eased) < 5e-4);
        // The drift's ranges: (-36..36, 24..-24) px, scale 1.06..1.2, opacity 0.52..0.62.
        const double m = drift.eased();
        QCOMPARE(drift.offsetX(), -36 + 72 * m);
        QCOMPARE(drift.offsetY(), 24 - 48 * m);
        QCOMPARE(drift.scale(), 1.06 + (1.2 - 1.06) * m);
        QCOMPARE(drift.opacity(), 0.52 + (0.62 - 0.52) * m);
    }

    // A step moves the artwork by what the quarter-size backdrop can show: at
    // its fastest about one texel (4 item px), not so little that most steps
    // repaint the same picture.
    void aStepMovesUnderOneBackdropTexel() {
        BackgroundDrift drift;
        double fastest = 0;
        for (int i = 0; i < BackgroundDrift::kStepsPerCycle; ++i) {
            const double x = drift.offsetX(), y = drift.offsetY();
            drift.advance();
            fastest = std::max(fastest, std::hypot(drift.offsetX() - x, drift.offsetY() - y));
        }
        QVERIFY2(fastest > 2.0 && fastest < 4.5, qPrintable(QString::number(fastest)));
    }

    // A whole cycle is 14 s of ticks, and a tick notifies once.
    void aCycleIsFourteenSecondsOfTicks() {
        BackgroundDrift drift;
        QSignalSpy changed(&drift, &BackgroundDrift::stepChanged);
        QCOMPARE(drift.tickMs() * BackgroundDrift::kStepsPerCycle, 14000);
        for (int i = 0; i < BackgroundDrift::kStepsPerCycle; ++i) drift.advance();
        QCOMPARE(drift.step(), 0);
        QCOMPARE(changed.count(), BackgroundDrift::kStepsPerCycle);
        drift.setStep(0);
        QCOMPARE(changed.count(), BackgroundDrift::kStepsPerCycle);
    }
};

QTEST_GUILESS_MAIN(TestBackgroundDrift)
#include "tst_background_drift.moc"
