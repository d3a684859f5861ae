/*
 * Checks the service on links that work, stall or fall silent: connecting, the first frame, the
 * heartbeat, delivery to subscribers, sending, closing, and the product info exchange with its
 * stored marks for devices that did not answer. The peers are local servers on real sockets, while
 * the service's timers follow h.clock, which moves when a test advances it. QTRY macros therefore
 * wait for the network, and clock steps reach time-outs to the millisecond. To show that a frame
 * was not sent, tests call framesDelivered(), whose marker arrives behind the earlier frames and
 * itself counts as one received frame.
 */
#include "fake_player.h"
#include "stalled_handshake_server.h"
#include "frames_delivered.h"
#include "web_socket_service_harness.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using S = WebSocketConnectionStatus;

namespace {
const QString kPing = QStringLiteral(R"({"type":"ping"})");

// Compares the start of the text without parsing it, so it relies on "type" being the first field
// of the request.
bool isProductInfoRequest(const QString& frame) {
    return frame.startsWith(u"{\"type\":\"get_device_product_info\"");
}

qsizetype productInfoRequests(const FakePlayer& player) {
    // Kept in a local so that both iterators below belong to the same list.
    const QStringList frames = player.framesReceived();
    return std::count_if(frames.cbegin(), frames.cend(), isProductInfoRequest);
}

// The sender goes into the reply as it stands, so a test can pass odd spacing or capitals and see
// what the service makes of them.
QString productInfoReply(const QString& sender = QStringLiteral("android")) {
    return QStringLiteral(R"({"type":"device_product_info","schema_version":1,"screen_mirroring":)"
                          R"({"sender_platform":"%1","receiver_latency_profile":"low","protocol_version":2}})")
        .arg(sender);
}
}  // namespace

class TestWebSocketService : public QObject {
    Q_OBJECT

private slots:
    void aSecondConnectToTheSameUrlLearnsTheOutcomeAtOnce() {
        FakePlayer player;
        QVERIFY(player.start());
        WebSocketServiceHarness h;
        const QString url = player.webSocketUrl().toString();
        // start() runs the coroutine without waiting for its end, so the second connect() finds
        // the first attempt still under way.
        auto first = WebSocketServiceHarness::start(h.service.connect(url));
        auto second = WebSocketServiceHarness::start(h.service.connect(url));  // joins the running attempt
        QTRY_VERIFY(first->has_value());
        // No clock step is needed: the waiter wakes on the status change itself.
        QTRY_VERIFY(second->has_value());
        QCOMPARE(**first, true);
        QCOMPARE(**second, true);
        // Two callers were told true, yet the player sees a single link.
        QCOMPARE(player.webSocketClientCount(), 1);
    }

    void firstFrameIsProductInfoThenPingsEveryFiveSeconds() {
        FakePlayer player;
        QVERIFY(player.start());
        WebSocketServiceHarness h;
        QVERIFY(h.connectTo(player.webSocketUrl()));
        QCOMPARE(h.service.status(), S::connected);
        // The full list is compared, so an extra or repeated status during a plain connect fails
        // the test too.
        QCOMPARE(h.statuses, (QList<S>{S::connecting, S::connected}));

        QVERIFY(player.waitForFrame(isProductInfoRequest));
        QCOMPARE(player.framesReceived().size(), 1);
        QVERIFY2(player.framesReceived().first().startsWith(
                     u"{\"type\":\"get_device_product_info\",\"schema_version\":1,\"request_id\":\"1-"),
                 qPrintable(player.framesReceived().first()));

        // The first ping is due at 5,000 ms. At 4,999 the player holds the request and the marker,
        // 2 frames; the next millisecond makes it 3, and another 5,000 make it 4.
        h.clock.advance(4'999);
        QVERIFY(framesDelivered(h.service, player));
        QCOMPARE(player.framesReceived().size(), 2);  // no ping before the marker
        h.clock.advance(1);
        QTRY_COMPARE(player.framesReceived().size(), 3);
        QCOMPARE(player.framesReceived().last(), kPing);
        h.clock.advance(5'000);
        QTRY_COMPARE(player.framesReceived().size(), 4);
        QCOMPARE(player.framesReceived().last(), kPing);
    }

    void everySubscriberGetsFramesInOrderButNoPongs() {
        FakePlayer player;
        QVERIFY(player.start());
        WebSocketServiceHarness h;
        QStringList second;
        // A receiver of its own beside h.messages, connected before the link so that it misses
        // nothing.
        connect(&h.service, &WebSocketService::messageReceived, this, [&](const QString& m) { second.append(m); });
        QVERIFY(h.connectTo(player.webSocketUrl()));

        h.clock.advance(5'000);  // a ping, which the player answers with a pong
        QVERIFY(player.waitForFrame([](const QString& f) { return f == kPing; }));
        // The frames probe the pong filter: one is not JSON at all, and "pong2" begins like a pong
        // but must still be delivered.
        const QStringList pushed = {QStringLiteral(R"({"type":"play_progress","current":1})"),
                                    QStringLiteral("playing:true"),
                                    QStringLiteral(R"({"type":"pong2"})")};
        for (const QString& frame : pushed) player.pushFrame(frame);
        // The player answers the ping before it sends these frames, so a pong let through would
        // stand first in the list.
        QTRY_COMPARE(h.messages, pushed);
        QCOMPARE(second, pushed);
    }

    // A frame too large for its kind reaches no receiver; the frames around it do.
    void aFrameTooLargeForItsKindReachesNoReceiver() {
        FakePlayer player;
        QVERIFY(player.start());
        WebSocketServiceHarness h;
        QVERIFY(h.connectTo(player.webSocketUrl()));
        const QString before = QStringLiteral("{\"type\":\"play_progress\",\"current\":1}");
        const QString after = QStringLiteral("{\"type\":\"play_progress\",\"current\":2}");
        player.pushFrame(before);
        // Two million letters exceed what the service takes for play_progress. The frame is
        // dropped alone: if the link went down with it, the next one could not arrive.
        player.pushFrame("{\"type\":\"play_progress\",\"title\":\"" + QString(2'000'000, u'a') + "\"}");
        player.pushFrame(after);
        // Frames keep their order, so once the second small one is here, the large one before it
        // has been dealt with.
        QTRY_COMPARE(h.messages.size(), 2);
        QCOMPARE(h.messages, (QStringList{before, after}));
    }

    void frameRightBehindTheHandshakeIsNotLost() {
        FakePlayer player;
        QVERIFY(player.start());
        // Pushes from inside the player's own signal, so the frame follows the handshake so
        // closely that the service may not have finished connecting. The handler has to be in
        // place before connectTo().
        connect(&player, &FakePlayer::webSocketClientConnected, this,
                [&player] { player.pushFrame(QStringLiteral("hello")); });
        WebSocketServiceHarness h;
        QVERIFY(h.connectTo(player.webSocketUrl()));
        QTRY_COMPARE(h.messages, QStringList{QStringLiteral("hello")});
    }

    void connectingAgainToTheSameUrl() {
        FakePlayer player;
        QVERIFY(player.start());
        WebSocketServiceHarness h;
        const QString url = player.webSocketUrl().toString();

        // While the first attempt runs: the second waits for it.
        auto first = WebSocketServiceHarness::start(h.service.connect(url));
        auto second = WebSocketServiceHarness::start(h.service.connect(url));
        QTRY_VERIFY(first->has_value());
        QVERIFY(**first);
        h.clock.advance(100);
        QTRY_VERIFY(second->has_value());
        QVERIFY(**second);
        QCOMPARE(player.webSocketClientCount(), 1);

        // Once connected: true at once, nothing sent.
        QVERIFY(player.waitForFrame(isProductInfoRequest));
        auto third = WebSocketServiceHarness::start(h.service.connect(url));
        // Checked without waiting: on a live link to the same URL the call has to finish before
        // start() returns.
        QVERIFY(third->has_value() && **third);
        QVERIFY(framesDelivered(h.service, player));
        QCOMPARE(player.framesReceived().size(), 2);  // the product info request and the marker
        // The generation would be 2 if the third call had opened a new link.
        QCOMPARE(h.service.transportGeneration(), 1u);
    }

    void connectingToAnotherDeviceClosesTheOldLinkQuietly() {
        FakePlayer a, b;
        QVERIFY(a.start());
        QVERIFY(b.start());
        WebSocketServiceHarness h;
        QVERIFY(h.connectTo(a.webSocketUrl()));
        QVERIFY(a.waitForWebSocketClient());
        auto moved = WebSocketServiceHarness::start(h.service.connect(b.webSocketUrl().toString()));
        // Read without waiting, because connect() lets go of the old link before it first
        // suspends.
        QCOMPARE(h.service.status(), S::disconnected);
        h.clock.advance(100);
        QTRY_VERIFY(moved->has_value());
        QVERIFY(**moved);
        QTRY_COMPARE(a.webSocketClientCount(), 0);
        QCOMPARE(b.webSocketClientCount(), 1);
        // The old link shows as disconnected, not as failed or reconnecting, so a deliberate move
        // is not mistaken for a loss.
        QCOMPARE(h.statuses, (QList<S>{S::connecting, S::connected, S::disconnected, S::connecting, S::connected}));
        // The end of the link to the first player must not schedule a retry that would compete
        // with the new one.
        QVERIFY(!h.service.pendingReconnectDelayMs());
    }

    void handshakeThatNeverCompletesTimesOutAndSchedulesAReconnect() {
        StalledHandshakeServer stalled;
        QVERIFY(stalled.start());
        WebSocketServiceHarness h;
        auto result = WebSocketServiceHarness::start(h.service.connect(stalled.webSocketUrl().toString()));
        // Wait for the upgrade request before moving the clock, so that the attempt is known to be
        // inside the handshake when its time runs out. 9,999 ms leave it connecting, and one more
        // ends it.
        QTRY_VERIFY(stalled.sawUpgradeRequest());
        h.clock.advance(9'999);
        QCOMPARE(h.service.status(), S::connecting);
        QVERIFY(!result->has_value());

        h.clock.advance(1);
        QTRY_VERIFY(result->has_value());
        QCOMPARE(**result, false);
        QCOMPARE(h.service.lastErrorKey(), QStringLiteral("wsErrorConnectionTimeout"));
        // Just the first three entries are compared, so later changes do not matter to this check.
        QCOMPARE(h.statuses.mid(0, 3), (QList<S>{S::connecting, S::failed, S::reconnecting}));
        // The port still accepts TCP, so the probe passes; never connected: 10 s.
        QTRY_COMPARE(h.service.pendingReconnectDelayMs(), std::optional<qint64>(10'000));
        QCOMPARE(h.service.reconnectAttempts(), 1);
        QCOMPARE(h.service.lastTcpProbeReachable(), std::optional<bool>(true));

        h.clock.advance(10'000);
        QTRY_COMPARE(stalled.connectionCount(), 3);  // handshake, probe, reconnect
        QCOMPARE(h.service.status(), S::connecting);
    }

    void refusedPortIsDeviceServiceNotStarted() {
        FakePlayer player;
        QVERIFY(player.start());
        player.stopWebSocket();
        WebSocketServiceHarness h;
        // With retries on, the status could move on from failed to reconnecting before it is
        // checked.
        h.service.setAutoReconnectEnabled(false);
        QVERIFY(!h.connectTo(player.webSocketUrl()));
        QCOMPARE(h.service.lastErrorKey(), QStringLiteral("wsErrorDeviceServiceNotStarted"));
        QCOMPARE(h.service.status(), S::failed);
    }

    void refusedUpgradeIsDeviceServiceAbnormal() {
        StalledHandshakeServer server;
        QVERIFY(server.start());
        // A complete HTTP answer that declines the upgrade. TCP works here, so the failure must be
        // told apart from a refused port.
        server.answerUpgradeWith("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
        WebSocketServiceHarness h;
        h.service.setAutoReconnectEnabled(false);
        QVERIFY(!h.connectTo(server.webSocketUrl()));
        QCOMPARE(h.service.lastErrorKey(), QStringLiteral("wsErrorDeviceServiceAbnormal"));
    }

    void silentPeerIsDetectedWithinTheWatchdogWindow() {
        FakePlayer player;
        QVERIFY(player.start());
        // The player accepts the link but answers no pings, so the service has nothing but its own
        // clock to notice the silence.
        player.setSilent(true);
        WebSocketServiceHarness h;
        QVERIFY(h.connectTo(player.webSocketUrl()));
        // The window is 30,000 ms: one short of it the link still counts as connected.
        h.clock.advance(29'999);
        QCOMPARE(h.service.status(), S::connected);
        h.clock.advance(1);
        // Skips the two entries of the connect itself. The change comes from the clock step, so
        // nothing has to be waited for.
        QCOMPARE(h.statuses.mid(2, 2), (QList<S>{S::failed, S::reconnecting}));
        QTRY_COMPARE(h.service.pendingReconnectDelayMs(), std::optional<qint64>(1'000));  // good link just now
    }

    void answeredPingsKeepTheLinkUp() {
        FakePlayer player;
        QVERIFY(player.start());
        WebSocketServiceHarness h;
        QVERIFY(h.connectTo(player.webSocketUrl()));
        QStringList markers;
        // Eight beats make 40 s, past the 30 s after which a silent peer is dropped. A round waits
        // for its traffic before the next step, because a clock that ran ahead of the real sockets
        // would look like silence.
        for (int beat = 1; beat <= 8; ++beat) {
            h.clock.advance(5'000);
            QTRY_COMPARE(player.framesReceived().count(kPing), beat);
            // Sent after the pong on the same link: once it is here, so is the pong.
            markers.append(QStringLiteral("beat:%1").arg(beat));
            player.pushFrame(markers.last());
            QTRY_COMPARE(h.messages, markers);
        }
        QCOMPARE(h.service.status(), S::connected);
    }

    void sendingNeedsAConnectedLink() {
        FakePlayer player;
        QVERIFY(player.start());
        WebSocketServiceHarness h;
        // Refused and not queued: the comparison at the end would show it as an extra frame after
        // connecting.
        QVERIFY(!h.service.sendMessage(QStringLiteral(R"({"type":"play"})")));
        QVERIFY(h.connectTo(player.webSocketUrl()));
        QVERIFY(h.service.sendMessage(QStringLiteral(R"({"type":"play"})")));
        QVERIFY(h.service.queryCurrentMusicInfo());
        QVERIFY(player.waitForFrame([](const QString& f) { return f == u"{\"type\":\"query_current_music_info\"}"; }));
        // mid(1) leaves out the product info request, which the service sends first on a new link.
        QCOMPARE(player.framesReceived().mid(1), (QStringList{QStringLiteral(R"({"type":"play"})"),
                                                              QStringLiteral(R"({"type":"query_current_music_info"})")}));
    }

    void disconnectClosesAndNothingFollows() {
        FakePlayer player;
        QVERIFY(player.start());
        WebSocketServiceHarness h;
        QVERIFY(h.connectTo(player.webSocketUrl()));
        // The player must have counted the link first, or the later wait for 0 clients could pass
        // before the link was even registered.
        QVERIFY(player.waitForWebSocketClient());
        const quint64 generation = h.service.generation();
        h.service.disconnect();
        QCOMPARE(h.service.status(), S::disconnected);
        // A disconnect moves the generation on by exactly one.
        QCOMPARE(h.service.generation(), generation + 1);
        QVERIFY(!h.service.serverUrl());
        QTRY_COMPARE(player.webSocketClientCount(), 0);
        // A minute is well past the 10 s reconnect delay, so a retry left behind would have fired.
        h.clock.advance(60'000);
        // A reconnect would have said so from the clock's step itself.
        QCOMPARE(h.statuses.last(), S::disconnected);
        QVERIFY(!h.service.pendingReconnectDelayMs());
        QVERIFY(!h.service.sendMessage(QStringLiteral("x")));
    }

    void disposeEndsBothStreams() {
        FakePlayer player;
        QVERIFY(player.start());
        WebSocketServiceHarness h;
        QVERIFY(h.connectTo(player.webSocketUrl()));
        h.service.dispose();
        // Taken after dispose(), so whatever that call reports is not judged; the test asks that
        // nothing is added from here on.
        const int statuses = h.statuses.size();
        QVERIFY(!h.connectTo(player.webSocketUrl()));
        // Sent towards a service that is already disposed; it must not show up among the messages.
        player.pushFrame(QStringLiteral("late"));
        QTRY_COMPARE(player.webSocketClientCount(), 0);  // the link is gone: nothing more can come
        QCOMPARE(h.statuses.size(), statuses);
        QCOMPARE(h.messages, QStringList());
    }

    void resolvesServerUris_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("host");
        QTest::newRow("full URL") << "ws://192.168.1.20:5100" << "192.168.1.20";
        QTest::newRow("host and port") << "192.168.1.20:5100" << "192.168.1.20";
        // Needs care because "player.local" is itself a valid URL scheme: parsed as it stands, the
        // text would have no host.
        QTest::newRow("name and port") << "player.local:5100" << "player.local";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("scheme only") << "ws://" << "";
    }
    void resolvesServerUris() {
        QFETCH(QString, text);
        QFETCH(QString, host);
        const auto uri = WebSocketService::resolveServerUri(text);
        // A text that yields no URI counts as an empty host, which lets a single column cover both
        // outcomes.
        QCOMPARE(uri ? uri->host() : QString(), host);
    }

    // ------------------------------------------------------------ product info

    void requestIdCountsOpenedLinks() {
        FakePlayer player;
        QVERIFY(player.start());
        WebSocketServiceHarness h;
        // A link sends one request, so frame 0 belongs to link 1 and frame 2 to link 3. Waiting
        // for the count before disconnecting makes sure that the request got through.
        for (int link = 1; link <= 3; ++link) {
            QVERIFY(h.connectTo(player.webSocketUrl()));
            QTRY_COMPARE(player.framesReceived().size(), link);
            if (link < 3) h.service.disconnect();
        }
        const auto idOf = [&player](int frame) {
            return QJsonDocument::fromJson(player.framesReceived().at(frame).toUtf8()).object().value(QStringLiteral("request_id")).toString();
        };
        const QString id = idOf(2);
        // The id is the number of the link, a dash and the stamp. mid(2) cuts off "3-", which
        // works as long as the link number has one digit.
        QVERIFY2(id.startsWith(u"3-"), qPrintable(id));
        // A real microsecond stamp of the link's clock, never repeated: links
        // opened within one millisecond still get different ids.
        const qint64 stamp = id.mid(2).toLongLong();
        // The clock gives milliseconds and the stamp counts microseconds: a clock at 5 ms asks for
        // a stamp of at least 5,000.
        QVERIFY2(stamp >= h.clock.now().toMSecsSinceEpoch() * 1000, qPrintable(id));
        QVERIFY2(idOf(1).mid(2).toLongLong() < stamp, qPrintable(idOf(1) + u' ' + id));
    }

    void answeredProductInfoIsHeldAndStillPublished() {
        FakePlayer player;
        QVERIFY(player.start());
        // The padded, mixed-case " iOS " must come out as "ios", so the service trims and lowers
        // the value before it hands it out.
        player.setFrameHandler([](const QString& f) {
            return isProductInfoRequest(f) ? QStringList{productInfoReply(QStringLiteral(" iOS "))} : QStringList{};
        });
        WebSocketServiceHarness h;
        QVERIFY(h.connectTo(player.webSocketUrl()));
        // The reply goes to subscribers like other frames, although the service also keeps it for
        // itself.
        QTRY_COMPARE(h.messages.size(), 1);
        QCOMPARE(h.service.senderPlatform(), QStringLiteral("ios"));
        QCOMPARE(h.service.receiverLatencyProfile(), QStringLiteral("low"));
        QCOMPARE(h.service.protocolVersion(), std::optional<int>(2));
        auto resolved = WebSocketServiceHarness::start(h.service.resolveDeviceProductInfo());
        // The information is already held, so the call ends without suspending.
        QVERIFY(resolved->has_value());
        QCOMPARE((*resolved)->value()["type"].toString(), QStringLiteral("device_product_info"));

        // The link breaks: the information goes with it.
        player.abortWebSocketClients();
        // The exact status is left open, since a retry may already have moved it on from failed.
        QTRY_VERIFY(h.service.status() != S::connected);
        QVERIFY(!h.service.deviceProductInfo());
        QVERIFY(!h.service.senderPlatform());
    }

    void resolveWaitsOnlyForTheRestOfTheWindowAndMarksALegacyDevice() {
        FakePlayer player;
        QVERIFY(player.start());
        WebSocketServiceHarness h;
        // The spaces and capitals are deliberate: the mark must be stored under "vsn-a1".
        h.service.setSessionTargetHost(player.host(), QStringLiteral(" VSN-A1 "));
        QVERIFY(h.connectTo(player.webSocketUrl()));
        // The waiting time counts from the opening of the link, not from the call: 600 + 149 = 749
        // ms is still too early, and 750 ends it with no information. A fresh wait per call would
        // hold the caller for another 750 ms.
        h.clock.advance(600);
        auto resolved = WebSocketServiceHarness::start(h.service.resolveDeviceProductInfo());
        h.clock.advance(149);
        QVERIFY(!resolved->has_value());
        h.clock.advance(1);
        QTRY_VERIFY(resolved->has_value());
        QVERIFY(!resolved->value());
        QTRY_COMPARE(productInfoRequests(player), 2);  // asked again while waiting

        const QJsonObject cache = QJsonDocument::fromJson(
            h.preferences.value(WebSocketService::kLegacyCapabilityCacheKey).toString().toUtf8()).object();
        QCOMPARE(cache.keys(), QStringList{QStringLiteral("vsn-a1")});
        // The mark holds the time at which it expires, in milliseconds. The clock has not moved
        // since the mark was set, so the sum can be compared exactly.
        QCOMPARE(qint64(cache.value(QStringLiteral("vsn-a1")).toDouble()),
                 h.clock.now().toMSecsSinceEpoch() + WebSocketService::kLegacyMarkLifetimeMs);
    }

    void legacyDeviceIsAnsweredAtOnceUntilItAnswers() {
        FakePlayer player;
        QVERIFY(player.start());
        WebSocketServiceHarness h;
        const qint64 wallNow = h.clock.now().toMSecsSinceEpoch();
        // Three entries: VSN-A1, valid for another 3,600,000 ms or one hour and spelled in
        // capitals unlike the target; vsn-old, expired 1 ms ago; and a blank id.
        h.preferences.setValue(WebSocketService::kLegacyCapabilityCacheKey,
                               QStringLiteral(R"({"VSN-A1":%1,"vsn-old":%2," ":5})")
                                   .arg(wallNow + 3'600'000)
                                   .arg(wallNow - 1));
        h.service.setSessionTargetHost(player.host(), QStringLiteral("vsn-a1"));
        QVERIFY(h.connectTo(player.webSocketUrl()));
        auto resolved = WebSocketServiceHarness::start(h.service.resolveDeviceProductInfo());
        QVERIFY(resolved->has_value());  // no waiting at all
        // The call has ended, but with no information: the mark stands in for the wait.
        QVERIFY(!resolved->value());

        // The request every handshake sends is still answered: the mark goes.
        player.pushFrame(productInfoReply());
        // An answer outweighs the mark, so a device that learned to reply is not treated as legacy
        // for the rest of the hour.
        QTRY_VERIFY(h.service.deviceProductInfo().has_value());
        const QJsonObject cache = QJsonDocument::fromJson(
            h.preferences.value(WebSocketService::kLegacyCapabilityCacheKey).toString().toUtf8()).object();
        QCOMPARE(cache, QJsonObject());  // the expired entry was dropped at load, the answered one removed
    }

    void sessionTargetOnTheConnectedHost() {
        FakePlayer player;
        QVERIFY(player.start());
        WebSocketServiceHarness h;
        QVERIFY(h.connectTo(player.webSocketUrl()));
        // No target has been set yet, and that counts as a match.
        QVERIFY(h.service.isConnectedToSessionTarget());
        // The link stays up; what changes is whether it belongs to the current target.
        h.service.setSessionTargetHost(QStringLiteral("10.9.9.9"), QStringLiteral("x"));
        QVERIFY(!h.service.isConnectedToSessionTarget());

        // Moving the target back to the connected host asks again.
        QTRY_COMPARE(productInfoRequests(player), 1);
        h.service.setSessionTargetHost(player.host(), QStringLiteral("x"));
        QVERIFY(h.service.isConnectedToSessionTarget());
        QTRY_COMPARE(productInfoRequests(player), 2);
        // Changing only the device id neither clears nor asks again.
        player.pushFrame(productInfoReply());
        QTRY_VERIFY(h.service.deviceProductInfo().has_value());
        h.service.setSessionTargetHost(player.host(), QStringLiteral("y"));
        QVERIFY(h.service.deviceProductInfo().has_value());
        // The marker sits behind whatever the service sent before it, so a third request would
        // have arrived by now.
        QVERIFY(framesDelivered(h.service, player));
        QCOMPARE(productInfoRequests(player), 2);
    }
};

// The class is declared in a .cpp file, so the moc output is included right below; without it the
// meta-object that Q_OBJECT declares would have no definition.
QTEST_GUILESS_MAIN(TestWebSocketService)
#include "tst_web_socket_service.moc"
