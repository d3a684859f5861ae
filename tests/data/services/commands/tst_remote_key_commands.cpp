/*
 * Checks the remote control's keys, standby timer and restart by the exact requests they make. A
 * key is posted over HTTP and repeated as a WebSocket frame only when the post fails, so one press
 * never acts twice. The timer and the restart are checked over HTTP alone. A restart counts as
 * done even when the connection goes away before the answer, and it leaves the session ready to
 * reconnect.
 */
#include "command_session_fixture.h"
#include "data/services/commands/remote_key_commands.h"
#include <QTest>

class TestRemoteKeyCommands : public QObject {
    Q_OBJECT
private slots:
    // The same body on both roads; the WebSocket only when HTTP fails.
    void aKeyTakesHttpFirstThenTheWebSocket_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("httpUp");
        QTest::addColumn<QByteArray>("body");
        // OK has a different type and field name from Back and Home, so the body cannot be built
        // from the key name alone.
        QTest::newRow("OK is a direction key") << "ok" << true << QByteArray(R"({"type":"direction_key","direction":"ok"})");
        QTest::newRow("Back is a system key") << "back" << true << QByteArray(R"({"type":"system_key","key":"back"})");
        QTest::newRow("OK with HTTP down") << "ok" << false << QByteArray(R"({"type":"direction_key","direction":"ok"})");
        QTest::newRow("Home with HTTP down") << "home" << false << QByteArray(R"({"type":"system_key","key":"home"})");
    }
    void aKeyTakesHttpFirstThenTheWebSocket() {
        QFETCH(QString, key);
        QFETCH(bool, httpUp);
        QFETCH(QByteArray, body);
        CommandSessionFixture f;
        QVERIFY(f.connect({}, true));
        // Status 500 stands for HTTP being down: the player receives the post, but the call fails.
        f.player.setRoute("POST", "/remote/key", httpUp ? FakeReply::json(R"({"code":200})") : FakeReply::withStatus(500));
        RemoteKeyCommands keys(*f.transport);
        // In spite of their names these methods try HTTP first, as the single post expected below
        // shows.
        const Outcome<> sent = key == "ok"     ? f.await(keys.sendOkKeyViaWebSocket())
                               : key == "back" ? f.await(keys.sendBackKeyViaWebSocket())
                                               : f.await(keys.sendHomeKeyViaWebSocket());
        QVERIFY(sent);
        const auto posts = f.player.requests("/remote/key");
        // One post in either case: a failed one is not repeated before the WebSocket takes over.
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts[0].body, body);
        QVERIFY(f.settle());
        // Checked after settling, so that a late frame would be caught. With HTTP up a frame here
        // would mean a second key press.
        QCOMPARE(f.commandFrames(), httpUp ? QStringList() : QStringList{QString::fromUtf8(body)});
    }

    void theStandbyTimerIsSentInWholeMilliseconds_data() {
        QTest::addColumn<qint64>("delayMs");  // negative: off
        QTest::addColumn<QByteArray>("body");
        // Off is sent as a delay of 0, not by leaving the field out.
        QTest::newRow("off") << qint64(-1) << QByteArray(R"({"delayMillis":0})");
        QTest::newRow("half an hour") << qint64(1'800'000) << QByteArray(R"({"delayMillis":1800000})");
    }
    void theStandbyTimerIsSentInWholeMilliseconds() {
        QFETCH(qint64, delayMs);
        QFETCH(QByteArray, body);
        CommandSessionFixture f;
        QVERIFY(f.connect());
        // The code is text here and a number in the other replies; both forms must count as
        // success.
        f.player.setRoute("POST", "/device/standby-timer", FakeReply::json(R"({"code":"200"})"));
        RemoteKeyCommands keys(*f.transport);
        std::optional<std::chrono::milliseconds> delay;
        // A negative row value leaves the optional empty, which is how a caller turns the timer
        // off.
        if (delayMs >= 0) delay = std::chrono::milliseconds(delayMs);
        QVERIFY(f.await(keys.setStandbyTimer(delay)));
        const auto posts = f.player.requests("/device/standby-timer");
        QCOMPARE(posts.size(), 1);
        // Compared as parsed objects, so spacing does not matter here, unlike for the keys, whose
        // bytes must match exactly.
        QCOMPARE(QJsonDocument::fromJson(posts[0].body).object(), QJsonDocument::fromJson(body).object());
    }

    // A reboot may cut the connection before answering: that still counts.
    void aRestartCutOffAfterTheRequestCountsAsDone_data() {
        QTest::addColumn<bool>("dropped");
        QTest::newRow("answered") << false;
        QTest::newRow("connection dropped after the request") << true;
    }
    void aRestartCutOffAfterTheRequestCountsAsDone() {
        QFETCH(bool, dropped);
        CommandSessionFixture f;
        QVERIFY(f.connect());
        f.player.setRoute("POST", "/settings/command", dropped ? FakeReply::drop() : FakeReply::json(R"({"code":1})"));
        RemoteKeyCommands keys(*f.transport);
        QVERIFY(f.await(keys.restartDeviceViaWebSocket()));
        // Qt sends a request once more when a reused connection closes unanswered.
        const auto posts = f.player.requests("/settings/command");
        QVERIFY(!posts.isEmpty());
        QCOMPARE(posts[0].body, QByteArray(R"({"type":"changeDevicesSettings","operate":"restartDevice"})"));
        // Holds for both rows: the session must expect the player to go away and come back,
        // whether or not the restart was answered.
        QVERIFY(f.session->isRestartAutoReconnectPending());
    }
};

QTEST_GUILESS_MAIN(TestRemoteKeyCommands)
#include "tst_remote_key_commands.moc"
