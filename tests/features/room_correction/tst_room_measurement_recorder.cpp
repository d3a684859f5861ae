/*
 * Runs the recorder over a fake backend and a fake clock, from reading input maps through ranking
 * and choosing inputs to whole takes and trial recordings. A take goes start, markValidStart,
 * stop, and the fake logs these calls so their order can be checked. One test hands the captured
 * samples on to the filter design. The last tests leave the fakes behind: they check how Qt's
 * inputs are described and how the backend that loads its library answers, which needs the event
 * loop.
 */
#include "fake_clock.h"
#include "features/room_correction/data/loaded_room_measurement_recorder_backend.h"
#include "features/room_correction/qt_audio/qt_room_measurement_recorder_backend.h"
#include "features/room_correction/data/room_measurement_recorder.h"
#include "features/room_correction/dsp/room_correction_design.h"
#include "room_correction/fake_room_recorder_backend.h"
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Builds a map as a backend would deliver it. The type follows usb alone, whatever builtIn says.
QVariantMap input(const QString& routeKey, bool builtIn, bool usb = false) {
    return {{"routeKey", routeKey}, {"name", routeKey}, {"type", usb ? "usb" : "builtIn"}, {"builtIn", builtIn}, {"usb", usb}};
}

QStringList keys(const QList<RoomMeasurementInput>& inputs) {
    QStringList out;
    for (const auto& i : inputs) out.append(i.routeKey);
    return out;
}

// Doesn't run the event loop: it attaches a callback, moves the fake clock on by 100 ms if given
// one, and returns what has arrived by then. Callers dereference the result at once, so it suits
// only tasks that finish within the call. If T is itself an optional, the outer one tells that the
// task finished and the inner one is its answer.
template <class T>
std::optional<T> await(QCoro::Task<T> task, FakeClock* clock = nullptr) {
    std::optional<T> out;
    task.then([&out](T value) { out = std::move(value); });
    if (clock) clock->advance(100);
    return out;
}
}  // namespace

class TestRoomMeasurementRecorder : public QObject {
    Q_OBJECT

private slots:
    void inputFromMap() {
        // QVariant's toBool would turn both the string and the 1 into true, so the parser has to
        // check the stored type as well. The absent type becomes unknown.
        const auto plain = RoomMeasurementInput::fromMap({{"routeKey", "r"}, {"usb", "true"}, {"builtIn", true}, {"umik1", 1}});
        QCOMPARE(plain.type, QStringLiteral("unknown"));
        QCOMPARE(plain.usb, false);  // only a real true sets a flag
        QCOMPARE(plain.umik1, false);
        QCOMPARE(plain.builtIn, true);
        QCOMPARE(plain.routeKey, QStringLiteral("r"));
        QCOMPARE(RoomMeasurementInput::fromMap(plain.toMap()), plain);
    }

    // The text after the last colon sets the rank, trimmed and without regard to case; a lower
    // rank is preferred.
    void builtInRank_data() {
        QTest::addColumn<QString>("routeKey");
        QTest::addColumn<int>("rank");
        QTest::newRow("bottom") << "mic: Bottom " << 0;
        QTest::newRow("no suffix") << "mic:" << 1;
        QTest::newRow("other") << "mic:both" << 2;
        // No colon isn't the same as an empty suffix: the whole key is judged and gets 2, where
        // "mic:" gets 1.
        QTest::newRow("no colon is the whole key") << "front" << 2;
        // Splitting at the first colon would leave b:back and give 2.
        QTest::newRow("back") << "a:b:back" << 3;
    }
    void builtInRank() {
        QFETCH(QString, routeKey);
        QFETCH(int, rank);
        QCOMPARE(RoomMeasurementRecorder::builtInRouteRank(RoomMeasurementInput::fromMap(input(routeKey, true))), rank);
    }

    // USB inputs come first, sorted by route key, followed by a single built-in input, the one
    // with the lowest rank.
    void selection_data() {
        QTest::addColumn<QVariantList>("inputs");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("bottom beats back") << QVariantList{input("m:back", true), input("m:bottom", true)} << QStringList{"m:bottom"};
        // Both suffixes rank 2, so the list order decides.
        QTest::newRow("first of equal ranks") << QVariantList{input("m:both", true), input("m:side", true)} << QStringList{"m:both"};
        QTest::newRow("both beats back") << QVariantList{input("m:back", true), input("m:both", true)} << QStringList{"m:both"};
        QTest::newRow("USB first, by route") << QVariantList{input("m:bottom", true), input("usb:b", false, true), input("usb:a", false, true)}
                                             << QStringList{"usb:a", "usb:b", "m:bottom"};
        // This map sets neither usb nor builtIn, and being external doesn't save it.
        QTest::newRow("neither kind is dropped")
            << QVariantList{QVariantMap{{"routeKey", "bt"}, {"bluetooth", true}, {"external", true}}, input("usb:a", false, true)}
            << QStringList{"usb:a"};
    }
    void selection() {
        QFETCH(QVariantList, inputs);
        QFETCH(QStringList, kept);
        QList<RoomMeasurementInput> parsed;
        for (const auto& i : inputs) parsed.append(RoomMeasurementInput::fromMap(i.toMap()));
        QCOMPARE(keys(RoomMeasurementRecorder::selectSupportedInputs(parsed)), kept);
    }

    void listing() {
        FakeClock clock;
        FakeRoomRecorderBackend backend;
        RoomMeasurementRecorder recorder(backend, clock);
        backend.inputs = {input("usb:a", false, true), QStringLiteral("not a map"), input("m", true)};
        QCOMPARE(keys(*await(recorder.listInputs())), (QStringList{"usb:a", "m"}));
        // A backend that gives no answer must still lead to a finished task with an empty list.
        backend.answersInputs = false;
        QVERIFY(await(recorder.listInputs())->isEmpty());
    }

    void stopping_data() {
        QTest::addColumn<bool>("dropInput");
        QTest::addColumn<int>("rate");
        QTest::addColumn<bool>("capture");
        QTest::addColumn<int>("expectedRate");
        QTest::newRow("a take") << false << 44100 << true << 44100;
        QTest::newRow("no rate means 48 kHz") << false << 0 << true << 48000;
        // Samples can't be tied to a microphone without their input, so no capture comes back. The
        // expected 0 is never compared.
        QTest::newRow("samples without an input") << true << 48000 << false << 0;
    }
    void stopping() {
        QFETCH(bool, dropInput);
        QFETCH(int, rate);
        QFETCH(bool, capture);
        QFETCH(int, expectedRate);
        FakeClock clock;
        FakeRoomRecorderBackend backend;
        backend.inputs = {input("usb:a", false, true)};
        backend.dropInputFromStop = dropInput;
        backend.sampleRate = rate;
        backend.sweepMs = 1000;
        RoomMeasurementRecorder recorder(backend, clock);
        const auto session = *await(recorder.start("usb:a"));
        QVERIFY(session.has_value());
        QCOMPARE(session->input.routeKey, QStringLiteral("usb:a"));
        QVERIFY(*await(recorder.markValidStart()));
        const auto taken = *await(recorder.stop());
        QCOMPARE(taken.has_value(), capture);
        if (capture) {
            QCOMPARE(taken->sampleRate, expectedRate);
            QCOMPARE(taken->input.routeKey, QStringLiteral("usb:a"));
            QCOMPARE(taken->startDelayMs, 700);
            QCOMPARE(taken->tailSilenceMs, 500);
            // 2500 ms × 48 samples × 2 bytes = 240000 bytes. The length is the same in the 44100
            // row, as only the rate the fake reports changes.
            QCOMPARE(taken->pcm16.size(), (700 + 1000 + 500 + 300) * 48 * 2);
            QCOMPARE(taken->withSweepTiming(900, 400).startDelayMs, 900);
        }
        // The refused take goes through the same three calls, so the backend is stopped there as
        // well.
        QCOMPARE(backend.log, (QStringList{"start usb:a", "mark", "stop"}));
    }

    void probing_data() {
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<QString>("stopRoute");
        QTest::addColumn<bool>("routeChanged");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("verified");
        QTest::newRow("the input records") << "usb:a" << "" << false << true << "usb:a";
        // Without a preference the input that opens is accepted, here the built-in one, although
        // the selection lists USB first.
        QTest::newRow("the default input") << "" << "" << false << true << "m:bottom";
        // The route must also match at the end: this one is asked for as usb:a, but the stop
        // reports another.
        QTest::newRow("another route answers") << "usb:a" << "m:bottom" << false << true << "";
        QTest::newRow("route changed meanwhile") << "usb:a" << "" << true << true << "";
        QTest::newRow("another input opened") << "usb:gone" << "" << false << true << "";
        QTest::newRow("nothing opens") << "usb:a" << "" << false << false << "";
    }
    void probing() {
        QFETCH(QString, preferred);
        QFETCH(QString, stopRoute);
        QFETCH(bool, routeChanged);
        QFETCH(bool, opens);
        QFETCH(QString, verified);
        FakeClock clock;
        FakeRoomRecorderBackend backend;
        backend.inputs = {input("m:bottom", true), input("usb:a", false, true)};
        backend.stopRouteKey = stopRoute;
        backend.routeChanged = routeChanged;
        backend.opens = opens;
        backend.sweepMs = 1000;
        RoomMeasurementRecorder recorder(backend, clock);
        // Outer empty means no answer yet; inner empty means the probe finished and verified
        // nothing. The helper await isn't used because the test has to look in the middle of the
        // trial.
        std::optional<std::optional<RoomMeasurementInput>> result;
        recorder.probe(preferred).then([&](std::optional<RoomMeasurementInput> i) { result = i; });
        if (opens) {
            clock.advance(79);
            QVERIFY(!result.has_value());  // the trial lasts 80 ms
            clock.advance(1);
        }
        // When nothing opens the clock hasn't moved, so the answer must come without the 80 ms
        // wait.
        QVERIFY(result.has_value());
        QVERIFY2((result->has_value() ? (*result)->routeKey : QString()) == verified, qPrintable(backend.log.join(", ")));
    }

    // Three takes through a room with an 80 Hz resonance, recorded through
    // the recorder, designed into a filter that cuts at 80 Hz.
    void takesThroughARoom() {
        FakeClock clock;
        FakeRoomRecorderBackend backend;
        backend.inputs = {input("usb:a", false, true)};
        backend.room.resonances = {SimulatedRoom::Resonance{80, 6, 4}};
        backend.room.noiseDb = -45;
        RoomMeasurementRecorder recorder(backend, clock);
        RoomCorrectionDesignRequest request;
        // The first take feeds the left channel and the second the right, each adding its samples
        // and its rate together.
        for (int take = 0; take < 2; ++take) {
            QVERIFY(*await(recorder.start("usb:a")));
            QVERIFY(*await(recorder.markValidStart()));
            const auto capture = *await(recorder.stop());
            QVERIFY(capture.has_value());
            (take == 0 ? request.leftPcms : request.rightPcms).append(capture->pcm16);
            (take == 0 ? request.leftSampleRates : request.rightSampleRates).append(capture->sampleRate);
        }
        const auto result = RoomCorrectionDesign::design(request);
        // The message may be built even when the check passes, so error() is read only after a
        // failure.
        QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.error()));
        for (const auto* peaks : {&result->leftCorrectionPeaks, &result->rightCorrectionPeaks}) {
            // Has to come first: on an empty list min_element returns the end iterator, which must
            // not be dereferenced.
            QVERIFY(!peaks->isEmpty());
            // Cuts are negative gains, so the smallest gain is the deepest cut. It must lie from
            // 76 to 84 Hz at -1 dB or lower: -3 dB at 82 Hz passes, at 90 Hz it doesn't.
            const auto deepest = *std::min_element(peaks->begin(), peaks->end(), [](auto a, auto b) { return a.gainDb < b.gainDb; });
            QVERIFY2(std::abs(deepest.frequencyHz - 80) <= 4, qPrintable(QString::number(deepest.frequencyHz)));
            QVERIFY2(deepest.gainDb <= -1, qPrintable(QString::number(deepest.gainDb)));
        }
    }

    // Qt names no kind of input: it is guessed from the id and description.
    void guessedKinds_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("builtIn");
        QTest::addColumn<bool>("usb");
        QTest::addColumn<bool>("umik1");
        QTest::addColumn<bool>("bluetooth");
        QTest::newRow("measurement microphone") << "alsa_input.usb-miniDSP_Umik-1_Gain__18dB-00.mono" << "Umik-1  Gain: 18dB"
                                                << "usb" << false << true << true << false;
        // The id gives no hint, so the description alone has to set both umik1 and usb.
        QTest::newRow("UMIK without usb in its name") << "hw:2,0" << "UMIK-1" << "usb" << false << true << true << false;
        QTest::newRow("laptop microphone") << "alsa_input.pci-0000_00_1f.3.analog-stereo" << "Built-in Audio Analog Stereo"
                                           << "builtIn" << true << false << false << false;
        QTest::newRow("board microphone") << "alsa_input.platform-sof-sound.HiFi__Mic__source" << "Digital Microphone"
                                          << "builtIn" << true << false << false << false;
        QTest::newRow("headset") << "bluez_input.00_11_22_33_44_55.0" << "Headset" << "bluetooth" << false << false << false << true;
        // A monitor carries playback sound, not a microphone. With neither usb nor builtIn set, it
        // is of the kind the selection drops.
        QTest::newRow("monitor") << "null.monitor" << "Monitor of Null Output" << "unknown" << false << false << false << false;
    }
    void guessedKinds() {
        QFETCH(QString, id);
        QFETCH(QString, description);
        // Going through fromMap also checks that describe uses the keys the recorder reads and
        // stores real bools.
        const auto in = RoomMeasurementInput::fromMap(QtRoomMeasurementRecorderBackend::describe(id.toUtf8(), description));
        QTEST(in.type, "type");
        QTEST(in.builtIn, "builtIn");
        QTEST(in.usb, "usb");
        QTEST(in.umik1, "umik1");
        QTEST(in.bluetooth, "bluetooth");
        QCOMPARE(in.routeKey, id);
        QCOMPARE(in.name, description);
    }

    // The app's backend: the recorder's library loaded by the first call.
    void realBackendWhereAnInputExists() {
        if (QMediaDevices::audioInputs().isEmpty()) QSKIP("this computer has no audio input");
        LoadedRoomMeasurementRecorderBackend backend;
        RoomMeasurementRecorder recorder(backend, Clock::system());
        std::optional<QList<RoomMeasurementInput>> inputs;
        recorder.listInputs().then([&](QList<RoomMeasurementInput> l) { inputs = l; });
        // The answer may come later through the event loop, which QTRY_VERIFY keeps running until
        // the value is there or the time is up.
        QTRY_VERIFY(inputs.has_value());
        QVERIFY(!inputs->isEmpty());
        std::optional<std::optional<RoomMeasurementInput>> probed;
        recorder.probe(inputs->first().routeKey).then([&](std::optional<RoomMeasurementInput> i) { probed = i; });
        // Only an answer is asked for: whether the input verifies depends on the computer.
        QTRY_VERIFY(probed.has_value());
    }

    void withoutItsLibraryNothingRecords() {
        QTemporaryDir dir;
        LoadedRoomMeasurementRecorderBackend backend(dir.filePath("libVessanyRoomRecorder.so"));
        std::optional<QVariantList> inputs;
        backend.listInputs().then([&](QVariantList l) { inputs = l; });
        QTRY_VERIFY(inputs.has_value());
        QVERIFY(inputs->isEmpty());
        std::optional<std::optional<QVariantMap>> started;
        backend.startRecording({}).then([&](std::optional<QVariantMap> m) { started = m; });
        QTRY_VERIFY(started.has_value());
        // The start must be answered with an empty inner optional, not left waiting.
        QVERIFY(!started->has_value());
    }
};

QTEST_MAIN(TestRoomMeasurementRecorder)
#include "tst_room_measurement_recorder.moc"
