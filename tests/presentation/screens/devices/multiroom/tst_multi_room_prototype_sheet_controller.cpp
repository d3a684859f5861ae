/*
 * Drives the sheet controller through scripted actions that stay suspended until the test lets
 * them answer, so the state during a search, confirm or unlink can be checked as well as the state
 * after it. A test sets up a ScriptedActions, opens a sheet over it, triggers an action and calls
 * release(), which opens the gate, runs pending events and installs a new gate. The script holds
 * both the answers to give and a record of the calls made. It must outlive the sheet, because the
 * actions object keeps a reference to it.
 */
#include "core/async/async_latch.h"
#include "fake_clock.h"
#include "presentation/screens/devices/multiroom/multi_room_prototype_sheet_controller.h"
#include <QSignalSpy>
#include <QTest>
#include <memory>

using Mode = MultiRoomPrototypeSheetMode;
using Result = MultiRoomPrototypeDiscoveryResult;

namespace {
// Actions whose answers the test releases one at a time.
struct ScriptedActions {
    // Nothing here advances this clock, so it is the gate that ends a wait, not passing time.
    FakeClock clock;
    // Shared by the three actions: opening it lets go whichever of them is waiting.
    std::shared_ptr<AsyncLatch> gate = AsyncLatch::create();
    // Read only after the wait, so a test may still change it while the search is running.
    Result nextResult;
    bool failDiscover = false;
    // The reply of both submit and unlink, true for accepted. It too is read after the wait.
    bool answer = false;
    int discoverCalls = 0;
    // One entry per submit, added before the wait, so a test sees the ids while the confirm is
    // still running.
    QList<QStringList> submitted;
    int unlinkCalls = 0;

    // An opened gate would let the next action straight through; a new one makes it wait again.
    void reopenGate() { gate = AsyncLatch::create(); }
    std::unique_ptr<MultiRoomSheetActions> actions();
};

// The sheet's actions over the script: a failed search answers none.
struct ScriptedSheetActions final : MultiRoomSheetActions {
    explicit ScriptedSheetActions(ScriptedActions& script) : s(script) {}
    QCoro::Task<std::optional<Result>> discover() override {
        ++s.discoverCalls;
        co_await AsyncLatch::wait(s.gate, s.clock, -1);
        if (s.failDiscover) co_return std::nullopt;
        co_return s.nextResult;
    }
    // The ids are taken by value so that the coroutine owns its copy across the suspension.
    QCoro::Task<bool> submit(QStringList ids) override {
        s.submitted << ids;
        co_await AsyncLatch::wait(s.gate, s.clock, -1);
        co_return s.answer;
    }
    QCoro::Task<bool> unlink() override {
        ++s.unlinkCalls;
        co_await AsyncLatch::wait(s.gate, s.clock, -1);
        co_return s.answer;
    }
    // A reference, not a copy: the tests declare the script before the sheet, so it is destroyed
    // after it.
    ScriptedActions& s;
};

// Defined down here because make_unique needs the complete ScriptedSheetActions, which in turn
// needs ScriptedActions.
std::unique_ptr<MultiRoomSheetActions> ScriptedActions::actions() { return std::make_unique<ScriptedSheetActions>(*this); }

const MultiRoomPrototypeDevice kHost{"SN-HOST", "Living Room", -20, "192.168.1.10", true};
// The second peer has a blank address and is not ready, which gives a row with the status text
// alone.
const QList<MultiRoomPrototypeDevice> kPrototypePeers{{"a", "Kitchen", -30, "192.168.1.21", true},
                                             {"b", "Study", -30, "", false}};

// The sheet comes back before its first search; a test that wants one calls start(). Devices and
// selected ids are what the sheet shows until an answer replaces them.
std::unique_ptr<MultiRoomPrototypeSheetController> openSheet(ScriptedActions& script, Mode mode,
                                                             QList<MultiRoomPrototypeDevice> devices = {},
                                                             QStringList selected = {}) {
    return std::make_unique<MultiRoomPrototypeSheetController>(mode, kHost, devices, selected, script.actions(), S());
}

// The events have to run between opening and replacing the gate, so that a waiting action has
// finished and the sheet has taken its answer by the time this returns.
void release(ScriptedActions& script) {
    script.gate->open();
    QCoreApplication::processEvents();
    script.reopenGate();
}

// Reads the rows as the view gets them, so the ids come in list order, while selectedIds() asks
// the controller's own selection.
QStringList chosenIds(const MultiRoomPrototypeSheetController& sheet) {
    QStringList out;
    for (const QVariant& v : sheet.candidates())
        if (v.toMap().value("chosen").toBool()) out << v.toMap().value("id").toString();
    return out;
}
}  // namespace

// The grouping sheet's own rules: searching, picking, confirming, unlinking and closing.
class TestMultiRoomPrototypeSheetController : public QObject {
    Q_OBJECT
private slots:
    void searchFillsTheListAndRowsTellTheirStatus() {
        ScriptedActions script;
        auto sheet = openSheet(script, Mode::edit);
        // Already true before start(), so a sheet without devices opens in its searching state.
        QVERIFY(sheet->discovering());
        QCOMPARE(sheet->currentSubtitle(), QString("192.168.1.10 · Primary · Always selected"));
        script.nextResult = {kPrototypePeers, {"a", "b"}, std::nullopt};
        sheet->start();
        QVERIFY(!sheet->confirmEnabled());  // nothing is confirmed while a search runs
        release(script);
        QVERIFY(!sheet->discovering());
        const QVariantList rows = sheet->candidates();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].toMap().value("subtitle").toString(), QString("192.168.1.21 · Ready"));
        QCOMPARE(rows[1].toMap().value("subtitle").toString(), QString("Pending"));  // blank address: status only
        // In edit mode the ids preselected by the search become the picks without a toggle.
        QCOMPARE(chosenIds(*sheet), (QStringList{"a", "b"}));
        QCOMPARE(sheet->confirmLabel(), QString("Save Changes"));
    }

    void confirmNeedsAPick() {
        ScriptedActions script;
        auto sheet = openSheet(script, Mode::create);
        script.nextResult = {kPrototypePeers, {}, std::nullopt};
        sheet->start();
        release(script);
        QCOMPARE(sheet->confirmLabel(), QString("Link Devices"));
        QVERIFY(!sheet->confirmEnabled());
        // Faded because nothing is picked; a confirm that is running also blocks the button but
        // leaves it unfaded.
        QVERIFY(sheet->confirmFaded());
        sheet->toggle("a");
        QVERIFY(sheet->confirmEnabled());
        sheet->toggle("a");
        QVERIFY(!sheet->confirmEnabled());
        // Calling confirm directly must be refused as well, not just the button disabled: no
        // submit may reach the actions.
        sheet->confirm();
        QVERIFY(script.submitted.isEmpty());
    }

    void aMessageHidesTheListUntilALaterSearchReplacesIt() {
        ScriptedActions script;
        auto sheet = openSheet(script, Mode::create, kPrototypePeers);
        // Makes discover() answer nullopt, which the sheet turns into its own message.
        script.failDiscover = true;
        sheet->start();
        release(script);
        QCOMPARE(sheet->discoveryMessage(), QString("Unable to refresh devices. Try again."));
        QCOMPARE(sheet->availableDevices().size(), 2);  // kept behind the message
        // Picking a device hidden behind the message must not make the sheet confirmable.
        sheet->toggle("a");
        QVERIFY(!sheet->confirmEnabled());

        script.failDiscover = false;
        script.nextResult = {{kPrototypePeers[1]}, {}, std::nullopt};
        sheet->retry();
        // The message goes as soon as the retry starts, before its answer arrives.
        QVERIFY(sheet->discoveryMessage().isEmpty());
        release(script);
        QCOMPARE(sheet->availableDevices(), (QList<MultiRoomPrototypeDevice>{kPrototypePeers[1]}));
    }

    // A new preselection is compared with the previous one as a set, not with the user's picks.
    // After a, b the user drops b and keeps a. The answer b, a is the same set as before, so the
    // pick a survives; the answer b is a different set and replaces it.
    void preselectionReplacesPicksOnlyWhenItDiffers_data() {
        QTest::addColumn<QStringList>("nextPreselection");
        QTest::addColumn<QStringList>("chosen");
        QTest::newRow("same set, other order keeps the picks") << QStringList{"b", "a"} << QStringList{"a"};
        QTest::newRow("different set replaces them") << QStringList{"b"} << QStringList{"b"};
    }
    void preselectionReplacesPicksOnlyWhenItDiffers() {
        QFETCH(QStringList, nextPreselection);
        QFETCH(QStringList, chosen);
        ScriptedActions script;
        auto sheet = openSheet(script, Mode::edit, kPrototypePeers, {"a", "b"});
        script.nextResult = {kPrototypePeers, {"a", "b"}, std::nullopt};
        sheet->start();
        release(script);
        sheet->toggle("b");  // an unconfirmed pick
        script.nextResult = {kPrototypePeers, nextPreselection, std::nullopt};
        sheet->retry();
        release(script);
        QCOMPARE(chosenIds(*sheet), chosen);
    }

    void aRunningConfirmLocksTheSheet() {
        ScriptedActions script;
        auto sheet = openSheet(script, Mode::edit);
        script.nextResult = {kPrototypePeers, {"a"}, std::nullopt};
        sheet->start();
        release(script);
        sheet->toggle("b");
        sheet->confirm();
        QCOMPARE(script.submitted, (QList<QStringList>{{"a", "b"}}));
        QVERIFY(sheet->busy());
        QCOMPARE(sheet->confirmLabel(), QString("Connecting devices…"));
        QVERIFY(!sheet->confirmFaded());  // its own run keeps full colour
        QVERIFY(!sheet->unlinkEnabled());
        sheet->toggle("a");
        QCOMPARE(sheet->selectedIds(), (QStringList{"a", "b"}));
        // Unlike a running search, a running confirm refuses to close the sheet.
        QVERIFY(!sheet->requestClose());
        // Neither a second confirm nor an unlink may start while the first is unanswered, so the
        // counts below stay at 1 and 0.
        sheet->confirm();
        sheet->unlinkAll();
        QCOMPARE(script.submitted.size(), 1);
        QCOMPARE(script.unlinkCalls, 0);

        // Refused: the sheet stays open and usable.
        script.answer = false;
        release(script);
        QVERIFY(sheet->isOpen());
        QVERIFY(!sheet->busy());
        QVERIFY(sheet->confirmEnabled());

        // Accepted: it closes with the confirmed ids.
        QSignalSpy closed(sheet.get(), &MultiRoomPrototypeSheetController::closed);
        script.answer = true;
        // The refusal kept the picks, so the same two ids are sent again without new toggles.
        sheet->confirm();
        release(script);
        QCOMPARE(closed.size(), 1);
        QCOMPARE(sheet->result(), MultiRoomPrototypeSheetResult::saved({"a", "b"}));
    }

    void unlink_data() {
        QTest::addColumn<bool>("answer");
        QTest::addRow("refused") << false;
        QTest::addRow("accepted") << true;
    }
    void unlink() {
        QFETCH(bool, answer);
        ScriptedActions script;
        auto sheet = openSheet(script, Mode::edit);
        script.nextResult = {kPrototypePeers, {"a"}, std::nullopt};
        sheet->start();
        release(script);
        sheet->unlinkAll();
        // Unlinking has its own flag, so the confirm button does not show itself as running.
        QVERIFY(sheet->unlinking());
        QVERIFY(!sheet->confirmRunning());
        // Set after the request went out, which works because the action reads it once the gate
        // opens.
        script.answer = answer;
        release(script);
        QCOMPARE(sheet->isOpen(), !answer);
        if (answer) {
            QCOMPARE(sheet->result(), MultiRoomPrototypeSheetResult::dissolved());
        } else {
            // A refused unlink leaves no result behind and the button usable for another try.
            QVERIFY(!sheet->result());
            QVERIFY(!sheet->unlinking() && sheet->unlinkEnabled());
        }
    }

    void closingDropsLateAnswers() {
        ScriptedActions script;
        auto sheet = openSheet(script, Mode::create, kPrototypePeers);
        // An empty list, so a late answer that was wrongly applied would show up as lost devices.
        script.nextResult = {{}, {}, std::nullopt};
        sheet->start();
        QVERIFY(sheet->requestClose());  // a search may be left
        QVERIFY(!sheet->result());
        release(script);
        QCOMPARE(sheet->availableDevices().size(), 2);  // the late answer changed nothing
        // A closed sheet ignores picks too.
        sheet->toggle("a");
        QVERIFY(sheet->selectedIds().isEmpty());
    }

    void createModeOffersNoUnlink() {
        ScriptedActions script;
        auto sheet = openSheet(script, Mode::create, kPrototypePeers);
        sheet->unlinkAll();
        // No release is needed: the count goes up before the action's first wait, so a call would
        // show at once.
        QCOMPARE(script.unlinkCalls, 0);
    }
};

QTEST_GUILESS_MAIN(TestMultiRoomPrototypeSheetController)
#include "tst_multi_room_prototype_sheet_controller.moc"
