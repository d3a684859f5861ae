#pragma once
#include "wizard_screen_stage.h"

// The whole wizard walked at one window size by pressing its controls: the
// sweeps played through the fake room on the fake clock, the design repeated
// after a time-out, the candidate saved on the fake player and the overview
// read again. Each size is a program of its own, so each stays inside a
// minute on two cores.
inline void walkEveryStage(WizardScreenStage& s, QSize size) {
    using namespace ScreenProbe;
    // Still, but where the test looks at the rings' motion.
    s.stillMotion = true;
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
    // Both kinds a measurement can use carry the blue glyph.
    for (const char* row : {"measurement-input-usb", "measurement-input-phone"})
        QCOMPARE(glyphTint(findVisible(s.content(), row), "choice-glyph"), QColor("#2A73FF"));
    QVERIFY(s.shotOf("measurement-input-screen", "input"));
    // A generic USB microphone is offered a calibration file first.
    QVERIFY(s.press("measurement-input-continue"));
    QTRY_COMPARE_WITH_TIMEOUT(textOf(s.content(), "appConfirmationTitle"), QString("USB Audio Mic"), 10'000);
    QVERIFY(s.shotOf("appConfirmationConfirm", "input_calibration_dialog"));
    QVERIFY(s.press("appConfirmationCancel"));
    QVERIFY(s.shotOf("measurement-preparation-screen", "preparation"));
    QVERIFY(s.press("measurement-preparation-ready"));

    QVERIFY(s.shotOf("measurement-tone-test-screen", "tone_test"));
    QVERIFY(!findVisible(s.content(), "measurement-tone-test-continue")->isEnabled());
    QCOMPARE(findVisible(s.content(), "calibration-progress-animated")->property("currentStep").toInt(), 3);
    // The rings move only while the test sound plays.
    MotionPreference::instance().setReducedMotion(false);
    QVERIFY(!findVisible(s.content(), "magic-rings-active"));
    QVERIFY(s.press("measurement-tone-test-play"));
    QTRY_COMPARE_WITH_TIMEOUT(textOf(s.content(), "tone-test-status"), QString("Playing both speakers together"), 10'000);
    QTRY_VERIFY_WITH_TIMEOUT(findVisible(s.content(), "magic-rings-active"), 10'000);
    // The moving rings are the atlas's frames; the still ones drop the atlas.
    QQuickItem* atlas = findVisible(s.content(), "tone-test-magic-rings")->findChild<QQuickItem*>("magic-rings-atlas-paint");
    QVERIFY(atlas);
    QTRY_VERIFY_WITH_TIMEOUT(atlas->isVisible(), 10'000);
    QVERIFY(atlas->property("source").toUrl().toString().endsWith("magic-rings-combined-active-atlas-v2.png"));
    QVERIFY(s.runUntil([&] { return textOf(s.content(), "tone-test-status") == "Test sound complete"; }));
    QTRY_VERIFY(!findVisible(s.content(), "magic-rings-active"));
    QVERIFY(atlas->property("source").toUrl().isEmpty());
    MotionPreference::instance().setReducedMotion(true);
    QCOMPARE(s.player.requestCount(FakeSoundProcessingDevice::path("/measurement/level-preview/confirm")), 1);
    QVERIFY(s.press("measurement-tone-test-continue"));

    for (int position = 0; position < 3; ++position) {
        QVERIFY(s.reach("positionReady"));
        QCOMPARE(textOf(s.content(), "measurement-position-eyebrow"), QString("Position %1 of 3").arg(position + 1));
        QCOMPARE(textOf(s.content(), "measurement-position-caption"),
                 QStringList({"Centre position", "Left position", "Right position"}).at(position));
        if (position == 0) QVERIFY(s.shotOf("measurement-position-screen", "position"));
        QVERIFY(s.press("measurement-position-start"));
        QVERIFY(s.runUntil([&] { return s.measuring.channels.size() == position + 1; }, 10));
        if (position == 1) {
            MotionPreference::instance().setReducedMotion(false);
            s.clock.advance(4000);
            QTRY_COMPARE(textOf(s.content(), "measurement-running-eyebrow"), QString("Position 2/3 · Combined measurement"));
            QTRY_VERIFY_WITH_TIMEOUT(findVisible(s.content(), "magic-rings-atlas-paint"), 10'000);
            QVERIFY(s.shotOf("measurement-running-screen", "running"));
            MotionPreference::instance().setReducedMotion(true);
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
    // The failed page names the chosen microphone with its blanks tidied, under the warning.
    QCOMPARE(textOf(s.content(), "measurement-input-panel-title"), QString("USB Audio Mic"));
    QCOMPARE(glyphTint(s.content(), "measurement-input-panel-glyph"), QColor("#2A73FF"));
    QVERIFY(findVisible(s.content(), "measurement-failure-picture"));
    QCOMPARE(findVisible(s.content(), "calibration-progress-animated")->property("currentStep").toInt(), 5);
    QVERIFY(s.press("measurement-retry"));
    QVERIFY(s.reach("complete"));
    QCOMPARE(s.measuring.channels.size(), 3);
    QCOMPARE(s.measuring.staged.size(), 1);
    QVERIFY(s.shotOf("room-measurement-stage-screen", "complete"));

    QVERIFY(s.scrollToEnd());
    QVERIFY(s.press("measurement-save-candidate"));
    QQuickItem* field = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((field = findVisible(s.content(), "appConfirmationField")), 10'000);
    QCOMPARE(field->property("text").toString(), QString("Room profile 1"));
    QVERIFY(s.shotOf("appConfirmationConfirm", "name_dialog"));
    QVERIFY(s.press("appConfirmationConfirm"));
    QTRY_COMPARE_WITH_TIMEOUT(s.measuring.commits.size(), 1, 10'000);
    QCOMPARE(s.lastBody("/profile/candidate/commit").value("mode").toString(), QString("new"));
    QCOMPARE(s.lastBody("/profile/candidate/commit").value("name").toString(), QString("Room profile 1"));
    // The wizard closes and the room screen reads the new profile.
    QTRY_VERIFY_WITH_TIMEOUT(!s.wizard() && s.page(), 15'000);
    QTRY_COMPARE_WITH_TIMEOUT(textOf(s.page(), "room-calibration-profile-count"), QString("1/5"), 10'000);

    // Back on the overview, it reads the player again and shows what it now does.
    s.sound.status["peqSupported"] = true;
    s.sound.status["toneEqEnabled"] = true;
    s.sound.status["toneEqActive"] = true;
    s.sound.status["eqActiveMode"] = "parametric";
    s.player.clearLog();
    QVERIFY(s.press("room-calibration-back"));
    QTRY_VERIFY_WITH_TIMEOUT(findVisible(s.content(), "sound-overview"), 10'000);
    QQuickItem* overview = findVisible(s.content(), "sound-overview");
    QTRY_COMPARE_WITH_TIMEOUT(textOf(overview, "sound-overview-title"), QString("Sound processing active"), 10'000);
    QCOMPARE(textOf(overview, "sound-overview-status"), QString("Applying: Parametric EQ"));
    QVERIFY(findVisible(overview, "sound-parametric-card"));
    QTRY_VERIFY(s.player.requestCount(FakeSoundProcessingDevice::path("/status")) >= 1);
}
