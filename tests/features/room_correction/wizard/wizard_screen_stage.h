#pragma once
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
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <QTest>
#include <memory>

// The measurement wizard in the real app, opened from the room correction
// screen, its sweeps played through a fake room on a fake clock.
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
            displayHz = 20;  // each frame is drawn in software; no check looks at a single one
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
                overview = ScreenProbe::findVisible(content(), "sound-overview");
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
        click(ScreenProbe::findVisible(overview, "sound-room-card"));
        if (!QTest::qWaitFor([&] { return page() && qAbs(page()->mapToScene(QPointF(0, 0)).x()) < 0.5 && settled(page()); }, 15'000))
            return failed("room screen");
        if (!QTest::qWaitFor([&] { return player.requestCount(FakeSoundProcessingDevice::path("/profiles")) > reads; }, 10'000))
            return failed("profiles read");
        player.clearLog();
        return true;
    }
    QQuickItem* wizard() const { return ScreenProbe::findVisible(content(), "room-measurement-wizard"); }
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
        if (!QTest::qWaitFor([&] { return ScreenProbe::findVisible(content(), screenKey) != nullptr; }, 10'000)) return false;
        QuickItems::waitForFrame(window);
        return !wizardShot(name).isEmpty();
    }
    // The same page in the narrow window, for its picture, without walking there again.
    bool narrow(QSize to = QSize(420, 860)) {
        size = to;
        window->resize(size);
        return QTest::qWaitFor([&] { return window->size() == size; }, 10'000);
    }
    // From the first page to the first position, with the built-in microphone.
    bool throughSetUp() {
        if (!press("coverage-next") || !press("channel-selection-next")) return false;
        if (!runUntil([&] { return ScreenProbe::findVisible(content(), "measurement-input-usb") != nullptr; })) return false;
        if (!press("measurement-input-phone")) return false;
        if (!runUntil([&] {
                QQuickItem* row = ScreenProbe::findVisible(content(), "measurement-input-phone");
                return row && row->property("selected").toBool();
            }))
            return false;
        if (!press("measurement-input-continue") || !press("measurement-preparation-ready") || !press("measurement-tone-test-play"))
            return false;
        if (!runUntil([&] { return ScreenProbe::textOf(content(), "tone-test-status") == "Test sound complete"; })) return false;
        return press("measurement-tone-test-continue");
    }
    // The wizard's list scrolled to its end, where the result's buttons are,
    // once its content has stopped growing.
    bool scrollToEnd() {
        QQuickItem* list = ScreenProbe::findVisible(content(), "measurement-content");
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
inline QColor glyphTint(QQuickItem* within, const char* name) {
    QQuickItem* glyph = within ? ScreenProbe::findVisible(within, name) : nullptr;
    return glyph ? glyph->property("color").value<QColor>() : QColor();
}


// One app, window and fake player for a program; a case that failed leaves
// them for the next case to build again (cleanup() after each case).
struct WizardStageHolder {
    std::unique_ptr<WizardScreenStage> stage;
    WizardScreenStage& fresh() {
        if (!stage) stage = std::make_unique<WizardScreenStage>();
        stage->stillMotion = false;
        stage->storedProfiles = 0;
        return *stage;
    }
    void cleanup() {
        if (QTest::currentTestFailed()) stage.reset();
    }
};
