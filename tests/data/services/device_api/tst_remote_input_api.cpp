/*
 * Checks the remote input calls (poll, claim, cancel and submit) against a fake player: request
 * body and content type, outcome, log lines, timeouts and the route built from a request id.
 * pollText and outcomeOf turn results into short strings that data rows can compare, and runAction
 * lets one test body drive the three actions. Each test that sends something sets its spies before
 * the call and reads the recorded requests after awaiting it. The selection test needs no player,
 * since it only parses JSON and asks the event for its selection.
 */
#include "api_test_fixture.h"
#include "api_test_probes.h"
#include "family_call_outcome.h"
#include "data/services/device_api/remote_input_api.h"
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString kPollPath = QStringLiteral("/remote-input/poll");
// Handed to requestMismatch as the expected type of the poll and action requests; it includes the
// charset, so plain application/json is not what these calls are expected to send.
const QByteArray kRemoteInputType = "application/json; charset=UTF-8";

// A missing errorCode or event prints as "none", so a row can tell it from one that is present but
// empty. Both texts go into a single arg() call: it fills %3 and %4 in one pass, so a percent sign
// inside the error code cannot be taken for a placeholder.
QString pollText(const ApiResult<RemoteInputPollResult>& r) {
    if (!r.ok()) return outcomeOf(r);
    return QStringLiteral("code=%1 cursor=%2 errorCode=%3 event=%4")
        .arg(r->code)
        .arg(r->cursor)
        .arg(r->errorCode.value_or(QStringLiteral("none")), r->event ? r->event->requestId : QStringLiteral("none"));
}

// Holds just what a submit needs: the request id ends up in the path, the token and the revision
// in the body.
RemoteInputEvent fieldEvent() {
    RemoteInputEvent e;
    e.requestId = QStringLiteral("req-9");
    e.fieldToken = QStringLiteral("tok-1");
    e.fieldRevision = 4;
    return e;
}

enum class Action { claim, cancel, submit };

QCoro::Task<ApiDone> runAction(RemoteInputApi& api, Action a) {
    switch (a) {
    case Action::claim: co_return co_await api.claimRemoteInput(QStringLiteral("c-1"), QStringLiteral("req-9"));
    case Action::cancel: co_return co_await api.cancelRemoteInput(QStringLiteral("c-1"), QStringLiteral("req-9"));
    // Plus signs and a non-ASCII character show that the text reaches the body as typed, without
    // URL encoding or loss.
    case Action::submit: co_return co_await api.submitRemoteInput(QStringLiteral("c-1"), fieldEvent(), QStringLiteral("C++ 好"));
    }
    co_return {};
}

}  // namespace

Q_DECLARE_METATYPE(Action)

class TstRemoteInputApi : public QObject {
    Q_OBJECT
private slots:
    // The selection a request opens the dialog with: read with -1 for none,
    // then kept inside the text.
    void selectionOfARequest_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        // Both keys are missing and read as -1, which is then raised to 0.
        QTest::newRow("none: the cursor at the beginning") << QByteArray(R"({"currentText":"abcde"})") << 0 << 0;
        QTest::newRow("a selection") << QByteArray(R"({"currentText":"abcde","selectionStart":1,"selectionEnd":4})") << 1 << 4;
        QTest::newRow("as text") << QByteArray(R"({"currentText":"abcde","selectionStart":"2","selectionEnd":"2"})") << 2 << 2;
        // The end may not lie before the start, so 1 is raised to 3 and the selection becomes an
        // empty one at 3.
        QTest::newRow("end before start") << QByteArray(R"({"currentText":"abcde","selectionStart":3,"selectionEnd":1})") << 3 << 3;
        // The text has 5 characters, so an end of 99 is cut to 5.
        QTest::newRow("end past the text") << QByteArray(R"({"currentText":"abcde","selectionStart":0,"selectionEnd":99})") << 0 << 5;
        // The missing start reads as -1 and becomes 0, while the end of 4 is kept: the selection
        // is 0 to 4.
        QTest::newRow("only an end") << QByteArray(R"({"currentText":"abcde","selectionEnd":4})") << 0 << 4;
    }
    void selectionOfARequest() {
        QFETCH(QByteArray, json);
        QFETCH(int, start);
        QFETCH(int, end);
        const RemoteInputEvent e = RemoteInputEvent::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(e.initialSelection(), (RemoteInputEvent::Selection{start, end}));
    }

    void poll_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("nothing pending") << 200 << QByteArray(R"({"code":1,"cursor":7})")
                                         << "code=1 cursor=7 errorCode=none event=none" << QString();
        QTest::newRow("a request")
            << 200
            << QByteArray(R"({"code":200,"cursor":8,"event":{"type":"request","requestId":"req-9","fieldToken":"t","fieldRevision":2}})")
            << "code=200 cursor=8 errorCode=none event=req-9" << QString();
        // Code 0 is still a successful poll result, since the caller needs the errorCode; only the
        // log tells of the refusal. The missing cursor reads as 0 and the missing message leaves
        // the line's end empty.
        QTest::newRow("rejected but answered") << 200 << QByteArray(R"({"code":0,"errorCode":"phone_not_connected"})")
                                               << "code=0 cursor=0 errorCode=phone_not_connected event=none"
                                               << "[RemoteInput] poll rejected: code=0, errorCode=phone_not_connected, message=";
        QTest::newRow("a list") << 200 << QByteArray("[1]") << "fail format" << "[RemoteInput] poll returned invalid payload: ";
        // A missing route is an ordinary bad response here, and the test also expects no
        // compatibility notice for it.
        QTest::newRow("route missing") << 404 << QByteArray() << "fail badResponse" << "[RemoteInput] poll failed: ";
    }
    void poll() {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        QFETCH(QString, logLine);
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("POST", kPollPath, FakeReply::json(reply, status));
        RemoteInputApi remote(*f.api);
        // The spy counts only signals emitted after it is connected, so it has to exist before the
        // call starts.
        QSignalSpy notices(f.api.get(), &ApiService::apiCompatibilityEvent);
        LogCapture log;
        QCOMPARE(pollText(ApiTestFixture::await(remote.pollRemoteInput(QStringLiteral("c-1"), 3))), outcome);
        // Rows with an empty logLine make no statement about the log.
        if (!logLine.isEmpty()) QVERIFY2(log.contains(logLine), qPrintable(log.lines().join(u'\n')));
        QCOMPARE(notices.count(), 0);  // a device without the feature raises no notice
        // The test passes only the client id and cursor 3; the call adds appState itself.
        const QString mismatch = requestMismatch(f.player.requests(kPollPath), "POST", {},
                                                 R"({"clientId":"c-1","cursor":3,"appState":"foreground"})", kRemoteInputType);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void action_data() {
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        const QByteArray client = R"({"clientId":"c-1"})";
        QTest::newRow("claim, code 200") << Action::claim << 200 << QByteArray(R"({"code":200})")
                                         << "/remote-input/req-9/claim" << client << "ok";
        // The code must be a number for an action: 1 and 200 are accepted, the text "1" is not.
        QTest::newRow("claim, code as text") << Action::claim << 200 << QByteArray(R"({"code":"1"})")
                                             << "/remote-input/req-9/claim" << client << "fail error";
        QTest::newRow("cancel") << Action::cancel << 200 << QByteArray(R"({"code":1})") << "/remote-input/req-9/cancel"
                                << client << "ok";
        QTest::newRow("submit") << Action::submit << 200 << QByteArray(R"({"code":1})") << "/remote-input/req-9/submit"
                                << QByteArray(R"({"clientId":"c-1","fieldToken":"tok-1","fieldRevision":4,"text":"C++ 好"})")
                                << "ok";
        QTest::newRow("submit on a missing route") << Action::submit << 404 << QByteArray() << "/remote-input/req-9/submit"
                                                   << QByteArray(R"({"clientId":"c-1","fieldToken":"tok-1","fieldRevision":4,"text":"C++ 好"})")
                                                   << "fail badResponse";
    }
    void action() {
        QFETCH(Action, action);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("POST", path, FakeReply::json(reply, status));
        RemoteInputApi remote(*f.api);
        QSignalSpy notices(f.api.get(), &ApiService::apiCompatibilityEvent);
        QCOMPARE(outcomeOf(ApiTestFixture::await(runAction(remote, action))), outcome);
        QCOMPARE(notices.count(), 0);
        // The path comes from the row and already holds the request id, so this also checks that
        // the id was placed in the right segment.
        const QString mismatch = requestMismatch(f.player.requests(path), "POST", {}, body, kRemoteInputType);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // A request id cannot lead the action to another route.
    void requestIdStaysOneSegment() {
        ApiTestFixture f;
        QVERIFY(f.start());
        RemoteInputApi remote(*f.api);
        // No route is set and the result is ignored, because only the request target matters. The
        // slash becomes %2F and the question mark %3F, so the id can neither climb to the poll
        // route nor start a query.
        ApiTestFixture::await(remote.claimRemoteInput(QStringLiteral("c-1"), QStringLiteral("../poll?x")));
        QCOMPARE(f.player.requestCount(kPollPath), 0);
        // Compares the raw target, since a decoded path would hide whether the escapes were sent.
        // value(0) gives an empty record when nothing arrived, so the check then fails instead of
        // reading past the list.
        QCOMPARE(f.player.requests().value(0).rawTarget, QByteArray("/remote-input/..%2Fpoll%3Fx/claim"));
    }

    void timeOuts_data() {
        QTest::addColumn<bool>("poll");
        QTest::addColumn<int>("timeoutMs");
        QTest::newRow("poll: 1 s") << true << 1000;
        QTest::newRow("claim: 2 s") << false << 2000;
    }
    void timeOuts() {
        QFETCH(bool, poll);
        QFETCH(int, timeoutMs);
        ApiTestFixture f;
        QVERIFY(f.start());
        const QString path = poll ? kPollPath : QStringLiteral("/remote-input/req-9/claim");
        f.player.setRoute("POST", path, FakeReply::hang());
        RemoteInputApi remote(*f.api);
        // The two calls return different task types, so each branch holds its own task and reads
        // it with its own text function.
        if (poll) {
            auto task = remote.pollRemoteInput(QStringLiteral("c-1"), 0);
            // The task is passed without being moved, because it is still needed for the result on
            // the next line. Time runs on the fixture's fake clock, so the limit is checked to the
            // row's 1000 ms without waiting that long.
            QVERIFY(endsAfterFakeTime(f.player, path, f.clock, task, timeoutMs));
            QCOMPARE(pollText(ApiTestFixture::await(std::move(task))), QStringLiteral("fail receiveTimeout"));
        } else {
            auto task = remote.claimRemoteInput(QStringLiteral("c-1"), QStringLiteral("req-9"));
            QVERIFY(endsAfterFakeTime(f.player, path, f.clock, task, timeoutMs));
            QCOMPARE(outcomeOf(ApiTestFixture::await(std::move(task))), QStringLiteral("fail receiveTimeout"));
        }
    }

    // Covers one poll and one action; both have to end by themselves with a failure, and no
    // request may reach the player on any path.
    void withoutDeviceNothingIsSent() {
        ApiTestFixture f;
        QVERIFY(f.start(/*bind=*/false));
        RemoteInputApi remote(*f.api);
        QCOMPARE(pollText(ApiTestFixture::await(remote.pollRemoteInput(QStringLiteral("c-1"), 0))),
                 QStringLiteral("fail endpointUnavailable"));
        QCOMPARE(outcomeOf(ApiTestFixture::await(runAction(remote, Action::claim))), QStringLiteral("fail endpointUnavailable"));
        QCOMPARE(f.player.requests().size(), 0);
    }
};

QTEST_MAIN(TstRemoteInputApi)
#include "tst_remote_input_api.moc"
