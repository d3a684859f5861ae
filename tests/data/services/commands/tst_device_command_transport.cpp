/*
 * Checks how DeviceCommandTransport delivers a command: over HTTP first, and as a WebSocket frame
 * if the device refuses and the route allows it. A Route carries both forms, and the same id is
 * put into each, so the device can recognise the command on either road. CommandSessionFixture
 * supplies the fake player, clock and session, and its recorded requests and frames show which
 * road was taken. Further tests cover how ids are made, which replies count as success and which
 * app a command is addressed to.
 */
#include "command_session_fixture.h"
#include "data/services/device_api/api_outcome.h"
#include "data/services/device_api/playback_api.h"
#include "data/services/device_api/queue_api.h"
#include "json_fixture.h"
#include <QJsonDocument>
#include <QTest>

namespace {
// Takes the three fields that the context rules depend on; the service instance is the same in
// each snapshot.
NowPlayingSnapshot snapshotOf(const QString& package, const QString& controlTarget, const QString& contextId) {
    NowPlayingSnapshot s;
    s.serviceInstanceId = QStringLiteral("svc-1");
    s.packageName = package;
    s.controlTargetPackage = controlTarget;
    s.controlContextId = contextId;
    return s;
}
}  // namespace

class TestDeviceCommandTransport : public QObject {
    Q_OBJECT
private slots:
    void idsStrictlyIncreaseWithinOneMicrosecondAndAGivenIdIsKept() {
        CommandSessionFixture f;
        auto& t = *f.transport;
        // The fake clock stands still: every id is made in the same microsecond.
        const qint64 now = f.clock.wallMicros();
        // The number comes from one counter shared by the command names: "pause" gets now + 1
        // although it is the first pause. A counter per name would give both the same stamp.
        QCOMPARE(t.resolveMusicTransportCommandId("play"), "play_" + QString::number(now));
        QCOMPARE(t.resolveMusicTransportCommandId("pause"), "pause_" + QString::number(now + 1));
        // An id of blanks counts as not given, so a new one is made. It takes the next number, now
        // + 2.
        QCOMPARE(t.resolveMusicTransportCommandId("play", "  "), "play_" + QString::number(now + 2));
        QCOMPARE(t.resolveMusicTransportCommandId("play", "mine-7"), QString("mine-7"));
        // Play-all ids are bare stamps on their own counter.
        QCOMPARE(t.nextPlayMusicAllRequestId(), QString::number(now));
        QCOMPARE(t.nextPlayMusicAllRequestId(), QString::number(now + 1));
    }

    // Reply, socket state, device kind and guard set the scene; the last two columns are what must
    // come of it. A code of 1 or 200, as number or text, or data true is success, and then no
    // frame may follow, or the command would run twice.
    void aCommandFallsBackOnlyWhenAllowed_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("realtime");
        QTest::addColumn<bool>("v2Device");
        QTest::addColumn<bool>("guarded");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("frameSent");
        QTest::newRow("code 200 number") << QByteArray(R"({"code":200})") << true << false << false << true << false;
        QTest::newRow("code 1 text") << QByteArray(R"({"code":"1"})") << true << false << false << true << false;
        QTest::newRow("data true") << QByteArray(R"({"code":0,"data":true})") << true << false << false << true << false;
        QTest::newRow("refused, socket open") << QByteArray(R"({"code":0})") << true << false << false << true << true;
        QTest::newRow("refused, socket closed") << QByteArray(R"({"code":0})") << false << false << false << false << false;
        // Fallback is blocked only if the device declares the v2 feature and the route is guarded.
        // The next two rows take away one condition each, and the frame goes out again.
        QTest::newRow("refused, v2 guarded") << QByteArray(R"({"code":0})") << true << true << true << false << false;
        QTest::newRow("refused, v2 unguarded") << QByteArray(R"({"code":0})") << true << true << false << true << true;
        QTest::newRow("refused, guarded on v1") << QByteArray(R"({"code":0})") << true << false << true << true << true;
    }
    void aCommandFallsBackOnlyWhenAllowed() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, realtime);
        QFETCH(bool, v2Device);
        QFETCH(bool, guarded);
        QFETCH(bool, result);
        QFETCH(bool, frameSent);
        CommandSessionFixture f;
        QVERIFY(f.connect(v2Device ? QStringList{"httpNowPlayingV2"} : QStringList{}, realtime));
        f.player.setRoute("GET", "/music/command", FakeReply::json(reply));
        auto& t = *f.transport;
        // Made once, before the route, and used for the HTTP call and the frame alike. Resolving
        // it again on the second road would give a different number.
        const QString id = t.resolveMusicTransportCommandId("next");
        DeviceCommandTransport::Route route;
        route.label = QStringLiteral("下一曲指令");
        route.v2Guarded = guarded;
        route.frame = OrderedJson{{"type", "next"}, {"requestId", id}, {"clientCommandId", id}};
        // A coroutine lambda reads its captures from the lambda object, which has to live until
        // the coroutine ends. The id is copied into it, while the transport is a reference into
        // the fixture.
        route.http = [&t, id]() -> QCoro::Task<Outcome<>> {
            PlaybackApi::PlaybackContext c;
            c.requestId = id;
            c.clientCommandId = id;
            co_return ApiOutcome::of(co_await t.clients().playback->nextTrack(c));
        };
        // With the socket open, a refused command is still ok: the result speaks for the whole
        // delivery, not for the HTTP part.
        QCOMPARE(CommandSessionFixture::await(t.send(route)).ok(), result);
        QVERIFY(f.settle());
        // HTTP is tried exactly once in each row, also in those that end on the socket.
        QCOMPARE(f.commands().size(), 1);
        QCOMPARE(f.commands()[0].queryValue("requestId"), id);
        QCOMPARE(f.commands()[0].queryValue("clientCommandId"), id);
        const QStringList frames = f.commandFrames();
        QCOMPARE(frames.size(), frameSent ? 1 : 0);
        if (frameSent) QCOMPARE(jsonObject(frames[0]).value("requestId").toString(), id);  // the id survives the fallback
    }

    // A refused command with the link down: the WebSocket road opens the
    // session's link for the frame, then lets it go once the answer had time.
    void aRefusedCommandOpensTheClosedLinkForItsFrame() {
        CommandSessionFixture f;
        QVERIFY(f.connect());
        DeviceSession* session = f.session.get();
        // The three callbacks let the transport ask whether the link is already wanted, request
        // it, and give it back. They hold a plain pointer to the session, which the fixture owns
        // and keeps until the test ends.
        f.transport->setRealtimeLinkOnDemand(RealtimeLinkOnDemand{
            [session] { return session->isRealtimeSessionRequested(); },
            [session](QString reason) { return session->ensureRealtimeSession(std::move(reason)); },
            [session](const QString& reason) { session->releaseRealtimeSession(reason); }});
        QVERIFY(!f.transport->isWebSocketConnected());
        f.player.setRoute("GET", "/music/command", FakeReply::json(R"({"code":0})"));
        DeviceCommandTransport::Route route;
        route.label = QStringLiteral("下一曲指令");
        route.frame = OrderedJson{{"type", "next"}, {"requestId", "next-1"}};
        route.http = [&f]() -> QCoro::Task<Outcome<>> {
            co_return ApiOutcome::of(co_await f.transport->clients().playback->nextTrack({}));
        };
        // Kept as a pending task, not awaited yet: it can finish only after the fake clock has
        // been moved on below.
        auto sending = f.transport->send(route);
        QTRY_COMPARE(f.commandFrames().size(), 1);
        QCOMPARE(jsonObject(f.commandFrames()[0]).value("type").toString(), QString("next"));
        // Waits until a timer due within the budget is registered. Advancing the clock before that
        // would leave the timer in the future, and the send would not end.
        QVERIFY(QTest::qWaitFor([&] { return f.clock.nextDueMs() <= f.clock.nowMs() + RealtimeLinkOnDemand::kBudgetMs; }));
        f.clock.advance(RealtimeLinkOnDemand::kBudgetMs);
        QVERIFY(CommandSessionFixture::await(std::move(sending)).ok());
        // The link was opened for this one frame, so both the connection and the request for it
        // must be gone afterwards.
        QTRY_VERIFY(!f.transport->isWebSocketConnected());
        QVERIFY(!session->isRealtimeSessionRequested());
    }

    void withoutPrimaryControlOnlyTheSocketIsTried() {
        CommandSessionFixture f;  // never connected: no device, no socket
        DeviceCommandTransport::Route route;
        route.label = QStringLiteral("暂停指令");
        bool httpTried = false;
        // Would report success if it were called, so a false result together with the untouched
        // flag shows that the HTTP road was skipped and not merely failed.
        route.http = [&httpTried]() -> QCoro::Task<Outcome<>> { httpTried = true; co_return Outcome<>::success(); };
        route.frame = OrderedJson{{"type", "pause"}};
        QVERIFY(!f.transport->isPrimaryControlAvailable());
        QVERIFY(!CommandSessionFixture::await(f.transport->send(route)));
        QVERIFY(!httpTried);
    }

    // The body may be an object, a bare value or text. Text is trimmed, read without regard to
    // case and, if it holds JSON, judged by its content. A data value counts if it is true or
    // "true", even beside code 0; the number 2 doesn't.
    void httpSuccessIsJudgedOnEveryReplyShape_data() {
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<bool>("success");
        QTest::newRow("code 1") << QJsonValue(QJsonObject{{"code", 1}}) << true;
        QTest::newRow("code \"200\"") << QJsonValue(QJsonObject{{"code", "200"}}) << true;
        QTest::newRow("code 0") << QJsonValue(QJsonObject{{"code", 0}}) << false;
        QTest::newRow("data \"true\"") << QJsonValue(QJsonObject{{"code", 0}, {"data", "true"}}) << true;
        QTest::newRow("data 2") << QJsonValue(QJsonObject{{"data", 2}}) << false;
        QTest::newRow("JSON text") << QJsonValue(R"({"code":200})") << true;
        QTest::newRow("bare text true") << QJsonValue(" TRUE ") << true;
        QTest::newRow("bare text 1") << QJsonValue("1") << true;
        QTest::newRow("other text") << QJsonValue("ok") << false;
        QTest::newRow("value true") << QJsonValue(true) << true;
        QTest::newRow("value 1") << QJsonValue(1) << true;
        QTest::newRow("value 0") << QJsonValue(0) << false;
    }
    void httpSuccessIsJudgedOnEveryReplyShape() {
        QFETCH(QJsonValue, body);
        QFETCH(bool, success);
        QCOMPARE(QueueApi::isLocalAddAccepted(body), success);
    }

    // "none" and "empty" are different answers: no context at all, against a context without a
    // target. A caller has to keep them apart, as both lack a package name.
    void controlContextFollowsTheSnapshot_data() {
        QTest::addColumn<bool>("v2Device");
        QTest::addColumn<bool>("hasSnapshot");
        QTest::addColumn<QString>("snapshotPackage");
        QTest::addColumn<QString>("controlTarget");
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("outcome");  // "none", "empty" or the target package
        const QString player = "com.vessany.vsnplayer";
        const QString kugou = "com.vessany.kugouhifi";
        // The device kind is decided first: without the v2 feature the context is empty, although
        // a snapshot is there and another app was requested.
        QTest::newRow("v1 device") << false << true << player << "" << kugou << "empty";
        QTest::newRow("no snapshot") << true << false << player << "" << "" << "none";
        QTest::newRow("nothing requested") << true << true << kugou << "" << "" << kugou;
        // The request may use a short source name instead of a package; it is matched to the
        // package in the snapshot.
        QTest::newRow("managed source named by value") << true << true << "com.vessany.qqmusic" << "" << "qq_music"
                                                      << "com.vessany.qqmusic";
        QTest::newRow("other app playing") << true << true << kugou << "" << player << "none";
        // A request for the local player while local playback runs needs no target. In the next
        // row the snapshot names another controller, so the same request no longer fits and gives
        // none.
        QTest::newRow("local alias, local playback") << true << true << "com.vessany.audioengine" << "" << "local" << "empty";
        QTest::newRow("local, but controlled elsewhere") << true << true << "com.vessany.audioengine" << kugou << "local" << "none";
        // A control target, where set, takes the place of the playing package: the result is the
        // player's package, not that of the audio engine.
        QTest::newRow("control target wins") << true << true << "com.vessany.audioengine" << player << "this_device" << player;
    }
    void controlContextFollowsTheSnapshot() {
        QFETCH(bool, v2Device);
        QFETCH(bool, hasSnapshot);
        QFETCH(QString, snapshotPackage);
        QFETCH(QString, controlTarget);
        QFETCH(QString, requested);
        QFETCH(QString, outcome);
        CommandSessionFixture f;
        QVERIFY(f.connect(v2Device ? QStringList{"httpNowPlayingV2"} : QStringList{}));
        if (hasSnapshot) f.transport->setNowPlayingV2Snapshot(snapshotOf(snapshotPackage, controlTarget, "ctx-9"));
        const auto context = f.transport->resolveNowPlayingControlContext(requested);
        if (outcome == "none") {
            QVERIFY(!context);
        } else if (outcome == "empty") {
            QVERIFY(context && context->isEmpty());
        } else {
            QVERIFY(context);
            QCOMPARE(context->targetPackage, outcome);
            // The context id is taken over from the snapshot unchanged, so a command refers to the
            // state it was based on.
            QCOMPARE(context->controlContextId, QString("ctx-9"));
        }
    }
};

QTEST_GUILESS_MAIN(TestDeviceCommandTransport)
#include "tst_device_command_transport.moc"
