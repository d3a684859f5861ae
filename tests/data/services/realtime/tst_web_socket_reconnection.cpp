/*
 * Checks what the service does once a link is lost or cannot be made: which delay it picks, how it
 * counts attempts, what it probes and when it gives up. The peers are local FakePlayer or
 * HostilePeer servers on real sockets, while the retry delays follow h.clock, which a test steps
 * by hand. A test therefore waits with QTRY until pendingReconnectDelayMs() shows the retry, and
 * advances the clock after that. h.statuses keeps the past states, so one that was quickly left
 * can still be checked.
 */
#include "core/async/async_latch.h"
#include "fake_player.h"
#include "hostile_peer.h"
#include "web_socket_service_harness.h"
#include <QTest>

using S = WebSocketConnectionStatus;
// Lets the list of expected delays travel as a column of the test table.
Q_DECLARE_METATYPE(QList<qint64>)

class TestWebSocketReconnection : public QObject {
    Q_OBJECT

    // The player's HTTP side answers the health probe.
    static void answerHealth(FakePlayer& player) {
        // Needed where the WebSocket port refuses: this answer is what shows the service that the
        // device itself is still up.
        player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":1})"));
    }

private slots:
    void linkLossReconnectsAfterTheModesDelay_data() {
        QTest::addColumn<bool>("peerCloses");
        QTest::addColumn<qint64>("delayMs");
        QTest::addColumn<S>("statusAfterLoss");
        QTest::newRow("peer closes: 10 s") << true << qint64(10'000) << S::disconnected;
        QTest::newRow("error soon after a good link: 1 s") << false << qint64(1'000) << S::failed;
    }
    void linkLossReconnectsAfterTheModesDelay() {
        QFETCH(bool, peerCloses);
        QFETCH(qint64, delayMs);
        QFETCH(S, statusAfterLoss);
        FakePlayer player;
        QVERIFY(player.start());
        WebSocketServiceHarness h;
        QVERIFY(h.connectTo(player.webSocketUrl()));
        QVERIFY(player.waitForWebSocketClient());

        // An orderly close leaves the service disconnected and earns the long delay; a broken link
        // counts as an error, leaves it failed and is retried after 1 s.
        if (peerCloses) player.closeWebSocketClients();
        else player.abortWebSocketClients();
        QTRY_COMPARE(h.service.pendingReconnectDelayMs(), std::optional<qint64>(delayMs));
        // By now the status has moved on to reconnecting, so the state after the loss is looked up
        // in the recorded list.
        QVERIFY(h.statuses.contains(statusAfterLoss));
        QCOMPARE(h.service.status(), S::reconnecting);
        QCOMPARE(h.service.reconnectAttempts(), 1);

        // Pins the delay to the millisecond: for the 10 s row, 9,999 ms must leave the retry
        // waiting and the next one must start it.
        h.clock.advance(delayMs - 1);
        QCOMPARE(h.service.status(), S::reconnecting);
        h.clock.advance(1);
        QTRY_COMPARE(h.service.status(), S::connected);
        // The count clears only once the new link has lived a heartbeat.
        QCOMPARE(h.service.reconnectAttempts(), 1);
        h.clock.advance(WebSocketService::kHeartbeatIntervalMs);
        QCOMPARE(h.service.reconnectAttempts(), 0);
        // One generation for the first link and one for the link made by the retry.
        QCOMPARE(h.service.transportGeneration(), 2u);
    }

    void aPeerThatDropsEachLinkAtOnceIsNotRetriedForever() {
        // The handshake succeeds before the link drops, so a count cleared on connecting would
        // start again with each link and the retries would not end. With a limit of three, the
        // bound at the end allows 1 + 2 * 3 = 7 connections.
        HostilePeer peer(HostilePeer::Mode::WebSocketHandshakeThenDrop);
        QVERIFY(peer.start());
        WebSocketServiceHarness h;
        // With the HTTP check answering true, a device judged unreachable cannot be what ends the
        // retries.
        h.service.setHttpHealthProbe([](QString, int, qint64) -> QCoro::Task<bool> { co_return true; });
        h.connectTo(peer.webSocketUrl());
        // The clock steps only while a retry waits for it, never while a link is being made.
        int rounds = 0;
        QTest::qWaitFor([&] {
            if (h.service.lastErrorKey() == QStringLiteral("wsErrorRetryLimitReached")) return true;
            // A round moves the clock 1 s, so a 10 s delay takes ten rounds. Three such delays
            // need 30, within the 40 allowed; the cap keeps a service that retries without end
            // from running the clock on.
            if (h.service.pendingReconnectDelayMs() && rounds < 40) {
                ++rounds;
                h.clock.advance(1'000);
            }
            return false;
        }, 60'000);
        // The result of qWaitFor is not looked at, so a time-out or used-up rounds show here as a
        // wrong key.
        QCOMPARE(h.service.lastErrorKey(), QStringLiteral("wsErrorRetryLimitReached"));
        QCOMPARE(h.service.status(), S::failed);
        // Each retry is one reachability probe and one link.
        QVERIFY(peer.connectionCount() <= 1 + 2 * h.service.maxReconnectAttempts());
    }

    void oversizedDataEndsTheLinkWithATypedError_data() {
        // The mode travels as an int, which needs no meta-type registration, and is cast back when
        // the row is read.
        QTest::addColumn<int>("mode");
        QTest::newRow("1.2 GB frame") << int(HostilePeer::Mode::WebSocketHugeFrame);
        QTest::newRow("message without end") << int(HostilePeer::Mode::WebSocketEndlessMessage);
    }
    void oversizedDataEndsTheLinkWithATypedError() {
        QFETCH(int, mode);
        HostilePeer peer{HostilePeer::Mode(mode)};
        peer.maxBytes = 256LL * 1024 * 1024;
        QVERIFY(peer.start());
        WebSocketServiceHarness h;
        h.connectTo(peer.webSocketUrl());
        // Waits longer than the default of QTRY, since the client first takes in data up to its
        // limit over a real socket.
        QTRY_VERIFY_WITH_TIMEOUT(h.service.lastLinkError().has_value(), 10'000);
        QCOMPARE(h.service.lastLinkError()->kind, WebSocketConnectionError::Kind::TooLarge);
        QCOMPARE(h.service.lastErrorKey(), QStringLiteral("wsErrorDeviceServiceAbnormal"));
        QVERIFY(h.service.status() != S::connected);
        // No part of the oversized message may reach a subscriber. The byte check below leaves 32
        // MiB of room above the limit, as the peer can have written data that still sits in socket
        // buffers.
        QVERIFY(h.messages.isEmpty());
        // The client stopped at the limit instead of taking the frame in full.
        QVERIFY2(peer.bytesSent() < WebSocketService::kMaxIncomingMessageBytes + 32LL * 1024 * 1024,
                 qPrintable(QString::number(peer.bytesSent())));
    }

    void givesUpAfterThreeReconnects_data() {
        QTest::addColumn<bool>("peerCloses");
        QTest::addColumn<QList<qint64>>("delays");
        QTest::newRow("standard after an error") << false << QList<qint64>{1'000, 1'000, 3'000};
        QTest::newRow("delayed after a peer close") << true << QList<qint64>{10'000, 10'000, 10'000};
    }
    void givesUpAfterThreeReconnects() {
        QFETCH(bool, peerCloses);
        QFETCH(QList<qint64>, delays);
        FakePlayer player;
        QVERIFY(player.start());
        answerHealth(player);
        WebSocketServiceHarness h;
        QVERIFY(h.connectTo(player.webSocketUrl()));
        QVERIFY(player.waitForWebSocketClient());
        // The close has to be noticed while the port is still open. Once a delay is pending, the
        // loss is on record as a close, and stopping the server can no longer turn it into an
        // error.
        if (peerCloses) {
            player.closeWebSocketClients();
            QTRY_VERIFY(h.service.pendingReconnectDelayMs().has_value());
        }
        // In the row without a close, this call is also what breaks the link.
        player.stopWebSocket();  // from now on the port refuses; HTTP still answers

        // In the error row the waits are 1,000, 1,000 and 3,000 ms with counts 1, 2 and 3; the
        // refusal after the third ends the retries. Checking the count tells equal delays apart: a
        // leftover first wait would still show 1 where 2 is expected.
        for (int i = 0; i < delays.size(); ++i) {
            QTRY_COMPARE(h.service.pendingReconnectDelayMs(), std::optional<qint64>(delays[i]));
            QCOMPARE(h.service.reconnectAttempts(), i + 1);
            h.clock.advance(delays[i]);
        }
        QTRY_COMPARE(h.service.lastErrorKey(), QStringLiteral("wsErrorRetryLimitReached"));
        QCOMPARE(h.service.status(), S::failed);
        // Giving up leaves the count at its limit; it is not reset.
        QCOMPARE(h.service.reconnectAttempts(), h.service.maxReconnectAttempts());
        QVERIFY(!h.service.pendingReconnectDelayMs());
    }

    void refusedPortWithHealthyHttpVersusBothDown_data() {
        QTest::addColumn<bool>("httpUp");
        QTest::newRow("5100 refused, 5000 healthy: retried") << true;
        QTest::newRow("both down: given up") << false;
    }
    void refusedPortWithHealthyHttpVersusBothDown() {
        QFETCH(bool, httpUp);
        FakePlayer player;
        QVERIFY(player.start());
        answerHealth(player);
        // Starting first and stopping afterwards leaves a URL whose port refuses connections.
        player.stopWebSocket();
        if (!httpUp) player.stopHttp();
        WebSocketServiceHarness h;
        QVERIFY(!h.connectTo(player.webSocketUrl()));
        // The probe runs on after connect() has returned false, so its result has to be waited
        // for.
        QTRY_VERIFY(h.service.lastTcpProbeReachable().has_value());
        if (httpUp) {
            QTRY_COMPARE(h.service.pendingReconnectDelayMs(), std::optional<qint64>(10'000));  // never connected
            // The verdict is reachable although the WebSocket port refuses, because the HTTP
            // answer counts. isTcpBlocked() is what records the difference.
            QCOMPARE(h.service.lastTcpProbeReachable(), std::optional<bool>(true));
            QVERIFY(h.service.isTcpBlocked());
            QCOMPARE(h.service.tcpProbeMessage(), QStringLiteral("连接失败，设备可达（HTTP验证通过），请重新连接"));
            QCOMPARE(h.service.status(), S::reconnecting);
            QCOMPARE(h.service.reconnectAttempts(), 1);
            QCOMPARE(h.service.lastErrorKey(), QStringLiteral("wsErrorDeviceServiceNotStarted"));
        } else {
            QTRY_COMPARE(h.service.status(), S::failed);
            // The verdict replaces the key of the refused connection, and as no retry was
            // scheduled the count stays at 0.
            QCOMPARE(h.service.lastErrorKey(), QStringLiteral("wsErrorCannotConnectIp"));
            QCOMPARE(h.service.lastTcpProbeReachable(), std::optional<bool>(false));
            QVERIFY(!h.service.isTcpBlocked());
            QCOMPARE(h.service.tcpProbeMessage(), QStringLiteral("设备不可达，请检查设备电源或网络"));
            QCOMPARE(h.service.reconnectAttempts(), 0);
            QVERIFY(!h.service.pendingReconnectDelayMs());
        }
    }

    void differentSubnetGivesUpBeforeAnyProbe() {
        FakePlayer player;
        QVERIFY(player.start());
        player.stopWebSocket();
        WebSocketServiceHarness h;
        QStringList checkedHosts;
        int probes = 0;
        h.service.setSameSubnetCheck([&checkedHosts](QString host) -> QCoro::Task<bool> {
            checkedHosts.append(host);
            co_return false;
        });
        // Answers reachable, so a service that went on to probe would go on to retry; the counter
        // shows that it did not get that far.
        h.service.setTcpProbe([&probes](QString, int, qint64) -> QCoro::Task<bool> {
            ++probes;
            co_return true;
        });
        QVERIFY(!h.connectTo(player.webSocketUrl()));
        QTRY_COMPARE(h.service.lastErrorKey(), QStringLiteral("wsErrorDifferentSubnet"));
        QCOMPARE(h.service.status(), S::failed);
        // One check, made with the bare host and not with the URL.
        QCOMPARE(checkedHosts, QStringList{player.host()});
        QCOMPARE(probes, 0);
    }

    void switchedOffOrGatedReconnectionDoesNotSchedule() {
        FakePlayer player;
        QVERIFY(player.start());
        WebSocketServiceHarness h;
        bool gateOpen = false;
        // The lambda reads the variable at each call, so the test can open or close the gate later
        // without installing a new one.
        h.service.setReconnectGate([&gateOpen] { return gateOpen; });
        QVERIFY(h.connectTo(player.webSocketUrl()));
        QVERIFY(player.waitForWebSocketClient());
        player.abortWebSocketClients();
        QTRY_COMPARE(h.service.status(), S::failed);
        // A retry would say so at once: it reconnects before it probes.
        QCOMPARE(h.statuses.last(), S::failed);
        QVERIFY(!h.service.pendingReconnectDelayMs());
        // A closed gate leaves no error key, unlike reconnection switched off below, which ends
        // with wsErrorStoppedRetrying.
        QVERIFY(!h.service.lastErrorKey());

        // The session has switched reconnection off: it gives up and says why.
        gateOpen = true;
        // The gate is open by now, so the switch is the one thing left that can stop the retry.
        h.service.setAutoReconnectEnabled(false);
        QVERIFY(h.connectTo(player.webSocketUrl()));
        QVERIFY(player.waitForWebSocketClient());
        player.abortWebSocketClients();
        QTRY_COMPARE(h.service.lastErrorKey(), QStringLiteral("wsErrorStoppedRetrying"));
        QCOMPARE(h.service.status(), S::failed);
        QVERIFY(!h.service.pendingReconnectDelayMs());
    }

    void gateClosedWhenTheTimerFiresSkipsTheReconnect() {
        FakePlayer player;
        QVERIFY(player.start());
        WebSocketServiceHarness h;
        bool gateOpen = true;
        h.service.setReconnectGate([&gateOpen] { return gateOpen; });
        QVERIFY(h.connectTo(player.webSocketUrl()));
        QVERIFY(player.waitForWebSocketClient());
        player.abortWebSocketClients();
        // The gate was open when the retry was scheduled. It is closed while the timer runs, so
        // the service must ask it a second time when the timer fires.
        QTRY_COMPARE(h.service.pendingReconnectDelayMs(), std::optional<qint64>(1'000));
        gateOpen = false;
        h.clock.advance(1'000);
        QCOMPARE(h.service.status(), S::failed);
        QCOMPARE(h.statuses.last(), S::failed);  // no link was started from the clock's step
        QCOMPARE(player.webSocketClientCount(), 0);
    }

    void disconnectDuringTheProbeIgnoresItsAnswer() {
        FakePlayer player;
        QVERIFY(player.start());
        player.stopWebSocket();
        WebSocketServiceHarness h;
        // The latch holds the probe open until the test releases it, which makes room to
        // disconnect while the answer is still due.
        auto release = AsyncLatch::create();
        bool probing = false, answered = false;
        h.service.setTcpProbe([&probing, &answered, release](QString, int, qint64) -> QCoro::Task<bool> {
            probing = true;
            const bool reachable = co_await AsyncLatch::wait(release, Clock::system(), -1);
            answered = true;  // the service takes the answer as this returns
            co_return reachable;
        });
        QVERIFY(!h.connectTo(player.webSocketUrl()));
        QTRY_VERIFY(probing);
        // Must come before the latch opens; the other way round, the service could take the answer
        // while it is still interested in it.
        h.service.disconnect();
        release->open();
        QTRY_VERIFY(answered);
        QCOMPARE(h.service.status(), S::disconnected);
        // A late answer leaves no trace: no verdict, no delay and no count. Otherwise the service
        // would start retrying after the caller had left.
        QVERIFY(!h.service.lastTcpProbeReachable());
        QVERIFY(!h.service.pendingReconnectDelayMs());
        QCOMPARE(h.service.reconnectAttempts(), 0);
    }

    void fastModeWithoutAGoodLinkStopsRetrying() {
        FakePlayer player;
        QVERIFY(player.start());
        answerHealth(player);
        player.stopWebSocket();
        WebSocketServiceHarness h;
        QVERIFY(!h.connectTo(player.webSocketUrl()));
        QTRY_COMPARE(h.service.pendingReconnectDelayMs(), std::optional<qint64>(10'000));

        // Back in the foreground: one quick attempt; its failure would wait 1 s
        // where the timing policy asks for 10 s, so it stops.
        auto quick = WebSocketServiceHarness::start(h.service.quickReconnect());
        // start() leaves the outcome in an optional: has_value() says that the coroutine has
        // ended, and the second dereference gives its answer.
        QTRY_VERIFY(quick->has_value());
        QVERIFY(!**quick);
        QTRY_COMPARE(h.service.lastErrorKey(), QStringLiteral("wsErrorStoppedRetrying"));
        QCOMPARE(h.service.status(), S::failed);
        QVERIFY(!h.service.pendingReconnectDelayMs());
    }

    void quickReconnectAndTheRecoveryClaim() {
        FakePlayer player;
        QVERIFY(player.start());
        WebSocketServiceHarness h;
        // Without a server to go back to, the call ends at once with false; there is no waiting
        // macro because it must not need the event loop.
        auto unbound = WebSocketServiceHarness::start(h.service.quickReconnect());
        QVERIFY(unbound->has_value() && !**unbound);

        QVERIFY(h.connectTo(player.webSocketUrl()));
        auto connected = WebSocketServiceHarness::start(h.service.quickReconnect());
        QVERIFY(connected->has_value() && **connected);
        // Still the first link: a quick reconnect on a live connection reports success without
        // opening another.
        QCOMPARE(h.service.transportGeneration(), 1u);

        QVERIFY(h.service.tryAcquireUnreachableRecovery());
        // A claim that is already held does not refuse the next one, and a single release follows
        // the two.
        QVERIFY(h.service.tryAcquireUnreachableRecovery());
        h.service.releaseUnreachableRecovery();
    }
};

QTEST_GUILESS_MAIN(TestWebSocketReconnection)
#include "tst_web_socket_reconnection.moc"
