/*
 * Drives the real app by pressing controls by their object names, then reads back texts,
 * properties and the requests logged by the fake player. A case takes the stage from fresh(), sets
 * its flags, opens the wizard and moves the fake clock with runUntil() or reach() until the page
 * it expects shows. The app outlives a case that passes, and the next one opens the wizard again
 * over fakes that are reset only in part. A case that changes the recorder's opens or the app's
 * language therefore puts it back itself.
 */
#include "wizard_screen_stage.h"
#include "generated/l10n/message_catalogue.h"
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <cmath>

// The measurement wizard's other ways out of its walk, in the real app over a
// fake room on a fake clock: leaving mid-sweep, an input it cannot use and a
// result at the player's profile limit.
using namespace ScreenProbe;

// A case can run alone or after the others: openWizard() builds the app when there is no window
// yet and otherwise goes back through the overview to the room screen.
class TestScreenRoomMeasurementWizardBranches : public QObject {
    Q_OBJECT
    WizardStageHolder m_stages;  // one app for the program's cases

private slots:
    void cleanup() { m_stages.cleanup(); }
    void cleanupTestCase() { m_stages.stage.reset(); }
    // Leaving during a sweep asks first and keeps what was measured.
    void exitDialogDuringASweep() {
        WizardScreenStage& s = m_stages.fresh();
        // Set between fresh(), which clears the flag, and openWizard(), which hands it to
        // MotionPreference; at any other place it would have no effect on this case.
        s.stillMotion = true;
        QVERIFY(s.openWizard(QSize(420, 860)));
        QVERIFY(s.throughSetUp());
        QVERIFY(s.press("measurement-position-start"));
        QVERIFY(s.reach("left"));
        // This press only opens the dialog. The case moves the fake clock only inside runUntil(),
        // so the sweep stands still while the dialog is read and its picture taken.
        QVERIFY(s.press("measurement-exit-with-progress"));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(s.content(), "appConfirmationMessage"),
                                  QString("The current position is incomplete, so no progress will be saved when exiting."), 10'000);
        QVERIFY(s.shotOf("appConfirmationConfirm", "exit_dialog"));
        QVERIFY(s.press("appConfirmationConfirm"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.wizard() && s.page(), 15'000);
        // Entering the room screen again empties the player's log, so a cancel sent in an earlier
        // case is not counted here.
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(FakeSoundProcessingDevice::path("/measurement/cancel")), 1, 10'000);
    }

    // An input the measurement cannot use shows the banner in place of the
    // two rows and only detecting again leads on.
    void inputErrorBanner_data() {
        QTest::addColumn<QVariantList>("inputs");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shot");
        // The only input of its row, so there is nothing usable to fall back on; the second row
        // has no input at all and expects a different message.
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
        // openWizard() ends by filling in a built-in and a USB microphone, so the row's own list
        // has to replace them after it and before the presses that lead to the input page.
        s.recorder.inputs = inputs;
        QVERIFY(s.press("coverage-next"));
        QVERIFY(s.press("channel-selection-next"));
        QQuickItem* banner = nullptr;
        QVERIFY(s.runUntil([&] { return (banner = findVisible(s.content(), "measurement-error-banner")) != nullptr; }));
        QCOMPARE(banner->property("message").toString(), message);
        QVERIFY(!findVisible(s.content(), "measurement-input-phone"));
        QVERIFY(!findVisible(s.content(), "measurement-input-usb"));
        // Continue stays on the page but disabled, unlike the two rows, which must not be found at
        // all.
        QVERIFY(!findVisible(s.content(), "measurement-input-continue")->isEnabled());
        if (!shot.isEmpty()) {
            QVERIFY(s.shotOf("measurement-input-retry", shot));
            QVERIFY(s.narrow());
            // Both pictures can share a name because the window size becomes part of the file's:
            // the first ends in 1180x820, this one in 420x860.
            QVERIFY(s.shotOf("measurement-input-retry", shot));
        }

        // A usable microphone turns up while the banner still shows. The retry below has to find
        // it, select it without a press on its row and enable Continue again.
        s.recorder.inputs = {QVariantMap{{"routeKey", "builtin:bottom"}, {"name", "Built-in"}, {"type", "builtIn"}, {"builtIn", true}}};
        QVERIFY(s.press("measurement-input-retry"));
        QVERIFY(s.runUntil([&] {
            QQuickItem* row = findVisible(s.content(), "measurement-input-phone");
            return row && row->property("selected").toBool();
        }));
        QVERIFY(!findVisible(s.content(), "measurement-error-banner"));
        QVERIFY(findVisible(s.content(), "measurement-input-continue")->isEnabled());
    }

    // A calibrated UMIK-1 whose sweep cannot be recorded: the failed page names the
    // microphone by the name it reports, with its calibration's serial and
    // orientation, in green, in English and Arabic, wide and narrow.
    void failedPageNamesTheCalibratedMicrophone() {
        // Declared first, so the folder and the calibration file in it last until everything else
        // in the case is done.
        QTemporaryDir dir;
        QFile file(dir.filePath("umik_90deg.txt"));
        // The header gives the serial but no orientation; the 90° expected further down can come
        // only from the file's name.
        QByteArray umik = "Sens Factor =-1.5dB, SERNO: 7001234\n";
        // Writes 121 points evenly spaced on a logarithmic scale from 20 to 20000: i = 0 gives
        // 20.00, i = 60 gives 632.46 and i = 120 gives 20000.00, each with the value 0.5.
        for (int i = 0; i <= 120; ++i) umik += QByteArray::number(20 * std::pow(1000.0, i / 120.0), 'f', 2) + " 0.5\n";
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(umik) == umik.size());
        file.close();
        WizardScreenStage& s = m_stages.fresh();
        s.stillMotion = true;
        // The recorder lives on with the stage and entering again does not reset opens. The guard
        // restores it on every way out, including a failed check, which returns from the case at
        // once.
        const auto opens = qScopeGuard([&] { s.recorder.opens = true; });
        QVERIFY(s.openWizard(QSize(1440, 900)));
        // The blanks around and inside the name are deliberate: the failed page must show it as
        // "UMIK-1 Gain 18dB".
        s.recorder.inputs = {QVariantMap{{"routeKey", "usb:umik"}, {"name", " UMIK-1  Gain 18dB "}, {"type", "usb"}, {"usb", true},
                                         {"umik1", true}}};
        QVERIFY(s.press("coverage-next"));
        QVERIFY(s.press("channel-selection-next"));
        QVERIFY(s.runUntil([&] {
            QQuickItem* row = findVisible(s.content(), "measurement-input-usb");
            return row && row->property("selected").toBool();
        }));
        // A UMIK-1 asks for its calibration file first; without a file dialog its path is typed.
        QVERIFY(s.press("measurement-input-continue"));
        QQuickItem* field = nullptr;
        QVERIFY(s.runUntil([&] { return (field = findVisible(s.content(), "appConfirmationField")) != nullptr; }));
        field->setProperty("text", file.fileName());
        QVERIFY(s.press("appConfirmationConfirm"));
        QVERIFY(s.runUntil([&] { return findVisible(s.content(), "measurement-preparation-screen") != nullptr; }));
        QVERIFY(s.press("measurement-preparation-ready"));
        QVERIFY(s.press("measurement-tone-test-play"));
        QVERIFY(s.runUntil([&] { return textOf(s.content(), "tone-test-status") == "Test sound complete"; }));
        QVERIFY(s.press("measurement-tone-test-continue"));
        QVERIFY(s.reach("positionReady"));
        // Turned off only now, with the tone test passed and the first position ready, so that the
        // failure belongs to the sweep and not to the set-up.
        s.recorder.opens = false;
        QVERIFY(s.press("measurement-position-start"));
        QVERIFY(s.reach("failed"));

        QQuickItem* status = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((status = findVisible(s.content(), "measurement-input-panel-status")), 10'000);
        QCOMPARE(textOf(s.content(), "measurement-input-panel-title"), QString("UMIK-1 Gain 18dB"));
        QCOMPARE(status->property("text").toString(), QString("UMIK-1 Gain 18dB · serial 7001234 · 90° calibrated"));
        QCOMPARE(status->property("color").value<QColor>(), QColor("#4CD483"));
        QVERIFY(s.shotOf("room-measurement-stage-screen", "failed_calibrated_umik"));
        QVERIFY(s.narrow(QSize(720, 900)));
        QVERIFY(s.shotOf("room-measurement-stage-screen", "failed_calibrated_umik"));
        s.app().localeProvider().setLanguageTag(QStringLiteral("ar"));
        const auto english = qScopeGuard([&] { s.app().localeProvider().setLanguageTag(QStringLiteral("en")); });
        // The expected line comes from the Arabic catalogue with serial and angle filled in. The
        // message's own microphone name, in spellings such as "UMIK-1" or "umik 1", is then
        // swapped for the reported one, as the page does.
        const QString arabic = MessageCatalogue::lookup(QStringLiteral("ar"), {})
                                   .message("measurementCalibrationSummary", {"7001234", QString::fromUtf8("90°")})
                                   .replace(QRegularExpression("umik[-_ ]*1", QRegularExpression::CaseInsensitiveOption),
                                            "UMIK-1 Gain 18dB");
        QTRY_COMPARE(status->property("text").toString(), arabic);
        QVERIFY(s.shotOf("room-measurement-stage-screen", "failed_calibrated_umik_ar"));
        QVERIFY(s.narrow(QSize(1440, 900)));
        QVERIFY(s.shotOf("room-measurement-stage-screen", "failed_calibrated_umik_ar"));
    }

    // With as many profiles stored as the player keeps, the result says the
    // oldest will be replaced.
    void completeAtTheProfileLimit() {
        WizardScreenStage& s = m_stages.fresh();
        s.stillMotion = true;
        s.storedProfiles = 5;
        // Opening sets quick.hangs to 1, so the zero below has to follow it; the design then
        // finishes at the first try, without the time-out and Retry of the full walk.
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
        // The narrow window lays the list out anew with another height, so the earlier scroll
        // position no longer marks its end.
        QVERIFY(s.scrollToEnd());
        QVERIFY(s.shotOf("measurement-profile-limit", "complete_limit"));
    }

};

QTEST_MAIN(TestScreenRoomMeasurementWizardBranches)
#include "tst_screen_room_measurement_wizard_branches.moc"
