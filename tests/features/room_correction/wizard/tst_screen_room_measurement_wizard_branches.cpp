#include "wizard_screen_stage.h"

// The measurement wizard's other ways out of its walk, in the real app over a
// fake room on a fake clock: leaving mid-sweep, an input it cannot use and a
// result at the player's profile limit.
using namespace ScreenProbe;

class TestScreenRoomMeasurementWizardBranches : public QObject {
    Q_OBJECT
    WizardStageHolder m_stages;  // one app for the program's cases

private slots:
    void cleanup() { m_stages.cleanup(); }
    void cleanupTestCase() { m_stages.stage.reset(); }
    // Leaving during a sweep asks first and keeps what was measured.
    void exitDialogDuringASweep() {
        WizardScreenStage& s = m_stages.fresh();
        s.stillMotion = true;
        QVERIFY(s.openWizard(QSize(420, 860)));
        QVERIFY(s.throughSetUp());
        QVERIFY(s.press("measurement-position-start"));
        QVERIFY(s.reach("left"));
        QVERIFY(s.press("measurement-exit-with-progress"));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(s.content(), "appConfirmationMessage"),
                                  QString("The current position is incomplete, so no progress will be saved when exiting."), 10'000);
        QVERIFY(s.shotOf("appConfirmationConfirm", "exit_dialog"));
        QVERIFY(s.press("appConfirmationConfirm"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.wizard() && s.page(), 15'000);
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(FakeSoundProcessingDevice::path("/measurement/cancel")), 1, 10'000);
    }

    // An input the measurement cannot use shows the banner in place of the
    // two rows and only detecting again leads on.
    void inputErrorBanner_data() {
        QTest::addColumn<QVariantList>("inputs");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shot");
        const QVariantList headset{QVariantMap{{"routeKey", "bt:headset"}, {"name", "Headset"}, {"type", "bluetooth"}, {"bluetooth", true}}};
        const QString bluetooth("Bluetooth microphones add transport processing and latency, so they cannot be used for room measurement. "
                                "Disconnect it and detect again.");
        QTest::newRow("bluetooth") << headset << bluetooth << "input_error";
        QTest::newRow("no microphone") << QVariantList()
                                       << "No microphone was found. Connect a microphone and detect again, or go back to leave the calibration."
                                       << "no_microphone";
    }
    void inputErrorBanner() {
        QFETCH(QVariantList, inputs);
        QFETCH(QString, message);
        QFETCH(QString, shot);
        WizardScreenStage& s = m_stages.fresh();
        s.stillMotion = true;
        QVERIFY(s.openWizard(QSize(1180, 820)));
        s.recorder.inputs = inputs;
        QVERIFY(s.press("coverage-next"));
        QVERIFY(s.press("channel-selection-next"));
        QQuickItem* banner = nullptr;
        QVERIFY(s.runUntil([&] { return (banner = findVisible(s.content(), "measurement-error-banner")) != nullptr; }));
        QCOMPARE(banner->property("message").toString(), message);
        QVERIFY(!findVisible(s.content(), "measurement-input-phone"));
        QVERIFY(!findVisible(s.content(), "measurement-input-usb"));
        QVERIFY(!findVisible(s.content(), "measurement-input-continue")->isEnabled());
        if (!shot.isEmpty()) {
            QVERIFY(s.shotOf("measurement-input-retry", shot));
            QVERIFY(s.narrow());
            QVERIFY(s.shotOf("measurement-input-retry", shot));
        }

        s.recorder.inputs = {QVariantMap{{"routeKey", "builtin:bottom"}, {"name", "Built-in"}, {"type", "builtIn"}, {"builtIn", true}}};
        QVERIFY(s.press("measurement-input-retry"));
        QVERIFY(s.runUntil([&] {
            QQuickItem* row = findVisible(s.content(), "measurement-input-phone");
            return row && row->property("selected").toBool();
        }));
        QVERIFY(!findVisible(s.content(), "measurement-error-banner"));
        QVERIFY(findVisible(s.content(), "measurement-input-continue")->isEnabled());
    }

    // With as many profiles stored as the player keeps, the result says the
    // oldest will be replaced.
    void completeAtTheProfileLimit() {
        WizardScreenStage& s = m_stages.fresh();
        s.stillMotion = true;
        s.storedProfiles = 5;
        QVERIFY(s.openWizard(QSize(1180, 820)));
        *s.quick.hangs = 0;
        QVERIFY(s.throughSetUp());
        for (int position = 0; position < 3; ++position) {
            QVERIFY(s.reach("positionReady"));
            QVERIFY(s.press("measurement-position-start"));
            // Left and right are swept apart: two sweeps a position.
            QVERIFY(s.runUntil([&] { return s.measuring.channels.size() == 2 * position + 1; }, 10));
            QVERIFY(s.runUntil([&] { return s.measuring.channels.size() == 2 * position + 2; }));
        }
        QVERIFY(s.reach("measurementComplete"));
        QVERIFY(s.press("measurement-generate-report"));
        QVERIFY(s.runUntil([&] { return s.stage() == "complete"; }, 1000));
        QQuickItem* note = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((note = findVisible(s.content(), "measurement-profile-limit")), 10'000);
        QCOMPARE(note->property("text").toString(), QString("Up to 5 profiles can be saved. Confirm replacing the oldest profile to continue."));
        // The pointer leaves the last press's place, where the result's buttons now are.
        QTest::mouseMove(s.window, QPoint(s.window->width() / 2, 2));
        QVERIFY(s.scrollToEnd());
        QVERIFY(s.shotOf("measurement-profile-limit", "complete_limit"));
        QVERIFY(s.narrow());
        QuickItems::waitForFrame(s.window);
        QVERIFY(s.scrollToEnd());
        QVERIFY(s.shotOf("measurement-profile-limit", "complete_limit"));
    }

};

QTEST_MAIN(TestScreenRoomMeasurementWizardBranches)
#include "tst_screen_room_measurement_wizard_branches.moc"
