#include "../room_screen_stage.h"
#include "fake_clock.h"
#include "features/room_correction/wizard/room_measurement_services.h"
#include "my_app.h"
#include "providers/sound_processing_provider.h"
#include "room_correction/fake_measurement_room.h"
#include "room_correction/fake_room_recorder_backend.h"
#include "room_correction/quick_room_designer.h"
#include <QThread>

// The measurement wizard in the real app, opened from the room correction
// screen: every stage walked by pressing its controls, the sweeps played
// through a fake room on a fake clock, the design repeated after a time-out
// and the candidate saved on the fake player.
using namespace ScreenProbe;

namespace {
struct Stage : RoomScreenStage {
    FakeClock clock;
    FakeRoomRecorderBackend recorder;
    FakeMeasurementRoom measuring{sound, recorder};
    QuickRoomDesigner quick;
    // The app goes first: its wizard and its clean-ups still use the fakes above.
    ~Stage() { screen.reset(); }

    bool openWizard(QSize windowSize) {
        *quick.hangs = 1;
        if (!open(windowSize)) return false;
        measuring.install(player);
        recorder.inputs = {QVariantMap{{"routeKey", "builtin:bottom"}, {"name", "Built-in"}, {"type", "builtIn"}, {"builtIn", true}},
                           QVariantMap{{"routeKey", "usb:mic"}, {"name", "  USB   Audio  Mic "}, {"type", "usb"}, {"usb", true}}};
        RoomCorrectionDesignRunner::Settings design;
        design.designer = quick.designer();
        auto* services = &app().roomMeasurementServices();
        services->replaceForTests(clock, recorder, design);
        listName = QStringLiteral("measurement-content");
        // A press while the room screen still slides in can be lost: press again.
        if (!QTest::qWaitFor([&] {
                if (!wizard()) press("room-calibration-primary-action");
                return QTest::qWaitFor([&] { return wizard() != nullptr; }, 3000);
            }, 20'000))
            return false;
        return QTest::qWaitFor([&] { return wizard() && settled(wizard()); }, 15'000);
    }
    QQuickItem* wizard() const { return findVisible(content(), "room-measurement-wizard"); }
    QString stage() const { return wizard() ? wizard()->property("stage").toString() : QString(); }
    // Runs the wizard's clock until `done`, letting the player answer between steps.
    bool runUntil(const std::function<bool()>& done, qint64 stepMs = 100) {
        return QTest::qWaitFor([&] {
            if (done()) return true;
            clock.advance(stepMs);
            return done();
        }, 15'000);
    }
    bool reach(const QString& expected) { return runUntil([&] { return stage() == expected; }); }
    QString wizardShot(const QString& name) const {
        return ScreenCapture::save(window, QStringLiteral("room_wizard_%1_%2x%3").arg(name).arg(size.width()).arg(size.height()), 400);
    }
    bool shotOf(const QString& screenKey, const QString& name) {
        if (!QTest::qWaitFor([&] { return findVisible(content(), screenKey) != nullptr; }, 10'000)) return false;
        QuickItems::waitForFrame(window);
        return !wizardShot(name).isEmpty();
    }
    // The wizard's list scrolled to its end, where the result's buttons are.
    void scrollToEnd() {
        QQuickItem* list = findVisible(content(), "measurement-content");
        list->setProperty("contentY", std::max(0.0, list->property("contentHeight").toDouble() - list->height()));
    }
};
}  // namespace

class TestScreenRoomMeasurementWizard : public QObject {
    Q_OBJECT
private slots:
    void walksEveryStage_data() { QmlScreenStage::addWindowSizes(); }
    void walksEveryStage() {
        QFETCH(QSize, size);
        Stage s;
        QVERIFY(s.openWizard(size));
        QVERIFY(s.shotOf("measurement-coverage-screen", "coverage"));
        QVERIFY(s.press("coverage-next"));
        QVERIFY(s.shotOf("measurement-channel-screen", "channel"));
        QVERIFY(s.press("channel-combined"));
        QTRY_VERIFY(findVisible(s.content(), "channel-combined")->property("selected").toBool());
        QVERIFY(s.press("channel-selection-next"));

        // USB first; both rows shown, the USB name tidied.
        QVERIFY(s.runUntil([&] { return findVisible(s.content(), "measurement-input-usb") != nullptr; }));
        QVERIFY(findVisible(s.content(), "measurement-input-usb")->property("selected").toBool());
        QCOMPARE(findVisible(s.content(), "measurement-input-usb")->property("title").toString(), QString("USB Audio Mic"));
        QVERIFY(s.shotOf("measurement-input-screen", "input"));
        // A generic USB microphone is offered a calibration file first.
        QVERIFY(s.press("measurement-input-continue"));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(s.content(), "room-measurement-dialog-title"), QString("USB Audio Mic"), 10'000);
        QVERIFY(s.shotOf("room-measurement-dialog-confirm", "input_calibration_dialog"));
        QVERIFY(s.press("room-measurement-dialog-cancel"));
        QVERIFY(s.shotOf("measurement-preparation-screen", "preparation"));
        QVERIFY(s.press("measurement-preparation-ready"));

        QVERIFY(s.shotOf("measurement-tone-test-screen", "tone_test"));
        QVERIFY(!findVisible(s.content(), "measurement-tone-test-continue")->isEnabled());
        QVERIFY(s.press("measurement-tone-test-play"));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(s.content(), "tone-test-status"), QString("Playing both speakers together"), 10'000);
        QVERIFY(s.runUntil([&] { return textOf(s.content(), "tone-test-status") == "Test sound complete"; }));
        QCOMPARE(s.player.requestCount(FakeSoundProcessingDevice::path("/measurement/level-preview/confirm")), 1);
        QVERIFY(s.press("measurement-tone-test-continue"));

        for (int position = 0; position < 3; ++position) {
            QVERIFY(s.reach("positionReady"));
            QCOMPARE(textOf(s.content(), "measurement-position-eyebrow"), QString("Position %1 of 3").arg(position + 1));
            if (position == 0) QVERIFY(s.shotOf("measurement-position-screen", "position"));
            QVERIFY(s.press("measurement-position-start"));
            QVERIFY(s.runUntil([&] { return s.measuring.channels.size() == position + 1; }, 10));
            if (position == 1) {
                s.clock.advance(4000);
                QTRY_COMPARE(textOf(s.content(), "measurement-running-eyebrow"), QString("Position 2/3 · Combined measurement"));
                QVERIFY(s.shotOf("measurement-running-screen", "running"));
            }
        }
        QCOMPARE(s.measuring.sweepLog(), QString("both both both"));
        QVERIFY(s.reach("measurementComplete"));
        QVERIFY(s.shotOf("measurement-complete-screen", "measured"));
        QVERIFY(s.press("measurement-generate-report"));
        QVERIFY(s.reach("processing"));
        QVERIFY(s.shotOf("measurement-generation-screen", "generating"));

        // The design runs out of time; Retry repeats only the design.
        QVERIFY(s.runUntil([&] { return s.stage() == "failed"; }, 1000));
        QTRY_COMPARE(textOf(s.content(), "measurement-stage-description"),
                     QString("The calibration report took too long to generate. Tap Retry to generate it again without repeating the room measurement."));
        QVERIFY(s.shotOf("room-measurement-stage-screen", "failed"));
        QVERIFY(s.press("measurement-retry"));
        QVERIFY(s.reach("complete"));
        QCOMPARE(s.measuring.channels.size(), 3);
        QCOMPARE(s.measuring.staged.size(), 1);
        QVERIFY(s.shotOf("room-measurement-stage-screen", "complete"));

        s.scrollToEnd();
        QVERIFY(s.press("measurement-save-candidate"));
        QQuickItem* field = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((field = findVisible(s.content(), "room-measurement-dialog-field")), 10'000);
        QCOMPARE(field->property("text").toString(), QString("Room profile 1"));
        QVERIFY(s.shotOf("room-measurement-dialog-confirm", "name_dialog"));
        QVERIFY(s.press("room-measurement-dialog-confirm"));
        QTRY_COMPARE_WITH_TIMEOUT(s.measuring.commits.size(), 1, 10'000);
        QCOMPARE(s.lastBody("/profile/candidate/commit").value("mode").toString(), QString("new"));
        QCOMPARE(s.lastBody("/profile/candidate/commit").value("name").toString(), QString("Room profile 1"));
        // The wizard closes and the room screen reads the new profile.
        QTRY_VERIFY_WITH_TIMEOUT(!s.wizard() && s.page(), 15'000);
        QTRY_COMPARE_WITH_TIMEOUT(textOf(s.page(), "room-calibration-profile-count"), QString("1/5"), 10'000);
    }

    // Leaving during a sweep asks first and keeps what was measured.
    void exitDialogDuringASweep() {
        Stage s;
        QVERIFY(s.openWizard(QSize(420, 860)));
        QVERIFY(s.press("coverage-next"));
        QVERIFY(s.press("channel-selection-next"));
        QVERIFY(s.runUntil([&] { return findVisible(s.content(), "measurement-input-usb") != nullptr; }));
        QVERIFY(s.press("measurement-input-phone"));
        QVERIFY(s.runUntil([&] { return findVisible(s.content(), "measurement-input-phone") &&
                                        findVisible(s.content(), "measurement-input-phone")->property("selected").toBool(); }));
        QVERIFY(s.press("measurement-input-continue"));
        QVERIFY(s.press("measurement-preparation-ready"));
        QVERIFY(s.press("measurement-tone-test-play"));
        QVERIFY(s.runUntil([&] { return textOf(s.content(), "tone-test-status") == "Test sound complete"; }));
        QVERIFY(s.press("measurement-tone-test-continue"));
        QVERIFY(s.press("measurement-position-start"));
        QVERIFY(s.reach("left"));
        QVERIFY(s.press("measurement-exit-with-progress"));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(s.content(), "room-measurement-dialog-message"),
                                  QString("The current position is incomplete, so no progress will be saved when exiting."), 10'000);
        QVERIFY(s.shotOf("room-measurement-dialog-confirm", "exit_dialog"));
        QVERIFY(s.press("room-measurement-dialog-confirm"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.wizard() && s.page(), 15'000);
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(FakeSoundProcessingDevice::path("/measurement/cancel")), 1, 10'000);
    }
};

QTEST_MAIN(TestScreenRoomMeasurementWizard)
#include "tst_screen_room_measurement_wizard.moc"
