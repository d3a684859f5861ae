/*
 * Checks the tone EQ controller over a fake player, from the labels and the preset row to the
 * writes it sends. The stage reads the player's state once before the controller sees it, so a
 * test sets the device's status before calling start(). After that, a call on the controller
 * changes the bands at once and sends a write, and the answer decides whether they stay. Messages
 * are compared by their keys and not by translated text.
 */
#include "api_test_fixture.h"
#include "data/services/device_api/sound_processing_api.h"
#include "fake_sound_processing_device.h"
#include "presentation/screens/sound/tone_eq_curve.h"
#include "presentation/screens/sound/tone_equalizer_controller.h"
#include "providers/sound_processing_provider.h"
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

// The tone EQ page's rules over a fake player: what it sends, which answer
// it adopts, and what it says afterwards.
class TestToneEqualizerController : public QObject {
    Q_OBJECT

    struct Stage {
        // The members are destroyed in reverse order, so the controller goes before the provider
        // it points to, and the provider before the fixture whose client and clock it uses.
        ApiTestFixture api;
        FakeSoundProcessingDevice device;
        std::unique_ptr<SoundProcessingProvider> provider;
        ToneEqualizerController controller;
        bool start() {
            if (!api.start()) return false;
            device.install(api.player);
            // Created here and not with the stage, because the API clients are used after
            // api.start() has succeeded.
            provider = std::make_unique<SoundProcessingProvider>(*api.clients->soundProcessing, api.clock);
            if (ApiTestFixture::await(provider->refresh()) != true) return false;
            controller.setSound(provider.get());
            return true;
        }
        QList<int> bands() const {
            QList<int> out;
            for (const QVariant& v : controller.bands()) out << v.toInt();
            return out;
        }
    };

private slots:
    void valueLabels_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("label");
        // The label is level * 5 / 12 with one decimal: 12 gives 5.0, and 1 gives 0.417, shown as
        // 0.4.
        QTest::newRow("12") << 12 << "5.0";
        QTest::newRow("6") << 6 << "2.5";
        QTest::newRow("1") << 1 << "0.4";
        QTest::newRow("0") << 0 << "0.0";
        QTest::newRow("-1") << -1 << "-0.4";
        QTest::newRow("-12") << -12 << "-5.0";
    }
    void valueLabels() {
        QFETCH(int, level);
        QTEST(ToneEqualizerController::valueLabel(level), "label");
    }

    void switchingOnPausesRoomCorrection_data() {
        QTest::addColumn<bool>("roomOn");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("room correction on") << true << QStringList{"toneEqModeSwitched"};
        QTest::newRow("room correction off") << false << QStringList{};
    }
    void switchingOnPausesRoomCorrection() {
        QFETCH(bool, roomOn);
        QFETCH(QStringList, messages);
        Stage s;
        s.device.status["roomCorrectionEnabled"] = roomOn;
        QVERIFY(s.start());
        QSignalSpy said(&s.controller, &ToneEqualizerController::messageRequested);
        s.controller.setSwitch(true);
        QTRY_COMPARE(FakeSoundProcessingDevice::toneWrites(s.api.player).size(), 1);
        QCOMPARE(FakeSoundProcessingDevice::toneWrites(s.api.player).first().value("enabled").toBool(), true);
        // Waits for the player's answer to reach the provider. In the row without messages, an
        // earlier look would find none in any case.
        QTRY_VERIFY(s.provider->state().toneEqEnabled);
        QStringList got;
        for (const auto& args : said) got << args.first().toString();
        QCOMPARE(got, messages);
        QVERIFY(s.controller.adjustmentsEnabled());
    }

    // Two quick taps: only the newer write's answer reaches the page.
    void newestCommitAloneAdopts() {
        Stage s;
        s.device.status["toneEqEnabled"] = true;
        s.device.status["roomCorrectionEnabled"] = true;
        // The delay keeps the first write unanswered while the second is sent.
        s.device.toneWriteDelayMs = 30;
        QVERIFY(s.start());
        QSignalSpy said(&s.controller, &ToneEqualizerController::messageRequested);
        s.controller.applyPreset("rock");
        s.controller.applyPreset("jazz");
        // The selection moves at once, before either write has been answered.
        QCOMPARE(s.controller.selectedPresetId(), QString("jazz"));
        QTRY_COMPARE(FakeSoundProcessingDevice::toneWrites(s.api.player).size(), 2);
        // Room correction is on, so an adopted answer has something to announce. Two writes but
        // one message show that the answer for "rock" was dropped.
        QTRY_COMPARE(said.size(), 1);
        QCOMPARE(s.bands(), (QList<int>{1, 2, 2, 1, 0, 1, 2, 1, 1, 0}));
        QCOMPARE(s.controller.selectedPresetId(), QString("jazz"));
    }

    // A refresh during a drag leaves the sliders alone; a failed write
    // returns them to the player's last state.
    void dragIsNotOverwrittenAndFailureRollsBack() {
        Stage s;
        s.device.status["toneEqEnabled"] = true;
        QVERIFY(s.start());
        s.controller.beginDrag();
        // Levels are whole numbers, so 4.6 is rounded to 5. The bands then match no preset, and
        // the selected id is empty.
        s.controller.dragBand(2, 4.6);
        QCOMPARE(s.bands().at(2), 5);
        QCOMPARE(s.controller.selectedPresetId(), QString());
        s.device.status["toneEqBands"] = QJsonArray{9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
        QCOMPARE(ApiTestFixture::await(s.provider->refresh()), true);
        QCOMPARE(s.bands().at(2), 5);
        // Band 0 was not dragged and still keeps its 0, so a drag holds back the refresh for the
        // whole set and not just for the band being moved.
        QCOMPARE(s.bands().at(0), 0);

        s.device.failWithStatus = 500;
        QSignalSpy said(&s.controller, &ToneEqualizerController::messageRequested);
        // The write goes out when the drag ends, so the failure has to be set up before this line.
        s.controller.endDrag();
        QTRY_COMPARE(said.size(), 1);
        QCOMPARE(said.first().first().toString(), QString("soundProcessingSaveFailed"));
        // The bands fall back to the nines from the refresh during the drag, not to the zeros that
        // were there when it began.
        QCOMPARE(s.bands(), QList<int>(10, 9));
    }

    void blockedWhileBypassedOrMeasuring_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("DSD") << "bypassReason" << QJsonValue(3);
        QTest::newRow("high rate") << "bypassReason" << QJsonValue(4);
        QTest::newRow("measuring") << "roomMeasurementActive" << QJsonValue(true);
    }
    void blockedWhileBypassedOrMeasuring() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        Stage s;
        s.device.status["toneEqEnabled"] = true;
        s.device.status[key] = value;
        QVERIFY(s.start());
        QVERIFY(!s.controller.adjustmentsEnabled());
        s.controller.applyPreset("rock");
        QCOMPARE(s.bands(), QList<int>(10, 0));
        s.controller.setSwitch(false);  // the switch still works
        // Exactly one write, the switch's own: the blocked preset neither moved the bands nor sent
        // anything.
        QTRY_COMPARE(FakeSoundProcessingDevice::toneWrites(s.api.player).size(), 1);
    }

    void presetRowOpensOnTheMatchingPreset_data() {
        QTest::addColumn<QJsonArray>("bands");
        QTest::addColumn<double>("scroll");
        // The value is the preset's place in the row as a fraction, from 0 at the start to 1 at
        // the end. "Bass" is one step of nine along. A flat or unmatched set gives -1, which means
        // no position.
        QTest::newRow("classical") << QJsonArray{0, 0, 0, 0, 0, 0, -3, -3, -3, -4} << 1.0;
        QTest::newRow("bass") << QJsonArray{6, 4, 3, 3, 2, 0, 0, 0, 0, 0} << 1.0 / 9;
        QTest::newRow("none") << QJsonArray{0, 0, 0, 0, 0, 0, 0, 0, 0, 0} << -1.0;
        QTest::newRow("custom") << QJsonArray{1} << -1.0;
    }
    void presetRowOpensOnTheMatchingPreset() {
        QFETCH(QJsonArray, bands);
        Stage s;
        s.device.status["toneEqBands"] = bands;
        QVERIFY(s.start());
        QTEST(s.controller.initialPresetScroll(), "scroll");
    }

    void curvePoints() {
        // The points are spread evenly over the width of 200, at 0, 100 and 200. Level 0 lies at
        // half the height, and level 12 is 42 away from it. y grows downwards, so a boost is
        // subtracted and gives 8, while a cut gives 92.
        const auto pts = ToneEqCurve::points({12, 0, -12}, 200, 100);
        QCOMPARE(pts.at(0), QPointF(0, 50 - 42));
        QCOMPARE(pts.at(1), QPointF(100, 50));
        QCOMPARE(pts.at(2), QPointF(200, 50 + 42));
    }
};

QTEST_GUILESS_MAIN(TestToneEqualizerController)
#include "tst_tone_equalizer_controller.moc"
