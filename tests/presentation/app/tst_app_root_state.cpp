/*
 * Drives AppRootState through start-up, consent, connecting, network loss, firmware notices and
 * window changes, with a fake clock in place of real time. FakeWorld plays the session, the
 * commands and the services at once: the root reads its plain fields as state, and each command it
 * sends is recorded for the checks. A test sets the fields, builds the root, calls its entry
 * points and moves the clock, then compares the recorded calls, the root's getters and its
 * signals. A changed field is not announced by itself, so tests that change one mid-run call the
 * matching handle method afterwards.
 */
#include "data/services/device_api/api_service.h"
#include "fake_clock.h"
#include "platform/preferences_plugin.h"
#include "presentation/app/app_root_state.h"
#include "providers/privacy_consent_service.h"
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QtTest>

using Result = ConnectivityPlugin::Result;

namespace {
// The session and services as the root sees them, driven by the test.
struct FakeWorld : RootConnectionStatus, RootConnectionCommands, RootStartupServices {
    // Shared by the fake and the root, so the connect durations below and the root's own delays
    // run on one time line.
    FakeClock clock;
    bool primary = false;
    bool manual = false;
    bool connecting = false;
    bool recovery = false;
    bool current = false;
    // A saved device is the default, so a test that wants no start-up auto-connect must set this
    // to false.
    bool saved = true;
    bool confirmedFailure = false;
    bool consentDue = false;
    bool realtime = true;
    qint64 connectMs = 1'000;
    bool connectResult = true;
    WebSocketConnectionStatus ws = WebSocketConnectionStatus::disconnected;
    std::optional<AppRootState::UpdateOffer> update;
    QList<HttpMainConnectionOrigin> connects;
    QStringList delegatedTo;
    bool delegatedResult = false;
    QList<qint64> connectStartedAt;
    QStringList cancels, toasts, httpChecks;
    QList<bool> foreground;
    int quits = 0, accepts = 0, deferredRuns = 0, manualReconnects = 0;

    // The root gets pointers into this object, which is therefore declared before the root in each
    // test and destroyed after it.
    AppRootState::Deps deps() { return {&clock, this, this, this}; }

    bool primaryControlAvailable() const override { return primary; }
    bool manualSelectionActive() const override { return manual; }
    bool sessionConnecting() const override { return connecting; }
    bool olderProviderConnecting() const override { return false; }
    bool recoveryActive() const override { return recovery; }
    // Separate from connecting, so that a test can tell a running connect from a running HTTP
    // check.
    bool checking = false;
    bool httpMainCheckInFlight() const override { return checking; }
    bool hasCurrentDevice() const override { return current; }
    bool hasSavedDevice() const override { return saved; }
    bool confirmedHttpFailure() const override { return confirmedFailure; }
    QString healthContext() const override { return QStringLiteral("ctx"); }
    QString healthSummary() const override { return QStringLiteral("summary"); }
    WebSocketConnectionStatus webSocketStatus() const override { return ws; }
    bool realtimeRequested() const override { return realtime; }
    QList<Result> currentConnectivity() const override { return QList<Result>{Result::Wifi}; }

    // Origin and start time are noted before the wait, so a test sees an attempt as soon as it
    // starts. The outcome is written only after connectMs: with connectResult false, current
    // becomes true, primary false and confirmedFailure true, which is a device that is chosen but
    // does not answer.
    QCoro::Task<bool> ensurePrimaryControl(HttpMainConnectionOrigin origin) override {
        connects << origin;
        connectStartedAt << clock.nowMs();
        connecting = true;
        co_await clock.sleep(connectMs);
        connecting = false;
        current = true;
        primary = connectResult;
        confirmedFailure = !connectResult;
        co_return connectResult;
    }
    // Only notes the reason. A connect already waiting in ensurePrimaryControl still runs to its
    // end and writes its outcome, so the root itself has to ignore that late result.
    bool cancelAutomaticConnection(QString reason) override {
        cancels << reason;
        return true;
    }
    QCoro::Task<bool> connectToDevice(ServiceInfo device) override {
        // Noted before the 100 ms wait, so the list counts attempts started, not attempts
        // finished.
        delegatedTo << device.address;
        co_await clock.sleep(100);
        co_return delegatedResult;
    }
    QCoro::Task<bool> manualReconnect() override {
        ++manualReconnects;
        co_return true;
    }
    QCoro::Task<bool> checkHttpMainNow(QString reason) override {
        httpChecks << reason;
        co_return primary;
    }
    void setAppForeground(bool f) override { foreground << f; }

    // Both conditions are needed: consent that is due is still not asked for when the root reports
    // no initial set-up.
    bool shouldShowConsent(bool initial) override { return initial && consentDue; }
    void acceptConsent() override { ++accepts; }
    void quit() override { ++quits; }
    void deferredStartupWork() override { ++deferredRuns; }
    QCoro::Task<std::optional<AppRootState::UpdateOffer>> checkForUpdate() override { co_return update; }
    void refreshUpdateDownloadStatus() override {}
    // Text and duration go into one string, such as "deviceAutoConnectFailedManual@2000", so a
    // single comparison covers both.
    void showToast(QString text, qint64 ms) override { toasts << text + u'@' + QString::number(ms); }
    // Returns the key itself, which lets the tests compare messages without any translation
    // loaded.
    QString text(QString key) const override { return key; }
};

// Time passes in small steps so coroutine resumptions interleave as in the app.
void advance(FakeClock& clock, qint64 ms) {
    // Steps of 10 ms, so a span that is not a multiple of 10 is rounded up: 15 would move the
    // clock by 20. A single large jump would not give a coroutine resumed half-way the chance to
    // start its next wait at the right time.
    for (qint64 done = 0; done < ms; done += 10) clock.advance(10);
}
}  // namespace

// Timed behaviour is mostly checked from both sides of the due moment, for example at 690 and 710
// ms for something due at 700. A changed delay in the root therefore fails one of the two checks,
// and both numbers have to move with it.
class TestAppRootState : public QObject {
    Q_OBJECT
private slots:
    // What the failure guard is told: a connect under way is a recovery still
    // pending; only an HTTP main check in flight is a check in progress.
    void failureSnapshotFlags_data() {
        QTest::addColumn<bool>("connecting");
        QTest::addColumn<bool>("recovery");
        QTest::addColumn<bool>("checking");
        QTest::addColumn<bool>("recoveryPending");
        QTest::addColumn<bool>("checkInProgress");
        QTest::newRow("idle") << false << false << false << false << false;
        QTest::newRow("connecting") << true << false << false << true << false;
        QTest::newRow("recovering") << false << true << false << true << false;
        QTest::newRow("checking") << false << false << true << false << true;
        // Both flags can be set at once; a connect under way does not hide the check.
        QTest::newRow("connecting and checking") << true << false << true << true << true;
    }
    void failureSnapshotFlags() {
        QFETCH(bool, connecting);
        QFETCH(bool, recovery);
        QFETCH(bool, checking);
        QFETCH(bool, recoveryPending);
        QFETCH(bool, checkInProgress);
        FakeWorld w;
        w.connecting = connecting;
        w.recovery = recovery;
        w.checking = checking;
        AppRootState root(w.deps());
        // Taken without markUiReady and without moving the clock: the snapshot depends only on
        // what the session reports at this moment.
        const ConnectionFailureFeedbackState s = root.captureFailureState();
        QCOMPARE(s.recoveryPending, recoveryPending);
        QCOMPARE(s.checkInProgress, checkInProgress);
    }

    // Consent is asked only at a first device set-up that is due; declining quits
    // before anything of the start-up runs.
    void consentDecidesWhetherStartupGoesOn_data() {
        QTest::addColumn<bool>("initialSetup");
        QTest::addColumn<bool>("due");
        QTest::addColumn<int>("answer");  // -1: no dialog expected
        QTest::addColumn<bool>("ready");
        QTest::newRow("saved device: no dialog") << false << true << -1 << true;
        QTest::newRow("already accepted: no dialog") << true << false << -1 << true;
        QTest::newRow("first run, agree") << true << true << 1 << true;
        QTest::newRow("first run, decline") << true << true << 0 << false;
    }
    void consentDecidesWhetherStartupGoesOn() {
        QFETCH(bool, initialSetup);
        QFETCH(bool, due);
        QFETCH(int, answer);
        QFETCH(bool, ready);
        FakeWorld w;
        w.consentDue = due;
        // No row has a saved device in the fake, which keeps the start-up auto-connect out of this
        // test. The "saved device" row is expressed by initialSetup being false.
        w.saved = false;
        AppRootState root(w.deps());
        root.markUiReady(initialSetup);
        // Both 0 and 1 mean that a dialog is expected; only -1 means none.
        QCOMPARE(root.isConsentDialogVisible(), answer >= 0);
        if (answer >= 0) root.answerConsent(answer == 1);
        // The counts below are read after a full second, so a decline is also shown to start
        // nothing later on.
        advance(w.clock, 1'000);
        QCOMPARE(root.isUiReady(), ready);
        QCOMPARE(w.quits, answer == 0 ? 1 : 0);
        QCOMPARE(w.accepts, answer == 1 ? 1 : 0);
        QCOMPARE(w.deferredRuns, ready ? 1 : 0);
        root.markUiReady(initialSetup);  // a second report changes nothing
        QCOMPARE(w.deferredRuns, ready ? 1 : 0);
    }

    // The stored version must be exactly the current one; a later version asks again.
    void consentServiceAcceptsOnlyVersionOne_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("due");
        QTest::newRow("nothing stored") << QVariant() << true;
        QTest::newRow("1") << QVariant(1) << false;
        QTest::newRow("2") << QVariant(2) << true;
    }
    void consentServiceAcceptsOnlyVersionOne() {
        QFETCH(QVariant, stored);
        QFETCH(bool, due);
        PreferencesPlugin store;
        // An invalid QVariant leaves the key out altogether, which is a different case from
        // storing 0, the value toInt would give for it.
        if (stored.isValid()) store.setValue(QStringLiteral("privacy_policy_accepted_version"), stored.toInt());
        PrivacyConsentService consent(store, [] {});
        QCOMPARE(consent.shouldShowForInitialDeviceSetup(true), due);
        // Outside an initial set-up the answer is no for every stored value, including the rows
        // where consent is due.
        QVERIFY(!consent.shouldShowForInitialDeviceSetup(false));
        // Accepting must also settle the row with 2 stored: the next question has to find the
        // current version there.
        consent.acceptCurrentPolicy();
        QVERIFY(!consent.shouldShowForInitialDeviceSetup(true));
    }

    // Start-up auto-connect: 200 ms after UI-ready plus 500 ms, the dialog while
    // it runs, and what a failure leads to in front and behind other windows.
    void startupAutoConnect_data() {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<bool>("hideDuringConnect");
        QTest::addColumn<bool>("recoveredWhileHidden");
        QTest::addColumn<int>("tabRequests");
        QTest::addColumn<int>("toasts");
        QTest::newRow("saved device answers") << true << true << false << false << 0 << 0;
        QTest::newRow("saved device off, in front") << true << false << false << false << 1 << 1;
        QTest::newRow("off while hidden, still off on return") << true << false << true << false << 1 << 1;
        QTest::newRow("off while hidden, back on return") << true << false << true << true << 0 << 0;
        QTest::newRow("nothing saved") << false << false << false << false << 0 << 0;
    }
    void startupAutoConnect() {
        QFETCH(bool, saved);
        QFETCH(bool, answers);
        QFETCH(bool, hideDuringConnect);
        QFETCH(bool, recoveredWhileHidden);
        QFETCH(int, tabRequests);
        QFETCH(int, toasts);
        FakeWorld w;
        w.saved = saved;
        w.connectResult = answers;
        AppRootState root(w.deps());
        QSignalSpy tab(&root, &AppRootState::deviceTabRequested);
        QSignalSpy dialog(&root, &AppRootState::connectingDialogVisibleChanged);
        const qint64 readyAt = w.clock.nowMs();
        // With nothing saved this counts as an initial set-up. No consent dialog gets in the way,
        // because consentDue keeps its default of false.
        root.markUiReady(!saved);
        // One step short of the 700 ms: neither the dialog nor the connect may be there yet.
        advance(w.clock, 690);
        QVERIFY(!root.isConnectingDialogVisible());
        QVERIFY(w.connects.isEmpty());
        advance(w.clock, 20);
        if (!saved) {
            // Long past the 700 ms, so the missing connect is a decision and not a delay. The
            // pending flag must be cleared as well, since a pending start-up holds back the check
            // after a network restore.
            advance(w.clock, 2'000);
            QVERIFY(w.connects.isEmpty());
            QCOMPARE(dialog.count(), 0);
            QVERIFY(!root.isStartupAutoConnectPending());
            return;
        }
        QCOMPARE(w.connects, QList<HttpMainConnectionOrigin>{HttpMainConnectionOrigin::startupAuto});
        // Exact and not approximate, because 700 is a multiple of the 10 ms step.
        QCOMPARE(w.connectStartedAt.first() - readyAt, 700);
        QVERIFY(root.isConnectingDialogVisible());
        if (hideDuringConnect) root.setWindowInForeground(false);
        // The connect began at 700 ms and takes 1000, so it ends at 1700; the clock now reaches
        // 1810.
        advance(w.clock, 1'100);
        QVERIFY(!root.isConnectingDialogVisible());
        QVERIFY(!root.isStartupAutoConnectPending());
        QVERIFY(!root.isReconnectInProgress());
        // Behind other windows the failure is only remembered: no tab change and no toast, just
        // the pending redirect, which is decided again when the window returns.
        if (hideDuringConnect) {
            QCOMPARE(tab.count(), 0);
            QVERIFY(w.toasts.isEmpty());
            QVERIFY(root.isDeviceTabRedirectPending());
            // The player recovers before the window returns, so the remembered redirect has to be
            // dropped instead of carried out.
            if (recoveredWhileHidden) w.primary = true;
            root.setWindowInForeground(true);
            // Longer than the 1000 ms a connect takes here, so one started by the return would
            // have ended before the counts are compared.
            advance(w.clock, 1'500);
        }
        QCOMPARE(tab.count(), tabRequests);
        // Guarded because first() on an empty spy is not allowed, and the rows without a redirect
        // have nothing to read.
        if (tabRequests) QCOMPARE(tab.first().first().toInt(), 2);
        QCOMPARE(w.toasts.size(), toasts);
        if (toasts) QCOMPARE(w.toasts.first(), QStringLiteral("deviceAutoConnectFailedManual@2000"));
        QVERIFY(!root.isDeviceTabRedirectPending());
    }

    // A device picked by hand, or the user tapping outside the dialog, makes the
    // running automatic workflow stale: no connect or no redirect, no sheet.
    void userTakeoverEndsTheWorkflowQuietly_data() {
        QTest::addColumn<bool>("dismissDialog");
        QTest::addColumn<int>("connects");
        QTest::newRow("manual selection during the 500 ms wait") << false << 0;
        QTest::newRow("tap outside the connecting dialog") << true << 1;
    }
    void userTakeoverEndsTheWorkflowQuietly() {
        QFETCH(bool, dismissDialog);
        QFETCH(int, connects);
        FakeWorld w;
        // Left alone, this failure would bring the redirect and the toast seen in
        // startupAutoConnect, so their absence below is due to the takeover.
        w.connectResult = false;
        AppRootState root(w.deps());
        QSignalSpy tab(&root, &AppRootState::deviceTabRequested);
        QSignalSpy sheet(&root, &AppRootState::failureSheetChanged);
        root.markUiReady(false);
        if (dismissDialog) {
            // The connect started at 700 ms and would end at 1700, so the dialog is dismissed 50
            // ms into it.
            advance(w.clock, 750);
            QVERIFY(root.isConnectingDialogVisible());
            root.connectingDialogDismissedByUser();
            QCOMPARE(w.cancels, QStringList{QStringLiteral("global_connecting_dialog_dismissed")});
        } else {
            // At 400 ms the workflow is inside its 500 ms wait, which runs from 200 to 700. The
            // manual selection is over again at 600, before the connect would be due, and still no
            // connect may follow: a takeover ends the workflow for good and does not merely pause
            // it.
            advance(w.clock, 400);
            w.manual = true;
            root.handleProviderStateChange();
            advance(w.clock, 200);
            w.manual = false;
            root.handleProviderStateChange();
        }
        // Covers the end of the dismissed connect and the 15 s dialog timeout, so neither can
        // bring feedback late.
        advance(w.clock, 20'000);
        QCOMPARE(w.connects.size(), connects);
        QCOMPARE(tab.count(), 0);
        QVERIFY(w.toasts.isEmpty());
        QCOMPARE(sheet.count(), 0);
        QVERIFY(!root.isConnectingDialogVisible());
        QVERIFY(!root.isReconnectInProgress());
    }

    // The dialog never stays: 15 s, or 45 s while the older provider recovers;
    // a confirmed failure then gets the one sheet, whose retry reconnects.
    void connectingDialogTimesOut_data() {
        QTest::addColumn<bool>("recovery");
        QTest::addColumn<qint64>("timeoutMs");
        QTest::newRow("normal") << false << qint64(15'000);
        QTest::newRow("recovering") << true << qint64(45'000);
    }
    void connectingDialogTimesOut() {
        QFETCH(bool, recovery);
        QFETCH(qint64, timeoutMs);
        FakeWorld w;
        // With no saved device, start-up makes no connect of its own; the dialog then comes from
        // the WebSocket status alone.
        w.saved = false;
        w.current = true;
        AppRootState root(w.deps());
        root.markUiReady(false);
        advance(w.clock, 1'000);
        w.ws = WebSocketConnectionStatus::reconnecting;
        root.handleWebSocketStatus(WebSocketConnectionStatus::reconnecting);
        // Gives pending work a turn without moving the time, so the timeout below still counts
        // from this moment.
        w.clock.advance(0);
        QVERIFY(root.isConnectingDialogVisible());
        w.recovery = recovery;  // a recovery that begins switches to the long form
        root.handleProviderStateChange();
        QCOMPARE(root.connectingDialogTimeoutMs(), timeoutMs);
        // Set only once the dialog is up. The sheet that follows the timeout needs a confirmed
        // failure.
        w.confirmedFailure = true;
        // For the normal row the dialog is still up at 14'980 ms and gone at 15'020. The
        // recovering row does the same around 45'000.
        advance(w.clock, timeoutMs - 20);
        QVERIFY(root.isConnectingDialogVisible());
        w.recovery = false;  // a sheet is only shown once nothing is being repaired
        advance(w.clock, 40);
        QVERIFY(!root.isConnectingDialogVisible());
        QVERIFY(root.isFailureSheetVisible());
        // The timeout asks for one fresh HTTP check before it shows the sheet, and the reason
        // string tells where it came from.
        QCOMPARE(w.httpChecks, QStringList{QStringLiteral("failure_feedback_connecting_timeout")});
        root.retryFromFailureSheet();
        w.clock.advance(0);
        QVERIFY(!root.isFailureSheetVisible());
        QCOMPARE(w.manualReconnects, 1);
    }

    // The update check runs once, 200 ms after UI-ready, and keeps the connecting
    // dialog away until its own dialog closes.
    void updateDialogHoldsOffTheConnectingDialog() {
        FakeWorld w;
        AppRootState::UpdateOffer offer;
        offer.data.version = QStringLiteral("9.0.0");
        offer.forced = true;
        w.update = offer;
        // Runs from 700 to 5700 ms, so the start-up connect is still under way at each check in
        // this test.
        w.connectMs = 5'000;
        AppRootState root(w.deps());
        root.markUiReady(false);
        advance(w.clock, 800);
        QVERIFY(root.isUpdateDialogVisible());
        QVERIFY(root.isUpdateForced());
        QCOMPARE(root.updateData().value(QStringLiteral("version")).toString(), QStringLiteral("9.0.0"));
        // The update dialog holds back only the connecting dialog; the connect itself starts on
        // time.
        QCOMPARE(w.connects.size(), 1);
        QVERIFY(!root.isConnectingDialogVisible());
        root.updateDialogClosed();
        // Reports a socket that is connecting after the update dialog has closed, which in
        // connectingDialogTimesOut was enough to open the dialog.
        w.ws = WebSocketConnectionStatus::connecting;
        w.connecting = false;
        root.handleWebSocketStatus(WebSocketConnectionStatus::connecting);
        w.clock.advance(0);
        QVERIFY(!root.isUpdateDialogVisible());
        QVERIFY(!root.isConnectingDialogVisible());  // the start-up workflow still runs: it owns the feedback
    }

    // Wi-Fi off and on: one HTTP check 3 s later, none while start-up is pending.
    void networkRestoreChecksOnceAfterThreeSeconds_data() {
        QTest::addColumn<bool>("startupDone");
        QTest::addColumn<int>("checks");
        QTest::newRow("after start-up") << true << 1;
        QTest::newRow("start-up auto-connect pending") << false << 0;
    }
    void networkRestoreChecksOnceAfterThreeSeconds() {
        QFETCH(bool, startupDone);
        QFETCH(int, checks);
        FakeWorld w;
        w.saved = false;
        AppRootState root(w.deps());
        // In the other row markUiReady is never called, so the start-up stays pending for the
        // whole test.
        if (startupDone) {
            root.markUiReady(false);
            advance(w.clock, 1'000);
        }
        QVERIFY(w.connects.isEmpty());
        // Losing the network and getting it back starts the 3 s wait. The repeated Wi-Fi report
        // must neither add a second check nor start the wait again.
        root.handleConnectivity({Result::None});
        root.handleConnectivity({Result::Wifi});
        root.handleConnectivity({Result::Wifi});
        advance(w.clock, 2'990);
        QVERIFY(w.connects.isEmpty());
        advance(w.clock, 20);
        // The check is seen as a call to ensurePrimaryControl, not in httpChecks.
        QCOMPARE(w.connects.size(), checks);
        // The connect takes 1000 ms and is still running here, yet no dialog shows: this check is
        // a silent one.
        QVERIFY(!root.isConnectingDialogVisible());
        advance(w.clock, 5'000);
        QCOMPARE(w.connects.size(), checks);
    }

    // Routes the device lacks: the snack bar for 3 s, at most once per 5 s per route.
    void firmwareSnackBarPerRoute() {
        FakeWorld w;
        w.saved = false;
        QNetworkAccessManager network;
        ApiService api(&network, w.clock);
        AppRootState root(w.deps());
        // Joins the real ApiService signal to the root. A status code of 0 stands for no answer
        // code and is passed on as nullopt.
        connect(&api, &ApiService::apiCompatibilityEvent, &root, [&root](const HttpApiCompatibilityEvent& e) {
            root.handleApiCompatibilityEvent(e.method, e.path, e.statusCode ? std::optional<int>(e.statusCode) : std::nullopt);
        });
        QSignalSpy snack(&root, &AppRootState::snackBarChanged);
        api.notifyApiCompatibility("GET", "/a", 404);
        QCOMPARE(snack.count(), 0);  // nothing before the first screen is up
        root.markUiReady(false);
        // More than the 5 s limit, so the notice sent before the first screen could not hold back
        // the first step even if it had been counted.
        advance(w.clock, 6'000);
        struct Step {
            qint64 atMs;
            const char* path;
            bool shown;
        };
        // The limit runs from the last notice shown, not from the last one asked for: had the
        // held-back calls for "/a" at 1000 or 4990 started it again, the one at 5010 would stay
        // hidden. "/b" has a count of its own and shows at 1000.
        const Step steps[] = {{0, "/a", true}, {1'000, "/a", false}, {1'000, "/b", true}, {4'990, "/a", false},
                              {5'010, "/a", true}};
        const qint64 start = w.clock.nowMs();
        for (const Step& s : steps) {
            // Moves to the step's time measured from start; two steps at the same time give an
            // advance of 0.
            w.clock.advance(start + s.atMs - w.clock.nowMs());
            // Read after the clock has moved: the bar from 1000 is cleared at 4000, and that
            // change must not count as a new notice.
            const int before = snack.count();
            api.notifyApiCompatibility("GET", QString::fromLatin1(s.path), 404);
            QCOMPARE(snack.count() > before, s.shown);
            if (s.shown) QCOMPARE(root.snackBarMessage(), QStringLiteral("deviceFirmwareTooOldForFeature"));
        }
        // The last notice came at step time 5010 and lasts 3 s: it is still there after 2990 ms
        // and gone after 3010.
        w.clock.advance(2'990);
        QVERIFY(!root.snackBarMessage().isEmpty());
        w.clock.advance(20);
        QVERIFY(root.snackBarMessage().isEmpty());
        // A route of a feature the notice can name says which feature is missing.
        api.notifyApiCompatibility("GET", "/settings/sound-processing/status", 404);
        QCOMPARE(root.snackBarMessage(), QStringLiteral("soundProcessingFirmwareTooOld"));
        w.clock.advance(5'010);
        // Begins like the named feature's route but goes on in the same path segment, so it must
        // get the general message.
        api.notifyApiCompatibility("GET", "/settings/sound-processing-extra", 404);
        QCOMPARE(root.snackBarMessage(), QStringLiteral("deviceFirmwareTooOldForFeature"));
    }

    // A player found at a new address: at most 5 attempts 800 ms apart per
    // target; a busy app defers without counting; the same player again keeps
    // its count, another player starts a fresh one.
    void delegatedReconnect_data() {
        QTest::addColumn<bool>("busyFirst");
        QTest::addColumn<QString>("secondTarget");  // delegated again after the second attempt
        QTest::addColumn<int>("attempts");
        QTest::newRow("keeps failing") << false << QString() << 5;
        QTest::newRow("busy at first") << true << QString() << 5;
        QTest::newRow("same player again") << false << "10.0.0.9" << 5;
        // Two attempts for the first player and five for the new one make 7. The same player again
        // has used two and gets only the remaining three, which makes 5.
        QTest::newRow("another player") << false << "10.0.0.7" << 7;
    }
    void delegatedReconnect() {
        QFETCH(bool, busyFirst);
        QFETCH(QString, secondTarget);
        QFETCH(int, attempts);
        FakeWorld w;
        w.saved = false;
        AppRootState root(w.deps());
        const auto device = [](const QString& address, const QString& sn) {
            ServiceInfo d;
            d.name = QStringLiteral("Study");
            d.address = address;
            d.sn = sn;
            return d;
        };
        w.manual = busyFirst;
        root.scheduleDelegatedReconnect(device("10.0.0.9", "SN-1"));
        if (busyFirst) {
            // Deferred for 2 s without an attempt; the row still expects all 5 afterwards, which
            // shows that waiting uses up none of them.
            advance(w.clock, 2'000);
            QVERIFY(w.delegatedTo.isEmpty());
            w.manual = false;
        }
        advance(w.clock, 1'000);  // first attempt, then its retry at 800 ms
        if (!busyFirst) QCOMPARE(w.delegatedTo.size(), 2);
        if (!secondTarget.isEmpty())
            root.scheduleDelegatedReconnect(device(secondTarget, secondTarget == "10.0.0.9" ? "SN-1" : "SN-2"));
        // Time for more than the attempts allowed, so the total proves the limit. After the last
        // failure the target has to be dropped as well, or it would stay waiting for good.
        advance(w.clock, 10'000);
        QCOMPARE(w.delegatedTo.size(), attempts);
        QVERIFY(!root.hasDelegatedReconnectTarget());
        QVERIFY(!root.isReconnectInProgress());
    }

    void delegatedReconnectEndsOnSuccess() {
        FakeWorld w;
        w.saved = false;
        w.delegatedResult = true;
        AppRootState root(w.deps());
        ServiceInfo target;
        target.address = QStringLiteral("10.0.0.9");
        root.scheduleDelegatedReconnect(target);
        // Several retry intervals long, so the single address in the list shows that success stops
        // the retries. The count goes back to 0 for the next target.
        advance(w.clock, 5'000);
        QCOMPARE(w.delegatedTo, QStringList{QStringLiteral("10.0.0.9")});
        QVERIFY(!root.hasDelegatedReconnectTarget());
        QCOMPARE(root.delegatedReconnectAttempts(), 0);
    }

    // Hidden or minimised is background: the session and the poll follow, and
    // the return runs the resume workflow once.
    void windowVisibilityDrivesTheLifecycle() {
        FakeWorld w;
        w.saved = true;
        w.current = true;
        w.primary = true;
        AppRootState root(w.deps());
        QSignalSpy starts(&root, &AppRootState::foregroundPollStartRequested);
        QSignalSpy stops(&root, &AppRootState::foregroundPollStopRequested);
        root.markUiReady(false);
        advance(w.clock, 2'000);
        // A baseline, so the check after the return counts only what the return added.
        const int connectsAfterStartup = w.connects.size();
        root.setWindowInForeground(false);
        root.setWindowInForeground(false);
        // The second report of the same state is swallowed, and start-up itself reports nothing to
        // the session.
        QCOMPARE(w.foreground, QList<bool>{false});
        QCOMPARE(stops.last().first().toString(), QStringLiteral("app_hidden"));
        advance(w.clock, 10'000);
        // The player is lost while the window is hidden; otherwise the return would have no reason
        // to show the dialog.
        w.primary = false;
        root.setWindowInForeground(true);
        QCOMPARE(w.foreground, (QList<bool>{false, true}));
        QCOMPARE(starts.last().first().toString(), QStringLiteral("app_resumed"));
        QVERIFY(root.isConnectingDialogVisible());  // the player is not usable: the dialog shows
        // The resume connect takes 1000 ms and sets primary again, which lets the dialog close.
        advance(w.clock, 1'100);
        QCOMPARE(w.connects.size(), connectsAfterStartup + 1);
        QCOMPARE(w.connects.last(), HttpMainConnectionOrigin::resumeAuto);
        QVERIFY(!root.isConnectingDialogVisible());
        // Disposing has to stop the poll too, with its own reason, although the window is in front
        // at this point.
        root.dispose();
        QCOMPARE(stops.last().first().toString(), QStringLiteral("dispose"));
    }
};

// Runs on a QCoreApplication without a GUI, so nothing the root does in these tests may need a
// window.
QTEST_GUILESS_MAIN(TestAppRootState)
#include "tst_app_root_state.moc"
