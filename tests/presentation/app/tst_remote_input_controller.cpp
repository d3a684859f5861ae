/*
 * Checks how RemoteInputController fetches a text request from the player, claims it, shows it and
 * answers it. Most tests use a rig with a scripted player that records each call as a short
 * string, so the order of poll, claim, submit and cancel can be compared directly. The cursor from
 * one accepted answer goes into the next poll, and a dialog opens only after its claim succeeded.
 * The last tests turn to the log: one runs the real API client against a fake HTTP player and
 * searches the captured lines for the typed text, the other checks the masking.
 */
#include "api_test_fixture.h"
#include "core/log/log_redactor.h"
#include "data/services/device_api/remote_input_api.h"
#include "fake_clock.h"
#include "fake_foreground_poll_session.h"
#include "platform/preferences_plugin.h"
#include "data/services/session/foreground_device_poll.h"
#include "presentation/app/remote_input_controller.h"
#include "presentation/app/remote_input_api_requests.h"
#include "scripted_remote_input.h"
#include <QCoroTask>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {
// Global because a Qt message handler is a plain function and cannot carry state of its own.
QStringList g_remoteInputLog;

// Does not pass the messages on, so while it is installed they appear only in the list.
void captureRemoteInputLog(QtMsgType, const QMessageLogContext&, const QString& message) { g_remoteInputLog << message; }

}  // namespace

class TestRemoteInputController : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, so no row sees the log lines
    // of another.
    void init() {
        g_remoteInputLog.clear();
        qInstallMessageHandler(captureRemoteInputLog);
    }
    // Puts Qt's default handler back, also after a failed check, because Qt Test calls cleanup
    // either way.
    void cleanup() { qInstallMessageHandler(nullptr); }

    void requestIsClaimedBeforeShowingAndOnlyOnce() {
        RemoteInputRig rig;
        QSignalSpy changes(&rig.controller, &RemoteInputController::dialogChanged);
        rig.pollOnce(pollAnswer(3, inputEvent("remote_input_request", "r1")));
        // The first poll sends cursor 0; the answer's 3 is kept and goes out with the next poll.
        QCOMPARE(rig.player.calls, (QStringList{"poll(c1,0)", "claim(r1)"}));
        QVERIFY(rig.controller.dialogOpen());
        QCOMPARE(rig.controller.requestId(), QString("r1"));
        QCOMPARE(rig.controller.currentText(), QString("before"));
        QCOMPARE(rig.controller.cursor(), 3);

        // Delivered again while on screen: not claimed again.
        rig.pollOnce(pollAnswer(3, inputEvent("remote_input_request", "r1")));
        QCOMPARE(rig.player.calls.mid(2), QStringList{"poll(c1,3)"});
        // The repeated request must not signal a change either, or an open dialog would be
        // refreshed while the user types.
        QCOMPARE(changes.size(), 1);

        // A second request is claimed first, then replaces the first dialog.
        rig.pollOnce(pollAnswer(4, inputEvent("remote_input_request", "r2")));
        // The poll still sends 3, since the 4 arrives only with its answer.
        QCOMPARE(rig.player.calls.mid(3), (QStringList{"poll(c1,3)", "claim(r2)"}));
        QCOMPARE(rig.controller.requestId(), QString("r2"));
        QCOMPARE(rig.controller.activeEvent()->requestId, QString("r2"));

        // A request the player would not give us stays off screen.
        rig.player.claimOk = false;
        rig.pollOnce(pollAnswer(5, inputEvent("remote_input_request", "r3")));
        QCOMPARE(rig.controller.requestId(), QString("r2"));

        // A rejected answer moves nothing; a missing one neither.
        RemoteInputPollResult rejected = pollAnswer(99, inputEvent("remote_input_close", "r2"));
        // This answer carries both a new cursor and a close for the request on screen, so applying
        // either part would show below.
        rejected.code = 0;
        rig.pollOnce(rejected);
        rig.pollOnce(std::nullopt);
        // The 5 came with r3, whose claim failed: the cursor moves on for an accepted answer even
        // if its request is not shown. The 99 of the rejected answer is not taken.
        QCOMPARE(rig.controller.cursor(), 5);
        QVERIFY(rig.controller.dialogOpen());
    }

    void closeEventClosesOnlyItsOwnRequest_data() {
        QTest::addColumn<QString>("closedId");
        QTest::addColumn<bool>("stillOpen");
        QTest::newRow("same request") << "r1" << false;
        QTest::newRow("other request") << "r9" << true;
    }
    void closeEventClosesOnlyItsOwnRequest() {
        QFETCH(QString, closedId);
        QFETCH(bool, stillOpen);
        RemoteInputRig rig;
        rig.pollOnce(pollAnswer(1, inputEvent("remote_input_request", "r1")));
        rig.pollOnce(pollAnswer(2, inputEvent("remote_input_close", closedId)));
        QCOMPARE(rig.controller.dialogOpen(), stillOpen);
        QCOMPARE(rig.controller.activeEvent().has_value(), stillOpen);
        // Only the request was claimed; a close event is acted on without a claim.
        QCOMPARE(rig.player.calls.filter("claim").size(), 1);
    }

    void otherPlayerStartsAtCursorZero() {
        RemoteInputRig rig;
        rig.pollOnce(pollAnswer(7, inputEvent("remote_input_request", "r1")));
        QVERIFY(rig.controller.dialogOpen());
        // Cursor 7 belongs to the first player. For the new one the poll must start at 0, and the
        // old player's dialog must go.
        rig.session.setSerial("SN-2");
        rig.player.calls.clear();
        rig.pollOnce(pollAnswer(1));
        QCOMPARE(rig.player.calls, QStringList{"poll(c1,0)"});
        QVERIFY(!rig.controller.dialogOpen());
        QCOMPARE(rig.controller.cursor(), 1);

        // An answer that arrives after another switch is dropped: no cursor, no claim.
        rig.player.pollGate = AsyncLatch::create();
        rig.player.pollAnswers << pollAnswer(9, inputEvent("remote_input_request", "r5"));
        // Started but not awaited: the gate keeps the answer back, so the player can be switched
        // while the poll is under way.
        auto task = rig.controller.pollRemoteInputViaHttp("t");
        rig.session.setSerial("SN-3");
        rig.player.pollGate->open();
        QCoro::waitFor(std::move(task));
        // Still the 1 from SN-2. The late answer's 9 is not stored, because it belongs to a player
        // that is no longer the current one.
        QCOMPARE(rig.controller.cursor(), 1);
        QVERIFY(rig.player.calls.filter("claim").isEmpty());
        QVERIFY(!rig.controller.dialogOpen());
    }

    void notPolledWithoutFeatureOrInBackground_data() {
        QTest::addColumn<bool>("feature");
        QTest::addColumn<bool>("resumed");
        QTest::addColumn<bool>("primary");
        QTest::newRow("no feature") << false << true << true;
        QTest::newRow("background") << true << false << true;
        QTest::newRow("no primary control") << true << true << false;
    }
    void notPolledWithoutFeatureOrInBackground() {
        QFETCH(bool, feature);
        QFETCH(bool, resumed);
        QFETCH(bool, primary);
        RemoteInputRig rig;
        // Each row takes away just one of the three conditions, so each is shown to be enough to
        // stop the poll before any call.
        if (!feature) rig.session.features.clear();
        rig.poll.setAppResumed(resumed);
        rig.session.primaryControl = primary;
        rig.pollOnce(pollAnswer(1, inputEvent("remote_input_request", "r1")));
        QVERIFY(rig.player.calls.isEmpty());
    }

    void unregisteredControllerRegistersAndPollsAgain_data() {
        QTest::addColumn<QString>("errorCode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QStringList>("polls");
        QTest::newRow("error code") << "phone_not_connected" << "" << true << QStringList{"poll(c1,0)", "poll(c1,0)"};
        // Without an error code the message text alone has to be recognised, so this exact wording
        // is part of what the controller relies on.
        QTest::newRow("message") << "" << "当前手机未连接设备" << true << QStringList{"poll(c1,0)", "poll(c1,0)"};
        QTest::newRow("registration failed") << "phone_not_connected" << "" << false << QStringList{"poll(c1,0)"};
    }
    void unregisteredControllerRegistersAndPollsAgain() {
        QFETCH(QString, errorCode);
        QFETCH(QString, message);
        QFETCH(bool, registered);
        QFETCH(QStringList, polls);
        RemoteInputRig rig;
        rig.session.registrationResult = registered;
        RemoteInputPollResult notConnected = pollAnswer(0);
        notConnected.code = 0;
        // In the message row the error code stays unset instead of being an empty string.
        if (!errorCode.isEmpty()) notConnected.errorCode = errorCode;
        notConnected.message = message;
        // The second answer is used only if the registration succeeds. The retry sends cursor 0
        // again, since the rejected answer moved nothing.
        rig.player.pollAnswers << notConnected << pollAnswer(6, inputEvent("remote_input_request", "r1"));
        QCoro::waitFor(rig.controller.pollRemoteInputViaHttp("t"));
        // One registration per poll in each row: a failed one is not repeated, so a refusing
        // player cannot cause a loop.
        QCOMPARE(rig.session.calls, QStringList{"register(remote_input_poll,1)"});
        QCOMPARE(rig.player.calls.filter("poll"), polls);
        QCOMPARE(rig.controller.dialogOpen(), registered);
        QCOMPARE(g_remoteInputLog.contains("[RemoteInput] HTTP逻辑连接已恢复，立即重试轮询"), registered);
    }

    void clientIdIsCreatedOnceWhenMissing_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("kept");
        QTest::newRow("absent") << QVariant() << false;
        QTest::newRow("empty") << QVariant(QString("")) << false;
        QTest::newRow("present") << QVariant(QString("18c2f-7a")) << true;
    }
    void clientIdIsCreatedOnceWhenMissing() {
        QFETCH(QVariant, stored);
        QFETCH(bool, kept);
        RemoteInputRig rig;
        // Removed first, so that the "absent" row really starts without the key.
        rig.store.remove(RemoteInputController::kClientIdKey);
        if (stored.isValid()) rig.store.setValue(RemoteInputController::kClientIdKey, stored);
        const QString id = rig.controller.ensureRemoteInputClientId();
        if (kept) {
            QCOMPARE(id, stored.toString());
        } else {
            // Two hexadecimal parts: the wall clock in microseconds, exact here because the clock
            // is fake, and a number below 2147483647.
            const QRegularExpressionMatch match = QRegularExpression("^([0-9a-f]+)-([0-9a-f]+)$").match(id);
            QVERIFY2(match.hasMatch(), qPrintable(id));
            QCOMPARE(match.captured(1), QString::number(rig.clock.wallMicros(), 16));
            QVERIFY(match.captured(2).toLongLong(nullptr, 16) < 2147483647LL);
        }
        QCOMPARE(rig.store.value(RemoteInputController::kClientIdKey).toString(), id);
        // A new id would now begin with a different time, so an equal id shows that the stored one
        // is used again.
        rig.clock.advance(1'000);
        QCOMPARE(rig.controller.ensureRemoteInputClientId(), id);
    }

    void submitAndCancelEndTheRequest() {
        RemoteInputRig rig;
        rig.pollOnce(pollAnswer(1, inputEvent("remote_input_request", "r1")));

        // Refused (the field changed on the player): the dialog stays with its message.
        rig.player.submitOk = false;
        QVERIFY(!QCoro::waitFor(rig.controller.submitText("abc")));
        QVERIFY(rig.controller.dialogOpen());
        QVERIFY(rig.controller.fieldChanged());
        QVERIFY(rig.controller.activeEvent());

        rig.player.submitOk = true;
        QVERIFY(QCoro::waitFor(rig.controller.submitText("abcd")));
        QVERIFY(!rig.controller.dialogOpen());
        QVERIFY(!rig.controller.fieldChanged());
        QVERIFY(!rig.controller.activeEvent());
        // Both submits carry the same token and revision 4; only the text differs. A refusal
        // therefore does not change what identifies the field.
        QCOMPARE(rig.player.calls.filter("submit"), (QStringList{"submit(r1,tok-r1,4,abc)", "submit(r1,tok-r1,4,abcd)"}));

        rig.pollOnce(pollAnswer(2, inputEvent("remote_input_request", "r2")));
        QCoro::waitFor(rig.controller.cancelRequest());
        QCOMPARE(rig.player.calls.last(), QString("cancel(r2)"));
        QVERIFY(!rig.controller.dialogOpen());
        QVERIFY(!rig.controller.activeEvent());
    }

    // What the user types may be a Wi-Fi password: the whole exchange with a
    // real client over the fake player logs neither it nor the field's text.
    void typedTextIsNeverLogged() {
        ApiTestFixture fx;
        QVERIFY(fx.start());
        const QByteArray request =
            R"({"code":200,"cursor":1,"event":{"type":"remote_input_request","requestId":"r1","fieldToken":"t1","fieldRevision":2,"currentText":"OldWifiSecret-77","inputType":"password"}})";
        // The poll answers with code 200 and the claim with code 1. Both have to count as success,
        // or the dialog would not open; the 409 of the submit is a refusal.
        fx.player.setRoute("POST", "/remote-input/poll", FakeReply::json(request));
        fx.player.setRoute("POST", "/remote-input/r1/claim", FakeReply::json(R"({"code":1})"));
        fx.player.setRoute("POST", "/remote-input/r1/submit", FakeReply::json(R"({"code":409,"message":"field changed"})"));
        FakeForegroundPollSession session(fx.clock);
        session.features << "httpRemoteInput";
        ForegroundDevicePoll poll(session, fx.clock);
        PreferencesPlugin store;
        RemoteInputApi api(*fx.api);
        RemoteInputApiRequests requests(api);
        // Built last from the objects above it, so it is also destroyed before them.
        RemoteInputController controller(poll, session, requests, store, fx.clock);
        // Debug lines are switched on so that they are searched too. The rules apply to the whole
        // process and are set again after the exchange.
        QLoggingCategory::setFilterRules("*.debug=true");

        QCoro::waitFor(controller.pollRemoteInputViaHttp("t"));
        QVERIFY(controller.dialogOpen());
        QVERIFY(!QCoro::waitFor(controller.submitText("NewWifiSecret-88")));
        fx.player.setRoute("POST", "/remote-input/r1/submit", FakeReply::json(R"({"code":1})"));
        QVERIFY(QCoro::waitFor(controller.submitText("NewWifiSecret-99")));
        QLoggingCategory::setFilterRules(QString());

        const QList<RecordedRequest> submits = fx.player.requests("/remote-input/r1/submit");
        QCOMPARE(submits.size(), 2);
        // Proves that the typed text really went out, so its absence from the log is not just a
        // text that was never sent.
        QCOMPARE(QJsonDocument::fromJson(submits.last().body).object().value("text").toString(), QString("NewWifiSecret-99"));
        // With an empty log the loop below would pass without checking anything.
        QVERIFY(!g_remoteInputLog.isEmpty());
        for (const QString& line : std::as_const(g_remoteInputLog)) {
            // The part shared by the field's old text and both typed texts, so one search covers
            // all three.
            QVERIFY2(!line.contains("WifiSecret"), qPrintable(line));
        }
    }

    // Should a line ever carry the body, the diagnostic log masks the text.
    void diagnosticLogMasksRemoteInputText_data() {
        QTest::addColumn<QString>("line");
        // The two rows cover both forms a value can take in a line: a quoted JSON member and a
        // bare key=value pair.
        QTest::newRow("json body") << R"([RemoteInput] submit body: {"clientId":"c1","fieldToken":"t","text":"WifiSecret-1"})";
        QTest::newRow("current text") << R"([RemoteInput] event: currentText=WifiSecret-1, requestId=r1)";
    }
    void diagnosticLogMasksRemoteInputText() {
        QFETCH(QString, line);
        const QString masked = LogRedactor::redactSensitiveLogText(line);
        QVERIFY2(!masked.contains("WifiSecret"), qPrintable(masked));
        // Masking replaces the value and keeps the rest, so the line can still be found by its
        // tag.
        QVERIFY(masked.startsWith("[RemoteInput]"));
    }
};

QTEST_GUILESS_MAIN(TestRemoteInputController)
#include "tst_remote_input_controller.moc"
