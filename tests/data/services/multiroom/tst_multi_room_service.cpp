/*
 * Runs MultiRoomService against local servers and checks both sides of the exchange: the request
 * that reaches the host and the result made from the answer. Routes on a FakePlayer supply
 * replies, refusals, hangs and dropped connections, and a HostilePeer sends an error body without
 * end. Time-outs are crossed by advancing a FakeClock. Every test also runs under a rule that
 * fails it when Qt warns about a reply ended twice, so finished replies are drained before a test
 * is left.
 */
#include "data/services/multiroom/multi_room_service.h"
#include "fake_clock.h"
#include "fake_multi_room_host.h"
#include "thread_cpu_time.h"
#include "fake_player.h"
#include "hostile_peer.h"
#include <QCoroTask>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

namespace {
// Maps a row's text to a service call and hands back the service's own task. The host is passed on
// by reference, so the caller's string must live until the task is done; a temporary inside the
// waitFor() expression does. An op not named here falls through to unlink(), so a new row needs
// its own branch.
QCoro::Task<MultiRoomResult> callMultiRoom(MultiRoomService& service, const QString& op, const QString& host) {
    if (op == "getState") return service.getState(host);
    if (op == "refreshPeers") return service.refreshPeers(host);
    if (op == "setMembers") return service.setMembers(host, {"peer-b", "peer-a"});
    if (op == "setGroupVolume130") return service.setGroupVolume(host, 130);
    if (op == "setGroupVolume-5") return service.setGroupVolume(host, -5);
    if (op == "setPeerVolume130") return service.setPeerVolume(host, "peer-a", 130);
    if (op == "setPeerVolume-5") return service.setPeerVolume(host, "peer-a", -5);
    if (op == "setPeerVolume40") return service.setPeerVolume(host, "peer-a", 40);
    return service.unlink(host);
}

// The code is pasted in as raw JSON, so a row can send the number 200 or the text "200". The
// volume 44 is the mark by which tests see that this state was read.
QByteArray stateEnvelope(const QByteArray& code = "200") {
    return R"({"code":)" + code + R"(,"message":"success","data":{"available":true,"groupVolumePercent":44}})";
}
}  // namespace

class TestMultiRoomService : public QObject {
    Q_OBJECT

    // Lets what Qt still has queued for finished replies arrive, so a
    // warning it prints on them lands in the test that caused it.
    static void drainReplies() {
        // processEvents() can leave deferred deletions waiting, so they are sent explicitly.
        // Handling one event may queue another, hence several rounds.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

private slots:
    // A reply ended twice makes Qt warn; no request here may do that.
    void init() { QTest::failOnWarning(QRegularExpression("must only be called once")); }
    void cleanup() { drainReplies(); }

    void refusedPollsEndTheirReplyOnce_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("404 with a JSON body") << 404 << QByteArray(R"({"code":404,"message":"no such route"})");
        QTest::newRow("404 without a body") << 404 << QByteArray();
        QTest::newRow("500 with a message") << 500 << QByteArray(R"({"code":500,"message":"busy"})");
        QTest::newRow("200") << 200 << stateEnvelope();
    }
    void refusedPollsEndTheirReplyOnce() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        FakePlayer player;
        QVERIFY(player.start());
        player.setRoute("GET", "/multiroom/state", FakeReply::json(body, status));
        FakeClock clock;
        MultiRoomService service(clock);
        // Repeats the poll on one service, so a leftover of an earlier refused reply would show in
        // a later round. Three recorded requests for three calls also mean that a refusal is
        // neither retried nor remembered.
        for (int round = 0; round < 3; ++round) {
            const MultiRoomResult result = QCoro::waitFor(service.getState(player.host()));
            QCOMPARE(result.ok(), status == 200);
            // The HTTP status must reach the caller even when the body is empty or has a message
            // of its own.
            if (!result.ok()) QCOMPARE(result.error.status, status);
            drainReplies();
        }
        QCOMPARE(player.requests("/multiroom/state").size(), 3);
    }

    void sendsEachRequestToTheHost_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // The tables below give what must arrive at the host. Volumes are clamped to 0..100 before
        // sending: 130 goes out as 100 and -5 as 0.
        QTest::newRow("state") << "getState" << QByteArray("GET") << "/multiroom/state" << QByteArray();
        QTest::newRow("search") << "refreshPeers" << QByteArray("POST") << "/multiroom/refresh" << QByteArray();
        QTest::newRow("members in given order") << "setMembers" << QByteArray("POST") << "/multiroom/members"
                                                << QByteArray(R"({"deviceIds":["peer-b","peer-a"]})");
        QTest::newRow("group volume above range") << "setGroupVolume130" << QByteArray("POST") << "/multiroom/volume"
                                                  << QByteArray(R"({"volumePercent":100})");
        QTest::newRow("group volume below range") << "setGroupVolume-5" << QByteArray("POST") << "/multiroom/volume"
                                                  << QByteArray(R"({"volumePercent":0})");
        QTest::newRow("member volume above range") << "setPeerVolume130" << QByteArray("POST") << "/multiroom/peer-volume"
                                                   << QByteArray(R"({"deviceId":"peer-a","volumePercent":100})");
        QTest::newRow("member volume below range") << "setPeerVolume-5" << QByteArray("POST") << "/multiroom/peer-volume"
                                                   << QByteArray(R"({"deviceId":"peer-a","volumePercent":0})");
        QTest::newRow("member volume in range") << "setPeerVolume40" << QByteArray("POST") << "/multiroom/peer-volume"
                                                << QByteArray(R"({"deviceId":"peer-a","volumePercent":40})");
        QTest::newRow("stop") << "unlink" << QByteArray("POST") << "/multiroom/stop" << QByteArray();
    }
    void sendsEachRequestToTheHost() {
        QFETCH(QString, op);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        FakePlayer player;
        QVERIFY(player.start());
        // The reply is registered for the expected method and path alone; the recorded request is
        // compared with both further down.
        player.setRoute(method, path, FakeReply::json(stateEnvelope()));
        FakeClock clock;
        MultiRoomService service(clock);

        // The host as the device list may hold it, with blanks around it.
        const MultiRoomResult result = QCoro::waitFor(callMultiRoom(service, op, "  " + player.host() + " "));
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        // The posting calls return the new state too: the 44 comes from the reply, not from a
        // second GET, as the single recorded request below confirms.
        QCOMPARE(result->groupVolumePercent, 44);

        QCOMPARE(player.requests().size(), 1);
        const RecordedRequest request = player.requests().first();
        QCOMPARE(request.method, method);
        QCOMPARE(request.path, path);
        // The header holds the bare address and the port, so the blanks around the host were
        // trimmed before the URL was built.
        QCOMPARE(request.header("host"), (player.host() + ":5000").toUtf8());
        if (method == "POST") {
            QCOMPARE(request.header("content-type"), QByteArray("application/json; charset=UTF-8"));
            // The search and stop requests declare JSON but send nothing. Other bodies are
            // compared as parsed documents, so key order is free while the order of the device ids
            // still counts.
            if (body.isEmpty())
                QVERIFY(request.body.isEmpty());
            else
                QCOMPARE(QJsonDocument::fromJson(request.body), QJsonDocument::fromJson(body));
        } else {
            QVERIFY(request.body.isEmpty());
        }
    }

    void readsTheReplyEnvelope_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure");  // empty: a state with group volume 44
        const QByteArray json = "application/json";
        QTest::newRow("code 200 as text") << 200 << json << stateEnvelope(R"("200")") << "";
        // Both 1 and 200 mean success; codes 0 and 2 and a missing code are refusals.
        QTest::newRow("code 1") << 200 << json << stateEnvelope("1") << "";
        // The body decides, not the declared content type: an object sent as plain text is still
        // read.
        QTest::newRow("object sent as plain text") << 200 << QByteArray("text/plain") << stateEnvelope() << "";
        QTest::newRow("refusal with message") << 200 << json << QByteArray(R"({"code":0,"message":"设备忙"})") << "设备忙";
        QTest::newRow("refusal without message") << 200 << json << QByteArray(R"({"code":0})") << "房间联动请求失败";
        // The code is judged before the data: without a code even a well-formed "data" object
        // gives the refusal text, not the state.
        QTest::newRow("no code") << 200 << json << QByteArray(R"({"data":{}})") << "房间联动请求失败";
        QTest::newRow("code 2") << 200 << json << QByteArray(R"({"code":2,"data":{}})") << "房间联动请求失败";
        // Once the code is accepted, "data" must be an object; a list or a missing value has a
        // failure text of its own.
        QTest::newRow("data is a list") << 200 << json << QByteArray(R"({"code":1,"data":[]})") << "房间联动状态格式错误";
        QTest::newRow("data missing") << 200 << json << QByteArray(R"({"code":200})") << "房间联动状态格式错误";
        // A body that is not a JSON object fails before any code is looked at, with a third text.
        QTest::newRow("plain text") << 200 << QByteArray("text/plain") << QByteArray("busy") << "房间联动响应格式错误";
        QTest::newRow("a list") << 200 << json << QByteArray("[1,2]") << "房间联动响应格式错误";
        QTest::newRow("empty body") << 200 << json << QByteArray() << "房间联动响应格式错误";
        // On an HTTP error the host's own message is shown, trimmed. An empty body, one that is
        // not JSON, or a blank message falls back to the general text.
        QTest::newRow("500 with message in blanks")
            << 500 << json << QByteArray(R"({"code":500,"message":"  主机忙碌  "})") << "主机忙碌";
        QTest::newRow("500 empty body") << 500 << json << QByteArray() << "无法连接设备的房间联动服务";
        QTest::newRow("404 text body") << 404 << QByteArray("text/plain") << QByteArray("not found")
                                       << "无法连接设备的房间联动服务";
        QTest::newRow("500 blank message") << 500 << json << QByteArray(R"({"message":"   "})")
                                           << "无法连接设备的房间联动服务";
        // A message is shown as one line of plain text, at most 200 characters.
        QTest::newRow("refusal message on one line")
            << 200 << json << QByteArray(R"({"code":0,"message":"忙\n\u202e<b>x</b>\t y"})")
            << "忙 <b>x</b> y";
        // 300 characters become 199 plus the ellipsis, so the mark is counted within the limit of
        // 200.
        QTest::newRow("long refusal message cut") << 200 << json
                                                  << QByteArray("{\"code\":0,\"message\":\"") + QByteArray(300, 'm') + "\"}"
                                                  << QString(199, 'm') + QStringLiteral("…");
        // The body is 8014 bytes (12 before the text, 8000 of text, 2 after). Cut at the cap it is
        // no longer complete JSON, so the general text is expected and not a shortened message.
        QTest::newRow("500 message beyond the read cap") << 500 << json
                                                         << QByteArray("{\"message\":\"") + QByteArray(8000, 'm') + "\"}"
                                                         << "无法连接设备的房间联动服务";
    }
    void readsTheReplyEnvelope() {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        FakePlayer player;
        QVERIFY(player.start());
        FakeReply reply = FakeReply::json(body, status);
        // Replaces the type set by FakeReply::json(), so that the row decides what the host
        // declares.
        reply.contentType = contentType;
        player.setRoute("GET", "/multiroom/state", reply);
        FakeClock clock;
        MultiRoomService service(clock);

        const MultiRoomResult result = QCoro::waitFor(service.getState(player.host()));
        // An empty failure marks a row that must succeed with the state from stateEnvelope().
        if (failure.isEmpty()) {
            QVERIFY2(result.ok(), qPrintable(result.error.message));
            QCOMPARE(result->groupVolumePercent, 44);
            QVERIFY(result->available);
        } else {
            QVERIFY(!result.ok());
            QCOMPARE(result.error.message, failure);
        }
    }

    // Only an IP literal becomes the URL's host: anything else could aim the
    // request at another host or path.
    void refusesHostsThatAreNotAddressesWithoutTraffic_data() {
        QTest::addColumn<QString>("host");  // "%1" is the fake player's address
        QTest::addColumn<QString>("failure");
        QTest::newRow("empty") << "" << "设备地址为空";
        QTest::newRow("blanks") << "   " << "设备地址为空";
        QTest::newRow("name") << "player.example" << "无法连接设备的房间联动服务";
        // The "#" would turn whatever is appended after it, such as the port and the real path,
        // into a URL fragment and leave the path given here in force.
        QTest::newRow("path") << "%1/multiroom/stop#" << "无法连接设备的房间联动服务";
        // In a URL the part before "@" is user info, so this would still reach the player if it
        // were pasted in unchecked.
        QTest::newRow("user info") << "me@%1" << "无法连接设备的房间联动服务";
        QTest::newRow("port") << "%1:5000" << "无法连接设备的房间联动服务";
        QTest::newRow("three parts") << "127.0.1" << "无法连接设备的房间联动服务";
        QTest::newRow("part above 255") << "127.0.0.256" << "无法连接设备的房间联动服务";
    }
    void refusesHostsThatAreNotAddressesWithoutTraffic() {
        QFETCH(QString, host);
        QFETCH(QString, failure);
        FakePlayer player;
        QVERIFY(player.start());
        // Answers whatever path is asked for, so a request that did get out would succeed and be
        // recorded instead of failing by chance.
        player.setDefaultReply(FakeReply::json(stateEnvelope()));
        FakeClock clock;
        MultiRoomService service(clock);

        // arg() is called just for rows with a place marker, since Qt warns when there is none to
        // fill.
        const MultiRoomResult result = QCoro::waitFor(service.unlink(host.contains("%1") ? host.arg(player.host()) : host));
        QVERIFY(!result.ok());
        QCOMPARE(result.error.message, failure);
        // Gives a request that was started after all the chance to arrive before the log is
        // checked.
        QCoreApplication::processEvents();
        QVERIFY(player.requests().isEmpty());
    }

    void readsAnAddressWithLeadingZerosAsDecimal() {
        FakePlayer player;
        QVERIFY(player.start());
        FakeMultiRoomHost host(player);
        FakeClock clock;
        MultiRoomService service(clock);
        QStringList parts = player.host().split('.');
        for (QString& p : parts) p = p.rightJustified(3, '0');

        const MultiRoomResult result = QCoro::waitFor(service.getState(parts.join('.')));
        QVERIFY2(result.ok(), qPrintable(result.error.message));
        QCOMPARE(player.requestCount("/multiroom/state"), 1);
    }

    // A host that answers 500 with a body that never ends: a few KiB are read,
    // the log gets an excerpt, and the event loop keeps turning.
    void endlessErrorBodyIsCutAtTheCap() {
        HostilePeer peer(HostilePeer::Mode::EndlessErrorBody);
        // The service connects to its fixed port, so the peer has to listen there.
        peer.port = MultiRoomService::kPort;
        // An upper bound for the peer, far above the 4 MiB checked below, so reading without a cap
        // shows up as a failed check.
        peer.maxBytes = 64LL * 1024 * 1024;
        QVERIFY(peer.start());
        FakeClock clock;
        MultiRoomService service(clock);
        // A message handler is a plain function pointer, so the lambda cannot capture; it reaches
        // these two because they are static. Being static they keep their values between runs,
        // hence the reset that follows.
        static qsizetype longestWarning = 0;
        static QString warningText;
        longestWarning = 0;
        const auto previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type != QtWarningMsg || !text.contains("[MultiRoomService]")) return;
            longestWarning = qMax(longestWarning, text.size());
            warningText = text;
        });
        // Measures the thread's CPU time, so time spent waiting for the network does not count
        // against the limit.
        const qint64 cpuStart = threadCpuNanoseconds();
        const MultiRoomResult result = QCoro::waitFor(service.getState(peer.httpUrl().host()));
        // Restored before the first check, because a failing QVERIFY or QCOMPARE returns from the
        // function and would leave the handler installed for the tests that follow.
        qInstallMessageHandler(previous);
        QVERIFY(!result.ok());
        // The status line had arrived, so this is a bad response with status 500 and not a
        // transport failure.
        QCOMPARE(result.error.kind, ApiError::Kind::BadResponse);
        QCOMPARE(result.error.status, 500);
        QCOMPARE(result.error.message, QStringLiteral("无法连接设备的房间联动服务"));
        // More is sent than the service reads, since socket buffers fill up as well; the limit
        // leaves room for them and stays far below the 64 MiB the peer could send.
        QVERIFY2(peer.bytesSent() < 4 * 1024 * 1024, qPrintable(QString::number(peer.bytesSent())));
        // The lower bound proves that a warning was logged at all, the upper one that it holds an
        // excerpt and not the body.
        QVERIFY2(longestWarning > 0 && longestWarning < 2048, qPrintable(QString::number(longestWarning)));
        QVERIFY2(warningText.contains("status=500"), qPrintable(warningText.left(300)));
        // The GUI thread's own work: the whole body decoded and logged once took it seconds.
        const qint64 cpuMs = (threadCpuNanoseconds() - cpuStart) / 1'000'000;
        QVERIFY2(cpuMs < 500, qPrintable(QString::number(cpuMs) + " ms of the GUI thread's CPU"));
    }

    void transportFailuresReadAsUnreachable() {
        FakePlayer player;
        QVERIFY(player.start());
        player.setRoute("GET", "/multiroom/state", FakeReply::hang());
        player.setRoute("POST", "/multiroom/stop", FakeReply::drop());
        FakeClock clock;
        MultiRoomService service(clock);

        // A reply that never comes: the receive time-out.
        auto hanging = service.getState(player.host());
        // The clock may move only after the request has arrived, so that the time is spent waiting
        // for the answer and not on getting the request out.
        QVERIFY(player.waitForRequest("/multiroom/state"));
        clock.advance(MultiRoomService::kReceiveTimeoutMs - 1);
        // One millisecond short of the limit the call is still pending; the next one reaches the
        // limit exactly and ends it.
        QVERIFY(!hanging.isReady());
        clock.advance(1);
        MultiRoomResult result = QCoro::waitFor(std::move(hanging));
        QVERIFY(result.error.isTimeout());
        QCOMPARE(result.error.message, QStringLiteral("无法连接设备的房间联动服务"));

        // A caller's shorter bound.
        player.clearLog();
        auto bounded = service.getState(player.host(), 300);
        // The log was cleared just before, because the first request to this path would otherwise
        // satisfy the wait at once and the clock would move too early.
        QVERIFY(player.waitForRequest("/multiroom/state"));
        clock.advance(300);
        result = QCoro::waitFor(std::move(bounded));
        QVERIFY(!result.ok());
        QCOMPARE(result.error.message, QStringLiteral("无法连接设备的房间联动服务"));

        // The connection closes without an answer.
        result = QCoro::waitFor(service.unlink(player.host()));
        // This failure needs no advance of the clock: the closed connection ends the call by
        // itself, with the same text as a time-out.
        QVERIFY(!result.ok());
        QCOMPARE(result.error.message, QStringLiteral("无法连接设备的房间联动服务"));
    }
};

QTEST_GUILESS_MAIN(TestMultiRoomService)
#include "tst_multi_room_service.moc"
