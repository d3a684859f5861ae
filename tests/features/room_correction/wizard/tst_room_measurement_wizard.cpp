#include "api_test_fixture.h"
#include "ble_task_probe.h"
#include "fake_sound_processing_device.h"
#include "platform/file_selector_plugin.h"
#include "platform/plugin_registry.h"
#include "features/room_correction/wizard/room_measurement_services.h"
#include "features/room_correction/wizard/room_measurement_wizard_controller.h"
#include "room_correction/fake_measurement_room.h"
#include "room_correction/fake_room_profiles_device.h"
#include "room_correction/fake_room_recorder_backend.h"
#include "room_correction/quick_room_designer.h"
#include "room_correction/room_measurement_services_access.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QDeadlineTimer>
#include <QNetworkReply>
#include <QTimer>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <cmath>

// The measurement wizard over a fake player whose measurement routes play
// sweeps into a fake recorder through a simulated room, on the fake clock.
namespace {
using Wizard = RoomMeasurementWizardController;

QVariantMap input(const QString& routeKey, bool usb, bool umik1 = false) {
    return {{"routeKey", routeKey}, {"name", routeKey}, {"type", usb ? "usb" : "builtIn"}, {"builtIn", !usb}, {"usb", usb}, {"umik1", umik1}};
}

// The desktop's file dialog, as a test answers it.
class ScriptedFileDialog final : public FileSelectorPlugin {
public:
    QStringList answers;  // one per dialog; an empty one cancels
    QStringList filters;
    int opened = 0;
    bool isAvailable() const override { return true; }
    QCoro::Task<QString> openFile(QString, QStringList nameFilters) override {
        ++opened;
        filters = nameFilters;
        co_return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};

struct WizardStage {
    ApiTestFixture api;
    FakeSoundProcessingDevice sound;
    FakeRoomProfilesDevice profiles{sound};
    FakeRoomRecorderBackend recorder;
    FakeMeasurementRoom room{sound, recorder};
    QuickRoomDesigner quick;
    std::unique_ptr<SoundProcessingProvider> provider;
    std::unique_ptr<PermissionScriptedServices> services;
    std::unique_ptr<Wizard> wizard;
    QVariantList closes;
    QStringList snacks;
    QStringList dialogs;  // names of the dialogs asked, in order

    bool start(bool realDesign = false) {
        if (!api.start()) return false;
        sound.install(api.player);
        profiles.install(api.player);
        room.install(api.player);
        recorder.inputs = {input("builtin:bottom", false)};
        provider = std::make_unique<SoundProcessingProvider>(*api.clients->soundProcessing, api.clock);
        services = std::make_unique<PermissionScriptedServices>(api.clock, recorder);
        RoomCorrectionDesignRunner::Settings design;
        design.timeoutMs = realDesign ? 3'600'000 : 60'000;
        if (!realDesign) design.designer = quick.designer();
        RoomMeasurementServicesTestAccess::replace(*services, api.clock, recorder, design);
        open();
        return true;
    }
    void open() {
        closes.clear();
        wizard = std::make_unique<Wizard>();
        wizard->setSound(provider.get());
        wizard->setServices(services.get());
        QObject::connect(wizard.get(), &Wizard::closeRequested, wizard.get(), [this](const QVariant& r) { closes << r; });
        QObject::connect(wizard.get(), &Wizard::snackRequested, wizard.get(), [this](const QString& k) { snacks << k; });
        QObject::connect(wizard.get(), &Wizard::dialogChanged, wizard.get(), [this] {
            if (!wizard->dialog().isEmpty()) dialogs << wizard->dialog().value("name").toString();
        });
        wizard->start();
    }
    // Lets the player answer and the fake clock run, `stepMs` a turn, until
    // `done`. A turn waits for what runs on real time, up to 10 ms: the
    // replies in flight and a design on its own thread. A turn with nothing
    // in flight waits for nothing, so the thousands of turns of a walk cost
    // only the loopback round trips; a loaded machine still cannot run the
    // fake clock past a reply's deadline before the reply lands.
    bool runUntil(const std::function<bool()>& done, qint64 budgetMs = 120'000, qint64 stepMs = 100) {
        for (qint64 t = 0; t <= budgetMs; t += stepMs) {
            if (waitUntilQuiet(done, 10)) return true;
            api.clock.advance(stepMs);
        }
        return done();
    }
    bool quiet() const {
        if (wizard && stage() == "processing") return false;
        const auto replies = api.api->findChildren<QNetworkReply*>();  // each host's network is the service's
        return std::none_of(replies.begin(), replies.end(), [](const QNetworkReply* r) { return r->isRunning(); });
    }
    // Runs the event loop until `done`, or until nothing runs on real time
    // (then false), or `maxMs` have passed; it wakes as each event comes
    // instead of sleeping in slices.
    bool waitUntilQuiet(const std::function<bool()>& done, int maxMs) {
        if (done()) return true;
        QDeadlineTimer deadline(maxMs, Qt::PreciseTimer);
        QTimer wake;  // bounds each wait for an event
        wake.start(1);
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (done()) return true;
            if (quiet()) return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        } while (!deadline.hasExpired());
        return done();
    }
    bool settle(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10'000); }
    bool answer(const QString& dialog, const QVariant& value) {
        if (!settle([&] { return wizard->dialog().value("name") == dialog; })) return false;
        const qsizetype asked = dialogs.size();
        wizard->answerDialog(value);
        return settle([&] { return wizard->dialog().isEmpty() || dialogs.size() > asked; });
    }
    QString stage() const { return wizard->stageName(); }
    int requests(const char* route) const { return api.player.requestCount(FakeSoundProcessingDevice::path(route)); }
    QStringList sequence() const {
        QStringList out;
        for (const RecordedRequest& r : api.player.requests()) {
            const QString& p = r.path;
            if (p.contains(u"/measurement/") && !p.endsWith(u"/status")) out << p.section(u'/', -1);
        }
        return out;
    }
    // Through the set-up stages to the first position with the level approved.
    bool reachPosition(bool combined = false) {
        wizard->continueAfterCoverage();
        wizard->setChannelMode(combined ? "combined" : "separate");
        wizard->continueAfterChannelSelection();
        if (!runUntil([&] { return !wizard->detectingInput(); })) return false;
        wizard->continueWithSelectedInput();
        if (!settle([&] { return stage() == "preparation"; })) return false;
        wizard->continueAfterPreparation();
        wizard->playToneTest();
        if (!runUntil([&] { return wizard->levelApproved(); })) return false;
        wizard->continueAfterToneTest();
        return stage() == "positionReady";
    }
    bool measure(int positions) {
        for (int i = 0; i < positions; ++i) {
            const int before = wizard->leftCaptureCount();
            wizard->measureCurrentPosition();
            if (!runUntil([&] { return wizard->leftCaptureCount() > before && !wizard->busy(); })) return false;
        }
        return true;
    }
    bool reachComplete(bool combined = true) {
        return reachPosition(combined) && measure(3) && [&] {
            wizard->generateReport();
            return runUntil([&] { return stage() == "complete"; });
        }();
    }
};
}  // namespace

class TestRoomMeasurementWizard : public QObject {
    Q_OBJECT
private slots:
    // Separate mode end to end: left then right at each position, pauses
    // between positions, the real design, the staged candidate and its save.
    void measuresThreePositionsAndSaves() {
        WizardStage s;
        QVERIFY(s.start(true));
        s.room.startDelayMs.reset();
        s.room.tailSilenceMs.reset();
        QVERIFY(s.reachPosition());
        QCOMPARE(s.wizard->progress(), 0.06);

        double lastRight = 0;
        QObject::connect(s.wizard.get(), &Wizard::changed, s.wizard.get(), [&] {
            if (s.stage() == "right" && s.wizard->positionIndex() == 2) lastRight = s.wizard->progress();
        });
        // The player answered no timing: the first status read comes 7500 ms after the start.
        s.wizard->measureCurrentPosition();
        QVERIFY(s.runUntil([&] { return s.requests("/measurement/start") == 1; }, 1000, 10));
        const qint64 startedAt = s.api.clock.nowMs();
        QVERIFY(s.runUntil([&] { return s.requests("/measurement/status") == 1; }, 10'000, 10));
        // The reply's trip back to the wizard runs while the test steps the clock,
        // so a loaded machine adds to the wait; it never comes before 7500 ms.
        const qint64 waited = s.api.clock.nowMs() - startedAt;
        QVERIFY2(waited >= 7480 && waited <= 9000, qPrintable(QString::number(waited)));
        QVERIFY(s.runUntil([&] { return s.stage() == "positionReady"; }));
        QCOMPARE(s.wizard->positionIndex(), 1);
        QCOMPARE(s.wizard->progress(), 1.0 / 3 * 0.76 + 0.06);
        QVERIFY(s.measure(2));
        QCOMPARE(s.stage(), QString("measurementComplete"));
        QCOMPARE(s.wizard->progress(), 0.84);
        // The last sweep moves towards 0.82; the status read stops it one tick short.
        QVERIFY2(lastRight > 0.81 && lastRight <= 0.82, qPrintable(QString::number(lastRight)));
        QCOMPARE(s.room.sweepLog(), QString("left right left right left right"));
        QCOMPARE(s.sequence(), (QStringList{"start", "confirm", "start", "start", "pause", "start", "start", "pause", "start",
                                            "start", "finish"}));
        QCOMPARE(s.wizard->leftCaptures().first().startDelayMs, 700);
        QCOMPARE(s.wizard->leftCaptures().first().tailSilenceMs, 500);

        s.wizard->generateReport();
        QVERIFY(s.runUntil([&] { return s.stage() == "complete" || s.stage() == "failed"; }, 3'600'000, 50));
        QCOMPARE(s.wizard->errorKey(), QString());
        QCOMPARE(s.wizard->progress(), 1.0);
        QCOMPARE(s.room.staged.size(), 1);
        const QJsonObject staged = s.room.staged.first();
        QVERIFY(staged.value("profileId").toString().startsWith("LF3_"));
        QCOMPARE(staged.value("name").toString(), QString("Room profile 1"));
        QCOMPARE(staged.value("leftTaps").toArray().size(), 4096);
        const QJsonObject report = staged.value("report").toObject();
        QCOMPARE(report.value("profileId"), staged.value("profileId"));
        QCOMPARE(report.value("channelMode").toString(), QString("separate"));
        QCOMPARE(report.value("measurementPointCount").toInt(), 3);
        QCOMPARE(report.value("inputCalibrated").toBool(), false);
        QVERIFY(!report.contains("calibrationSerial"));
        QVERIFY(s.wizard->candidateStaged());

        s.wizard->saveCandidate();
        QVERIFY(s.answer("profile-name", "  Living room  "));
        QVERIFY(s.runUntil([&] { return !s.closes.isEmpty(); }, 10'000));
        QCOMPARE(s.closes, QVariantList{true});
        QCOMPARE(s.room.commits.size(), 1);
        QCOMPARE(s.room.commits.first().value("mode").toString(), QString("new"));
        QCOMPARE(s.room.commits.first().value("name").toString(), QString("Living room"));
        QVERIFY(!s.room.commits.first().contains("replaceProfileId"));
    }

    // At the profile limit a new name asks to replace the oldest profile; a
    // stored name asks only to overwrite that one; declining it asks again.
    void savingAsksBeforeReplacing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("declineFirst");
        QTest::addColumn<QStringList>("dialogs");
        QTest::addColumn<QString>("replaced");
        QTest::newRow("new name at the limit") << "Den" << false << QStringList{"profile-name", "replace-oldest"} << "LF4-p1";
        QTest::newRow("stored name") << "Room 3" << false << QStringList{"profile-name", "overwrite"} << "LF4-p3";
        QTest::newRow("stored name declined, then kept")
            << "Room 3" << true << QStringList{"profile-name", "overwrite", "profile-name", "overwrite"} << "LF4-p3";
    }
    void savingAsksBeforeReplacing() {
        QFETCH(QString, name);
        QFETCH(bool, declineFirst);
        QFETCH(QStringList, dialogs);
        QFETCH(QString, replaced);
        WizardStage s;
        s.profiles.storeProfiles(5);
        QVERIFY(s.start());
        QVERIFY(s.reachComplete());
        s.dialogs.clear();
        s.wizard->saveCandidate();
        QVERIFY(s.answer("profile-name", name));
        if (declineFirst) {
            QVERIFY(s.answer("overwrite", false));
            QVERIFY(s.settle([&] { return s.wizard->dialog().value("name") == "profile-name"; }));
            QCOMPARE(s.wizard->dialog().value("text").toString(), name);
            QVERIFY(s.answer("profile-name", name));
        }
        const QString confirm = dialogs.last();
        QVERIFY(s.settle([&] { return s.wizard->dialog().value("name") == confirm; }));
        if (confirm == "replace-oldest")
            QCOMPARE(s.wizard->dialog().value("message").toString(),
                     QString("Up to 5 profiles can be saved. Confirm replacing the oldest profile to continue.\n"
                             "Replace the existing profile \"Room 1\"?"));
        QVERIFY(s.answer(confirm, true));
        QVERIFY(s.runUntil([&] { return !s.closes.isEmpty(); }, 10'000));
        QCOMPARE(s.dialogs, dialogs);
        QCOMPARE(s.closes, QVariantList{true});
        QCOMPARE(s.room.commits.size(), 1);
        QCOMPARE(s.room.commits.first().value("mode").toString(), QString("replace_target"));
        QCOMPARE(s.room.commits.first().value("replaceProfileId").toString(), replaced);
    }

    // A failed sweep shows its message, keeps no capture of that position and
    // cancels the player's measurement.
    void sweepFailuresShowTheirMessage_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("errorKey");
        QTest::newRow("status reports clipping") << "failureCode" << "roomMeasurementClipping";
        QTest::newRow("route changed in the right sweep") << "routeChange" << "measurementInputRouteChanged";
        QTest::newRow("sweep start refused") << "startRefused" << "roomMeasurementFailed";
    }
    void sweepFailuresShowTheirMessage() {
        QFETCH(QString, script);
        QFETCH(QString, errorKey);
        WizardStage s;
        QVERIFY(s.start());
        QVERIFY(s.reachPosition());
        if (script == "failureCode") s.room.failureCode = "MIC_CLIPPING_DETECTED";
        if (script == "routeChange") s.room.routeChangeAtSweep = 1;
        if (script == "startRefused") s.room.failing << "/measurement/start";
        s.wizard->measureCurrentPosition();
        QVERIFY(s.runUntil([&] { return s.stage() == "failed"; }));
        QCOMPARE(s.wizard->errorKey(), errorKey);
        QCOMPARE(s.wizard->progress(), 0.0);
        QCOMPARE(s.wizard->leftCaptureCount(), 0);
        QCOMPARE(s.requests("/measurement/cancel"), 1);
        QVERIFY(!s.wizard->levelApproved());
        // Every recording started (the probe's too) was stopped.
        QCOMPARE(s.recorder.log.count("stop"), s.recorder.log.filter(QRegularExpression("^start")).size());
    }

    // Leaving during the third position keeps two for the next wizard, which
    // resumes at the level test; leaving with none keeps nothing.
    void leavingKeepsCompletedPositions() {
        WizardStage s;
        QVERIFY(s.start());
        QVERIFY(s.reachPosition());
        QVERIFY(s.measure(2));
        s.wizard->measureCurrentPosition();
        QVERIFY(s.runUntil([&] { return s.stage() == "left" && s.requests("/measurement/start") == 5; }, 5'000, 10));
        s.wizard->showMeasurementExitDialog();
        QVERIFY(s.settle([&] { return !s.wizard->dialog().isEmpty(); }));
        QCOMPARE(s.wizard->dialog().value("message").toString(),
                 QString("The 2 completed positions will be kept. The current position must be measured again."));
        QVERIFY(s.answer("exit", true));
        QVERIFY(s.runUntil([&] { return !s.closes.isEmpty(); }, 10'000));
        QCOMPARE(s.closes, QVariantList{false});
        QCOMPARE(s.requests("/measurement/cancel"), 1);
        QVERIFY(s.services->hasDraft());
        // The sweep that was waiting ends quietly, without reading the status.
        s.api.clock.advance(8000);
        QVERIFY(!QTest::qWaitFor([&] { return s.requests("/measurement/status") > 4 || s.stage() != "left"; }, 200));

        s.open();
        QCOMPARE(s.stage(), QString("levelSetup"));
        QCOMPARE(s.wizard->progress(), 0.055);
        QCOMPARE(s.wizard->positionIndex(), 2);
        QCOMPARE(s.wizard->leftCaptureCount(), 2);
        QVERIFY(!s.services->hasDraft());
        QVERIFY(!s.wizard->levelApproved());

        // Leaving again before a position completes drops what the slot held.
        s.open();
        s.services->storeDraft(RoomMeasurementDraft{"separate", 1, {}, {}, {}, {}, std::nullopt});
        s.wizard->showMeasurementExitDialog();
        QVERIFY(s.settle([&] { return !s.wizard->dialog().isEmpty(); }));
        QCOMPARE(s.wizard->dialog().value("message").toString(),
                 QString("The current position is incomplete, so no progress will be saved when exiting."));
        QVERIFY(s.answer("exit", true));
        QVERIFY(s.settle([&] { return !s.closes.isEmpty(); }));
        QVERIFY(!s.services->hasDraft());
    }

    // A design that runs out of time offers a retry of the design alone.
    void designTimeOutRetriesOnlyTheDesign() {
        WizardStage s;
        QVERIFY(s.start());
        *s.quick.hangs = 1;
        QVERIFY(s.reachPosition(true));
        QVERIFY(s.measure(3));
        s.wizard->generateReport();
        QVERIFY(s.runUntil([&] { return s.stage() == "failed"; }, 120'000, 1000));
        QCOMPARE(s.wizard->errorKey(), QString("roomMeasurementGenerationTimedOut"));
        QVERIFY(s.wizard->generationTimedOut());
        const int sweeps = s.room.channels.size();
        QCOMPARE(sweeps, 3);
        s.wizard->retry();
        QVERIFY(s.runUntil([&] { return s.stage() == "complete"; }));
        QCOMPARE(s.room.channels.size(), sweeps);
        QCOMPARE(*s.quick.calls, 2);
        QCOMPARE(s.wizard->leftCaptureCount(), 3);
        QCOMPARE(s.room.staged.first().value("report").toObject().value("channelMode").toString(), QString("combined"));
    }

    // The level test: the tone's channels over time, and a level the player
    // does not confirm.
    void levelTest_data() {
        QTest::addColumn<bool>("combined");
        QTest::addColumn<bool>("confirms");
        QTest::newRow("separate, confirmed") << false << true;
        QTest::newRow("combined, confirmed") << true << true;
        QTest::newRow("separate, refused") << false << false;
    }
    void levelTest() {
        QFETCH(bool, combined);
        QFETCH(bool, confirms);
        WizardStage s;
        QVERIFY(s.start());
        s.room.previewConfirms = confirms;
        s.wizard->setChannelMode(combined ? "combined" : "separate");
        s.wizard->continueAfterPreparation();
        s.wizard->playToneTest();
        QVERIFY(s.settle([&] { return s.wizard->levelPreviewActive(); }));
        QCOMPARE(s.wizard->toneTestPhase(), QString(combined ? "combined" : "left"));
        if (!combined) {
            s.api.clock.advance(2349);
            QCOMPARE(s.wizard->toneTestPhase(), QString("left"));
            s.api.clock.advance(1);
            QCOMPARE(s.wizard->toneTestPhase(), QString("right"));
        }
        s.api.clock.advance((combined ? 3000 : 4350) - (combined ? 0 : 2350) - 1);
        QCOMPARE(s.requests("/measurement/level-preview/confirm"), 0);
        s.api.clock.advance(1);
        QVERIFY(s.settle([&] { return !s.wizard->levelPreviewActive(); }));
        QCOMPARE(s.wizard->toneTestPhase(), QString(confirms ? "completed" : "error"));
        QCOMPARE(s.wizard->levelApproved(), confirms);
        QCOMPARE(s.wizard->errorKey(), QString(confirms ? "" : "measurementVolumePreviewFailed"));
        QCOMPARE(s.requests("/measurement/level-preview/cancel"), confirms ? 0 : 1);
        if (!confirms) return;
        // Testing again first cancels the level the player holds.
        s.wizard->playToneTest();
        QVERIFY(s.settle([&] { return s.wizard->levelPreviewActive(); }));
        QCOMPARE(s.requests("/measurement/cancel"), 1);
    }

    // A running sweep's ticks tell only its progress, and only when it moved:
    // the rest of the page is not asked to refresh every 80 ms.
    void sweepTicksTellOnlyTheProgress() {
        WizardStage s;
        QVERIFY(s.start());
        QVERIFY(s.reachPosition());
        s.wizard->measureCurrentPosition();
        QVERIFY(s.runUntil([&] { return s.requests("/measurement/start") == 1 && s.wizard->progress() > 0.06; }, 5'000, 10));
        QSignalSpy changed(s.wizard.get(), &Wizard::changed);
        QSignalSpy progress(s.wizard.get(), &Wizard::progressChanged);
        const double before = s.wizard->progress();
        for (int tick = 0; tick < 20; ++tick) s.api.clock.advance(80);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(progress.count(), 20);
        QVERIFY(s.wizard->progress() > before);
        QVERIFY(s.wizard->sweepProgress() > 0);
        // The sweep ends: its capture and the next stage are news again.
        QVERIFY(s.runUntil([&] { return s.stage() == "right"; }, 20'000));
        QVERIFY(changed.count() > 0);
    }

    // A clean-up the player answers while its measurement keeps running is
    // tried again; one that never ends keeps the wizard on the level test.
    void cleanUpsThatStayActive_data() {
        QTest::addColumn<int>("stayActive");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<int>("cancels");
        QTest::newRow("ends on the third try") << 2 << "preparation" << 3;
        QTest::newRow("never ends") << 10 << "levelSetup" << 4;
    }
    void cleanUpsThatStayActive() {
        QFETCH(int, stayActive);
        QFETCH(QString, stage);
        QFETCH(int, cancels);
        WizardStage s;
        QVERIFY(s.start());
        s.wizard->continueAfterPreparation();
        s.wizard->playToneTest();
        QVERIFY(s.runUntil([&] { return s.wizard->levelApproved() && !s.wizard->levelPreviewActive(); }));
        s.room.cleanupsStayActive = stayActive;
        s.wizard->stopToneTestAndReturnToPreparation();
        const bool ended = stage == "preparation";
        QVERIFY(s.runUntil([&] { return ended ? s.stage() == stage : s.wizard->toneTestPhase() == "error"; }, 10'000, 50));
        QCOMPARE(s.stage(), stage);
        QCOMPARE(s.requests("/measurement/cancel"), cancels);
        QCOMPARE(s.wizard->levelApproved(), !ended);
        QCOMPARE(s.wizard->errorKey(), QString(ended ? "" : "measurementVolumePreviewFailed"));
        QCOMPARE(s.room.cleanupsStayActive, stayActive - cancels < 0 ? 0 : stayActive - cancels);
    }

    // Detection picks USB over built-in, refuses a Bluetooth microphone and
    // re-detects with the chosen route preferred.
    void detectsTheInput() {
        WizardStage s;
        QVERIFY(s.start());
        s.recorder.inputs = {input("builtin:bottom", false), input("usb:mic", true)};
        s.wizard->continueAfterCoverage();
        s.wizard->continueAfterChannelSelection();
        QVERIFY(s.runUntil([&] { return !s.wizard->detectingInput(); }));
        QCOMPARE(s.wizard->selectedInputMap().value("routeKey").toString(), QString("usb:mic"));
        QCOMPARE(s.wizard->builtInInput().value("routeKey").toString(), QString("builtin:bottom"));
        s.wizard->selectMeasurementInput("builtin:bottom");
        QVERIFY(s.runUntil([&] { return !s.wizard->detectingInput() && s.wizard->selectedInputMap().value("builtIn").toBool(); }));
        QCOMPARE(s.recorder.log.filter("start").last(), QString("start builtin:bottom"));

        s.recorder.inputs = {QVariantMap{{"routeKey", "bt"}, {"bluetooth", true}, {"external", true}}};
        s.wizard->detectMeasurementInput();
        QVERIFY(s.runUntil([&] { return !s.wizard->detectingInput(); }));
        QCOMPARE(s.wizard->errorKey(), QString("measurementBluetoothInputUnsupported"));
        QVERIFY(!s.wizard->canContinueInput());
        s.wizard->continueWithSelectedInput();
        QCOMPARE(s.stage(), QString("inputSetup"));

        s.services->microphoneGranted = false;
        s.wizard->detectMeasurementInput();
        QVERIFY(s.settle([&] { return !s.wizard->detectingInput(); }));
        QCOMPARE(s.wizard->errorKey(), QString("microphonePermissionRequired"));
    }

    // A calibration file comes from the desktop's file dialog, or is typed into
    // the wizard's own dialog where there is none. A cancelled pick keeps the
    // file loaded before; a refused one says why and unloads it.
    void importsACalibrationFile_data() {
        QTest::addColumn<bool>("fileDialog");
        QTest::addColumn<QStringList>("picks");  // file names in the temporary folder; empty: cancelled
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("error");
        QTest::newRow("picked") << true << QStringList{"umik.txt"} << "umik.txt" << QString();
        QTest::newRow("cancelled keeps the last") << true << QStringList{"umik.txt", ""} << "umik.txt" << QString();
        QTest::newRow("refused") << true << QStringList{"umik.txt", "speaker.txt"} << QString() << "measurementCalibrationInvalid";
        QTest::newRow("gone") << true << QStringList{"gone.txt"} << QString() << "measurementCalibrationImportFailed";
        QTest::newRow("typed") << false << QStringList{"umik.txt"} << "umik.txt" << QString();
    }
    void importsACalibrationFile() {
        QFETCH(bool, fileDialog);
        QFETCH(QStringList, picks);
        QFETCH(QString, loaded);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const auto write = [&](const QString& name, const QByteArray& text) {
            QFile f(dir.filePath(name));
            return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
        };
        QByteArray umik = "Sens Factor =-1.5dB, SERNO: 7001234\n";
        for (int i = 0; i <= 60; ++i) umik += QByteArray::number(20 * std::pow(1000.0, i / 60.0), 'f', 2) + " 0.5\n";
        QVERIFY(write("umik.txt", umik));
        QVERIFY(write("speaker.txt", "not a microphone's response\n"));
        PluginRegistry registry;
        auto* dialog = new ScriptedFileDialog;
        registry.registrarFor(QStringLiteral("FileSelectorPlugin"))->addPlugin(std::unique_ptr<FileSelectorPlugin>(dialog));
        PluginRegistry* before = PluginRegistry::current();
        if (fileDialog) PluginRegistry::setCurrent(&registry);
        const auto restore = qScopeGuard([&] { PluginRegistry::setCurrent(before); });
        WizardStage s;
        QVERIFY(s.start());
        for (const QString& pick : picks) {
            const QString path = pick.isEmpty() ? QString() : dir.filePath(pick);
            if (fileDialog) dialog->answers << path;
            s.wizard->importCalibration();
            if (!fileDialog) QVERIFY(s.answer("calibration-file", path));
            QVERIFY(s.settle([&] { return !s.wizard->importingCalibration(); }));
        }
        QCOMPARE(s.wizard->calibrationFileName(), loaded);
        QCOMPARE(s.wizard->errorKey(), error);
        QCOMPARE(dialog->opened, fileDialog ? int(picks.size()) : 0);
        QCOMPARE(s.dialogs.contains("calibration-file"), !fileDialog);
        if (fileDialog) QVERIFY(dialog->filters.first().contains("*.txt"));
    }
};

QTEST_MAIN(TestRoomMeasurementWizard)
#include "tst_room_measurement_wizard.moc"
