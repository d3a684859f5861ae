/*
 * Checks the rules behind the room measurement wizard by calling free functions with literal
 * inputs and comparing the results exactly. Four of the tests are table driven: a `_data` slot
 * fills named columns, and Qt Test then runs the matching slot once for each row. The others call
 * the rules directly. No state is shared between tests and no window is opened, so a case can be
 * added or moved alone.
 */
#include "features/room_correction/wizard/room_measurement_wizard_rules.h"
#include <QColor>
#include <QJsonDocument>
#include <QTest>

// The wizard's numbers and texts: which message an error shows, each
// sweep's share of the progress, the level test's timing, the new profile's
// id and the report it is stored with.
namespace Rules = RoomMeasurementWizardRules;

class TestRoomMeasurementWizardRules : public QObject {
    Q_OBJECT
private slots:
    // The rows match fragments of raw error text, whatever its letter case, to a text key. Errors
    // with no message of their own end at roomMeasurementFailed.
    void friendlyErrorKey_data() {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("key");
        // This text also contains "too quiet", so the volume rule has to win over the quiet rule
        // below.
        QTest::newRow("volume first") << "Volume too quiet" << "measurementVolumeChanged";
        QTest::newRow("quiet") << "Capture 2 is too QUIET" << "roomMeasurementTooQuiet";
        QTest::newRow("noise") << "too much noise" << "roomMeasurementTooNoisy";
        QTest::newRow("clipping code") << "mic_clipping_detected" << "roomMeasurementClipping";
        QTest::newRow("safe gain") << "Generated correction exceeds safe gain limits: peak=3" << "roomMeasurementUnsafeFilter";
        QTest::newRow("permission") << "permission denied" << "microphonePermissionRequired";
        QTest::newRow("route") << "recording_route_changed" << "measurementInputRouteChanged";
        QTest::newRow("calibration") << "Microphone calibration data is incomplete" << "measurementCalibrationInvalid";
        QTest::newRow("staging") << "profile_apply_failed" << "roomProfileApplyFailed";
        QTest::newRow("design time-out") << "room_correction_design_generation_timeout: 60s" << "roomMeasurementGenerationTimedOut";
        // Only the design's own time-out gets the generation message; the bare word "timeout"
        // falls through to the general failure.
        QTest::newRow("time-out elsewhere") << "request timeout" << "roomMeasurementFailed";
        QTest::newRow("anything else") << "sweep_start_failed" << "roomMeasurementFailed";
    }
    void friendlyErrorKey() {
        QFETCH(QString, error);
        QFETCH(QString, key);
        QCOMPARE(Rules::friendlyErrorKey(error), key);
    }

    // Sweeps share the stretch from 0.06 to 0.82, which is 0.76 wide. Separate channels make six
    // sweeps over three positions, combined channels make three.
    void sweepRanges_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("combined");
        QTest::addColumn<bool>("right");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::newRow("first left") << 0 << false << false << 0.06 << 0.76 / 6 + 0.06;
        // Position 2, right channel, is the sixth sweep: it starts at 5/6 * 0.76 + 0.06, about
        // 0.693, and ends exactly at 0.82.
        QTest::newRow("last right") << 2 << false << true << 5.0 / 6 * 0.76 + 0.06 << 0.82;
        QTest::newRow("combined, second") << 1 << true << false << 0.76 / 3 + 0.06 << 2 * 0.76 / 3 + 0.06;
    }
    void sweepRanges() {
        QFETCH(int, position);
        QFETCH(bool, combined);
        QFETCH(bool, right);
        const auto range = Rules::sweepRange(position, combined, right);
        QTEST(range.from, "from");
        QTEST(range.to, "to");
    }

    void levelTestTiming() {
        // The second argument limits the length: 6000 leaves the full 4350, while 2000 below cuts
        // the tone to 2000.
        QCOMPARE(Rules::toneTestDurationMs(false, 6000), 4350);
        QCOMPARE(Rules::toneTestDurationMs(true, 6000), 3000);
        QCOMPARE(Rules::toneTestDurationMs(false, 2000), 2000);
        // A limit of 5 still gives 10, so the duration has a lower bound that outranks the limit.
        QCOMPARE(Rules::toneTestDurationMs(true, 5), 10);
        QCOMPARE(Rules::toneLeftPartMs(4350), 2350);
        // The left part of 4350 is 2350, leaving 2000 for the rest. A total of 1 cannot spare that
        // much, and the result stays at 1 instead of going negative.
        QCOMPARE(Rules::toneLeftPartMs(1), 1);
    }

    void profileIdAndNames() {
        // The number is written in upper-case base 36: 36 * 36 + 35 is 1331, with digits 1, 0 and
        // 35, hence "10Z".
        QCOMPARE(Rules::profileId(false, 36 * 36 + 35), QString("LF3_10Z"));
        QVERIFY(Rules::profileId(true, 1).startsWith("LF4_"));
        RoomMeasurementInput usb;
        usb.name = "  UMIK-1   Gain  18dB ";
        // Outer spaces are trimmed and inner runs shrink to one space.
        QCOMPARE(Rules::usbDisplayName(usb), QString("UMIK-1 Gain 18dB"));
    }

    // A hint naming the UMIK-1 names the microphone at hand, or the generic name without one.
    void formatMicrophoneHint_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        const QString fallback("USB measurement microphone");
        QTest::newRow("calibrated") << "UMIK-1 · serial 712 · 90° calibrated" << "UMIK-1 Gain 18dB"
                                    << "UMIK-1 Gain 18dB · serial 712 · 90° calibrated";
        // Underscore, spaced hyphen and no separator all count as the same name, and the
        // replacement is trimmed. UMIK-2 must survive, so the match cannot stop at "UMIK".
        QTest::newRow("any spelling, every match") << "umik_1, Umik - 1, UMIK1, not UMIK-2" << " Mic "
                                                   << "Mic, Mic, Mic, not UMIK-2";
        // A name made only of spaces counts as no name and brings in the fallback.
        QTest::newRow("blank name") << "UMIK-1 · calibration required" << "   " << fallback + " · calibration required";
        QTest::newRow("no mention") << "Type-C · connected" << "Mic" << "Type-C · connected";
    }
    void formatMicrophoneHint() {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(Rules::formatMicrophoneHint(text, name, "USB measurement microphone"), shown);
    }

    // Picture and tint are decided separately: usb or umik1 selects the USB picture, while the
    // tint is blue only for built-in or usb inputs.
    void inputGlyph_data() {
        QTest::addColumn<QVariantMap>("input");
        QTest::addColumn<bool>("usbPicture");
        QTest::addColumn<QColor>("tint");
        const QColor blue("#2A73FF"), orange("#FF9F0A");
        QTest::newRow("built-in") << QVariantMap{{"builtIn", true}} << false << blue;
        QTest::newRow("USB") << QVariantMap{{"usb", true}, {"external", true}} << true << blue;
        QTest::newRow("UMIK-1 over USB") << QVariantMap{{"usb", true}, {"umik1", true}} << true << blue;
        // Without the usb flag the UMIK-1 keeps the USB picture but gets the orange tint.
        QTest::newRow("UMIK-1 not known as USB") << QVariantMap{{"umik1", true}, {"external", true}} << true << orange;
        QTest::newRow("Bluetooth") << QVariantMap{{"bluetooth", true}, {"external", true}} << false << orange;
        QTest::newRow("unknown") << QVariantMap{} << false << orange;
    }
    void inputGlyph() {
        QFETCH(QVariantMap, input);
        QFETCH(bool, usbPicture);
        QFETCH(QColor, tint);
        const Rules::InputGlyph glyph = Rules::inputGlyph(RoomMeasurementInput::fromMap(input));
        QCOMPARE(glyph.usb, usbPicture);
        QCOMPARE(glyph.tint, tint);
    }

    // Keys in their fixed order; the calibration keys only with a calibration.
    void reportJson() {
        // Only a few fields are filled; the sample rate of 48000 and the zero preamp expected
        // below come from defaults.
        RoomCorrectionDesignResult result;
        result.leftTaps.assign(4096, 0.0);
        result.leftSnrDb = 41.5;
        result.leftCurve.frequencyHz = {20, 40};
        Rules::ReportSource source{"LF3_X", 4096, "separate", std::nullopt, std::nullopt,
                                   QDateTime(QDate(2026, 3, 7), QTime(10, 30, 15, 250), Qt::UTC)};
        const QByteArray plain = Rules::reportJson(result, source).toJson();
        // Comparing the raw start of the text pins the key order, which a parsed object would not
        // show. "sampleRate" directly after "inputCalibrated" also proves that no calibration keys
        // were written, and the time keeps its 250 milliseconds.
        QVERIFY2(plain.startsWith(R"({"schemaVersion":1,"profileId":"LF3_X","algorithmVersion":3,"createdAtUtc":"2026-03-07T10:30:15.250Z","measurementPointCount":0,"channelMode":"separate","inputType":"unknown","inputName":"","inputCalibrated":false,"sampleRate":48000,"leftSnrDb":41.5,)"),
                 plain.left(400).constData());
        QVERIFY(plain.contains(R"("tapCount":4096,"preampMillibels":0)"));
        // An empty curve is still written, as an empty array.
        QVERIFY(plain.contains(R"("curves":{"frequencyHz":[20,40],"leftBeforeDb":[])"));

        MicrophoneCalibration calibration;
        calibration.serial = "712";
        calibration.sensitivityDb = -1.5;
        calibration.orientation = MicrophoneCalibrationOrientation::Degrees90;
        source.calibration = calibration;
        RoomMeasurementInput input;
        input.type = "usb";
        input.name = "UMIK-1";
        source.input = input;
        const QByteArray calibrated = Rules::reportJson(result, source).toJson();
        // The three calibration keys must sit between "inputCalibrated" and "sampleRate", so the
        // expected text runs on to the latter.
        QVERIFY2(calibrated.contains(R"("inputType":"usb","inputName":"UMIK-1","inputCalibrated":true,"calibrationSerial":"712","calibrationOrientation":"90_degree","calibrationSensitivityDb":-1.5,"sampleRate")"),
                 calibrated.left(500).constData());
    }
};

QTEST_MAIN(TestRoomMeasurementWizardRules)
#include "tst_room_measurement_wizard_rules.moc"
