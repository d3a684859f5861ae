/*
 * Checks the signal processing behind room correction step by step, with small inputs whose
 * results can be worked out by hand. The tests go from the FFT, the sweep and its deconvolution
 * through resampling and PCM decoding to the correction band, the gain for a bin and the search
 * for peaks. They end with the filter taps, the display curve, rounding and the checks on the taps
 * used at run time. They share no state. Gain spectra hold natural logarithms, so tests that think
 * in decibels convert first.
 */
#include "features/room_correction/dsp/fft.h"
#include "features/room_correction/dsp/room_correction_dsp.h"
#include "features/room_correction/dsp/runtime_gain_validation.h"
#include <QTest>
#include <cmath>

using namespace RoomCorrectionDsp;

namespace {
// Turns decibels into the natural logarithm of a gain: -6 dB becomes about -0.691.
const double kDbToLog = std::log(10.0) / 20;
// A gain spectrum of 16384 points whose bins from `firstHz` on carry `gainsDb`.
std::vector<double> gainSpectrum(double firstHz, const QList<double>& gainsDb) {
    // Bins are 48000 / 16384, about 2.93 Hz, apart, and a real signal needs 16384 / 2 + 1 = 8193
    // of them.
    constexpr int n = 16384;
    std::vector<double> g(n / 2 + 1, 0.0);
    // Rounds up to the first bin at or above firstHz. For 100 Hz, 34.13 becomes bin 35, at about
    // 102.5 Hz. The list must fit between that bin and the end, as the loop does not check.
    const auto first = std::size_t(std::ceil(firstHz * n / kDesignRate));
    for (qsizetype i = 0; i < gainsDb.size(); ++i) g[first + std::size_t(i)] = gainsDb[i] * kDbToLog;
    return g;
}
}  // namespace

class TestRoomCorrectionDsp : public QObject {
    Q_OBJECT

private slots:
    void fft() {
        ComplexVector impulse(1024);
        impulse[0] = 1;
        Fft::forward(impulse);
        for (const auto& bin : impulse) QVERIFY(std::abs(bin - std::complex<double>(1, 0)) < 1e-12);

        // The largest size, filled with values without a simple pattern, where rounding errors
        // have the most steps to build up. Getting x back also shows that forward and inverse
        // together carry the 1/N scaling.
        ComplexVector x(Fft::kMaxSize);
        for (std::size_t i = 0; i < x.size(); ++i) x[i] = {std::sin(0.001 * double(i * i % 9973)), double(i % 7) - 3};
        auto y = x;
        Fft::forward(y);
        Fft::inverse(y);
        double worst = 0;
        for (std::size_t i = 0; i < x.size(); ++i) worst = std::max(worst, std::abs(x[i] - y[i]));
        QVERIFY2(worst < 1e-9, qPrintable(QString::number(worst)));
        // Rounds up to a power of two: 262144 is too small for 357600, so 524288 is next. Zero
        // gives 1, not 0.
        QCOMPARE(Fft::sizeFor(357600), 524288);
        QCOMPARE(Fft::sizeFor(0), 1);
    }

    void sweep() {
        const auto s = generateSweep(6000);
        // 6000 ms at 48 samples a millisecond.
        QCOMPARE(s.size(), std::size_t(288000));
        // Both ends must be exactly zero, since QCOMPARE is relative and lets no small remainder
        // pass against 0.0. A sweep that starts or stops on another value would click.
        QCOMPARE(s.front(), 0.0);
        QCOMPARE(s.back(), 0.0);
        const double peak = std::abs(*std::max_element(s.begin(), s.end(), [](double a, double b) { return std::abs(a) < std::abs(b); }));
        QVERIFY(peak > 0.999 && peak <= 1.0);
    }

    // The sweep found again in a recording of it: at its delay before the
    // window, at 256 after it, at 0.834 of its level (the band the sweep spans).
    void deconvolution_data() {
        QTest::addColumn<double>("gain");
        QTest::addColumn<int>("delay");
        QTest::newRow("700 ms late") << 1.0 << 33600;
        QTest::newRow("half level") << 0.5 << 33600;
        QTest::newRow("at once") << 1.0 << 100;
    }
    void deconvolution() {
        QFETCH(double, gain);
        QFETCH(int, delay);
        const auto sweep = generateSweep(6000);
        // The delay, the sweep and half a second of silence. For the 700 ms row that is 33600 +
        // 288000 + 24000 = 345600 samples, which needs a transform of 524288.
        std::vector<double> capture(std::size_t(delay) + sweep.size() + 24000, 0.0);
        for (std::size_t i = 0; i < sweep.size(); ++i) capture[std::size_t(delay) + i] = gain * sweep[i];
        const auto kernel = buildDeconvolutionKernel(sweep, capture.size());
        QCOMPARE(kernel.fftSize, 524288);
        // Starts at a value no sample index can have, so a peak that was not written back fails
        // the comparison.
        long long rawPeak = -1;
        const auto h = deconvolve(capture, kernel, &rawPeak);
        QVERIFY(h.ok());
        QCOMPARE(rawPeak, (long long)delay);
        QCOMPARE(h->size(), std::size_t(8192));
        // Searched by magnitude, so a peak of either sign counts.
        const auto peakAt = std::max_element(h->begin(), h->end(), [](double a, double b) { return std::abs(a) < std::abs(b); });
        QCOMPARE(peakAt - h->begin(), 256);
        // Divided by the gain, because the impulse must scale with the recording: at half level
        // the peak itself is about 0.417.
        QVERIFY2(std::abs(*peakAt / gain - 0.834) < 0.005, qPrintable(QString::number(*peakAt / gain)));
        // Nothing from the end of the block is wrapped in front of an early peak.
        if (delay < 256)
            for (int i = 0; i < 256 - delay; ++i) QCOMPARE((*h)[std::size_t(i)], 0.0);
    }

    void silenceHasNoImpulse() {
        const auto kernel = buildDeconvolutionKernel(generateSweep(1000), 48000);
        // Silence has no peak to place the window on, so it must come back as an error and not as
        // a window of zeros. The raw peak pointer may be left out.
        const auto h = deconvolve(std::vector<double>(48000, 0.0), kernel);
        QVERIFY(!h.ok());
        QCOMPARE(h.error(), QStringLiteral("No room impulse detected"));
    }

    void resampling_data() {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expected");
        QTest::newRow("44.1 kHz") << 44100 << 44100 << 48000;
        QTest::newRow("48 kHz unchanged") << 48000 << 1000 << 1000;
        // 1001 * 48000 / 96000 = 500.5.
        QTest::newRow("96 kHz") << 96000 << 1001 << 501;  // 500.5 rounds away from zero
    }
    void resampling() {
        QFETCH(int, rate);
        QFETCH(int, count);
        QFETCH(int, expected);
        std::vector<double> ramp(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) ramp[std::size_t(i)] = double(i) / count;
        const auto out = resample(ramp, rate);
        QVERIFY(out.ok());
        QCOMPARE(out->size(), std::size_t(expected));
        // A ramp stays a ramp under linear interpolation.
        const std::size_t mid = out->size() / 2;
        // Output sample mid lies at input position mid * rate / 48000, and the ramp's value there
        // is that position over count. At 44.1 kHz, 24000 maps to 22050, and 22050 / 44100 = 0.5.
        QVERIFY(std::abs((*out)[mid] - double(mid) * rate / kDesignRate / count) < 1e-9);
        // An empty recording gets the same message as a bad rate, even at a valid rate. A rate of
        // 1 Hz is refused although it is positive.
        QCOMPARE(resample({}, 44100).error(), QStringLiteral("Invalid recording sample rate"));
        QCOMPARE(resample({0.5}, 0).error(), QStringLiteral("Invalid recording sample rate"));
        QCOMPARE(resample({0.5}, 1).error(), QStringLiteral("Invalid recording sample rate"));
    }

    void pcm() {
        // The length is given because the data begins with a zero byte, at which a plain C string
        // would end. Samples are low byte first, so 00 80 is 0x8000.
        const QByteArray bytes("\x00\x80\xff\x7f\x01\x00\x07", 7);  // -32768, 32767, 1 and a stray byte
        const auto s = decodePcm16(bytes);
        QCOMPARE(s.size(), std::size_t(3));
        QCOMPARE(s[0], -1.0);
        // The divisor is 32768 for both signs, so full scale reaches -1.0 below but stays just
        // under 1.0 above.
        QCOMPARE(s[1], 32767.0 / 32768);
        QCOMPARE(s[2], 1.0 / 32768);
    }

    void weight_data() {
        QTest::addColumn<bool>("calibrated");
        QTest::addColumn<double>("hz");
        QTest::addColumn<double>("weight");
        QTest::newRow("29.9 Hz") << false << 29.9 << 0.0;
        // Halfway up the fade-in from 30 to 40 Hz. Ends and midpoints are checked, not the curve
        // between them, so another symmetrical fade shape would pass too.
        QTest::newRow("35 Hz") << false << 35.0 << 0.5;
        QTest::newRow("40 Hz") << false << 40.0 << 1.0;
        QTest::newRow("end") << false << 300.0 << 1.0;
        QTest::newRow("end-fade midpoint") << false << 450.0 << 0.5;
        QTest::newRow("fade-out") << false << 600.0 << 0.0;
        QTest::newRow("calibrated midpoint") << true << 650.0 << 0.5;
        QTest::newRow("calibrated fade-out") << true << 800.0 << 0.0;
    }
    void weight() {
        QFETCH(bool, calibrated);
        QFETCH(double, hz);
        QFETCH(double, weight);
        const auto band = calibrated ? CorrectionBand::calibrated() : CorrectionBand::uncalibrated();
        QVERIFY(std::abs(lowFrequencyCorrectionWeight(band, hz) - weight) < 1e-12);
    }

    void binGain_data() {
        QTest::addColumn<QList<double>>("deviations");
        QTest::addColumn<double>("weight");
        QTest::addColumn<double>("strength");
        QTest::addColumn<double>("gain");
        // 0.75 dB is left uncut, so 10 gives 9.25, and the cap then holds the cut at 6.
        QTest::newRow("10 dB is cut by 6, not 9.25") << QList<double>{10} << 1.0 << 1.0 << -6.0;
        // Strength comes before the cap: 9.25 * 0.3 = 2.775. Capping first would give 1.8.
        QTest::newRow("at strength 0.3") << QList<double>{10} << 1.0 << 0.3 << -2.775;
        // (2 - 0.75) * 0.5 = 0.625.
        QTest::newRow("half weight") << QList<double>{2} << 0.5 << 1.0 << -0.625;
        QTest::newRow("below 0.75 dB") << QList<double>{0.74} << 1.0 << 1.0 << 0.0;
        // Sorted, the middle value is 1, and 1 - 0.75 = 0.25. Two of the three positions exceed
        // 0.75, which is enough to cut.
        QTest::newRow("two of three agree, middle decides") << QList<double>{2, 0.5, 1} << 1.0 << 1.0 << -0.25;
        QTest::newRow("one of three agrees") << QList<double>{0.5, 0.6, 9} << 1.0 << 1.0 << 0.0;
        // With an even count the upper of the two middle values decides: 2 - 0.75 = 1.25.
        // Averaging 1 and 2 would give 0.75.
        QTest::newRow("three of four needed") << QList<double>{0.5, 1, 2, 3} << 1.0 << 1.0 << -1.25;
        QTest::newRow("two of four is too few") << QList<double>{0.5, 0.6, 2, 3} << 1.0 << 1.0 << 0.0;
    }
    void binGain() {
        QFETCH(QList<double>, deviations);
        QFETCH(double, weight);
        QFETCH(double, strength);
        QFETCH(double, gain);
        const double got = binGainDb(std::vector<double>(deviations.begin(), deviations.end()), weight, strength);
        QVERIFY2(std::abs(got - gain) < 1e-12, qPrintable(QString::number(got)));
    }

    void peaks_data() {
        QTest::addColumn<double>("firstHz");
        QTest::addColumn<QList<double>>("gains");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("deepest");
        // Opening and closing use different levels: a peak opens at -1.0 dB and stays open down to
        // a cut of 0.5 dB. This keeps a gain that wavers near one level from being split into many
        // peaks.
        QTest::newRow("-1.0 opens, -0.49 closes") << 100.0 << QList<double>{-1.0, -0.49} << 1 << -1.0;
        QTest::newRow("-0.99 opens nothing") << 100.0 << QList<double>{-0.99, -0.5} << 0 << 0.0;
        QTest::newRow("-0.5 keeps it open") << 100.0 << QList<double>{-1.0, -0.5, -2.5, -0.49} << 1 << -2.5;
        // The expected depth is that of the first peak in the list, not the deepest of all, so
        // this row also fixes the order by frequency.
        QTest::newRow("two peaks") << 100.0 << QList<double>{-1.2, 0, -3.0, 0} << 2 << -1.2;
        // The four bins lie at about 295.9, 298.8, 301.8 and 304.7 Hz, across the 300 Hz edge. A
        // peak not yet closed there must still be reported.
        QTest::newRow("open at the end of the band") << 295.0 << QList<double>{-1.5, -1.7, -1.7, -1.7} << 1 << -1.7;
    }
    void peaks() {
        QFETCH(double, firstHz);
        QFETCH(QList<double>, gains);
        QFETCH(int, count);
        QFETCH(double, deepest);
        const auto found = findCorrectionPeaks(gainSpectrum(firstHz, gains), 16384, CorrectionBand::uncalibrated());
        QCOMPARE(found.size(), count);
        if (count) {
            QCOMPARE(found.first().gainDb, deepest);
            // The peak may sit a few bins above firstHz: in the third row the deepest bin is two
            // further on, near 108.4 Hz.
            QVERIFY(std::abs(found.first().frequencyHz - firstHz) < 10);
        }
    }

    void peaksOutsideTheBand() {
        QList<double> cut(40, -3.0);  // from 30 Hz to 30 + 40 bins
        // The two cut bins lie near 32.2 and 35.2 Hz, inside the fade-in, where the correction is
        // not yet at full weight.
        const auto low = findCorrectionPeaks(gainSpectrum(30, {-3.0, -3.0, 0}), 16384, CorrectionBand::uncalibrated());
        QVERIFY(low.isEmpty());
        // These bins run from about 310 to 425 Hz. The correction weight is still above zero
        // there, but the peak search covers the full-weight part of the band and not its fade-out.
        const auto high = findCorrectionPeaks(gainSpectrum(310, cut), 16384, CorrectionBand::uncalibrated());
        QVERIFY(high.isEmpty());
    }

    // A flat gain is a one-sample-delayed unit impulse, already at 0 dB.
    void minimumPhaseOfFlatGain() {
        // 8193 zeros are logarithms of gain 1, the half spectrum that belongs to 16384 points.
        const auto taps = minimumPhaseTaps(std::vector<double>(8193, 0.0), 16384);
        QVERIFY(taps.ok());
        QCOMPARE(taps->size(), std::size_t(kTapCount));
        QVERIFY(std::abs((*taps)[1] - 1) < 1e-9);
        for (std::size_t i = 0; i < taps->size(); ++i)
            if (i != 1) QVERIFY(std::abs((*taps)[i]) < 1e-9);
        const auto stats = responseStats(*taps, kDesignRate);
        QVERIFY(std::abs(stats.peakDb) < 1e-9 && std::abs(stats.referenceDb) < 1e-9);
    }

    void displayCurveFrequencies() {
        const std::vector<std::vector<double>> flat{std::vector<double>(8193, 0.0)};
        // The same flat spectrum serves for the measurements and the gain, because the frequency
        // axis alone is under test: 72 points whose ends land on 20 and 1000 Hz.
        const auto curve = buildDisplayCurve(flat, flat, flat.front(), 16384);
        QCOMPARE(curve.frequencyHz.size(), 72);
        QCOMPARE(curve.frequencyHz.first(), 20.0);
        QCOMPARE(curve.frequencyHz.last(), 1000.0);
    }

    void roundingAwayFromZero() {
        // Without a digit count, three decimals are kept. The inputs here are exact in binary, so
        // they are true ties; rounding half to even would give -2.062, 0.12, -0.2 and 0.
        QCOMPARE(roundTo(-2.0625), -2.063);
        QCOMPARE(roundTo(0.125, 2), 0.13);
        QCOMPARE(roundTo(-0.25, 1), -0.3);
        QCOMPARE(roundHalfAway(-0.5), -1LL);
    }

    void preamp_data() {
        QTest::addColumn<double>("peak");
        QTest::addColumn<int>("millibels");
        QTest::newRow("below 0 counts as 0") << -3.0 << -30;
        QTest::newRow("0 dB") << 0.0 << -30;
        // A millibel is a hundredth of a decibel. The preamp takes back the peak plus 0.3 dB: 0.7
        // + 0.3 = 1.0 dB, or -100.
        QTest::newRow("0.7 dB") << 0.7 << -100;
        QTest::newRow("2.7 dB") << 2.7 << -300;
        // The preamp stops at -300, which a peak of 2.7 dB already uses up. Higher peaks are not
        // compensated any further; isSafe turns them down.
        QTest::newRow("far above") << 9.0 << -300;
    }
    void preamp() {
        QFETCH(double, peak);
        QFETCH(int, millibels);
        QCOMPARE(RuntimeGainValidation::preampMillibelsForPeak(peak), millibels);
    }

    void safety_data() {
        QTest::addColumn<double>("peak");
        QTest::addColumn<double>("reference");
        QTest::addColumn<double>("delta");
        QTest::addColumn<bool>("safe");
        QTest::newRow("2.7 dB peak") << 2.7 << 0.0 << 0.0 << true;
        QTest::newRow("2.71 dB peak") << 2.71 << 0.0 << 0.0 << false;
        QTest::newRow("0.5 dB apart") << 0.0 << 0.0 << 0.5 << true;
        QTest::newRow("0.6 dB apart") << 0.0 << 0.0 << 0.6 << false;
        // A peak of 0 dB brings a preamp of -0.3 dB, so the reference ends at -3.1 dB here and at
        // -3.0 dB in the next row, which passes.
        QTest::newRow("reference too low behind the preamp") << 0.0 << -2.8 << 0.0 << false;
        QTest::newRow("reference just high enough") << 0.0 << -2.7 << 0.0 << true;
    }
    void safety() {
        QFETCH(double, peak);
        QFETCH(double, reference);
        QFETCH(double, delta);
        QFETCH(bool, safe);
        QCOMPARE(RuntimeGainValidation::isSafe(peak, reference, delta), safe);
    }

    void runtimeTapCounts_data() {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("count");
        // 4096 * 44100 / 48000 = 3763.2, so the filter keeps its length in time at another rate.
        QTest::newRow("44.1 kHz") << 44100 << 3763;
        QTest::newRow("48 kHz") << 48000 << 4096;
        QTest::newRow("88.2 kHz") << 88200 << 7526;
        // Twice 4096 comes to 8192 exactly, the upper limit. At 192 kHz the count would be 16384
        // and is held at that limit.
        QTest::newRow("96 kHz is cut") << 96000 << 8192;
        QTest::newRow("192 kHz is cut") << 192000 << 8192;
    }
    void runtimeTapCounts() {
        QFETCH(int, rate);
        QFETCH(int, count);
        QCOMPARE(RuntimeGainValidation::prepareRuntimeTaps(std::vector<double>(4096, 0.001), rate).size(), std::size_t(count));
    }

    void identicalImpulsesAreSafe() {
        std::vector<double> taps(4096, 0.0);
        // The impulse sits at sample 1, the shape that minimumPhaseTaps gives for a flat gain.
        taps[1] = 1;
        const auto v = RuntimeGainValidation::validateRuntimePair(taps, taps);
        QVERIFY(v.safe);
        // Both channels go through the same calculation, so the difference must be exactly zero.
        QCOMPARE(v.channelDeltaDb, 0.0);
        QVERIFY(v.worstPeakDb < 0.1);
        auto quieter = taps;
        // 0.6 dB quieter, a factor of about 0.933. That is just over the 0.5 dB allowed between
        // channels, so this alone turns the pair down.
        quieter[1] = std::pow(10.0, -0.6 / 20);
        const auto apart = RuntimeGainValidation::validateRuntimePair(quieter, taps);
        QVERIFY(!apart.safe);
        QVERIFY(std::abs(apart.channelDeltaDb - 0.6) < 0.01);
    }
};

QTEST_GUILESS_MAIN(TestRoomCorrectionDsp)
#include "tst_room_correction_dsp.moc"
