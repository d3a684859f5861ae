/*
 * Drives a DeviceSession against fake players on loopback addresses, with real HTTP and WebSocket
 * traffic but a fake clock behind heartbeats, timeouts and retries. A test usually sets a player's
 * routes, builds a SessionFixture, starts a session coroutine through startTask() and polls the
 * returned slot while the event loop runs. Two kinds of waiting must not be mixed up: advancing
 * the clock fires the session's timers, while QTRY and qWaitFor spend real time so that sockets
 * can answer. The fixture's hooks log health probes and serial reads, and the timing tests measure
 * from those logs.
 */
#include "core/net/network_utils.h"
#include "data/services/discovery/custom_mdns_scanner.h"
#include "frames_delivered.h"
#include "player_announcements.h"
#include "loopback_session.h"
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {
// A player that registers us and answers its health and serial routes.
void installPlayerRoutes(FakePlayer& player, const QString& sn, const QString& name = QStringLiteral("Hall")) {
    // The serial and name are pasted into the JSON as they are, so a quote or backslash in either
    // would break the replies.
    const QByteArray serial = sn.toUtf8();
    player.setRoute("GET", "/service/connection",
                    FakeReply::json(R"({"code":1,"sn":")" + serial + R"(","deviceName":")" + name.toUtf8() + R"("})"));
    player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
    // The phoneIp given here is the address this host registers with, so a registration check
    // finds it still known and sends no new connection request. Tests that need a forgotten
    // registration replace this route.
    player.setRoute("GET", "/service/capabilities",
                    FakeReply::json(R"({"code":200,"sn":")" + serial + R"(","phoneIp":"127.0.0.1"})"));
    player.setRoute("GET", "/service/disConnect", FakeReply::json(R"({"code":1})"));
}

// Connectivity as the test says it is.
class FakeConnectivity : public ConnectivityPlugin {
public:
    // Public on purpose of use: writing it directly changes what the next checkConnectivity()
    // returns without announcing it, whereas change() also emits the signal.
    QList<Result> results{Result::Wifi};
    QList<Result> checkConnectivity() const override { return results; }
    void change(QList<Result> next) {
        // The new list is stored before the signal goes out, so a slot that calls
        // checkConnectivity() already reads the new state.
        results = next;
        emit connectivityChanged(next);
    }
};

// Starts a coroutine without blocking the test and returns a slot that stays empty until the task
// finishes. QCoro tasks run at once up to their first suspension, so effects before that point are
// visible as soon as this returns. The slot is shared because a test may end while the task is
// still waiting, and the later write still needs a place to go.
template <class T>
std::shared_ptr<std::optional<T>> startTask(QCoro::Task<T> task) {
    auto out = std::make_shared<std::optional<T>>();
    // The task and the slot are passed as parameters, which the coroutine frame keeps. Captures
    // would live in the temporary lambda, which is gone after this statement while the coroutine
    // may still be suspended.
    [](QCoro::Task<T> t, std::shared_ptr<std::optional<T>> o) -> QCoro::Task<> { *o = co_await t; }(std::move(task), out);
    return out;
}

// The shared loopback session with this host's connectivity and a health
// probe that notes when each beat starts and answers, on the fake clock.
struct SessionFixture {
    // Declared before loop, like the logs and the alive flag, because loop receives its address.
    // Members are destroyed in reverse order, so it outlives the session that uses it.
    FakeConnectivity connectivity;
    QList<qint64> healthStarts;  // fake-clock time of every health probe
    // Rises when a probe has answered, while healthStarts already grows when one begins. Tests
    // wait on this count to be sure the reply has landed.
    int healthDone = 0;
    QList<qint64> healthEnds;  // fake-clock time each probe answered
    // A probe still running when the fixture ends must not write into it.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // The probe is a plain coroutine: its arguments live in its own frame,
    // not in a lambda the session may have dropped while it waits.
    QStringList serialsRead;  // the host of every serial read answered
    // Both hooks hand a copy of the alive flag to a static coroutine, so the flag can be read even
    // after the fixture itself is gone.
    LoopbackSession loop{{&connectivity,
                          [this](QString host, int port, int timeoutMs) {
                              return probeHealth(this, alive, std::move(host), port, timeoutMs);
                          },
                          [this](QString host, int port, int timeoutMs) {
                              return readSerial(this, alive, std::move(host), port, timeoutMs);
                          }}};
    // These are references into loop, not copies, so f.session and f.loop.session are the same
    // pointer. They must stay below loop, which has to be constructed before they can bind to its
    // members.
    FakeClock& clock = loop.clock;
    PreferencesUtils& prefs = loop.prefs;
    FakeServiceDiscoveryPlugin& plugin = loop.plugin;
    QString& localAddress = loop.localAddress;
    std::unique_ptr<ApiService>& api = loop.api;
    std::unique_ptr<WebSocketService>& ws = loop.ws;
    std::unique_ptr<DualMdnsScanner>& scanner = loop.scanner;
    RealtimeMessageRouter& router = loop.router;
    std::unique_ptr<DeviceSession>& session = loop.session;

    static QCoro::Task<bool> probeHealth(SessionFixture* f, std::shared_ptr<bool> alive, QString host, int port,
                                         int timeoutMs) {
        // Logged before the first suspension, so the recorded time is the moment the session asked
        // for the probe.
        f->healthStarts << f->clock.nowMs();
        const bool ok = co_await NetworkUtils::isDeviceHttpServiceHealthy(host, port, timeoutMs);
        // The fixture may have been destroyed during the await. The flag is therefore checked
        // before f is touched again, and the result is returned without logging.
        if (!*alive) co_return ok;
        ++f->healthDone;
        f->healthEnds << f->clock.nowMs();
        co_return ok;
    }
    static QCoro::Task<std::optional<QString>> readSerial(SessionFixture* f, std::shared_ptr<bool> alive, QString host,
                                                          int port, int timeoutMs) {
        const auto serial = co_await NetworkUtils::getDeviceHttpSerialNumber(host, port, timeoutMs);
        // The host is logged just before the serial goes back to the session. A test that sees it
        // here knows the read is over and need not guess how long to wait.
        if (*alive) f->serialsRead << host;
        co_return serial;  // the session judges it as this returns
    }
    // The destructor body runs before any member is destroyed, so a probe that resumes while loop
    // is being torn down already sees false.
    ~SessionFixture() { *alive = false; }
    bool connectByIp(const FakePlayer& player) {
        // The fake clock stands still during this wait, so the session's own connection timeout
        // cannot fire; the 5000 ms are real time. False means either that the session refused or
        // that no result came in that time.
        auto result = startTask(session->connectToDeviceByIp(player.host()));
        return QTest::qWaitFor([&] { return result->has_value(); }, 5000) && result->value();
    }
    // Starts `player` answering as `sn` and connects to it by address.
    bool connectTo(FakePlayer& player, const QString& sn = QStringLiteral("SN-A")) {
        // The player is started and given its routes here, so a test that needs other replies from
        // the first request on must set up the player itself and call connectByIp().
        if (!player.start()) return false;
        installPlayerRoutes(player, sn);
        return connectByIp(player);
    }
    // Opens the WebSocket session over the connected player.
    bool openRealtime() {
        // Needs a connected player first: without the HTTP main connection,
        // ensureRealtimeSession() answers false.
        auto result = startTask(session->ensureRealtimeSession("test"));
        return QTest::qWaitFor([&] { return result->has_value(); }, 5000) && result->value();
    }
    // Advances the clock in small steps, letting loopback I/O finish between them.
    void run(qint64 ms, qint64 step = 100) {
        // The last step is shortened so that the total is exact: run(250) with the default step
        // advances 100, 100 and 50. A larger step saves real time but gives loopback replies fewer
        // chances to land between timers; 99 s in steps of 500 ms means 198 waits of 2 ms.
        for (qint64 done = 0; done < ms; done += step) {
            clock.advance(qMin(step, ms - done));
            QTest::qWait(2);
        }
    }
};

ServiceInfo deviceAt(const QString& address, const QString& sn, const QString& name = QStringLiteral("Hall")) {
    // The same address fills two of the arguments, and port 5000 is the one the session uses when
    // it connects by address.
    return ServiceInfo({}, name, QStringLiteral("_vsnctrl._tcp"), address, address, 5000, std::nullopt, sn);
}
}  // namespace

class TestDeviceSession : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this before each test function and each data row. The health clients live
    // outside the fixture, so without the reset one row could hand them on to the next.
    void init() { NetworkUtils::resetDeviceHttpHealthClients(); }

    void connectByIpRegistersThisHostAndMakesTheDeviceCurrent() {
        FakePlayer player;
        QVERIFY(player.start());
        installPlayerRoutes(player, "SN-A");
        SessionFixture f;
        QSignalSpy connected(f.session.get(), &DeviceSession::httpMainConnected);
        QVERIFY(f.connectByIp(player));
        const auto requests = player.requests("/service/connection");
        // One connect sends exactly one registration request, and its ip parameter tells the
        // player which address this host has.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].queryValue("ip"), QString("127.0.0.1"));
        QCOMPARE(f.session->currentDeviceAddress(), player.host());
        QCOMPARE(f.session->currentDevice()->sn, std::optional<QString>("SN-A"));
        QCOMPARE(f.session->currentDeviceName(), QString("Hall"));
        QVERIFY(f.session->isHttpMainOnline());
        QVERIFY(!f.session->isConnecting());
        QCOMPARE(connected.size(), 1);
        // The first signal argument names the route by which the device came online; a recovery by
        // heartbeat carries http_heartbeat_recovered instead.
        QCOMPARE(connected[0][0].toString(), QString("connect_to_device_by_ip"));
        // A successful connect also stores the device, which is what connectToLastDevice() starts
        // from later.
        QCOMPARE(f.prefs.getLastConnectedDevice()->value("address").toString(), player.host());
        // Command replies are fenced by this key: endpoint, serial and the generations.
        QVERIFY(f.session->connectionHealthContext().startsWith("mdns://" + player.host() + ":5000|SN-A|"));
    }

    // A serial in the reply has to match the expected SN-B whatever requireExpectedIdentity says,
    // and letter case does not matter. The option decides just the case of a reply without a
    // serial: refused when identity is required, accepted otherwise.
    void aReplyFromAnotherDeviceIsRejected_data() {
        QTest::addColumn<QString>("replySerial");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("other serial") << "SN-OTHER" << true << false;
        QTest::newRow("same serial in other case") << "sn-b" << true << true;
        QTest::newRow("other serial, identity not asked for") << "SN-OTHER" << false << false;
        QTest::newRow("no serial at all") << "" << true << false;
        QTest::newRow("no serial, identity not asked for") << "" << false << true;
    }
    void aReplyFromAnotherDeviceIsRejected() {
        QFETCH(QString, replySerial);
        QFETCH(bool, checked);
        QFETCH(bool, accepted);
        FakePlayer a, b;
        QVERIFY(a.start());
        QVERIFY(b.start());
        installPlayerRoutes(a, "SN-A");
        installPlayerRoutes(b, replySerial);
        SessionFixture f;
        // Player A is made current first, so a refused reply from B has a previous device to fall
        // back to.
        QVERIFY(f.connectByIp(a));
        DeviceSession::ConnectOptions options;
        options.requireExpectedIdentity = checked;
        // The expected serial SN-B comes from the ServiceInfo, while the player at that address
        // answers with the row's serial.
        auto result = startTask(f.session->connectToDevice(deviceAt(b.host(), "SN-B"), options));
        QTRY_VERIFY(result->has_value());
        QCOMPARE(result->value(), accepted);
        QCOMPARE(f.session->currentDeviceAddress(), accepted ? b.host() : a.host());
        // Never stored under a serial the player did not give.
        QCOMPARE(f.session->currentDevice()->sn.value_or(QString()).toUpper(), QString(accepted ? "SN-B" : "SN-A"));
        if (!accepted) {
            // By the time the serial is judged, B has already registered this host, so a refusal
            // also has to send a disconnect there.
            QVERIFY(b.waitForRequest("/service/disConnect"));
            QVERIFY(f.session->isHttpMainOnline());  // the previous device is back as it was
        }
    }

    void aHangingDeviceIsAbandonedAfterFifteenSeconds() {
        FakePlayer a, b;
        QVERIFY(a.start());
        QVERIFY(b.start());
        installPlayerRoutes(a, "SN-A");
        b.setRoute("GET", "/service/connection", FakeReply::hang());
        SessionFixture f;
        QVERIFY(f.connectByIp(a));
        QSignalSpy cancelled(f.session.get(), &DeviceSession::connectionOperationCancelled);
        auto result = startTask(f.session->connectToDeviceByIp(b.host()));
        // The request must have reached the player before the clock moves, so that the time
        // advanced falls inside a running attempt.
        QVERIFY(b.waitForRequest("/service/connection"));
        // Brackets the limit to the millisecond: at 14 999 ms the attempt is still running, and
        // the next millisecond ends it.
        f.clock.advance(14'999);
        QVERIFY(!result->has_value());
        QVERIFY(f.session->isConnecting());
        f.clock.advance(1);
        QTRY_VERIFY(result->has_value());
        QVERIFY(!result->value());
        QCOMPARE(cancelled.size(), 1);
        QCOMPARE(cancelled[0][0].toString(), QString("http_connection_timeout"));
        // The timeout restores A as the current device instead of leaving the session without one.
        QCOMPARE(f.session->currentDeviceAddress(), a.host());
        QVERIFY(!f.session->isConnecting());
    }

    void theFailureTextSaysWhetherThePortAnswers_data() {
        QTest::addColumn<bool>("portOpen");
        QTest::addColumn<QString>("text");
        // The texts are user-facing and compared word for word. The first asks the user to connect
        // again, the second says that the device cannot be reached over the network and should be
        // checked.
        QTest::newRow("port answers, registration refused") << true << "连接失败，请重新连接";
        QTest::newRow("port closed") << false << "设备网络不可达，请检查设备";
    }
    void theFailureTextSaysWhetherThePortAnswers() {
        QFETCH(bool, portOpen);
        QFETCH(QString, text);
        FakePlayer player;
        QVERIFY(player.start());
        // Code -1 is a refusal from a player that does answer, which keeps "port open" apart from
        // "registered".
        player.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":-1})"));
        const QString host = player.host();
        if (!portOpen) player.stop();
        SessionFixture f;
        auto result = startTask(f.session->connectToDeviceByIp(host));
        QTRY_VERIFY(result->has_value());
        QVERIFY(!result->value());
        // Polled, because the message may be set after the connect result is already there.
        QTRY_COMPARE(f.session->connectionDiagnosticMessage(), text);
        QCOMPARE(f.session->errorMessage(), text);
        QVERIFY(!f.session->hasCurrentDevice());
    }

    // HTTP status and body code are separate conditions: status 200 with code 0 is refused just
    // like status 500. Codes 1 and 200 both count as success.
    void aRegistrationIsAcceptedOnlyWithCodeOneOr200_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("code 1") << 200 << QByteArray(R"({"code":1,"sn":"SN-A"})") << true;
        QTest::newRow("code 200") << 200 << QByteArray(R"({"code":200,"sn":"SN-A"})") << true;
        QTest::newRow("code 0") << 200 << QByteArray(R"({"code":0,"sn":"SN-A"})") << false;
        QTest::newRow("HTTP 500") << 500 << QByteArray() << false;
    }
    void aRegistrationIsAcceptedOnlyWithCodeOneOr200() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, accepted);
        FakePlayer player;
        QVERIFY(player.start());
        installPlayerRoutes(player, "SN-A");
        // Replaces just the connection route, so the other routes still answer normally and the
        // outcome depends on this reply.
        player.setRoute("GET", "/service/connection", FakeReply::json(body, status));
        SessionFixture f;
        auto result = startTask(f.session->connectToDeviceByIp(player.host()));
        QTRY_VERIFY(result->has_value());
        QCOMPARE(result->value(), accepted);
        QCOMPARE(f.session->hasCurrentDevice(), accepted);
        // A refused registration is not repeated within the same connect call.
        QCOMPARE(player.requestCount("/service/connection"), 1);
    }

    void heartbeatBacksOffAndRecovers() {
        FakePlayer player;
        SessionFixture f;
        QVERIFY(f.connectTo(player));
        // The capabilities read after connecting is business traffic: beats
        // start once it is 5 s old.
        f.run(6'000);
        QTRY_COMPARE(f.healthDone, 1);
        QVERIFY(f.session->isHttpMainOnline());
        // Base for all later measurements: the moment the last healthy probe answered, not the
        // moment it began.
        const qint64 lastSuccess = f.healthEnds.last();

        // The player stops answering: beats at +2 s, retries after 500 ms, soft
        // failures until 15 s have passed, then the offline delays 2, 5, 10, 10 s.
        for (const char* path : {"/service/ping", "/service/capabilities"})
            player.setRoute("GET", path, FakeReply::withStatus(500));
        // The logs are cleared once the routes fail, so index 0 is the first failing probe.
        f.healthStarts.clear();
        f.healthEnds.clear();
        // The 55 s cover 15 s of soft failures and the 27 s of offline delays (2 + 5 + 10 + 10).
        // The 50 ms step divides every expected delay, which the exact comparison below depends
        // on.
        f.run(55'000, 50);
        QVERIFY(!f.session->isHttpMainOnline());
        QVERIFY(!f.session->currentDevice()->isOnline);  // the record reads the link, it keeps no copy
        QCOMPARE(f.session->httpMainUnavailableReason(), std::optional<QString>("heartbeat_failed"));
        QVERIFY(f.session->hasConfirmedHttpMainFailure());
        QList<qint64> gaps;
        // The delay runs from the answer of one probe to the start of the next.
        for (int i = 1; i < f.healthStarts.size(); ++i) gaps << f.healthStarts[i] - f.healthEnds[i - 1];
        // first failure at +2 s after the last success, then two retries
        const auto near = [](qint64 actual, qint64 expected) { return actual == expected; };
        // The ordinary beat interval still applies to the first failing probe; shorter retries
        // begin after it has failed.
        QCOMPARE(f.healthStarts.first() - lastSuccess, 2'000);
        QVERIFY2(near(gaps[0], 500) && near(gaps[1], 500), qPrintable(QString::number(gaps[0])));
        // The failure that answers 15 s or more after the last success marks it unavailable.
        int idx = -1;
        // Finds the first probe that answered at least 15 s after the last success. The gap with
        // the same index is the delay that follows it, so gaps[idx] is the first offline delay.
        for (int i = 0; i < f.healthEnds.size() && idx < 0; ++i)
            if (f.healthEnds[i] - lastSuccess >= 15'000) idx = i;
        // An index above 2 shows that the first failure and its two quick retries were not enough
        // to take the device offline.
        QVERIFY(idx > 2);
        // Guards the reads below, which go up to gaps[idx + 3]: with idx at 8, twelve gaps are
        // needed.
        QVERIFY(gaps.size() >= idx + 4);
        QVERIFY2(near(gaps[idx], 2'000) && near(gaps[idx + 1], 5'000) && near(gaps[idx + 2], 10'000) &&
                     near(gaps[idx + 3], 10'000),
                 qPrintable(QString::number(gaps[idx])));

        // It answers again: online, the connected signal, a registration check.
        QSignalSpy connected(f.session.get(), &DeviceSession::httpMainConnected);
        installPlayerRoutes(player, "SN-A");
        // The device forgot us meanwhile: the registration check sends the connection request again.
        player.setRoute("GET", "/service/capabilities", FakeReply::json(R"({"code":200,"sn":"SN-A","phoneIp":"127.0.0.9"})"));
        player.clearLog();
        // Twelve seconds are longer than the largest offline delay of 10 s, so at least one probe
        // falls into this stretch.
        f.run(12'000);
        QTRY_VERIFY(f.session->isHttpMainOnline());
        QVERIFY(f.session->currentDevice()->isOnline);
        QCOMPARE(connected.size(), 1);
        QCOMPARE(connected[0][0].toString(), QString("http_heartbeat_recovered"));
        QTRY_VERIFY(player.requestCount("/service/connection") >= 1);
    }

    void businessRepliesStandInForBeats() {
        FakePlayer player;
        SessionFixture f;
        QVERIFY(f.connectTo(player));
        f.run(1'000);
        // Taking the connect as 0 s, this success lands at 1 s. The beats at 2 s and 4 s find it 1
        // s and 3 s old and are skipped; the one at 6 s finds it 5 s old and probes.
        emit f.api->deviceHttpSuccess({player.host(), 5000, "/music/now_playing/v2", f.api->deviceEndpointGeneration()});
        f.run(1'000);  // the beat due now is skipped
        QCOMPARE(f.healthStarts.size(), 0);
        f.run(4'000);  // the success is 5 s old at the beat after next
        QTRY_COMPARE(f.healthDone, 1);
        // A success from an older endpoint generation does not count.
        emit f.api->deviceHttpSuccess({player.host(), 5000, "/x", f.api->deviceEndpointGeneration() + 7});
        // One beat interval is enough here: had the foreign generation counted as a success, this
        // beat would have been skipped and the count would stay at 1.
        f.run(2'000);
        QTRY_COMPARE(f.healthDone, 2);
    }

    void losingTheLanAddressTakesTheDeviceOffline() {
        FakePlayer player;
        SessionFixture f;
        QVERIFY(f.connectTo(player));
        QVERIFY(f.openRealtime());
        QSignalSpy disconnected(f.session.get(), &DeviceSession::deviceDisconnected);
        // The player still answers on loopback. What changes is this host's own address, which no
        // longer shares a network with the player, so the reason is subnet_mismatch and not
        // heartbeat_failed.
        f.localAddress = QStringLiteral("10.1.2.3");
        // Beats are skipped while the capabilities read after connecting is
        // under 5 s old; the first real beat finds the address gone.
        f.run(6'000);
        QTRY_COMPARE(disconnected.size(), 1);
        QCOMPARE(f.session->httpMainUnavailableReason(), std::optional<QString>("subnet_mismatch"));
        QVERIFY(!f.session->isReachable());
        // The realtime request is withdrawn along with the device, and the player's client count
        // shows that the socket really closed.
        QVERIFY(!f.session->isRealtimeSessionRequested());
        QTRY_COMPARE(player.webSocketClientCount(), 0);
    }

    void lastDeviceIsFoundAtItsNewAddress() {
        FakePlayer player;
        QVERIFY(player.start());
        installPlayerRoutes(player, "SN-A");
        SessionFixture f;
        // Nothing listens at the saved address, so the direct attempt fails and the session has to
        // scan. The saved serial is what ties the later announcement to this record.
        f.prefs.saveLastConnectedDevice("Hall", "127.0.1.251", 5000, std::nullopt, QString("SN-A"));
        auto result = startTask(f.session->connectToLastDevice(HttpMainConnectionOrigin::startupAuto));
        QTRY_VERIFY(f.scanner->isScanning());  // the saved address did not answer
        // The same serial appears at another address, and that is the address the session must
        // connect to.
        f.plugin.resolve("Hall", {player.host()}, 5000, {"sn=SN-A"});
        f.run(1'000);
        QTRY_VERIFY(result->has_value());
        QVERIFY(result->value());
        QCOMPARE(f.session->currentDeviceAddress(), player.host());
    }

    // A neighbour on the LAN announces many instances, some naming the real
    // player's serial and address under other names, after the real player
    // announced itself: the real player, which answers its check as itself, is
    // listed, nothing else at its address, and the neighbour adds no more than
    // its bound of instances.
    void aNeighbourAnnouncingManyPlayersCannotHideTheRealOne_data() {
        QTest::addColumn<QStringList>("spoofs");  // names announcing the real serial and address
        QTest::addColumn<int>("flood");           // instances at the neighbour's own address
        QTest::addColumn<int>("otherSerials");    // instances of other serials at the real address
        QTest::addColumn<bool>("sameName");       // the real instance name and serial, from the neighbour
        QTest::addColumn<bool>("viaClient");      // the DNS-SD client resolves them all too
        QTest::newRow("its serial under other names") << QStringList{"Kitchen", "Bedroom"} << 0 << 0 << false << false;
        QTest::newRow("a flood with its serial inside")
            << QStringList{"Speaker 3", "Speaker 30", "Kitchen"} << 60 << 0 << false << false;
        QTest::newRow("other serials at its address") << QStringList{} << 0 << 6 << false << false;
        QTest::newRow("its own name and serial from the neighbour") << QStringList{} << 0 << 0 << true << false;
        QTest::newRow("through the DNS-SD client too") << QStringList{"Kitchen", "Bedroom"} << 20 << 3 << false << true;
    }
    void aNeighbourAnnouncingManyPlayersCannotHideTheRealOne() {
        QFETCH(QStringList, spoofs);
        QFETCH(int, flood);
        QFETCH(int, otherSerials);
        QFETCH(bool, sameName);
        QFETCH(bool, viaClient);
        FakePlayer real, neighbour;
        QVERIFY(real.start());
        QVERIFY(neighbour.start());
        // The two players report different serials on their ping route, so an announcement can be
        // checked against what actually answers at its address.
        real.setRoute("GET", "/service/ping",
                      FakeReply::json(R"({"code":200,"data":{"sn":"SN-REAL","deviceName":"Living Room"}})"));
        neighbour.setRoute("GET", "/service/ping",
                           FakeReply::json(R"({"code":200,"data":{"sn":"SN-NB","deviceName":"Neighbour"}})"));
        SessionFixture f;
        // startTask() stores a value, which a task without a result does not have, so the call is
        // wrapped in a coroutine that returns true. The session pointer is passed as a parameter
        // and thus kept in the coroutine frame.
        auto scan = startTask([](DeviceSession* p) -> QCoro::Task<bool> {
            co_await p->startScanning("test");
            co_return true;
        }(f.session.get()));
        QTRY_VERIFY(scan->has_value());
        // Read after the scan has started, because starting it is what opens the transport.
        FakeDatagramTransport& socket = *f.loop.transports.last;
        const QStringList realTxt{"sn=SN-REAL", "device_model=X1"};
        // The second argument is the sender's address, which is how an announcement is attributed
        // to a host, whatever its TXT entries claim.
        socket.deliver(playerAnnouncement("Living Room", realTxt), real.host());
        if (viaClient) f.plugin.resolve("Living Room", {real.host()}, 5000, realTxt);
        // Ten milliseconds between announcements give each a later time, so the neighbour's
        // entries are newer than the real one and would win if the newest simply replaced the
        // rest.
        f.clock.advance(10);
        // The neighbour's announcements, in the same scan and newer than the player's.
        QList<QPair<QString, QStringList>> claims;
        for (int i = 0; i < flood; ++i) claims.append({"Speaker " + QString::number(i), {}});
        // A spoof whose name is already in the flood replaces that claim in place, so no name is
        // announced twice. In the flood row, Speaker 3 and Speaker 30 are replaced and Kitchen is
        // appended, which makes 61 claims.
        for (const QString& name : spoofs) {
            const QStringList txt{"sn=SN-REAL", "commonIp=" + real.host()};
            bool replaced = false;
            for (auto& claim : claims)
                if (claim.first == name) replaced = (claim.second = txt, true);
            if (!replaced) claims.append({name, txt});
        }
        for (int i = 0; i < otherSerials; ++i)
            claims.append({"Study " + QString::number(i), {"sn=SN-FAKE-" + QString::number(i), "commonIp=" + real.host()}});
        // Name, serial and model are copied from the real player and no commonIp is given, so the
        // sender's address is the one thing that differs.
        if (sameName) claims.append({"Living Room", realTxt});
        for (const auto& [name, txt] : std::as_const(claims)) {
            socket.deliver(playerAnnouncement(name, txt), neighbour.host());
            if (viaClient) {
                // The client path has no sender address, so the test picks the one the claim
                // points to: the real player's if commonIp is present, the neighbour's otherwise.
                const bool atReal = txt.join(' ').contains("commonIp");
                f.plugin.resolve(name, {atReal ? real.host() : neighbour.host()}, 5000, txt);
            }
            f.clock.advance(10);
        }
        const auto listed = [&] { return listedDevices(*f.session); };
        const QString expected = "Living Room@" + real.host() + "#SN-REAL";
        // Every poll moves the fake clock by 100 ms, because the checks behind the list depend on
        // timers as well as on replies.
        QVERIFY(QTest::qWaitFor([&] {
            f.run(100, 50);
            return listed().contains(expected);
        }, 10'000));
        f.run(2'000);  // every check has answered by now
        // Compares the whole list, so an extra entry fails the test just as a missing real player
        // would.
        QCOMPARE(listed(), QStringList{expected});
        int fromNeighbour = 0;
        // Looks at the scanner's raw instances, not at the session's filtered list. An instance
        // counts as the real player's when name, serial and address all match; the rest are
        // charged to the neighbour.
        for (const ServiceInfo& d : f.scanner->multicastScanner().discoveredDevices())
            if (d.name != "Living Room" || d.sn != QString("SN-REAL") || d.address != real.host()) ++fromNeighbour;
        QVERIFY2(fromNeighbour <= CustomMdnsScanner::kMaxInstancesPerHost, qPrintable(QString::number(fromNeighbour)));
        NetworkUtils::resetDeviceHttpHealthClients();
    }

    void lastDeviceNotFoundGivesUpAfterTheScanWindow() {
        SessionFixture f;
        f.prefs.saveLastConnectedDevice("Hall", "127.0.1.251", 5000, std::nullopt, QString("SN-A"));
        auto result = startTask(f.session->connectToLastDevice(HttpMainConnectionOrigin::startupAuto));
        QTRY_VERIFY(f.scanner->isScanning());
        // The window is bracketed: after 7.8 s the task still waits, and after 8.4 s in total it
        // has ended with false.
        f.run(7'800);
        QVERIFY(!result->has_value());
        f.run(600);
        QTRY_VERIFY(result->has_value());
        QVERIFY(!result->value());
    }

    void realtimeSessionOpensOnDemandAndIsRecovered() {
        FakePlayer player;
        SessionFixture f;
        QVERIFY(f.connectTo(player));
        auto first = startTask(f.session->ensureRealtimeSession("remote_control"));
        QTRY_VERIFY(first->has_value());
        QVERIFY(first->value());
        QVERIFY(player.waitForFrame([](const QString& s) { return s == R"({"type":"queryConnectInfo"})"; }));
        // Asking again while the session is open succeeds without opening a second one.
        auto again = startTask(f.session->ensureRealtimeSession("remote_control"));
        QTRY_VERIFY(again->has_value());
        QVERIFY(again->value());
        // Acts as a barrier: the count below could otherwise read 1 simply because a second query
        // was still on its way.
        QVERIFY(framesDelivered(*f.ws, player));  // a second query would be there by now
        QCOMPARE(player.framesReceived().count(R"({"type":"queryConnectInfo"})"), 1);

        // The link drops and the port stays shut: attempts after 1, 3, 5, 10, 30, 30 s.
        QList<qint64> attempts;
        connect(f.ws.get(), &WebSocketService::statusChanged, this, [&](WebSocketConnectionStatus s) {
            if (s == WebSocketConnectionStatus::connecting) attempts << f.clock.nowMs();
        });
        // The listener is closed before the clients are cut off, so the first reconnect attempt
        // cannot find an open port.
        player.stopWebSocket();
        player.abortWebSocketClients();
        QTRY_VERIFY(!f.session->isWebSocketConnected());
        const qint64 dropped = f.clock.nowMs();
        // The six delays add up to 79 s (1 + 3 + 5 + 10 + 30 + 30), so 80 s is just enough to see
        // the sixth attempt.
        f.run(80'000, 250);
        QVERIFY(attempts.size() >= 6);
        // The first delay counts from the drop, each later one from the attempt before it.
        QList<qint64> gaps{attempts[0] - dropped};
        for (int i = 1; i < 6; ++i) gaps << attempts[i] - attempts[i - 1];
        const QList<qint64> expected{1'000, 3'000, 5'000, 10'000, 30'000, 30'000};
        // The tolerance equals the 250 ms step used above, the coarsest error the stepping can
        // add.
        for (int i = 0; i < 6; ++i) QVERIFY2(qAbs(gaps[i] - expected[i]) <= 250, qPrintable(QString::number(gaps[i])));

        f.session->releaseRealtimeSession("remote_control_closed");
        attempts.clear();
        // Twice the longest retry delay passes without an attempt, so the release has ended the
        // retries and not merely postponed one.
        f.run(60'000, 500);
        QCOMPARE(attempts.size(), 0);
    }

    void realtimeSessionNeedsTheHttpMainConnection() {
        SessionFixture f;
        // Without a device the call answers false at once instead of waiting for one to appear.
        auto result = startTask(f.session->ensureRealtimeSession("remote_control"));
        QTRY_VERIFY(result->has_value());
        QVERIFY(!result->value());
    }

    void returnConnectInfoKeepsWhatIsBlankOrUnknown() {
        FakePlayer player;
        SessionFixture f;
        QVERIFY(f.connectTo(player));
        QVERIFY(f.openRealtime());
        const int historyBefore = int(f.prefs.getDeviceConnectionHistory().size());

        // A usable name is sent with an UNKNOWN model, an empty address and a blank serial.
        // Waiting for the name to change proves the frame was handled, so the unchanged fields
        // below are a result and not a matter of timing.
        player.pushFrame(R"({"type":"returnConnectInfo","device_name":"Den","device_model":"UNKNOWN","commonIp":"","sn":"  "})");
        QTRY_COMPARE(f.session->currentDeviceName(), QString("Den"));
        QCOMPARE(f.session->currentDeviceAddress(), player.host());
        QCOMPARE(f.session->currentDevice()->sn, std::optional<QString>("SN-A"));
        QCOMPARE(f.session->currentDevice()->model, std::nullopt);
        // No history entry is written for a message that carries neither a usable serial nor a
        // usable model.
        QCOMPARE(f.prefs.getDeviceConnectionHistory().size(), historyBefore);

        player.pushFrame(R"({"type":"returnConnectInfo","device_model":"V2","sn":"SN-A"})");
        QTRY_COMPARE(f.session->currentDevice()->model, std::optional<QString>("V2"));
        const QStringList history = f.prefs.getDeviceConnectionHistory();
        QCOMPARE(history.size(), historyBefore + 1);
        // An entry is the serial and the time of the session's clock. The fake clock has not moved
        // since the frame was sent, so the expected text can be built exactly.
        QVERIFY(history.contains("SN-A - " + f.clock.now().toString(Qt::ISODate)));
    }

    void aReportedAddressIsAdoptedOnlyWhenItsSerialMatches_data() {
        QTest::addColumn<QString>("serialThere");
        QTest::addColumn<bool>("adopted");
        QTest::newRow("same device") << "SN-A" << true;
        QTest::newRow("another device") << "SN-Z" << false;
    }
    void aReportedAddressIsAdoptedOnlyWhenItsSerialMatches() {
        QFETCH(QString, serialThere);
        QFETCH(bool, adopted);
        FakePlayer player, other;
        QVERIFY(player.start());
        QVERIFY(other.start());
        installPlayerRoutes(player, "SN-A");
        installPlayerRoutes(other, serialThere);
        SessionFixture f;
        QVERIFY(f.connectByIp(player));
        QVERIFY(f.openRealtime());
        // The message keeps the current serial SN-A and changes just the address. The session
        // reads the serial at the new address itself before it follows.
        player.pushFrame(R"({"type":"returnConnectInfo","commonIp":")" + other.host() + R"(","sn":"SN-A"})");
        QVERIFY(other.waitForRequest("/service/capabilities"));
        QTRY_VERIFY(f.serialsRead.contains(other.host()));  // read there and judged
        // Compared without polling: the read has been judged by now, and in the "another device"
        // row polling would prove nothing, since the old address matches from the start.
        QCOMPARE(f.session->currentDeviceAddress(), adopted ? other.host() : player.host());
    }

    void replyMessagesCompleteTheirPendingRequest() {
        FakePlayer player;
        SessionFixture f;
        QVERIFY(f.connectTo(player));
        QVERIFY(f.openRealtime());
        QSignalSpy completed(&f.router, &RealtimeMessageRouter::requestCompleted);
        f.router.pendingRequests().add("songAdd", "41");
        f.router.pendingRequests().add("songAdd", "42");
        // A plain text reply carries no request id, so it can be matched only when a single
        // request of that type is pending. With 41 and 42 open it completes neither.
        player.pushFrame("songAdd success");  // two pending: cannot tell which
        // The id matches, but a pending status is not an outcome, so 41 stays open.
        player.pushFrame(R"({"type":"songAdd","status":"pending","request_id":"41"})");
        // Spaces around the JSON and inside the id are tolerated: " 42 " completes request 42.
        player.pushFrame(R"(  {"type":"songAdd","status":"success","request_id":" 42 "}  )");
        // Frames on one socket arrive in order, so the first completion being 42 shows that the
        // two frames before it completed nothing.
        QTRY_COMPARE(completed.size(), 1);
        QCOMPARE(completed[0][0].toString(), QString("songAdd"));
        QCOMPARE(completed[0][1].toString(), QString("42"));
        QCOMPARE(completed[0][2].toBool(), true);
        player.pushFrame("songAdd fail");  // now the only one pending
        QTRY_COMPARE(completed.size(), 2);
        QCOMPARE(completed[1][2].toBool(), false);
    }

    void standbyClearsTheDeviceAndHoldsItOfflineForThirtySeconds() {
        FakePlayer player;
        SessionFixture f;
        QVERIFY(f.connectTo(player));
        // A running scan is needed so that the announcements sent below reach the device list.
        auto scan = startTask([](DeviceSession* p) -> QCoro::Task<bool> {
            co_await p->startScanning("test");
            co_return true;
        }(f.session.get()));
        QTRY_VERIFY(scan->has_value());
        QSignalSpy disconnected(f.session.get(), &DeviceSession::deviceDisconnected);
        f.session->applyShutdownDisconnect();
        // Checked without polling: applyShutdownDisconnect() clears the device before it returns.
        QVERIFY(!f.session->hasCurrentDevice());
        QCOMPARE(disconnected.size(), 1);
        // A player going down may still be announced for a while. This one falls inside the 30 s
        // hold and must not bring the device back to the list.
        f.plugin.resolve("Hall", {player.host()}, 5000, {"sn=SN-A"});
        f.run(1'000);
        QVERIFY(f.session->discoveredDevices().isEmpty());
        f.run(29'000);
        // The hold has run for 1 + 29 s by now. The extra v=2 entry makes this announcement differ
        // from the earlier one.
        f.plugin.resolve("Hall", {player.host()}, 5000, {"sn=SN-A", "v=2"});
        f.run(1'000);
        QCOMPARE(f.session->discoveredDevices().size(), 1);
    }

    void aRestartedDeviceIsFoundAgainAtItsNewAddress() {
        FakePlayer before, after;
        QVERIFY(before.start());
        installPlayerRoutes(before, "SN-A");
        SessionFixture f;
        QVERIFY(f.connectByIp(before));
        f.session->applyRestartDisconnect();
        before.stop();
        QVERIFY(f.session->isRestartAutoReconnectPending());
        // Stops 100 ms short of the 8 s start delay, so the single request counted below is the
        // one from the original connect.
        f.run(7'900);
        QVERIFY(before.requests("/service/connection").size() == 1);  // nothing tried yet
        f.run(6'000);  // first attempt at 8 s goes to the old address and fails
        QVERIFY(after.start());
        // The serial comes back in lower case and must still be taken for the same device.
        installPlayerRoutes(after, "sn-a");
        // The player returns at another address, so the reconnect has to go by serial and cannot
        // rely on the saved address.
        f.plugin.resolve("Hall", {after.host()}, 5000, {"sn=SN-A"});
        f.run(6'000);
        QTRY_COMPARE(f.session->currentDeviceAddress(), after.host());
        QVERIFY(!f.session->isRestartAutoReconnectPending());
    }

    void restartReconnectGivesUpAfterNinetySeconds() {
        FakePlayer before;
        SessionFixture f;
        QVERIFY(f.connectTo(before));
        before.stop();
        f.session->applyRestartDisconnect();
        // Covers the 8 s start delay and 91 s more, 99 s in all, so the 90 s limit is passed
        // whether it counts from the disconnect or from the first attempt.
        f.run(8'000 + 91'000, 500);
        QTRY_VERIFY(!f.session->isRestartAutoReconnectPending());
        QVERIFY(!f.session->hasCurrentDevice());
    }

    void disconnectTellsTheDeviceAndForgetsIt() {
        FakePlayer player;
        SessionFixture f;
        QVERIFY(f.connectTo(player));
        QSignalSpy disconnected(f.session.get(), &DeviceSession::deviceDisconnected);
        auto done = startTask([](DeviceSession* p) -> QCoro::Task<bool> {
            co_await p->disconnectDevice();
            co_return true;
        }(f.session.get()));
        // The player must be told while its endpoint is still known; the checks below expect that
        // endpoint to be gone afterwards.
        QVERIFY(player.waitForRequest("/service/disConnect"));
        QTRY_VERIFY(done->has_value());
        QVERIFY(!f.session->hasCurrentDevice());
        QCOMPARE(disconnected.size(), 1);
        QVERIFY(!f.api->hasActiveDeviceEndpoint());
    }

    // A switch reads `switching` while the old player is let go, then the new
    // player is current and online; the transport reads it from the session.
    void switchingLetsTheOldPlayerGoThenConnectsTheNewOne() {
        FakePlayer first, second;
        SessionFixture f;
        QVERIFY(f.connectTo(first, QStringLiteral("SN-A")));
        QVERIFY(second.start());
        installPlayerRoutes(second, QStringLiteral("SN-B"), QStringLiteral("Den"));
        // Remembered so that the end of the test can show the endpoint was replaced, which is what
        // lets replies from the old player be told apart.
        const quint64 endpoint = f.api->deviceEndpointGeneration();
        auto switched = startTask(f.session->switchToDevice(deviceAt(second.host(), QStringLiteral("SN-B"), QStringLiteral("Den"))));
        // Read straight after the start: the switch sets this state before its first suspension,
        // so there is no moment at which the old player still looks current and healthy.
        QCOMPARE(linkStateName(f.session->linkState()), QStringLiteral("switching"));
        QVERIFY(f.session->isSwitchingDevice());
        QVERIFY(!f.session->isCurrentDeviceHealthy());
        // The API client is unbound during the switch, so a command cannot go to the player being
        // left.
        QVERIFY(!f.api->boundDevice());
        // A second pick while one runs is refused.
        auto again = startTask(f.session->switchToDevice(deviceAt(first.host(), QStringLiteral("SN-A"))));
        QTRY_VERIFY(again->has_value());
        QVERIFY(!again->value());

        QTRY_VERIFY_WITH_TIMEOUT(switched->has_value(), 5000);
        QVERIFY(switched->value());
        // The old player is told once that this host leaves; the refused second pick adds no
        // further request.
        QCOMPARE(first.requestCount("/service/disConnect"), 1);
        QCOMPARE(linkStateName(f.session->linkState()), QStringLiteral("online"));
        QVERIFY(!f.session->isSwitchingDevice());
        QCOMPARE(f.session->currentDeviceAddress(), second.host());
        QCOMPARE(f.api->baseUrl(), QStringLiteral("http://") + second.host() + QStringLiteral(":5000"));
        QCOMPARE(f.api->currentDeviceSn(), QStringLiteral("SN-B"));
        QVERIFY(f.api->deviceEndpointGeneration() > endpoint);
    }

    void reconnectCandidatesPreferANewAddress() {
        ServiceInfo saved = deviceAt("192.168.1.20", "SN-A");
        saved.lastSeen = QDateTime(QDate(2026, 1, 1), QTime(10, 0));
        // Has the saved address and the latest sighting, 11:00. It still loses to the entry at the
        // new address seen at 10:30, because a changed address ranks above a recent one.
        ServiceInfo same = deviceAt("192.168.1.20", "SN-A");
        same.lastSeen = QDateTime(QDate(2026, 1, 1), QTime(11, 0));
        ServiceInfo moved = deviceAt("192.168.1.35", "sn-a");
        moved.lastSeen = QDateTime(QDate(2026, 1, 1), QTime(10, 30));
        // The serial matches but the entry is offline, so it is passed over, even when no other
        // match is left.
        ServiceInfo offline = deviceAt("192.168.1.40", "SN-A");
        offline.isOnline = false;
        ServiceInfo stranger = deviceAt("192.168.1.50", "SN-B");
        const auto found = DeviceSession::findDeviceForReconnect({same, offline, moved, stranger}, saved);
        QVERIFY(found);
        QCOMPARE(found->address, QString("192.168.1.35"));
        QVERIFY(!DeviceSession::findDeviceForReconnect({offline, stranger}, saved));
        // The address is trimmed, and a port that is not a number falls back to 5000. A record
        // with a blank address gives no device at all.
        const auto history = DeviceSession::serviceInfoFromHistory({{"address", " 10.0.0.2 "}, {"port", "x"}}, {});
        QCOMPARE(history->address, QString("10.0.0.2"));
        QCOMPARE(history->port, 5000);
        QVERIFY(!DeviceSession::serviceInfoFromHistory({{"address", ""}}, {}));
    }

    void aLanLossIsConfirmedAfterOneSecond_data() {
        QTest::addColumn<QList<ConnectivityPlugin::Result>>("atConfirmation");
        QTest::addColumn<bool>("offline");
        QTest::newRow("still no LAN") << QList<ConnectivityPlugin::Result>{ConnectivityPlugin::Result::Mobile} << true;
        QTest::newRow("wired LAN back") << QList<ConnectivityPlugin::Result>{ConnectivityPlugin::Result::Ethernet} << false;
    }
    void aLanLossIsConfirmedAfterOneSecond() {
        QFETCH(QList<ConnectivityPlugin::Result>, atConfirmation);
        QFETCH(bool, offline);
        FakePlayer player;
        SessionFixture f;
        QVERIFY(f.connectTo(player));
        // Loss of the LAN is announced, but the session keeps the device online until a second
        // look one second later.
        f.connectivity.change({ConnectivityPlugin::Result::Mobile});
        f.clock.advance(999);
        QVERIFY(f.session->isHttpMainOnline());
        // Written directly, so no signal is sent: the session learns of this state from its own
        // check when the second is over.
        f.connectivity.results = atConfirmation;
        f.clock.advance(1);
        QCOMPARE(f.session->httpMainUnavailableReason() == std::optional<QString>("wifi_disconnected"), offline);
        QCOMPARE(f.session->hasConfirmedHttpMainFailure(), offline);
        // The player keeps answering on loopback all the time, so staying offline in the first row
        // shows that a heartbeat cannot override the missing LAN.
        f.run(3'000);
        QTRY_COMPARE(f.session->isHttpMainOnline(), !offline);
    }

    void aNewLocalNetworkRestartsDiscoveryAfterTwoSeconds_data() {
        QTest::addColumn<bool>("foreground");
        QTest::newRow("foreground") << true;
        QTest::newRow("background") << false;
    }
    void aNewLocalNetworkRestartsDiscoveryAfterTwoSeconds() {
        QFETCH(bool, foreground);
        SessionFixture f;
        auto init = startTask(f.session->initialize());
        QTRY_VERIFY(init->has_value());
        f.session->setAppForeground(foreground);
        // Moves from the fixture's initial Wifi to Ethernet: still a local network, but a new one,
        // so discovery is due to restart and not to stop.
        f.connectivity.change({ConnectivityPlugin::Result::Ethernet});
        f.clock.advance(1'999);
        QVERIFY(!f.scanner->isScanning());
        f.clock.advance(1);
        // The restart starts the scan from the clock's step itself.
        QCOMPARE(f.scanner->isScanning(), foreground);
    }

    void goingToTheBackgroundStopsTheScanAndSlowsTheHeartbeat() {
        FakePlayer player;
        SessionFixture f;
        QVERIFY(f.connectTo(player));
        auto scan = startTask([](DeviceSession* p) -> QCoro::Task<bool> {
            co_await p->startScanning("test");
            co_return true;
        }(f.session.get()));
        QTRY_VERIFY(f.scanner->isScanning());
        f.session->setAppForeground(false);
        QTRY_VERIFY(!f.scanner->isScanning());
        // In the foreground about 15 beats would fall into this stretch. None may happen in the
        // background before 30 s, and the next 200 ms cross that mark.
        f.run(29'900, 500);
        QCOMPARE(f.healthStarts.size(), 0);
        f.run(200);
        QTRY_COMPARE(f.healthDone, 1);
    }

    void capabilitiesFallBackToConfirmedOnesUnlessForced() {
        FakePlayer player;
        QVERIFY(player.start());
        installPlayerRoutes(player, "SN-A");
        // The name here, Study, differs from the Hall given at registration, so the check below
        // can tell which source won.
        player.setRoute("GET", "/service/capabilities",
                        FakeReply::json(R"({"code":200,"protocolVersion":2,"deviceName":"Study","sn":"SN-A"})"));
        SessionFixture f;
        QVERIFY(f.connectByIp(player));
        QTRY_VERIFY(f.session->serviceCapabilities().has_value());
        QCOMPARE(f.session->currentDeviceName(), QString("Study"));  // the device's own name wins
        player.setRoute("GET", "/service/capabilities", FakeReply::withStatus(500));
        // Without force, a failed read is covered by the capabilities confirmed earlier, so the
        // caller still gets available.
        auto tolerant = startTask(f.session->resolveServiceCapabilities());
        QTRY_VERIFY(tolerant->has_value());
        QCOMPARE(tolerant->value().status, ServiceCapabilitiesProbeStatus::available);
        // With force the caller learns of the failure, yet the stored capabilities are kept: one
        // HTTP 500 does not show that they changed.
        auto forced = startTask(f.session->resolveServiceCapabilities(true));
        QTRY_VERIFY(forced->has_value());
        QCOMPARE(forced->value().status, ServiceCapabilitiesProbeStatus::failed);
        QVERIFY(f.session->serviceCapabilities().has_value());  // confirmed ones stay until a reset
        // A 404 means the player has no such route, which is a definite answer and not a failed
        // read. The status becomes unsupported and the stored capabilities are dropped.
        player.setRoute("GET", "/service/capabilities", FakeReply::withStatus(404));
        auto old = startTask(f.session->resolveServiceCapabilities(true));
        QTRY_VERIFY(old->has_value());
        QCOMPARE(old->value().status, ServiceCapabilitiesProbeStatus::unsupported);
        QVERIFY(!f.session->serviceCapabilities().has_value());
    }

    void theRegistrationCheckRegistersAgainOnlyWhenForgotten_data() {
        QTest::addColumn<QByteArray>("capabilities");
        QTest::addColumn<bool>("force");
        QTest::addColumn<int>("connectionRequests");
        QTest::newRow("registered here") << QByteArray(R"({"code":200,"sn":"SN-A","phoneIp":"127.0.0.1"})") << false << 0;
        // The player names another phone, so this host has been displaced and must register once
        // more.
        QTest::newRow("another phone registered") << QByteArray(R"({"code":200,"sn":"SN-A","phoneIp":"127.0.0.9"})") << false << 1;
        // A player that announces multi-phone control may name another phone in phoneIp and still
        // hold this one. currentPhoneConnected then decides, and no request is sent.
        QTest::newRow("several phones, this one connected")
            << QByteArray(R"({"code":200,"sn":"SN-A","phoneIp":"127.0.0.9","currentPhoneConnected":true,"features":{"multiPhoneHttpControlV1":true}})")
            << false << 0;
        QTest::newRow("forced") << QByteArray(R"({"code":200,"sn":"SN-A","phoneIp":"127.0.0.1"})") << true << 1;
    }
    void theRegistrationCheckRegistersAgainOnlyWhenForgotten() {
        QFETCH(QByteArray, capabilities);
        QFETCH(bool, force);
        QFETCH(int, connectionRequests);
        FakePlayer player;
        QVERIFY(player.start());
        installPlayerRoutes(player, "SN-A");
        player.setRoute("GET", "/service/capabilities", FakeReply::json(capabilities));
        SessionFixture f;
        QVERIFY(f.connectByIp(player));
        // The capabilities read the connection starts has landed before the log is cleared.
        QTRY_VERIFY(f.session->serviceCapabilities().has_value() && !f.session->isServiceCapabilitiesLoadInFlight());
        // Removes the registration of the initial connect from the log, so the count below belongs
        // to the check alone.
        player.clearLog();
        auto result = startTask(f.session->ensureHttpMainConnectionRegistration("test", force));
        QTRY_VERIFY(result->has_value());
        QVERIFY(result->value());
        QCOMPARE(player.requestCount("/service/connection"), connectionRequests);
    }

    void aManualConnectPreemptsOnlyAnAutomaticOne() {
        FakePlayer slow, target;
        QVERIFY(slow.start());
        QVERIFY(target.start());
        slow.setRoute("GET", "/service/connection", FakeReply::hang());
        installPlayerRoutes(target, "SN-B");
        SessionFixture f;
        QSignalSpy cancelled(f.session.get(), &DeviceSession::connectionOperationCancelled);
        DeviceSession::ConnectOptions automatic;
        // The origin is what makes this attempt automatic and therefore open to pre-emption.
        automatic.origin = HttpMainConnectionOrigin::startupAuto;
        auto first = startTask(f.session->connectToDevice(deviceAt(slow.host(), "SN-A"), automatic));
        // Once the request has arrived at the hanging route, the first attempt is certainly in
        // progress when the manual one begins.
        QVERIFY(slow.waitForRequest("/service/connection"));
        QVERIFY(f.session->isAutomaticHttpConnectionActive());
        QVERIFY(f.connectByIp(target));
        QTRY_VERIFY(first->has_value());
        // The displaced call still completes, with false, so a caller waiting on it is not left
        // hanging.
        QVERIFY(!first->value());
        QCOMPARE(cancelled.size(), 1);
        // The reason includes the origin of the attempt that took over.
        QCOMPARE(cancelled[0][0].toString(), QString("preempted_by_manualIp"));
        QCOMPARE(f.session->currentDeviceAddress(), target.host());

        // A manual connection in progress is never pre-empted.
        auto manual = startTask(f.session->connectToDeviceByIp(slow.host()));
        QVERIFY(slow.waitForRequest("/service/connection"));
        auto second = startTask(f.session->connectToDeviceByIp(target.host()));
        QTRY_VERIFY(second->has_value());
        QVERIFY(!second->value());
        // The second call was refused and the first keeps waiting, so a conflict between two
        // manual attempts is settled in favour of the earlier one.
        QVERIFY(!manual->has_value());
    }

    void manualSelectionHoldsOffAutomaticConnectsAndResumesAfterwards() {
        FakePlayer player;
        QVERIFY(player.start());
        installPlayerRoutes(player, "SN-A");
        SessionFixture f;
        f.prefs.saveLastConnectedDevice("Hall", player.host(), 5000, std::nullopt, QString("SN-A"));
        // Leases nest: automatic connects stay held off until both of these are released.
        const int outer = f.session->acquireManualDeviceSelectionLease();
        const int inner = f.session->acquireManualDeviceSelectionLease();
        DeviceSession::ConnectOptions automatic;
        automatic.origin = HttpMainConnectionOrigin::resumeAuto;
        auto refused = startTask(f.session->connectToDevice(deviceAt(player.host(), "SN-A"), automatic));
        QTRY_VERIFY(refused->has_value());
        QVERIFY(!refused->value());
        f.session->releaseManualDeviceSelectionLease(inner);
        f.clock.advance(1'000);
        QVERIFY(!f.session->isConnecting());  // a lease is still held
        f.session->releaseManualDeviceSelectionLease(outer);
        // The resume is due 800 ms after the last lease is released. At 799 ms nothing may have
        // started; the next millisecond starts it.
        f.clock.advance(799);
        QVERIFY(!f.session->isConnecting());  // the resume would be under way from the clock's step
        QCOMPARE(player.requestCount("/service/connection"), 0);
        f.clock.advance(1);
        QTRY_COMPARE(f.session->currentDeviceAddress(), player.host());  // silent resume of the last device
        QTRY_VERIFY(f.session->isHttpMainOnline());

        // Released again while the device is healthy: nothing happens.
        player.clearLog();
        // Taking and releasing a lease at once schedules the same resume check, but a healthy
        // current device makes it do nothing.
        f.session->releaseManualDeviceSelectionLease(f.session->acquireManualDeviceSelectionLease());
        f.clock.advance(800);
        QVERIFY(!f.session->isConnecting());
        QCOMPARE(player.requestCount("/service/connection"), 0);
    }

    void aClaimedScanIsStoppedOnlyByItsNewestLease() {
        SessionFixture f;
        auto first = startTask(f.session->startOrClaimScanning("devices_page"));
        QTRY_VERIFY(first->has_value());
        QVERIFY(first->value().has_value());
        // The running scan is taken over, not started again, and the new owner gets the next lease
        // number.
        auto second = startTask(f.session->startOrClaimScanning("setup_page"));
        QTRY_VERIFY(second->has_value());
        QCOMPARE(second->value(), std::optional<qint64>(*first->value() + 1));
        auto stale = startTask([](DeviceSession* p, qint64 lease) -> QCoro::Task<bool> {
            // The page that lost the scan closes with its old lease. The session must ignore it,
            // or the scan would stop under the page that now owns it.
            co_await p->stopScanning("devices_page_closed", lease);
            co_return true;
        }(f.session.get(), *first->value()));
        QTRY_VERIFY(stale->has_value());
        QVERIFY(f.session->isScanning());
        // The stop that ends the scan is announced, so a spinner bound to it stops.
        QSignalSpy changed(f.session.get(), &DeviceSession::changed);
        auto current = startTask([](DeviceSession* p, qint64 lease) -> QCoro::Task<bool> {
            co_await p->stopScanning("setup_page_closed", lease);
            co_return true;
        }(f.session.get(), *second->value()));
        QTRY_VERIFY(current->has_value());
        QTRY_VERIFY(!f.session->isScanning());
        QVERIFY(!changed.isEmpty());
    }

    void concurrentInitializeCallsJoinOneRun() {
        SessionFixture f;
        auto first = startTask(f.session->initialize());
        // The first call has run only to its first suspension or its end here, so this one has to
        // join it or return its result; both report success.
        auto second = startTask(f.session->initialize());
        QTRY_VERIFY(first->has_value() && second->has_value());
        QVERIFY(first->value() && second->value());
        f.session->dispose();
        // After dispose() the call has to finish rather than hang; its value is left unchecked.
        auto late = startTask(f.session->initialize());
        QTRY_VERIFY(late->has_value());
    }
};

// An application object with an event loop is required: sockets, qWait() and the resumed
// coroutines all depend on it.
QTEST_MAIN(TestDeviceSession)
#include "tst_device_session.moc"
