#include "../room_screen_stage.h"
#include "fake_clock.h"
#include "features/room_correction/wizard/room_measurement_services.h"
#include "my_app.h"
#include "presentation/widgets/motion_preference.h"
#include "providers/sound_processing_provider.h"
#include "room_correction/fake_measurement_room.h"
#include "room_correction/fake_room_recorder_backend.h"
#include "room_correction/quick_room_designer.h"
#include "room_correction/room_measurement_services_access.h"
#include "room_correction/simulated_room.h"
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>

// The measurement wizard in the real app, opened from the room correction
// screen: every stage walked by pressing its controls, the sweeps played
// through a fake room on a fake clock, the design repeated after a time-out
// and the candidate saved on the fake player.
using namespace ScreenProbe;

namespace {
struct WizardScreenStage : RoomScreenStage {
    FakeClock clock;
    FakeRoomRecorderBackend recorder;
    FakeMeasurementRoom measuring{sound, recorder};
    QuickRoomDesigner quick;
    // A case that does not look at the wizard's motion runs it still: the
    // header's rings loop for as long as the wizard shows, and each of their
    // frames is a whole window drawn in software.
    bool stillMotion = false;
    // The profiles the player holds when the wizard opens.
    int storedProfiles = 0;
    const QJsonObject firstStatus = sound.status;
    // The app goes first: its wizard and its clean-ups still use the fakes above.
    ~WizardScreenStage() {
        screen.reset();
        MotionPreference::instance().setReducedMotion(false);
    }

    // The first case builds the app and walks to the room correction screen;
    // the next ones open the wizard there again over fakes as new.
    bool openWizard(QSize windowSize) {
        MotionPreference::instance().setReducedMotion(stillMotion);
        *quick.hangs = 1;
        if (!window) {
            if (storedProfiles > 0) room.storeProfiles(storedProfiles);
            if (!open(windowSize)) return false;
            // Answered: the app sends at most four requests to a player at once, and
            // play-mode reads left hanging across the program's cases would hold all
            // four, so that the next case's reads wait behind them.
            player.setRoute("GET", "/music/play_mode", FakeReply::json(R"({"code":200,"playMode":0})"));
            measuring.install(player);
            RoomCorrectionDesignRunner::Settings design;
            design.designer = quick.designer();
            auto* services = &app().roomMeasurementServices();
            RoomMeasurementServicesTestAccess::replace(*services, clock, recorder, design);
            listName = QStringLiteral("measurement-content");
        } else if (!reenter(windowSize)) {
            return false;
        }
        recorder.inputs = {QVariantMap{{"routeKey", "builtin:bottom"}, {"name", "Built-in"}, {"type", "builtIn"}, {"builtIn", true}},
                           QVariantMap{{"routeKey", "usb:mic"}, {"name", "  USB   Audio  Mic "}, {"type", "usb"}, {"usb", true}}};
        // A press while the room screen still slides in can be lost: press again.
        if (!QTest::qWaitFor([&] {
                if (!wizard()) press("room-calibration-primary-action");
                return QTest::qWaitFor([&] { return wizard() != nullptr; }, 3000);
            }, 20'000))
            return false;
        return QTest::qWaitFor([&] { return wizard() && settled(wizard()); }, 15'000);
    }
    // Back on the room correction screen as a new case finds it: the player's
    // state as new, the last wizard closed, the screen opened again from the
    // overview, the player's profiles read after the reset, the log empty.
    bool reenter(QSize windowSize) {
        const auto failed = [this](const char* step) {
            qWarning().noquote() << "[WizardScreenStage] not back on the room screen:" << step
                                 << "| shown:" << QuickItems::shownNames(content()).join(u' ');
            return false;
        };
        sound.status = firstStatus;
        if (storedProfiles > 0) room.storeProfiles(storedProfiles);
        const int reads = player.requestCount(FakeSoundProcessingDevice::path("/profiles"));
        if (QQuickItem* open = wizard()) {
            QMetaObject::invokeMethod(open, "closeWith", Q_ARG(QVariant, QVariant()));
            if (!QTest::qWaitFor([&] { return !wizard() && page() && settled(page()); }, 15'000)) return failed("wizard closed");
        }
        if (page() && !press("room-calibration-back")) return failed("back pressed");
        QQuickItem* overview = nullptr;
        if (!QTest::qWaitFor([&] {
                overview = findVisible(content(), "sound-overview");
                return !page() && overview && qAbs(overview->mapToScene(QPointF(0, 0)).x()) < 0.5 && settled(overview);
            }, 15'000))
            return failed("overview");
        measuring.channels.clear();
        measuring.staged.clear();
        measuring.commits.clear();
        measuring.discards = 0;
        recorder.log.clear();
        size = windowSize;
        window->resize(size);
        if (!QTest::qWaitFor([&] { return window->size() == size; }, 10'000)) return failed("resized");
        QuickItems::waitForFrame(window);
        click(findVisible(overview, "sound-room-card"));
        if (!QTest::qWaitFor([&] { return page() && qAbs(page()->mapToScene(QPointF(0, 0)).x()) < 0.5 && settled(page()); }, 15'000))
            return failed("room screen");
        if (!QTest::qWaitFor([&] { return player.requestCount(FakeSoundProcessingDevice::path("/profiles")) > reads; }, 10'000))
            return failed("profiles read");
        player.clearLog();
        return true;
    }
    QQuickItem* wizard() const { return findVisible(content(), "room-measurement-wizard"); }
    QString stage() const { return wizard() ? wizard()->property("stage").toString() : QString(); }
    // Runs the wizard's clock until `done`, letting the player answer between
    // steps. Only the design works on real time against this clock (its
    // time-out is on it), so only while it runs does a step give it up to
    // 10 ms; the player's replies have their time-outs on the real clock.
    // A sweep's seconds then pass in a few frames instead of one a step.
    bool runUntil(const std::function<bool()>& done, qint64 stepMs = 100) {
        QDeadlineTimer limit(60'000);  // the design runs on a real thread, slow on a busy machine
        QTimer wake;  // a step waits for the next event, at most this long
        wake.start(2);
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (done()) return true;
            if (stage() == "processing" && QTest::qWaitFor(done, 10)) return true;
            clock.advance(stepMs);
        } while (!limit.hasExpired());
        return done();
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
    // The same page in the narrow window, for its picture, without walking there again.
    bool narrow() {
        size = QSize(420, 860);
        window->resize(size);
        return QTest::qWaitFor([&] { return window->size() == size; }, 10'000);
    }
    // From the first page to the first position, with the built-in microphone.
    bool throughSetUp() {
        if (!press("coverage-next") || !press("channel-selection-next")) return false;
        if (!runUntil([&] { return findVisible(content(), "measurement-input-usb") != nullptr; })) return false;
        if (!press("measurement-input-phone")) return false;
        if (!runUntil([&] {
                QQuickItem* row = findVisible(content(), "measurement-input-phone");
                return row && row->property("selected").toBool();
            }))
            return false;
        if (!press("measurement-input-continue") || !press("measurement-preparation-ready") || !press("measurement-tone-test-play"))
            return false;
        if (!runUntil([&] { return textOf(content(), "tone-test-status") == "Test sound complete"; })) return false;
        return press("measurement-tone-test-continue");
    }
    // The wizard's list scrolled to its end, where the result's buttons are,
    // once its content has stopped growing.
    bool scrollToEnd() {
        QQuickItem* list = findVisible(content(), "measurement-content");
        double last = -1;
        return list && QTest::qWaitFor([&] {
            const double height = list->property("contentHeight").toDouble();
            list->setProperty("contentY", std::max(0.0, height - list->height()));
            QuickItems::waitForFrame(window);
            const bool still = height == last;
            last = height;
            return still;
        }, 10'000);
    }
};

// The colour an input glyph is drawn in.
QColor glyphTint(QQuickItem* within, const char* name) {
    QQuickItem* glyph = within ? findVisible(within, name) : nullptr;
    return glyph ? glyph->property("color").value<QColor>() : QColor();
}

// The GUI thread's frame cadence: the intervals between the window's
// animation steps, until `done` or `maxMs` of real time.
struct FrameTimes {
    int frames = 0;
    double meanMs = 0;
    double p95Ms = 0;
    double worstMs = 0;
};
FrameTimes frameTimes(QQuickWindow* window, const std::function<bool()>& done, qint64 maxMs) {
    QList<qint64> stamps;
    QElapsedTimer timer;
    timer.start();
    const auto connection = QObject::connect(window, &QQuickWindow::afterAnimating, window, [&] { stamps << timer.nsecsElapsed(); });
    QTest::qWaitFor([&] { return done() || timer.elapsed() >= maxMs; }, int(maxMs) + 1000);
    QObject::disconnect(connection);
    QList<double> gaps;
    for (qsizetype i = 1; i < stamps.size(); ++i) gaps << (stamps[i] - stamps[i - 1]) / 1e6;
    FrameTimes out;
    out.frames = int(gaps.size());
    if (gaps.isEmpty()) return out;
    std::sort(gaps.begin(), gaps.end());
    double sum = 0;
    for (double g : gaps) sum += g;
    out.meanMs = sum / gaps.size();
    out.p95Ms = gaps[qsizetype(0.95 * double(gaps.size() - 1))];
    out.worstMs = gaps.last();
    return out;
}
}  // namespace

class TestScreenRoomMeasurementWizard : public QObject {
    Q_OBJECT
    // One app, window and fake player for the program; a case that failed
    // leaves them for the next case to build again.
    std::unique_ptr<WizardScreenStage> m_stage;
    WizardScreenStage& freshStage() {
        if (!m_stage) m_stage = std::make_unique<WizardScreenStage>();
        m_stage->stillMotion = false;
        m_stage->storedProfiles = 0;
        return *m_stage;
    }
private slots:
    void cleanup() {
        if (QTest::currentTestFailed()) m_stage.reset();
    }
    void cleanupTestCase() { m_stage.reset(); }
    void walksEveryStage_data() { QmlScreenStage::addWindowSizes(); }
    void walksEveryStage() {
        QFETCH(QSize, size);
        WizardScreenStage& s = freshStage();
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

    // Leaving during a sweep asks first and keeps what was measured.
    void exitDialogDuringASweep() {
        WizardScreenStage& s = freshStage();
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
        WizardScreenStage& s = freshStage();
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
        WizardScreenStage& s = freshStage();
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

#ifdef VSN_BENCHMARKS
    // Opt-in (VSN_BENCH=1, under xvfb-run), nothing timed is asserted: the
    // wizard's animated first page, its frame times idle, then while one full
    // design (three positions, two channels, 7.5 s captures) runs on the
    // design worker through the runner the wizard uses.
    void designFrameTimeBenchmark() {
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        m_stage.reset();  // one app at a time
        WizardScreenStage s;
        QVERIFY(s.openWizard(QSize(1180, 820)));
        QVERIFY(findVisible(s.content(), "measurement-coverage-screen"));
        const RoomCorrectionDesignRequest request = simulatedDesignRequest(resonantRooms());
        const FrameTimes idle = frameTimes(s.window, [] { return false; }, 8000);
        RoomCorrectionDesignRunner runner(Clock::system());
        std::optional<RoomCorrectionDesignRunner::RunResult> result;
        QElapsedTimer designTime;
        designTime.start();
        runner.run(request, {}).then([&result](RoomCorrectionDesignRunner::RunResult r) { result = std::move(r); });
        const FrameTimes busy = frameTimes(s.window, [&] { return result.has_value(); }, 120'000);
        const qint64 designMs = designTime.elapsed();
        QVERIFY(result && result->ok());
        const auto line = [](const char* name, const FrameTimes& f) {
            return QStringLiteral("%1: %2 frames, mean %3 ms, p95 %4 ms, worst %5 ms")
                .arg(name).arg(f.frames).arg(f.meanMs, 0, 'f', 2).arg(f.p95Ms, 0, 'f', 2).arg(f.worstMs, 0, 'f', 1);
        };
        qInfo().noquote() << "BENCH" << line("idle", idle);
        qInfo().noquote() << "BENCH" << line("design", busy) << QStringLiteral("(design %1 ms)").arg(designMs);
        qInfo().noquote() << "BENCH mean ratio" << QString::number(busy.meanMs / std::max(idle.meanMs, 0.001), 'f', 2)
                          << "p95 ratio" << QString::number(busy.p95Ms / std::max(idle.p95Ms, 0.001), 'f', 2);
    }
#endif
};

QTEST_MAIN(TestScreenRoomMeasurementWizard)
#include "tst_screen_room_measurement_wizard.moc"
