/*
 * Feeds synthetic recordings to CaptureQuality and pins the limits at which one is refused, often
 * with two rows just either side of a limit. capture() builds a recording in three level zones,
 * and run() passes it to checkQuality, keeping both the returned result and the map given to the
 * callback for the tests to compare. Samples go in by mutable reference because an accepted
 * recording has its lead-in overwritten with zeros, so a test that needs the original must copy it
 * before run().
 */
#include "features/room_correction/dsp/capture_quality.h"
#include <QTest>
#include <cmath>

namespace {
// The wizard's timing: sweep 6000 ms after 700 ms, 500 ms of tail. The
// measurement window is frames 28800..336000 (6.4 s).
constexpr long long kWindowStart = 28800;
constexpr long long kWindowEnd = 336000;
constexpr long long kLength = 360000;  // 7.5 s

// Square waves whose block RMS is their amplitude: `startup` before the
// window, `signal` inside it, `noise` after it.
std::vector<double> capture(double signal, double noise, double startup = 0.01, long long length = kLength) {
    std::vector<double> out(static_cast<std::size_t>(length));
    for (long long i = 0; i < length; ++i) {
        const double amplitude = i < kWindowStart ? startup : i < kWindowEnd ? signal : noise;
        // Each sample has the full magnitude of its zone, so peak and RMS are the same number and
        // a row sets both with one value.
        out[std::size_t(i)] = i % 2 ? -amplitude : amplitude;
    }
    return out;
}

struct Check {
    Expected<double, QString> result;
    QVariantMap report;
    // Counted because the map alone would hide a second report that overwrote the first.
    int reports = 0;
};

Check run(std::vector<double>& samples, int delayMs = 700, int tailMs = 500) {
    Check check;
    // The position counts from 0 here but from 1 in the error texts, so this 1 appears as
    // "position 2".
    check.result = CaptureQuality::checkQuality(samples, 6000, 1, QStringLiteral("left"),
                                                [&](const QVariantMap& m) {
                                                    check.report = m;
                                                    ++check.reports;
                                                },
                                                delayMs, tailMs);
    return check;
}
}  // namespace

class TestCaptureQuality : public QObject {
    Q_OBJECT

private slots:
    void status_data() {
        QTest::addColumn<double>("signal");
        QTest::addColumn<double>("noise");
        QTest::addColumn<int>("clipped");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("error");
        const double db12 = 0.5 / std::pow(10.0, 12.0 / 20);
        // The peak is taken inside the window only: the lead-in of 0.01 is louder than either
        // signal here, yet 0.0039 is reported and 0.004 passes.
        QTest::newRow("peak 0.0039 is too quiet") << 0.0039 << 1e-7 << 0 << "too_quiet"
                                                  << "Measurement signal is too quiet (left position 2, peak=0.003900)";
        QTest::newRow("peak 0.004 is loud enough") << 0.004 << 1e-7 << 0 << "valid" << "";
        // Clipping is judged as a share of the window's 307200 frames: 307 gives 0.000999 and
        // passes, 308 gives 0.001003 and does not.
        QTest::newRow("307 clipped samples pass") << 0.5 << 1e-4 << 307 << "valid" << "";
        QTest::newRow("308 clip") << 0.5 << 1e-4 << 308 << "clipping"
                                  << "Measurement signal is clipping (left position 2, peak=0.995000, clipped=308/307200, "
                                     "ratio=0.001003)";
        QTest::newRow("SNR 11.99 dB") << 0.5 << 0.5 / std::pow(10.0, 11.99 / 20) << 0 << "too_noisy"
                                      << "Measurement signal-to-noise ratio is too low (left position 2, snrDb=11.99)";
        // Lowering the noise by one part in 10^12 keeps rounding from pushing the ratio just under
        // 12 dB and turning this row into a refusal.
        QTest::newRow("SNR 12 dB") << 0.5 << db12 * (1 - 1e-12) << 0 << "valid" << "";
        // The noise is above the signal here too, so this row also fixes the order: level is
        // judged before signal-to-noise ratio.
        QTest::newRow("silent window") << 0.0 << 1e-4 << 0 << "too_quiet"
                                       << "Measurement signal is too quiet (left position 2, peak=0.000000)";
    }
    void status() {
        QFETCH(double, signal);
        QFETCH(double, noise);
        QFETCH(int, clipped);
        QFETCH(QString, status);
        QFETCH(QString, error);
        auto samples = capture(signal, noise);
        // The overwritten samples stay inside the window: with 308 of them the last is frame 28800
        // + 1000 + 614 = 30414.
        for (int i = 0; i < clipped; ++i) samples[std::size_t(kWindowStart + 1000 + 2 * i)] = 0.995;
        const auto before = samples;
        const auto check = run(samples);
        QCOMPARE(check.reports, 1);
        QCOMPARE(check.report.value("status").toString(), status);
        QCOMPARE(check.report.size(), 31);
        QCOMPARE(check.report.value("measurementStartFrame").toLongLong(), kWindowStart);
        QCOMPARE(check.report.value("measurementEndFrame").toLongLong(), kWindowEnd);
        QCOMPARE(check.report.value("clippedSamples").toLongLong(), clipped);
        QCOMPARE(check.result.ok(), error.isEmpty());
        if (!check.result.ok()) {
            QCOMPARE(check.result.error(), error);
            // A refused capture is left as it was.
            QCOMPARE(check.report.value("sanitizedStartupFrames").toLongLong(), 0);
            QVERIFY(samples == before);
        } else {
            // An accepted one starts in silence.
            QCOMPARE(check.report.value("sanitizedStartupFrames").toLongLong(), kWindowStart);
            QVERIFY(std::all_of(samples.begin(), samples.begin() + kWindowStart, [](double s) { return s == 0; }));
            // The first window frame must survive, since zeroing one frame too many would cut into
            // the measurement.
            QCOMPARE(samples[std::size_t(kWindowStart)], before[std::size_t(kWindowStart)]);
        }
    }

    void snrIsLimited() {
        // 0.5 over 1e-8 is about 154 dB: the report keeps that raw ratio while the returned value
        // stops at 120.
        auto samples = capture(0.5, 1e-8);
        const auto check = run(samples);
        QVERIFY(check.result.ok());
        QVERIFY(check.report.value("snrDb").toDouble() > 120);
        QCOMPARE(*check.result, 120.0);
    }

    void shortRecordings_data() {
        QTest::addColumn<long long>("length");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("keys");
        QTest::addColumn<QString>("error");
        // The key count shows how far the checks got before refusing: 2, 4 or 8 entries, against
        // 31 once the signal itself is judged.
        QTest::newRow("under a second") << 47999LL << 700 << "too_short" << 2
                                        << "Recording is too short (left position 2, samples=47999)";
        // A delay of 1100 ms opens the window at 1000 ms, which is frame 48000, one past the last
        // frame of this recording.
        QTest::newRow("no measurement window") << 48000LL << 1100 << "too_short" << 4
                                               << "Recording does not contain the measurement window (left position 2, samples=48000)";
        // The shortest accepted length is 357600 frames, 450 ms past the window's end;
        // exactTailLengthPasses() holds the other side of this limit.
        QTest::newRow("one sample short of the tail") << 357599LL << 700 << "tail_too_short" << 8
                                                      << "Recording does not contain enough post-sweep silence (left position 2, "
                                                         "samples=357599)";
    }
    void shortRecordings() {
        QFETCH(long long, length);
        QFETCH(int, delayMs);
        QFETCH(QString, status);
        QFETCH(int, keys);
        QFETCH(QString, error);
        auto samples = capture(0.5, 1e-4, 0.01, length);
        const auto check = run(samples, delayMs);
        QVERIFY(!check.result.ok());
        QCOMPARE(check.result.error(), error);
        QCOMPARE(check.report.value("status").toString(), status);
        QCOMPARE(check.report.size(), keys);
    }

    void exactTailLengthPasses() {
        auto samples = capture(0.5, 1e-4, 0.01, 357600);
        QVERIFY(run(samples).result.ok());
    }

    // 150 ms of lead-in is exactly one 50 ms block of pre-sweep noise.
    void shortestDelay() {
        auto samples = capture(0.5, 1e-4, 0.01);
        const auto check = run(samples, 150);
        QCOMPARE(check.report.value("preSweepNoiseBlockRms").toList().size(), 1);
        QCOMPARE(check.report.value("measurementStartFrame").toLongLong(), 2400);
    }

    void noiseFloor() {
        std::vector<double> samples(2400 * 4, 0.0);
        // The levels are out of order so that the median has to sort: 0.2 and 0.3 average to 0.25,
        // while the two middle blocks as they stand would give 0.2.
        const double levels[] = {0.4, 0.1, 0.3, 0.2};
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = levels[i / 2400] * (i % 2 ? -1 : 1);
        const auto even = CaptureQuality::estimateNoiseFloor(samples, 0, 9600);
        QVERIFY(even.ok());
        QCOMPARE(even->blockRms.size(), 4);
        QVERIFY(qFuzzyCompare(even->medianRms, 0.25));
        QVERIFY(qFuzzyCompare(even->minimumRms, 0.1));
        QVERIFY(qFuzzyCompare(even->maximumRms, 0.4));
        // The end frame is exclusive, so 9599 leaves three whole blocks, and the median is the
        // middle one of 0.1, 0.3 and 0.4.
        const auto odd = CaptureQuality::estimateNoiseFloor(samples, 0, 9599);  // the last block does not fit
        QCOMPARE(odd->blockRms.size(), 3);
        QVERIFY(qFuzzyCompare(odd->medianRms, 0.3));
        const auto none = CaptureQuality::estimateNoiseFloor(samples, 0, 2399);
        QCOMPARE(none.error(), QStringLiteral("Recording does not contain a room-noise window"));
    }
};

QTEST_GUILESS_MAIN(TestCaptureQuality)
#include "tst_capture_quality.moc"
