/*
 * Drives the editor's controller directly, without a screen, against a fake player that records
 * the requests it gets. Each case builds its own stage, sets up the player's state, usually before
 * the first read, edits through the controller, then compares the requests logged by the player
 * with the controller's working preset, history and messages. Two kinds of time are in play: the
 * debounce runs on the fixture's clock, which moves only when a case advances it, while replies
 * arrive through the event loop, hence the QTRY checks. Revisions tie the two sides together: a
 * write names the revision it was based on, and the player refuses it once its own has moved on.
 */
#include "api_test_fixture.h"
#include "data/services/device_api/sound_processing_api.h"
#include "fake_eq_editor_device.h"
#include "fake_sound_processing_device.h"
#include "presentation/screens/sound/parametric_equalizer_controller.h"
#include "providers/sound_processing_provider.h"
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

// The EQ editor's edit model over a fake player: debounced applies, edits
// during an apply, refusals, the player's own changes, leaving, and the
// band and preamp controls' rules.
class TestParametricEqualizerController : public QObject {
    Q_OBJECT

    struct Stage {
        // Declared in order of dependence, since members are destroyed in reverse: the controller
        // goes before the provider it holds by raw pointer, and both go before the fixture whose
        // clock they use.
        ApiTestFixture api;
        FakeSoundProcessingDevice device;
        FakeEqEditorDevice editor;
        std::unique_ptr<SoundProcessingProvider> provider;
        std::unique_ptr<ParametricEqualizerController> controller;
        // The message keys the controller asked to show, in order; a case that expects no
        // complaint checks that this is empty.
        QStringList messages;
        // Whatever the first read should find (presets, eligibility, support) has to be set on the
        // fakes before this call. True means that loading has ended, which is also the outcome for
        // a player without EQ support.
        bool start(int mode = 0) {
            if (!api.start()) return false;
            device.install(api.player);
            editor.install(api.player);
            provider = std::make_unique<SoundProcessingProvider>(*api.clients->soundProcessing, api.clock);
            controller = std::make_unique<ParametricEqualizerController>(api.clock);
            controller->setSound(provider.get());
            controller->setModeIndex(mode);
            // Connected before the controller starts, so a message raised by the first read is
            // recorded too. The lambda holds this stage's address, so the stage has to stay where
            // it was built.
            QObject::connect(controller.get(), &ParametricEqualizerController::messageRequested,
                             [this](const QString& key) { messages << key; });
            controller->start();
            return QTest::qWaitFor([&] { return !controller->loading(); }, 5000);
        }
        // Reads the player's log, so it counts requests that have arrived, not ones just sent; a
        // case expecting one waits for it with QTRY_COMPARE.
        QList<QJsonObject> applies() const { return FakeEqEditorDevice::writes(api.player, "/eq-editor/apply"); }
        // Works on the body of an apply or of a preset save, as both carry the whole preset under
        // "preset". A band without "gainDb" reads as 0.
        static double firstGain(const QJsonObject& apply) {
            return apply.value("preset").toObject().value("bands").toArray()[0].toObject().value("gainDb").toDouble();
        }
        // Runs due timers and lets replies arrive.
        void settle(qint64 ms) {
            // The clock goes first: a timer that falls due sends its request here, and the event
            // loop pass after it gives the network a turn. One pass may not bring the reply, so
            // cases still wait for the result.
            api.clock.advance(ms);
            QTest::qWait(0);
        }
    };

    // The player's presets: its built-in "Flat" and the user's "Warm", which is in force.
    static void addWarmPreset(FakeEqEditorDevice& editor) {
        // Qt's JSON values are copies, so a change to a band must be written back at each level:
        // band into array, array into preset. "Flat" is left as it was read.
        QJsonObject flat = editor.snapshot("parametric").value("preset").toObject();
        QJsonObject warm = flat;
        QJsonArray bands = warm.value("bands").toArray();
        QJsonObject first = bands[0].toObject();
        first["gainDb"] = 3;
        bands[0] = first;
        warm["bands"] = bands;
        warm["name"] = "Warm";
        warm["builtIn"] = false;
        // The order matters to the cases: "Flat" is index 0 and "Warm" index 1 in what
        // selectedPresetIndex() returns, and one case removes the first entry to drop "Flat".
        editor.parametric.presets = QJsonArray{flat, warm};
        editor.parametric.preset = warm;
    }
    static QList<QJsonObject> saves(const Stage& s) { return FakeEqEditorDevice::writes(s.api.player, "/eq-editor/preset/save"); }

private slots:
    // Each drag restarts the 100 ms wait. The drags come 90 ms apart, so it doesn't run out
    // between them; after the tenth, 90 + 10 ms completes it and one apply carries the last gain,
    // 10. The history still counts ten edits.
    void tenQuickDragsSendOneApply() {
        Stage s;
        QVERIFY(s.start());
        QCOMPARE(s.controller->snapshot()->revision, QStringLiteral("1"));
        for (int i = 1; i <= 10; ++i) {
            s.controller->dragBand(0, 100, i);
            s.api.clock.advance(90);
        }
        QCOMPARE(s.applies().size(), 0);
        s.api.clock.advance(10);
        QTRY_COMPARE(s.applies().size(), 1);
        QCOMPARE(Stage::firstGain(s.applies()[0]), 10.0);
        QCOMPARE(s.applies()[0].value("expectedRevision").toString(), QStringLiteral("1"));
        QTRY_COMPARE(s.controller->snapshot()->revision, QStringLiteral("2"));
        QCOMPARE(s.controller->history().size(), 10);
    }

    // With one apply in flight, a second edit's wait may run out without a second request. It goes
    // out after the first is answered and a further 100 ms have passed, so it can name revision 2,
    // where naming 1 would be refused.
    void editDuringApplyFollowsWithNewRevision() {
        Stage s;
        QVERIFY(s.start());
        // Holds the reply back long enough for the second drag to fall between the first request
        // and its answer.
        s.editor.writeDelayMs = 40;
        s.controller->dragBand(0, 100, 3);
        s.api.clock.advance(100);
        QTRY_COMPARE(s.api.player.requestCount(FakeSoundProcessingDevice::path("/eq-editor/apply")), 1);
        s.controller->dragBand(0, 100, 5);  // while the first is in flight
        s.api.clock.advance(100);
        QTRY_VERIFY(s.controller->snapshot()->revision == QStringLiteral("2"));
        QCOMPARE(s.applies().size(), 1);
        s.api.clock.advance(100);
        QTRY_COMPARE(s.applies().size(), 2);
        QCOMPARE(s.applies()[1].value("expectedRevision").toString(), QStringLiteral("2"));
        QCOMPARE(Stage::firstGain(s.applies()[1]), 5.0);
        QTRY_COMPARE(s.controller->snapshot()->revision, QStringLiteral("3"));
        QCOMPARE(s.controller->workingPreset().bands[0].gainDb, 5.0);
    }

    // The controller still holds revision 1 while the player is at 5, so its apply is refused. It
    // then takes over the player's preset and revision, dropping the drag from the working preset,
    // though the drag's history entry remains.
    void refusedApplyShowsPlayersPreset() {
        Stage s;
        QVERIFY(s.start());
        // Someone else changed the EQ meanwhile.
        s.editor.parametric.revision = 5;
        QJsonObject theirs = s.editor.snapshot("parametric").value("preset").toObject();
        theirs["name"] = "Theirs";
        s.editor.parametric.preset = theirs;
        s.controller->dragBand(0, 100, 4);
        s.api.clock.advance(100);
        QTRY_COMPARE(s.messages, QStringList{"eqDeviceChangedReloaded"});
        QCOMPARE(s.controller->workingPreset().name, QStringLiteral("Theirs"));
        QCOMPARE(s.controller->snapshot()->revision, QStringLiteral("5"));
        QCOMPARE(s.controller->history().size(), 1);
    }

    // A re-read with an unchanged revision updates eligibility and the notice but leaves the
    // working preset alone. The clock isn't advanced here, so the 4 dB drag is still unsent and
    // would be lost if the player's preset were taken over.
    void sameRevisionChangesOnlyFlags() {
        Stage s;
        QVERIFY(s.start());
        s.controller->dragBand(0, 100, 4);
        QVERIFY(s.controller->canEdit());
        s.editor.eligible = false;  // playback now bypasses the EQ; same revision
        QVERIFY(ApiTestFixture::await(s.provider->refreshEqEditor(EqEditorMode::Parametric)));
        QCOMPARE(s.controller->noticeKey(), QStringLiteral("eqBypassedByPlayback"));
        QVERIFY(!s.controller->canEdit());
        QCOMPARE(s.controller->workingPreset().bands[0].gainDb, 4.0);
    }

    // The clock stands still throughout, so the apply can't come from the debounce: it is
    // flushThenLeave() that sends it, and leaveReady follows.
    void backSendsPendingEditThenLeaves() {
        Stage s;
        QVERIFY(s.start());
        s.controller->dragBand(0, 100, 6);
        QSignalSpy left(s.controller.get(), &ParametricEqualizerController::leaveReady);
        s.controller->flushThenLeave();
        QTRY_COMPARE(left.size(), 1);
        QCOMPARE(s.applies().size(), 1);
        QCOMPARE(Stage::firstGain(s.applies()[0]), 6.0);
    }

    // Back pressed while the last edit's apply is still in flight waits for
    // that apply and leaves, without sending it again.
    void backDuringAnApplyWaitsForItThenLeaves() {
        Stage s;
        QVERIFY(s.start());
        // Keeps the apply unanswered while back is pressed; with a quick reply, the case would
        // only test leaving with nothing pending.
        s.editor.writeDelayMs = 300;
        s.controller->dragBand(0, 100, 5);
        s.settle(200);
        QTRY_COMPARE(s.applies().size(), 1);
        QSignalSpy left(s.controller.get(), &ParametricEqualizerController::leaveReady);
        s.controller->flushThenLeave();
        QTRY_COMPARE(left.size(), 1);
        QCOMPARE(s.applies().size(), 1);
        QCOMPARE(Stage::firstGain(s.applies()[0]), 5.0);
    }

    void leavingOtherwiseSendsOneFinalApply_data() {
        QTest::addColumn<bool>("deviceSwitched");
        QTest::addColumn<int>("applies");
        QTest::newRow("same device") << false << 1;
        QTest::newRow("device switched first") << true << 0;
    }
    void leavingOtherwiseSendsOneFinalApply() {
        QFETCH(bool, deviceSwitched);
        QFETCH(int, applies);
        Stage s;
        QVERIFY(s.start());
        s.controller->dragBand(0, 100, 7);
        // The other device has its own serial number but the same host and port, so an apply
        // wrongly sent after the switch would still reach this fake player and be counted.
        if (deviceSwitched)
            s.api.bindDevice({QStringLiteral("Other"), s.api.player.host(), s.api.player.httpPort(), QStringLiteral("sn-2")});
        // Destroying the controller is what sends the final apply. The settling after it would
        // also show up a debounce timer that outlived the controller.
        s.controller.reset();
        s.settle(200);
        // The final apply goes out as the page lets go: a request is open from then until answered.
        if (!applies) QCOMPARE(s.api.openRequests(), 0);
        // With 0 expected this passes at once, before a late request could arrive; the open
        // request check above is what covers that row.
        QTRY_COMPARE(s.applies().size(), applies);
        if (applies) QCOMPARE(Stage::firstGain(s.applies()[0]), 7.0);
    }

    void unsupportedPlayer() {
        Stage s;
        // Set before the first read. The player still answers, so the controller has a snapshot
        // and reports the lack of support from it.
        s.editor.supported = false;
        QVERIFY(s.start());
        QVERIFY(s.controller->hasSnapshot());
        QVERIFY(!s.controller->supported());
    }

    // Steps and typed values name no band and act on the selected one, here band 0. Stepping up
    // from 990 lands on 1000, not 1090, and the next step gives 1100; from 1000 down gives 900.
    void stepsAndTypedValues() {
        Stage s;
        QVERIFY(s.start());
        s.controller->setBandEnabled(0, true);
        s.controller->dragBand(0, 990, 0);
        s.controller->step("frequency", true);
        QCOMPARE(s.controller->workingPreset().bands[0].frequencyHz, 1000.0);
        s.controller->step("frequency", true);
        QCOMPARE(s.controller->workingPreset().bands[0].frequencyHz, 1100.0);
        s.controller->enterValue("frequency", "1000");
        s.controller->step("frequency", false);
        QCOMPARE(s.controller->workingPreset().bands[0].frequencyHz, 900.0);
        QCOMPARE(s.controller->focusedControl(), QStringLiteral("frequency"));
        // Typed text is trimmed and then limited to the range: " 30 " becomes 12 dB, the top, so
        // no step up is left. Text that isn't a number, or is empty, adds no edit.
        s.controller->enterValue("gain", " 30 ");
        QCOMPARE(s.controller->workingPreset().bands[0].gainDb, 12.0);
        QVERIFY(!s.controller->canStep("gain", true));
        const int edits = int(s.controller->history().size());
        s.controller->enterValue("gain", "abc");
        s.controller->enterValue("gain", "");
        QCOMPARE(s.controller->history().size(), edits);
    }

    // Headroom is what remains below 0 dB once the preamp is added to the curve's peak. With a 4
    // dB peak, a preamp of -6 leaves 2.00, and a preamp of 0 overshoots, giving -4.00.
    void headroom_data() {
        QTest::addColumn<double>("preamp");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("negative");
        QTest::newRow("reserved") << -6.0 << "2.00" << false;
        QTest::newRow("short") << 0.0 << "-4.00" << true;
    }
    void headroom() {
        QFETCH(double, preamp);
        QFETCH(QString, text);
        QFETCH(bool, negative);
        Stage s;
        QVERIFY(s.start());
        s.controller->dragBand(0, 1000, 4);
        s.controller->enterValue("preamp", QString::number(preamp));
        QCOMPARE(s.controller->headroomText(), text);
        QCOMPARE(s.controller->headroomDb() < 0, negative);
    }

    // The automatic preamp undoes the curve's peak plus half a decibel: a 6 dB peak gives -6.5.
    // Asking again finds the same value and adds no history entry, so undo isn't filled with steps
    // that change nothing.
    void autoPreampOnlyWhenItDiffers() {
        Stage s;
        QVERIFY(s.start());
        s.controller->dragBand(0, 1000, 6);
        s.controller->autoPreamp();
        QVERIFY(std::abs(s.controller->preampDb() - -6.5) < 0.01);
        const int edits = int(s.controller->history().size());
        s.controller->autoPreamp();
        QCOMPARE(s.controller->history().size(), edits);
    }

    // Editor text keeps two decimals for 2.50 kHz where a tile shortens it to 2.5 kHz.
    // shortestDecimal keeps at least one decimal, so 20 reads "20.0".
    void texts() {
        QCOMPARE(ParametricEqualizerController::formatFrequency(31.25), QStringLiteral("31 Hz"));
        QCOMPARE(ParametricEqualizerController::formatFrequency(2500), QStringLiteral("2.50 kHz"));
        QCOMPARE(ParametricEqualizerController::formatFrequency(16000), QStringLiteral("16 kHz"));
        QCOMPARE(ParametricEqualizerController::tileFrequency(2500), QStringLiteral("2.5 kHz"));
        QCOMPARE(ParametricEqualizerController::shortestDecimal(20), QStringLiteral("20.0"));
        QCOMPARE(ParametricEqualizerController::shortestDecimal(0.707), QStringLiteral("0.707"));
        QCOMPARE(ParametricEqualizerController::gridColumns(1.3), 3);
        QCOMPARE(ParametricEqualizerController::gridColumns(1.0), 5);
    }

    void savingFlushesTheEditAndNamesItTrimmed() {
        Stage s;
        s.editor.parametric.presets = QJsonArray{s.editor.snapshot("parametric").value("preset")};
        QVERIFY(s.start());
        QCOMPARE(s.controller->saveDialogText(), QString());  // "Flat" asks for a new name
        // A name of blanks is ignored: the single save counted below is the one for "Night".
        s.controller->savePreset("   ");
        s.controller->dragBand(0, 100, 5);
        // The drag is still waiting, as the clock hasn't moved, so saving has to send it first.
        // That apply takes the player from revision 1 to 2, and the save names 2; sent the other
        // way round, the save would lack the edit.
        s.controller->savePreset("  Night  ");
        QTRY_COMPARE(saves(s).size(), 1);
        // The pending edit went out first, so the save names the newest revision.
        QCOMPARE(s.applies().size(), 1);
        QCOMPARE(saves(s)[0].value("expectedRevision").toString(), QStringLiteral("2"));
        QCOMPARE(saves(s)[0].value("preset").toObject().value("name").toString(), QStringLiteral("Night"));
        QCOMPARE(Stage::firstGain(saves(s)[0]), 5.0);
        QTRY_COMPARE(s.controller->presetName(), QStringLiteral("Night"));
        QCOMPARE(s.controller->presets().size(), 2);
        QCOMPARE(s.controller->selectedPresetIndex(), 1);
        // A preset of the user's own offers its name again, so saving over it needs no typing.
        QCOMPARE(s.controller->saveDialogText(), QStringLiteral("Night"));
        QVERIFY(s.controller->canDeletePreset());
        QVERIFY(s.messages.isEmpty());
    }

    // The controller read revision 1 and the player is now at 9, so the save is refused: a message
    // is shown and the preset list stays as it was.
    void refusedSaveKeepsThePreset() {
        Stage s;
        QVERIFY(s.start());
        s.editor.parametric.revision = 9;  // changed elsewhere: the save names a stale revision
        s.controller->savePreset("Night");
        QTRY_COMPARE(s.messages, QStringList{"eqPresetSaveFailed"});
        QCOMPARE(s.controller->presets().size(), 1);
    }

    // Choosing a preset replaces the whole working preset yet counts as one history entry, and an
    // unknown name such as "Gone" adds none. The two choices and the drag fall within one
    // debounce, so the player gets a single apply.
    void pickedPresetIsOneEditAndStaysSelected() {
        Stage s;
        addWarmPreset(s.editor);
        QVERIFY(s.start());
        QCOMPARE(s.controller->selectedPresetIndex(), 1);
        s.controller->choosePreset("Flat");
        QCOMPARE(s.controller->presetName(), QStringLiteral("Flat"));
        QCOMPARE(s.controller->history().size(), 1);
        QVERIFY(!s.controller->canDeletePreset());  // built in
        s.controller->choosePreset("Gone");
        QCOMPARE(s.controller->history().size(), 1);
        s.controller->choosePreset("Warm");
        s.controller->dragBand(3, 500, 2);  // an edit keeps the preset selected
        QCOMPARE(s.controller->selectedPresetIndex(), 1);
        QVERIFY(s.controller->canDeletePreset());
        s.settle(100);
        QTRY_COMPARE(s.applies().size(), 1);
        QCOMPARE(s.applies()[0].value("preset").toObject().value("name").toString(), QStringLiteral("Warm"));
    }

    // Deleting goes by name, not by index, and the list shrinks once the player has answered.
    void deleteSendsTheSelectedName() {
        Stage s;
        addWarmPreset(s.editor);
        QVERIFY(s.start());
        s.controller->deleteSelectedPreset();
        QTRY_COMPARE(FakeEqEditorDevice::writes(s.api.player, "/eq-editor/preset/delete").size(), 1);
        QCOMPARE(FakeEqEditorDevice::writes(s.api.player, "/eq-editor/preset/delete")[0].value("name").toString(),
                 QStringLiteral("Warm"));
        QTRY_COMPARE(s.controller->presets().size(), 1);
        QVERIFY(s.messages.isEmpty());
    }

    // A stale revision refuses a delete as it does a save; the preset stays listed and selected.
    void refusedDeleteKeepsThePreset() {
        Stage s;
        addWarmPreset(s.editor);
        QVERIFY(s.start());
        s.editor.parametric.revision = 9;
        s.controller->deleteSelectedPreset();
        QTRY_COMPARE(s.messages, QStringList{"eqPresetDeleteFailed"});
        QCOMPARE(s.controller->presets().size(), 2);
        QCOMPARE(s.controller->selectedPresetIndex(), 1);
    }

    // Undo is itself undoable. After drags to 2 and 4, the first undo gives 2 and the second gives
    // 4 again, not the 0 from before the drags. The apply carries the gain at the moment the wait
    // ends.
    void undoTwiceReturnsToWhereTheFirstStarted() {
        Stage s;
        QVERIFY(s.start());
        s.controller->dragBand(0, 100, 2);
        s.controller->dragBand(0, 100, 4);
        s.controller->undo();
        QCOMPARE(s.controller->workingPreset().bands[0].gainDb, 2.0);
        s.controller->undo();
        QCOMPARE(s.controller->workingPreset().bands[0].gainDb, 4.0);
        s.settle(100);
        QTRY_COMPARE(s.applies().size(), 1);
        QCOMPARE(Stage::firstGain(s.applies()[0]), 4.0);
    }

    void resetShowsFlatOnlyWhenThePlayerListsIt_data() {
        QTest::addColumn<bool>("playerListsFlat");
        QTest::addColumn<int>("selected");
        QTest::newRow("listed") << true << 0;
        QTest::newRow("not listed") << false << -1;
    }
    // Reset builds the flat preset itself, so it works without the player's list. The list decides
    // only the selection: index 0 when "Flat" is there, otherwise -1.
    void resetShowsFlatOnlyWhenThePlayerListsIt() {
        QFETCH(bool, playerListsFlat);
        QFETCH(int, selected);
        Stage s;
        addWarmPreset(s.editor);
        if (!playerListsFlat) s.editor.parametric.presets.removeFirst();
        QVERIFY(s.start());
        s.controller->reset();
        const PeqPreset& flat = s.controller->workingPreset();
        QCOMPARE(flat.name, QStringLiteral("Flat"));
        QCOMPARE(flat.bands[0].gainDb, 0.0);
        QCOMPARE(flat.bands[0].frequencyHz, 31.25);  // the frequencies stay
        QCOMPARE(s.controller->selectedPresetIndex(), selected);
    }

    // The comparison switches between the preset as opened (3 dB) and the edited one (-6 dB)
    // without touching the history. Both switches fall within the drag's debounce, so only the
    // edited preset is sent.
    void abReturnsThePresetAsOpenedAndBack() {
        Stage s;
        addWarmPreset(s.editor);
        QVERIFY(s.start());
        s.controller->dragBand(0, 100, -6);
        const int edits = int(s.controller->history().size());
        s.controller->toggleAb();
        QCOMPARE(s.controller->workingPreset().bands[0].gainDb, 3.0);  // "Warm" as opened
        s.controller->toggleAb();
        QCOMPARE(s.controller->workingPreset().bands[0].gainDb, -6.0);
        QCOMPARE(s.controller->history().size(), edits);
        s.settle(100);
        QTRY_COMPARE(s.applies().size(), 1);
        QCOMPARE(Stage::firstGain(s.applies()[0]), -6.0);
    }

    // Each of the four menu actions has to check for itself that editing is allowed, as they are
    // called here without a menu that could disable them.
    void menuEditsNeedAnEditableEditor() {
        Stage s;
        addWarmPreset(s.editor);
        s.editor.eligible = false;
        QVERIFY(s.start());
        s.controller->reset();
        s.controller->toggleAb();
        s.controller->choosePreset("Flat");
        s.controller->deleteSelectedPreset();
        QCOMPARE(s.controller->presetName(), QStringLiteral("Warm"));
        QVERIFY(!s.controller->canUndo());
        // Goes well past the 100 ms debounce, so that the zero counts below can't come from an
        // apply still waiting.
        s.settle(200);
        QCOMPARE(s.api.player.requestCount(FakeSoundProcessingDevice::path("/eq-editor/preset/delete")), 0);
        QCOMPARE(s.applies().size(), 0);
    }

    void filterTypesFollowPlayer() {
        Stage s;
        // With this version the player offers three filter types and "NO" isn't among them. The
        // band shows as the first type, but the working preset keeps "NO", so merely opening the
        // editor doesn't change the filter.
        s.editor.filterVersion = 1;
        QJsonObject notch = s.editor.snapshot("parametric").value("preset").toObject();
        QJsonArray bands = notch.value("bands").toArray();
        bands[0] = QJsonObject{{"enabled", true}, {"type", "NO"}, {"frequencyHz", 500}, {"q", 2}};
        notch["bands"] = bands;
        s.editor.parametric.preset = notch;
        QVERIFY(s.start());
        QCOMPARE(s.controller->filterTypes().size(), 3);
        QCOMPARE(s.controller->selected().value("typeIndex").toInt(), 0);  // shown as peak
        QCOMPARE(s.controller->workingPreset().bands[0].type, QStringLiteral("NO"));
        QVERIFY(!s.controller->selected().value("showGain").toBool());
        // The notch has no gain to set, so focusing its gain hides the slider; frequency still
        // applies to it and brings the slider back.
        s.controller->setFocusedControl("gain");
        QVERIFY(!s.controller->sliderShown());
        s.controller->setFocusedControl("frequency");
        QVERIFY(s.controller->sliderShown());
    }
};

// Runs on a QCoreApplication: timers, signals and network replies get their event loop, and no
// display is needed. The .moc include has to follow because the Q_OBJECT class is defined in this
// source file.
QTEST_GUILESS_MAIN(TestParametricEqualizerController)
#include "tst_parametric_equalizer_controller.moc"
