/*
 * Runs a DeviceSession through discovery, connection, loss and return of a player whose address
 * changes, over real sockets and multicast. initTestCase builds the namespace and the veth pair,
 * or skips the test when that cannot be done, and cleanupTestCase removes them. Within the test a
 * fake player must listen before the responder announces its address, because the session verifies
 * an announced address over HTTP. Session time moves only when the test advances the fake clock,
 * while sockets and processes run in real time.
 */
#include "core/net/network_interface_info.h"
#include "data/services/device_api/api_service.h"
#include "data/services/discovery/dual_mdns_scanner.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/services/realtime/web_socket_service.h"
#include "fake_clock.h"
#include "fake_datagram_transport.h"
#include "fake_player.h"
#include "platform/preferences_plugin.h"
#include "data/services/realtime/realtime_message_router.h"
#include "data/services/session/device_session.h"
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QTest>
#include <unistd.h>

// The session against a real mDNS responder in a network namespace of its
// own, joined by a veth pair on 10.213.9.0/24. The fake player listens on
// host-side addresses of that veth; the responder announces them as the
// player's preferred address. The session's timers run on a fake clock.
class TestSessionEndToEnd : public QObject {
    Q_OBJECT

    const QString ns = QStringLiteral("vsn-sess-%1").arg(getpid());
    // The process id keeps runs side by side from clashing. The remainder has at most five digits,
    // so the name has at most nine characters and fits the 15 that Linux allows for an interface.
    const QString hostIf = QStringLiteral("vssh%1").arg(getpid() % 100000);
    const QString peerIf = QStringLiteral("vssp%1").arg(getpid() % 100000);
    const QString python = QStringLiteral("/usr/bin/python3");
    const QString firstAddress = QStringLiteral("10.213.9.20");
    const QString movedAddress = QStringLiteral("10.213.9.35");
    // Set as soon as the namespace exists, so cleanup also removes a network whose later steps
    // failed.
    bool namespaceMade = false;
    QProcess responder;
    // Filled with the host end of the veth only, which keeps the scanner off the machine's other
    // interfaces.
    FakeNetworkInterfaceSource vethOnly;

    // Returns an empty string on success and otherwise a text that says what went wrong. Callers
    // chain steps by stopping at the first text that is not empty. It blocks for up to 10 s per
    // command.
    static QString run(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(10'000)) return program + " did not finish";
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return program + " " + args.join(' ') + ": " + QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        return {};
    }
    QString inNs(QStringList args) { return run("ip", QStringList{"netns", "exec", ns} + args); }

    QString makeNetwork() {
        // Root rights and the Python module are checked before anything is created, so a machine
        // lacking either is left untouched.
        if (geteuid() != 0) return "creating a network namespace needs root";
        if (QString e = run(python, {"-c", "import zeroconf"}); !e.isEmpty()) return "python3-zeroconf is missing";
        if (QString e = run("ip", {"netns", "add", ns}); !e.isEmpty()) return e;
        namespaceMade = true;
        // The order matters: the pair must exist before its peer end can move into the namespace,
        // and the host end before it gets addresses. The host carries both player addresses from
        // the start, so each fake player can bind to its own.
        for (const QStringList& step : QList<QStringList>{{"link", "add", hostIf, "type", "veth", "peer", "name", peerIf},
                                                         {"link", "set", peerIf, "netns", ns},
                                                         {"addr", "add", "10.213.9.1/24", "dev", hostIf},
                                                         {"addr", "add", firstAddress + "/24", "dev", hostIf},
                                                         {"addr", "add", movedAddress + "/24", "dev", hostIf},
                                                         {"link", "set", hostIf, "up"}}) {
            if (QString e = run("ip", step); !e.isEmpty()) return e;
        }
        // These steps run inside the namespace because the peer end is no longer visible outside
        // it. A new namespace has no default route, so the multicast range, which holds the mDNS
        // group, needs a route of its own.
        for (const QStringList& step : QList<QStringList>{{"ip", "link", "set", "lo", "up"},
                                                         {"ip", "addr", "add", "10.213.9.2/24", "dev", peerIf},
                                                         {"ip", "link", "set", peerIf, "up"},
                                                         {"ip", "route", "add", "224.0.0.0/4", "dev", peerIf}}) {
            if (QString e = inNs(step); !e.isEmpty()) return e;
        }
        return {};
    }

    void stopResponder() {
        if (responder.state() == QProcess::NotRunning) return;
        // The responder first gets its input closed and up to 5 s to end. Only then is it killed,
        // with 2 s more for the process to be collected.
        responder.closeWriteChannel();
        if (!responder.waitForFinished(5'000)) {
            responder.kill();
            responder.waitForFinished(2'000);
        }
    }

    // Replaces a running responder with one that announces the given address, and returns only
    // once that one has printed "ready". As in run, an empty string means success.
    QString announce(const QString& preferredAddress) {
        stopResponder();
        const QString script = QStringLiteral(VSN_TEST_SOURCE_DIR "/support/mdns_responder.py");
        responder.start("ip", {"netns", "exec", ns, python, script, "--name", "Study", "--address", "10.213.9.2",
                               "--port", "5000", "--model", "VSN-X1", "--sn", "SN-E2E-1", "--common-ip",
                               preferredAddress});
        if (!responder.waitForStarted(5'000)) return "responder did not start";
        QElapsedTimer t;
        t.start();
        // Each pass waits at most 200 ms for output, so a responder that exits early is noticed
        // soon and a silent one is given up after 15 s.
        while (!responder.readAllStandardOutput().contains("ready")) {
            if (responder.state() != QProcess::Running || t.elapsed() > 15'000)
                return "responder failed: " + QString::fromLocal8Bit(responder.readAllStandardError());
            responder.waitForReadyRead(200);
        }
        return {};
    }

    // Both fake players get the same routes and so the same serial number, which marks the second
    // one as the first at a new address.
    static void routes(FakePlayer& player) {
        player.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-E2E-1","deviceName":"Study"})"));
        player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
        player.setRoute("GET", "/service/capabilities",
                        FakeReply::json(R"({"code":200,"sn":"SN-E2E-1","phoneIp":"10.213.9.1"})"));
    }

private slots:
    void initTestCase() {
        const QString problem = makeNetwork();
        if (!problem.isEmpty()) QSKIP(qPrintable("no network namespace for the end-to-end session: " + problem));
        // Interfaces are read only after makeNetwork, since the veth and its addresses do not
        // exist before.
        for (const auto& nif : NetworkInterfaceSource::systemInterfaces())
            if (nif.name == hostIf) vethOnly.list << nif;
        QVERIFY(!vethOnly.list.isEmpty());
    }

    void cleanupTestCase() {
        stopResponder();
        if (namespaceMade) {
            run("ip", {"netns", "del", ns});
            // The result is ignored: deleting the namespace normally takes the peer end with it,
            // and a veth pair goes as a whole.
            run("ip", {"link", "del", hostIf});
        }
    }

    void discoversConnectsLosesAndFollowsTheNewAddress() {
        FakePlayer first, moved;
        QVERIFY(first.startAt(QHostAddress(firstAddress)));
        routes(first);
        QVERIFY2(announce(firstAddress).isEmpty(), "responder");

        FakeClock clock;
        QNetworkAccessManager network;
        PreferencesPlugin store;
        PreferencesUtils prefs(store, clock);
        ApiService api(&network, clock, [](const QString&) { return QStringLiteral("10.213.9.1"); });
        WebSocketService ws(clock, &store);
        DiscoveryEnvironment env{clock};
        env.interfaces = &vethOnly;
        env.useServiceDiscoveryPlugin = false;  // a host daemon would browse the real LAN
        DualMdnsScanner scanner(env);
        DeviceSession::Network net;
        net.localAddress = [](const QString&) { return std::optional<QString>("10.213.9.1"); };
        RealtimeMessageRouter router(clock);
        DeviceSession session(api, ws, router, scanner, prefs, clock, nullptr, net);
        // Steps the session clock while real loopback I/O runs between the steps.
        const auto advance = [&](qint64 ms, qint64 step = 100) {
            qint64 done = 0;
            return QTest::qWaitFor([&] {
                // Each poll adds one step, so advance(6'000) takes 60 steps of 100 ms with the
                // event loop running between them. In a single jump, requests started by timers
                // would have no real time to be answered. The 30 s limit is real time.
                if (done < ms) {
                    clock.advance(step);
                    done += step;
                }
                return done >= ms;
            }, 30'000);
        };

        // Discovery: the announced preferred address, verified over HTTP, is published.
        QElapsedTimer wall;
        wall.start();
        // The session is passed as an argument and not captured: the lambda object dies at the end
        // of this statement, while a coroutine keeps its parameters until it finishes.
        [](DeviceSession* s) -> QCoro::Task<> { co_await s->startScanning("test"); }(&session);
        QVERIFY(QTest::qWaitFor([&] {
            clock.advance(50);
            return !session.discoveredDevices().isEmpty();
        }, 20'000));
        const ServiceInfo found = session.discoveredDevices().first();
        QCOMPARE(found.address, firstAddress);
        DeviceSession::ConnectOptions options;
        options.requireExpectedIdentity = true;
        bool connected = false, done = false;
        [](DeviceSession* s, ServiceInfo d, DeviceSession::ConnectOptions o, bool* ok, bool* fin) -> QCoro::Task<> {
            *ok = co_await s->connectToDevice(d, o);
            *fin = true;
        }(&session, found, options, &connected, &done);
        // The fake clock stands still here, so connecting has to finish without any session timer
        // running out.
        QVERIFY(QTest::qWaitFor([&] { return done; }, 10'000));
        QVERIFY(connected);
        qInfo("discovery to connected: %lld ms", wall.elapsed());

        // The player goes silent: offline once three beats failed over 15 s.
        QVERIFY(advance(6'000));
        QTRY_VERIFY(!session.isHeartbeatInFlight());  // the beat due now answers before the silence
        first.stop();
        const qint64 silentAt = clock.nowMs();
        QVERIFY(QTest::qWaitFor([&] {
            clock.advance(100);
            return !session.isHttpMainOnline();
        }, 20'000));
        // Both ends are read from the fake clock, so the time the machine really takes does not
        // count. The clock moved in steps of 100 ms, which is the precision of this number.
        const qint64 offlineAfter = clock.nowMs() - silentAt;
        QCOMPARE(session.httpMainUnavailableReason(), std::optional<QString>("heartbeat_failed"));
        // 15 s after the last answer, at the next beat.
        QVERIFY2(offlineAfter >= 15'000 && offlineAfter <= 17'500, qPrintable(QString::number(offlineAfter)));
        qInfo("silent to offline: %lld ms on the session clock", offlineAfter);

        // It comes back at another address with the same serial.
        QVERIFY(moved.startAt(QHostAddress(movedAddress)));
        routes(moved);
        wall.restart();
        QVERIFY2(announce(movedAddress).isEmpty(), "responder");
        QVERIFY(QTest::qWaitFor([&] {
            // The test neither scans nor connects again by itself; the session has to follow the
            // announcement alone. Both conditions are needed, as the new address could be set
            // before the player there has answered.
            clock.advance(100);
            return session.currentDeviceAddress() == movedAddress && session.isHttpMainOnline();
        }, 30'000));
        qInfo("re-announced to connected: %lld ms", wall.elapsed());
        session.dispose();
    }
};

QTEST_MAIN(TestSessionEndToEnd)
#include "tst_session_end_to_end.moc"
