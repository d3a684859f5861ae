/*
 * Launches streaming apps through a fake player and checks when a launch is reported, when it
 * stays pending and how drive messages change the mode. Each test builds a CommandSessionFixture
 * first and the commands object over its transport, so the fixture outlives the object using it. A
 * launch goes out over HTTP and is settled by the reply, or goes out as a WebSocket frame and
 * waits for a later pushed frame, with its age measured on the fixture's clock. The optical drive
 * test sends nothing and emits the router's signal itself.
 */
#include "command_session_fixture.h"
#include "data/services/commands/streaming_app_commands.h"
#include <QSignalSpy>
#include <QTest>

class TestStreamingAppCommands : public QObject {
    Q_OBJECT
private slots:
    void anHttpLaunchReportsAtOnce() {
        CommandSessionFixture f;
        QVERIFY(f.connect());
        f.player.setRoute("GET", "/music/command", FakeReply::json(R"({"code":1})"));
        StreamingAppCommands apps(*f.transport);
        QSignalSpy result(&apps, &StreamingAppCommands::streamingAppLaunchResult);
        QSignalSpy remote(&apps, &StreamingAppCommands::streamingAppRemoteControlRequested);
        // The empty type must go out as "launcher", and the package name must lose the spaces
        // around it.
        QVERIFY(f.await(apps.sendStreamingAppLaunchCommand("", {}, " com.x ")));
        QCOMPARE(f.commands().size(), 1);
        const RecordedRequest& c = f.commands()[0];
        QCOMPARE(c.queryValue("action"), QString("streaming_media_app"));
        QCOMPARE(c.queryValue("streaming_media_type"), QString("launcher"));
        QCOMPARE(c.queryValue("package_name"), QString("com.x"));
        QCOMPARE(result.size(), 1);
        QCOMPARE(result[0], (QVariantList{"launcher", true}));
        QCOMPARE(remote.size(), 1);
        // The reply's code 1 settles the launch, so nothing is left waiting for a frame.
        QCOMPARE(apps.pendingLaunchCount(), 0);
    }

    // Replies carry no id: the newest waiting launch takes the reply.
    void aWebSocketLaunchIsAnsweredLaterOrExpires_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<qint64>("afterMs");
        QTest::addColumn<QVariantList>("reported");  // empty: nothing
        QTest::addColumn<int>("remoteControl");
        // A failed launch is still reported, with false, but must not ask for the remote control.
        QTest::newRow("fail") << "streamingMedia fail" << qint64(1000) << QVariantList{"Tidal", false} << 0;
        QTest::newRow("success") << "streamingMedia success" << qint64(1000) << QVariantList{"Tidal", true} << 1;
        // At 30,000 ms the launch has expired, so even a success reply reports nothing and the
        // pending count is still 0.
        QTest::newRow("after 30 s") << "streamingMedia success" << qint64(30'000) << QVariantList{} << 0;
    }
    void aWebSocketLaunchIsAnsweredLaterOrExpires() {
        QFETCH(QString, reply);
        QFETCH(qint64, afterMs);
        QFETCH(QVariantList, reported);
        QFETCH(int, remoteControl);
        CommandSessionFixture f;
        QVERIFY(f.connect({}, true));
        f.player.setRoute("GET", "/music/command", FakeReply::json(R"({"code":0})"));
        StreamingAppCommands apps(*f.transport);
        QSignalSpy result(&apps, &StreamingAppCommands::streamingAppLaunchResult);
        QSignalSpy remote(&apps, &StreamingAppCommands::streamingAppRemoteControlRequested);
        // The type "tidal" goes into the frame, while the fourth argument, "Tidal", is the name
        // the result signal reports.
        QVERIFY(f.await(apps.sendStreamingAppLaunchCommand("tidal", {}, {}, "Tidal")));
        QTRY_COMPARE(f.commandFrames(), QStringList{R"({"type":"streaming_media_app","streaming_media_type":"tidal"})"});
        QCOMPARE(apps.pendingLaunchCount(), 1);
        // The launch must be pending before time moves, since its age counts from the moment it
        // was sent.
        f.clock.advance(afterMs);
        f.player.pushFrame(reply);
        // The expired row expects no signal, so there is none to wait for; the counts below are
        // read only once the fixture has settled.
        QVERIFY(f.settle());
        QCOMPARE(result.size(), reported.isEmpty() ? 0 : 1);
        if (!reported.isEmpty()) QCOMPARE(result[0], reported);
        QCOMPARE(remote.size(), remoteControl);
        QCOMPARE(apps.pendingLaunchCount(), 0);
    }

    void theWaitingLaunchesAreCapped() {
        CommandSessionFixture f;
        QVERIFY(f.connect({}, true));
        f.player.setRoute("GET", "/music/command", FakeReply::json(R"({"code":0})"));
        StreamingAppCommands apps(*f.transport);
        // Three more launches than the cap are sent, each under its own name (app0, app1 and so
        // on), and no reply is pushed. The count must stop at the cap instead of growing with each
        // call.
        for (int i = 0; i < StreamingAppCommands::kMaxPendingLaunches + 3; ++i)
            QVERIFY(f.await(apps.sendStreamingAppLaunchCommand(QString("app%1").arg(i))));
        QCOMPARE(apps.pendingLaunchCount(), StreamingAppCommands::kMaxPendingLaunches);
    }

    void theOpticalDriveSwitchFollowsTheDevice_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<bool>("initial");
        QTest::addColumn<bool>("optical");
        QTest::addColumn<int>("clears");
        // A missing mode counts as a switch to the drive, just as "cd" does.
        QTest::newRow("switched, no mode") << QByteArray(R"({"switchToOpticalDrive":true})") << false << true << 1;
        QTest::newRow("switched to cd") << QByteArray(R"({"switchToOpticalDrive":true,"mode":"cd"})") << false << true << 1;
        // Here "local" turns the mode off, although switchToOpticalDrive is true, and asks for no
        // clear.
        QTest::newRow("back to local") << QByteArray(R"({"switchToOpticalDrive":true,"mode":"local"})") << true << false << 0;
        QTest::newRow("unknown mode") << QByteArray(R"({"switchToOpticalDrive":true,"mode":"usb"})") << true << true << 0;
        QTest::newRow("failed switch") << QByteArray(R"({"switchToOpticalDrive":false,"mode":"local"})") << true << true << 0;
        // The string "yes" is not converted to true: the message changes nothing.
        QTest::newRow("not a bool") << QByteArray(R"({"switchToOpticalDrive":"yes"})") << false << false << 0;
    }
    void theOpticalDriveSwitchFollowsTheDevice() {
        QFETCH(QByteArray, message);
        QFETCH(bool, initial);
        QFETCH(bool, optical);
        QFETCH(int, clears);
        CommandSessionFixture f;
        StreamingAppCommands apps(*f.transport);
        const auto sendSwitch = [&](const QByteArray& json) {
            emit f.router.opticalDriveMessage("returnSwitchToOpticalDrive", QJsonDocument::fromJson(json).object());
        };
        // This runs before the spy exists, so the clear caused by entering the mode is not
        // counted. In "back to local" the spy therefore sees 0, not 1.
        if (initial) sendSwitch(R"({"switchToOpticalDrive":true,"mode":"cd"})");
        QSignalSpy cleared(&apps, &StreamingAppCommands::localPlaybackClearRequested);
        sendSwitch(message);
        QCOMPARE(apps.isOpticalDriveMode(), optical);
        QCOMPARE(cleared.size(), clears);
    }
};

QTEST_GUILESS_MAIN(TestStreamingAppCommands)
#include "tst_streaming_app_commands.moc"
