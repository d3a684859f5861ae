/*
 * Runs the whole room-correction design on simulated rooms and checks the filters, the reported
 * curves, the order of progress events and the refusals. Most tests build a request with
 * simulatedDesignRequest() and pass it to RoomCorrectionDesign::design(), with hooks that record
 * events, replace the gain validation or cancel the run. The taps are checked by summing their
 * response directly, and the curves against stored reference data, so the design is not judged by
 * its own arithmetic alone. In the recorded events, phases and details run in parallel: entry i of
 * one belongs to entry i of the other.
 */
#include "features/room_correction/dsp/room_correction_design.h"
#include "features/room_correction/dsp/room_correction_result_json.h"
#include "features/room_correction/dsp/fft.h"
#include "room_correction/simulated_room.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QElapsedTimer>
#include "room_correction/recorded_design_events.h"
#include <QTest>
#include <cmath>
#include <complex>
#include <numbers>

namespace {
using Resonance = SimulatedRoom::Resonance;

using Events = RecordedDesignEvents;

// The taps' own response, summed directly rather than through an FFT.
double tapsDb(const std::vector<double>& taps, double hz) {
    std::complex<double> sum;
    const double w = 2 * std::numbers::pi * hz / 48000;
    for (std::size_t n = 0; n < taps.size(); ++n) sum += taps[n] * std::polar(1.0, -w * double(n));
    return 20 * std::log10(std::abs(sum));
}

// A line of /proc/self/status in KiB ("VmRSS", "VmHWM").
qint64 statusKib(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The values are, in order, peak gain and its rate, minimum reference gain and its rate, channel
// difference, and the verdict. All but the verdict reappear in the error text that attempts()
// expects, where 3.456 is shown as 3.46.
RuntimeGainValidation::Validation verdict(bool safe) {
    return {safe ? 1.0 : 3.456, 44100, -0.5, 96000, 0.25, safe};
}
}  // namespace

class TestRoomCorrectionDesign : public QObject {
    Q_OBJECT

private slots:
    // A room that changes nothing gets no correction at all.
    void flatRoom() {
        const SimulatedRoom flat;
        Events events;
        const auto result = RoomCorrectionDesign::design(simulatedDesignRequest({flat, flat, flat}), {events.sink()});
        QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.error()));
        QCOMPARE(result->leftTaps.size(), std::size_t(4096));
        // The neutral filter is a single 1 at index 1, not index 0: it delays by one sample and
        // leaves the level alone.
        for (const auto* taps : {&result->leftTaps, &result->rightTaps})
            for (std::size_t i = 0; i < taps->size(); ++i) QVERIFY(std::abs((*taps)[i] - (i == 1 ? 1.0 : 0.0)) < 1e-9);
        QVERIFY(result->leftCorrectionPeaks.isEmpty() && result->rightCorrectionPeaks.isEmpty());
        QCOMPARE(result->leftStablePeakCount, 0);
        for (const auto* curve : {&result->leftCurve, &result->rightCurve}) {
            QCOMPARE(curve->frequencyHz.size(), 72);
            QCOMPARE(curve->frequencyHz.first(), 20.0);
            QCOMPARE(curve->frequencyHz.last(), 1000.0);
            for (double c : curve->correctionDb) QCOMPARE(c, 0.0);
        }
        QCOMPARE(result->correctionStrength, 1.0);
        QCOMPARE(result->algorithmVersion, 3);
        QCOMPARE(result->inputCalibrated, false);
        QCOMPARE(result->correctionStartHz, 40);
        QCOMPARE(result->correctionEndHz, 300);
        QCOMPARE(result->correctionFadeOutHz, 600);
        QCOMPARE(result->measurementPointCount, 3);
        QCOMPARE(result->sampleRate, 48000);
        QCOMPARE(result->maximumOutputSampleRate, 192000);
        // With no peak to make room for, the preamp is still about -30 millibels, a reserve of 0.3
        // dB; attempts() shows the same reserve on top of a 1 dB peak.
        QVERIFY2(std::abs(result->preampMillibels + 30) <= 1, qPrintable(QString::number(result->preampMillibels)));
        QVERIFY(result->leftSnrDb > 40 && result->leftSnrDb <= 120);

        QStringList expected{"design_started", "captures_decoded"};
        // Six is three positions times two channels. All captures are judged before the first
        // deconvolution, so a bad one is refused before the expensive work starts.
        for (int i = 0; i < 6; ++i) expected << "capture_quality_analyzed";
        expected << "quality_validated" << "sweep_spectrum_ready";
        for (int i = 0; i < 6; ++i) expected << "deconvolution_started" << "deconvolution_completed";
        expected << "filter_design_started" << "filter_design_validated" << "design_completed";
        QCOMPARE(events.phases, expected);
        QCOMPARE(events.first("sweep_spectrum_ready").value("fftSize").toInt(), 524288);
        // Entries 0 and 1 are the start and decode events, so 2 to 4 are the left captures and 5
        // is the first right one: the channels are judged one after the other, not in pairs.
        QCOMPARE(events.details[2].value("channel").toString(), QStringLiteral("left"));
        QCOMPARE(events.details[2].value("position").toInt(), 1);
        QCOMPARE(events.details[5].value("channel").toString(), QStringLiteral("right"));
        QCOMPARE(events.first("design_completed").value("pointCount").toInt(), 3);

        // Handed on with its keys in their fixed order.
        const auto json = RoomCorrectionResultJson::toJson(*result);
        QStringList keys;
        // The order is read from items() because a QJsonObject keeps its keys sorted and would
        // lose it.
        for (const auto& member : json.items()) keys.append(member.first);
        QCOMPARE(keys, (QStringList{"leftTaps", "rightTaps", "sampleRate", "preampMillibels", "leftSnrDb", "rightSnrDb",
                                    "algorithmVersion", "inputCalibrated", "measurementPointCount", "correctionStartHz",
                                    "correctionEndHz", "correctionFadeOutHz", "maximumOutputSampleRate", "leftStablePeakCount",
                                    "rightStablePeakCount", "leftReferenceGainDb", "rightReferenceGainDb", "worstPeakGainDb",
                                    "effectiveWorstPeakGainDb", "minimumEffectiveReferenceGainDb",
                                    "maximumChannelReferenceDeltaDb", "correctionStrength", "leftCorrectionPeaks",
                                    "rightCorrectionPeaks", "curves"}));
        const QByteArray text = json.toJson();
        QVERIFY(text.indexOf("\"frequencyHz\"") < text.indexOf("\"leftBeforeDb\""));
        QVERIFY(text.indexOf("\"leftCorrectionDb\"") < text.indexOf("\"rightBeforeDb\""));
        const QJsonObject curves = json.value("curves").toObject();
        // One shared frequency axis plus five curves for each of the two channels makes 11.
        QCOMPARE(curves.size(), 11);
        QCOMPARE(curves.value("rightPredictedDb").toArray().size(), 72);
        QCOMPARE(json.value("leftTaps").toArray().size(), 4096);
    }

    // An 80 Hz resonance, a little different at each position, is cut where
    // it is and nowhere else, and the taps do what the report says.
    void knownRoom() {
        const QList<SimulatedRoom> rooms = resonantRooms();
        const auto result = RoomCorrectionDesign::design(simulatedDesignRequest(rooms));
        QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.error()));
        QVERIFY(!result->leftCorrectionPeaks.isEmpty());
        // Gains are negative for cuts, so the smallest gain is the deepest cut. The check for an
        // empty list has to come first, as there would be no element to dereference.
        const auto deepest = *std::min_element(result->leftCorrectionPeaks.begin(), result->leftCorrectionPeaks.end(),
                                               [](const auto& a, const auto& b) { return a.gainDb < b.gainDb; });
        QVERIFY2(std::abs(deepest.frequencyHz - 80) <= 4, qPrintable(QString::number(deepest.frequencyHz)));
        QVERIFY2(deepest.gainDb <= -1, qPrintable(QString::number(deepest.gainDb)));
        const auto& curve = result->leftCurve;
        for (qsizetype i = 0; i < curve.frequencyHz.size(); ++i) {
            const double hz = curve.frequencyHz[i];
            // The reported band is 40 to 300 Hz with the fade ending at 600, so below 30 Hz and
            // from 600 Hz up the correction must be exactly zero, not merely small.
            if (hz < 30 || hz >= 600) QCOMPARE(curve.correctionDb[i], 0.0);
            // The curve samples the design's 16384-point grid at the bin
            // nearest to the display frequency: the taps are summed there.
            const double binHz = std::round(20 * std::pow(50.0, i / 71.0) * 16384 / 48000) * 48000 / 16384;
            const double summed = tapsDb(result->leftTaps, binHz);
            QVERIFY2(std::abs(summed - curve.correctionDb[i]) < 0.2,
                     qPrintable(QStringLiteral("%1 Hz: taps %2 dB, curve %3 dB").arg(hz).arg(summed).arg(curve.correctionDb[i])));
        }
        // The middle position's resonance is what is seen before correction.
        const auto at80 = std::min_element(curve.frequencyHz.begin(), curve.frequencyHz.end(),
                                           [](double a, double b) { return std::abs(a - 80) < std::abs(b - 80); })
                          - curve.frequencyHz.begin();
        QVERIFY(curve.beforeDb[at80] > 2);
        // The rooms differ around 80 Hz, so the curve before correction must lie strictly between
        // the lowest and highest position; equality would mean the positions had been merged.
        QVERIFY(curve.minimumDb[at80] < curve.beforeDb[at80] && curve.beforeDb[at80] < curve.maximumDb[at80]);
        // The prediction is the measured curve plus the correction, both in dB; the tolerance
        // leaves room for rounded values.
        QVERIFY(std::abs(curve.predictedDb[at80] - (curve.beforeDb[at80] + curve.correctionDb[at80])) < 0.002);
        QVERIFY(result->preampMillibels <= -30 && result->preampMillibels >= -300);
    }

    // The design's curves against those of an independent NumPy reference
    // (tools/room_correction_reference.py) for the same three responses.
    void matchesTheReference() {
        QFile file(QStringLiteral(VSN_TEST_SOURCE_DIR "/features/room_correction/data/reference_80hz_room.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray points = QJsonDocument::fromJson(file.readAll()).object().value("points").toArray();
        // Checked before the loop, which indexes all 72 entries of the reference.
        QCOMPARE(points.size(), 72);
        std::vector<std::vector<double>> impulses;
        // The impulses go straight into the filter design, skipping capture, decoding and
        // deconvolution, so a mismatch here points to the design step and not to the recording
        // chain.
        for (const auto& room : resonantRooms()) impulses.push_back(room.windowedImpulse());
        const auto design = RoomCorrectionDsp::designLowFrequencyMinimumPhase(impulses, RoomCorrectionDsp::CorrectionBand::uncalibrated(),
                                                                            nullptr, 1.0);
        QVERIFY(design.ok());
        const auto& c = design->curve;
        double largestCut = 0;
        for (int i = 0; i < 72; ++i) {
            const QJsonObject p = points[i].toObject();
            // A tolerance of 0.051 Hz admits frequencies rounded to one decimal, which can be off
            // by up to 0.05.
            QVERIFY(std::abs(c.frequencyHz[i] - p.value("frequencyHz").toDouble()) < 0.051);
            const QList<std::pair<double, const char*>> pairs{{c.beforeDb[i], "beforeDb"}, {c.minimumDb[i], "minimumDb"},
                                                               {c.maximumDb[i], "maximumDb"}, {c.correctionDb[i], "correctionDb"}};
            for (const auto& [mine, key] : pairs)
                QVERIFY2(std::abs(mine - p.value(key).toDouble()) < 0.1,
                         qPrintable(QStringLiteral("%1 at %2 Hz: %3 against %4").arg(key).arg(c.frequencyHz[i]).arg(mine).arg(p.value(key).toDouble())));
            // A key missing from the reference reads as 0 and would match wherever the correction
            // is 0, so the deepest cut is remembered and checked after the loop.
            largestCut = std::min(largestCut, p.value("correctionDb").toDouble());
        }
        QVERIFY(largestCut < -1);  // the fixture does hold a cut
    }

    // Each unsafe attempt is designed again at 0.3 times the strength.
    void attempts_data() {
        QTest::addColumn<QList<bool>>("verdicts");
        QTest::addColumn<QList<double>>("strengths");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("safe at once") << QList<bool>{true} << QList<double>{1.0} << true;
        QTest::newRow("unsafe, then safe") << QList<bool>{false, true} << QList<double>{1.0, 0.3} << true;
        // Three attempts are the limit: 1.0, 0.3 and 0.3 x 0.3 = 0.09. After the third unsafe
        // verdict the design fails instead of going weaker.
        QTest::newRow("three unsafe") << QList<bool>{false, false, false} << QList<double>{1.0, 0.3, 0.09} << false;
    }
    void attempts() {
        QFETCH(QList<bool>, verdicts);
        QFETCH(QList<double>, strengths);
        QFETCH(bool, accepted);
        Events events;
        int calls = 0;
        RoomCorrectionDesignHooks hooks{events.sink(), nullptr,
                                        [&](const auto&, const auto&) { return verdict(verdicts.value(calls++, true)); }};
        const auto result = RoomCorrectionDesign::design(simulatedDesignRequest({SimulatedRoom{}}, 1000), hooks);
        QList<double> tried;
        // Each attempt announces its strength when it starts, so the strengths that were refused
        // can be seen as well as the final one.
        for (qsizetype i = 0; i < events.phases.size(); ++i)
            if (events.phases[i] == QLatin1String("filter_design_started")) tried.append(events.details[i].value("correctionStrength").toDouble());
        QCOMPARE(tried.size(), strengths.size());
        for (qsizetype i = 0; i < tried.size(); ++i) QVERIFY(std::abs(tried[i] - strengths[i]) < 1e-12);
        QCOMPARE(result.ok(), accepted);
        QCOMPARE(events.phases.contains("design_completed"), accepted);
        if (accepted) {
            QVERIFY(std::abs(result->correctionStrength - strengths.last()) < 1e-12);
            // The preamp follows the validated peak: 1.0 dB plus 0.3 dB of reserve is 1.3 dB, or
            // -130 millibels. The same 1.3 dB is taken off the peak and the reference gain in the
            // two lines below.
            QCOMPARE(result->preampMillibels, -130);
            QCOMPARE(result->effectiveWorstPeakGainDb, 1.0 - 1.3);
            QCOMPARE(result->minimumEffectiveReferenceGainDb, -0.5 - 1.3);
        } else {
            QCOMPARE(result.error(), QStringLiteral("Generated correction exceeds safe gain limits: peak=3.46, peakRate=44100, "
                                                    "minimumReference=-0.50, minimumReferenceRate=96000, channelDelta=0.25"));
        }
    }

    void calibrated() {
        auto r = simulatedDesignRequest({SimulatedRoom{}}, 1000);
        QList<double> f;
        QList<double> db;
        // 100 log-spaced points from 20 Hz to 20 kHz are enough, while 99 are refused in
        // refusedRequests(). Zero responses leave the measurement unchanged, so what differs here
        // comes from the input being calibrated: version 4 and a band to 500 Hz, fading out by
        // 800, instead of 300 and 600.
        for (int i = 0; i < 100; ++i) {
            f.append(20 * std::pow(1000.0, i / 99.0));
            db.append(0);
        }
        r.calibrationFrequencyHz = f;
        r.calibrationResponseDb = db;
        const auto result = RoomCorrectionDesign::design(r);
        QVERIFY(result.ok());
        QCOMPARE(result->algorithmVersion, 4);
        QCOMPARE(result->inputCalibrated, true);
        QCOMPARE(result->correctionEndHz, 500);
        QCOMPARE(result->correctionFadeOutHz, 800);
    }

    // Refused requests end before any deconvolution.
    void refusedRequests_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("error");
        QTest::newRow("3 left, 2 right") << "drop right" << "Measurement position count does not match";
        QTest::newRow("no positions") << "none" << "Measurement position count does not match";
        QTest::newRow("missing rate") << "drop rate" << "Measurement sample-rate count does not match";
        // A rate no input records at is refused before any recording is
        // decoded; 1 Hz would otherwise grow a second to 2.3 billion values.
        QTest::newRow("1 Hz") << "rate 1" << "Invalid recording sample rate";
        QTest::newRow("7999 Hz") << "rate 7999" << "Invalid recording sample rate";
        QTest::newRow("192001 Hz") << "rate 192001" << "Invalid recording sample rate";
        QTest::newRow("delay 149") << "delay 149" << "Measurement sweep delay is invalid";
        QTest::newRow("two delays") << "two delays" << "Measurement sweep-delay count does not match";
        QTest::newRow("tail -1") << "tail -1" << "Measurement tail silence is invalid";
        QTest::newRow("one calibration key") << "half calibration" << "Microphone calibration data is incomplete";
        QTest::newRow("99 calibration points") << "99 points" << "Microphone calibration coverage is invalid";
        QTest::newRow("30.5 dB calibration point") << "loud point" << "Microphone calibration point is invalid";
        QTest::newRow("silent capture") << "silence" << "Measurement signal is too quiet (left position 1, peak=0.000000)";
    }
    void refusedRequests() {
        QFETCH(QString, change);
        QFETCH(QString, error);
        // Starts as a complete request with three positions per channel; each row then changes it,
        // and the error text shows which check caught the change.
        RoomCorrectionDesignRequest r;
        r.durationMs = 1000;
        const QByteArray pcm = SimulatedRoom::toPcm16(SimulatedRoom{}.render(1000));
        r.leftPcms = {pcm, pcm, pcm};
        r.rightPcms = r.leftPcms;
        r.leftSampleRates = {48000, 48000, 48000};
        r.rightSampleRates = r.leftSampleRates;
        QList<double> f;
        for (int i = 0; i < 100; ++i) f.append(20 * std::pow(1000.0, i / 99.0));
        // The recording and its rate go together, so the position count is what fails and not the
        // rate count.
        if (change == "drop right") r.rightPcms.removeLast(), r.rightSampleRates.removeLast();
        // Left and right agree here at zero positions, so comparing the two counts is not enough
        // to refuse the request.
        if (change == "none") r.leftPcms = r.rightPcms = {}, r.leftSampleRates = r.rightSampleRates = {};
        if (change == "drop rate") r.leftSampleRates.removeLast();
        // The number after "rate " replaces only the last right rate, so a check that looked at
        // the left channel or the first position alone would miss it.
        if (change.startsWith("rate ")) r.rightSampleRates[2] = change.mid(5).toInt();
        if (change == "delay 149") r.leftSweepStartDelayMs = QList<int>{700, 149, 700};
        if (change == "two delays") r.rightSweepStartDelayMs = QList<int>{700, 700};
        if (change == "tail -1") r.rightSweepTailSilenceMs = QList<int>{0, 0, -1};
        if (change == "half calibration") r.calibrationFrequencyHz = f;
        // Both lists hold 99 entries, so the request is refused for its coverage and not for lists
        // of different lengths.
        if (change == "99 points") r.calibrationFrequencyHz = f.mid(1), r.calibrationResponseDb = QList<double>(99, 0.0);
        if (change == "loud point") {
            r.calibrationFrequencyHz = f;
            r.calibrationResponseDb = QList<double>(100, 0.0);
            (*r.calibrationResponseDb)[50] = 30.5;
        }
        // The byte count stays the same, so the capture is long enough and is refused for its
        // level, as position 1 of the left channel.
        if (change == "silence") r.leftPcms[0] = QByteArray(pcm.size(), '\0');
        Events events;
        const auto result = RoomCorrectionDesign::design(r, {events.sink()});
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), error);
        QVERIFY(!events.phases.contains("deconvolution_started"));
    }

#ifdef VSN_BENCHMARKS
    // Opt-in (VSN_BENCH=1), nothing timed is asserted: one full design of
    // three positions and two channels against 100 forward FFTs of the
    // deconvolution's size, and the memory the design adds at its peak.
    void designBenchmark() {
        // Two switches guard this: the build must define VSN_BENCHMARKS and the run must set
        // VSN_BENCH to 1, otherwise the test is skipped.
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        const QList<SimulatedRoom> rooms = resonantRooms();
        const auto r = simulatedDesignRequest(rooms);
        RoomCorrectionDsp::ComplexVector block(RoomCorrectionDsp::Fft::kMaxSize);
        for (std::size_t i = 0; i < block.size(); ++i) block[i] = std::sin(double(i));
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 100; ++i) RoomCorrectionDsp::Fft::forward(block);
        const qint64 fftMs = timer.elapsed();

        // Read after the FFT block has been allocated and used, so its memory is part of the
        // starting figure and is not counted towards the design.
        const qint64 rssBefore = statusKib("VmRSS");
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        // Writing 5 to clear_refs makes Linux reset the peak memory figure to the current one. If
        // that fails, the peak covers the whole life of the process, earlier tests included, and
        // the printed line says so.
        const bool peakReset = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
        // Closed before the design starts, so that the buffered byte has been written out by then.
        clear.close();
        timer.restart();
        const auto result = RoomCorrectionDesign::design(r);
        const qint64 designMs = timer.elapsed();
        const qint64 peak = statusKib("VmHWM");
        QVERIFY(result.ok());
        const QString line = QStringLiteral("BENCH design %1 ms, 100 FFTs of 524288 %2 ms, ratio %3; RSS before %4 KiB, peak %5 KiB%6")
                                 .arg(designMs)
                                 .arg(fftMs)
                                 .arg(double(designMs) / double(std::max<qint64>(fftMs, 1)), 0, 'f', 2)
                                 .arg(rssBefore)
                                 .arg(peak)
                                 .arg(peakReset ? "" : " (peak not reset: process-wide)");
        qInfo().noquote() << line;
    }
#endif

    void cancelledBetweenStages() {
        // The flag is already set when the design starts, yet the quality stage still completes:
        // cancellation takes effect at the check after it, before the sweep spectrum is made. The
        // flag is passed by address and must outlive the call.
        std::atomic_bool cancelled{true};
        Events events;
        const auto result = RoomCorrectionDesign::design(simulatedDesignRequest({SimulatedRoom{}}, 1000), {events.sink(), &cancelled});
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), RoomCorrectionDesign::kCancelled);
        QCOMPARE(events.phases.last(), QStringLiteral("quality_validated"));
    }
};

// The test class is defined in this .cpp, so the moc file included below must come after it;
// without that include the class's meta-object is undefined at link time.
QTEST_GUILESS_MAIN(TestRoomCorrectionDesign)
#include "tst_room_correction_design.moc"
