/*
 * Plays the player's part against RemoteWebRTCService and checks the start handshake step by step.
 * A start sends start_webrtc, then success and offer lead to an answer, and answer_success
 * completes it; ICE candidates from either side are held until their step is reached. WebRtcStage
 * ties the service to a fake link, peer factory and clock, and a test pushes messages in and reads
 * what was sent or applied. Waiting code continues only when the clock is advanced, even by 0, so
 * start() and push() do that themselves.
 */
#include "api_test_probes.h"
#include "fake_clock.h"
#include "fake_player.h"
#include "fake_remote_peer.h"
#include "features/remote_screen/data/remote_webrtc_service.h"
#include "features/remote_screen/data/web_socket_signaling_link.h"
#include "features/remote_screen/domain/remote_signaling_limits.h"
#ifdef VSN_BENCHMARKS
#include "bench_probes.h"
#include "features/remote_screen/domain/remote_signaling_messages.h"
#include <QElapsedTimer>
#endif
#include "web_socket_service_harness.h"
#include <QSignalSpy>
#include <QTest>

// The mirroring session's signalling with a scripted player: the start
// handshake, the answer, ICE in both directions, the control channel and the
// player's failure reports.
namespace {
const QString kEnvelope = QStringLiteral("phoneControllerDeviceScreen");
// H.265 stands first and H.264 carries nothing but its packetization mode. One text thus offers a
// choice of codecs and also H.264 parameters that the service has to complete.
const QString kOffer = QStringLiteral(
    "v=0\r\nm=video 9 UDP/TLS/RTP/SAVPF 98 96\r\na=rtpmap:98 H265/90000\r\na=rtpmap:96 H264/90000\r\n"
    "a=fmtp:96 packetization-mode=1\r\n");

// type and operate overwrite fields of the same name. An empty session id leaves the key out
// altogether, which is how the tests make a message that names no session.
QJsonObject fromPlayer(const QString& operate, const QString& sessionId, QJsonObject fields = {}) {
    fields.insert("type", kEnvelope);
    fields.insert("operate", operate);
    if (!sessionId.isEmpty()) fields.insert("session_id", sessionId);
    return fields;
}

// The service takes references to the clock, link and factory, so they are declared before it.
// result comes after the service and is destroyed before it, while the callback from start()
// writes into it; the destructor therefore finishes a pending start first.
struct WebRtcStage {
    FakeClock clock;
    FakeSignalingLink link;
    FakePeerFactory factory;
    RemoteWebRTCService service{link, factory, clock};
    std::optional<Outcome<>> result;

    // A start still waiting ends here, while the stage is alive to hear it.
    ~WebRtcStage() {
        service.dispose();
        clock.advance(0);
    }
    // result stays empty while the handshake runs. A second start on the same stage needs it reset
    // by the test, or the old outcome would be read as the new one.
    void start(QJsonObject settings = {}, QString reason = {}) {
        service.startRemoteControl(std::move(settings), std::move(reason)).then([this](Outcome<> r) { result = r; });
        clock.advance(0);
    }
    // A message from the player; the session's waits resume on the next turn of the loop.
    void push(const QJsonObject& message) {
        link.push(message);
        clock.advance(0);
    }
    // Empty when no session is running. Read it after start(), which creates the id that the
    // player's messages must repeat.
    QString id() const { return service.currentSessionId().value_or(QString()); }
    // Needs a connection already made by the factory, so it may be called only after a start that
    // got that far.
    FakePeerConnection& peer() { return *factory.last; }
    // The player accepts the start and offers.
    void acceptAndOffer() {
        // The two may also come the other way round. No clock time passes between them, so the
        // timeouts counted afterwards begin at a known moment.
        push(fromPlayer("start_webrtc_success", id()));
        push(fromPlayer("offer", id(), {{"sdp", kOffer}}));
    }
};
}  // namespace

class TestRemoteWebRtcService : public QObject {
    Q_OBJECT
private slots:
    // Balanced needs both the rk3576 platform and the balanced_30fps word, in any letter case; one
    // without the other, or neither, falls back to legacyExtreme.
    void receiverLatencyProfile_data() {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("advertised");
        QTest::addColumn<QString>("profile");
        QTest::newRow("rk3576 balanced") << "rk3576" << "balanced_30fps" << "balanced30Fps";
        QTest::newRow("letter case") << "RK3576" << "Balanced_30FPS" << "balanced30Fps";
        QTest::newRow("rk3576 other") << "rk3576" << "low" << "legacyExtreme";
        QTest::newRow("other platform") << "rk3588" << "balanced_30fps" << "legacyExtreme";
        QTest::newRow("nothing said") << QString() << QString() << "legacyExtreme";
    }
    // Told by the player's product information, which is asked for when none is held.
    void receiverLatencyProfile() {
        QFETCH(QString, platform);
        QFETCH(QString, advertised);
        QFETCH(QString, profile);
        WebRtcStage s;
        // The link starts without these values and gets them during the request, so a service that
        // decided before the reply would see nothing and pick the legacy profile.
        s.link.onProductInfoRequest = [&] {
            if (!platform.isEmpty()) s.link.platform = platform;
            if (!advertised.isEmpty()) s.link.latencyProfile = advertised;
        };
        std::optional<RemoteWebRTCService::ReceiverLatencyProfile> got;
        s.service.resolveReceiverLatencyProfile().then([&](auto p) { got = p; });
        s.clock.advance(0);
        QVERIFY(got);
        QCOMPARE(RemoteWebRTCService::receiverLatencyProfileName(*got), profile);
        QCOMPARE(s.link.productInfoRequests, 1);
    }

    // Without product information the last choice holds for the same
    // connection; a new connection asks again, and held information is read as it is.
    void receiverLatencyProfileIsKeptPerConnection() {
        WebRtcStage s;
        s.link.platform = QStringLiteral("rk3576");
        s.link.latencyProfile = QStringLiteral("balanced_30fps");
        // Each call asks the service anew and returns nullopt if no answer came within one turn of
        // the clock, which makes the comparisons below fail.
        auto resolve = [&s] {
            std::optional<RemoteWebRTCService::ReceiverLatencyProfile> got;
            s.service.resolveReceiverLatencyProfile().then([&](auto p) { got = p; });
            s.clock.advance(0);
            return got;
        };
        QCOMPARE(resolve(), RemoteWebRTCService::ReceiverLatencyProfile::Balanced30Fps);
        // The advertised word is gone, yet the choice made for this connection stays and no second
        // request goes out.
        s.link.latencyProfile.reset();
        QCOMPARE(resolve(), RemoteWebRTCService::ReceiverLatencyProfile::Balanced30Fps);
        QCOMPARE(s.link.productInfoRequests, 1);
        // A new generation makes the kept choice void. The service asks again, still finds no word
        // and settles on the legacy profile.
        s.link.generation = 2;
        QCOMPARE(resolve(), RemoteWebRTCService::ReceiverLatencyProfile::LegacyExtreme);
        QCOMPARE(s.link.productInfoRequests, 2);
        // Information that is already held outranks the kept choice: the generation is still 2,
        // but the result turns to balanced with no further request.
        s.link.productInfo = true;
        s.link.latencyProfile = QStringLiteral("balanced_30fps");
        QCOMPARE(resolve(), RemoteWebRTCService::ReceiverLatencyProfile::Balanced30Fps);
        QCOMPARE(s.link.productInfoRequests, 2);
    }

    // The app's socket link counts links, not connect calls: the service's
    // reconnect after a lost link is a new connection whose choice is made again.
    void theSocketLinkCountsAnAutomaticReconnect() {
        FakePlayer player;
        QVERIFY(player.start());
        WebSocketServiceHarness h;
        WebSocketSignalingLink link(h.service);
        QVERIFY(h.connectTo(player.webSocketUrl()));
        QVERIFY(player.waitForWebSocketClient());
        const quint64 first = link.connectionGeneration();

        player.closeWebSocketClients();
        QTRY_VERIFY(h.service.pendingReconnectDelayMs().has_value());
        // The reconnect waits on the harness's clock, so advancing by the pending delay triggers
        // it at once. The connection itself runs over a real socket and still needs the event
        // loop, hence the timed check after it.
        h.clock.advance(*h.service.pendingReconnectDelayMs());
        QTRY_COMPARE(h.service.status(), WebSocketConnectionStatus::connected);
        QVERIFY(link.connectionGeneration() != first);
    }

    // Compares raw text, because a parsed object would hide the order: QJsonObject keeps its keys
    // sorted. The known settings come in a fixed order with the unknown "extra" behind them. The
    // forced codec stays as given inside config and is written in capitals at the top level.
    void startMessageKeepsThePlayersKeyOrder() {
        WebRtcStage s;
        s.start(QJsonObject{{"width", 720}, {"qp", 30}, {"height", 1280}, {"bitrate_bps", 4500000}, {"capture_fps", 30},
                            {"force_video_codec", "h264"}, {"extra", 1}},
                QStringLiteral("codec_fallback"));
        QCOMPARE(s.link.sentText.size(), 1);
        const QString expected =
            QStringLiteral(R"({"type":"phoneControllerDeviceScreen","operate":"start_webrtc","first_frame_ack_supported":true,)"
                           R"("session_id":"%1","restart_reason":"codec_fallback",)"
                           R"("config":{"width":720,"height":1280,"capture_fps":30,"bitrate_bps":4500000,"qp":30,"force_video_codec":"h264","extra":1},)"
                           R"("receiver_capabilities":{"schema_version":1,"video_codecs":["H264","H265"]},"force_video_codec":"H264"})")
                .arg(s.id());
        QCOMPARE(s.link.sentText.first(), expected);
        // The id ends in the number of the session, and this is the stage's first.
        QVERIFY(s.id().endsWith(QLatin1String("-1")));
    }

    void offerBeforeSuccessStillProceeds_andCandidatesWaitForAnswerSuccess() {
        WebRtcStage s;
        s.start();
        // Copied, because the same id is needed in messages on both sides of the answer.
        const QString id = s.id();
        s.push(fromPlayer("offer", id, {{"sdp", kOffer}}));
        // A remote candidate before the offer is applied is parked.
        s.push(fromPlayer("ice_candidate", id, {{"candidate", QJsonObject{{"candidate", " cand-remote-1 "},
                                                                                {"sdpMid", "0"},
                                                                                {"sdpMLineIndex", "0"}}}}));
        // An offer alone brings no answer; the service waits for the player's success, whichever
        // of the two comes first.
        QVERIFY(s.link.sentOf("answer").isEmpty());
        s.push(fromPlayer("start_webrtc_success", id));
        QCOMPARE(s.link.sentOf("answer").size(), 1);
        // The parked candidate is handed over once the offer is applied, with its surrounding
        // blanks trimmed. Its line index came as text, which is accepted too.
        QCOMPARE(s.peer().remoteCandidates, QStringList{"cand-remote-1"});
        // The applied offer carries the repaired H.264 parameters.
        QVERIFY(s.peer().offersApplied.first().contains(";profile-level-id=42c028;sprop-parameter-sets="));
        QCOMPARE(s.service.activeVideoCodec(), QStringLiteral("H264"));  // what the answer kept

        // Candidates gathered before answer_success are held back, since the player has not yet
        // taken the answer. Afterwards the held ones go first and new ones follow directly, so the
        // order of gathering is kept.
        s.peer().gatherCandidate("cand-a");
        s.peer().gatherCandidate("cand-b");
        QVERIFY(s.link.sentOf("ice_candidate").isEmpty());
        s.push(fromPlayer("answer_success", id));
        QVERIFY(s.result && s.result->ok());
        s.peer().gatherCandidate("cand-c");
        const auto sent = s.link.sentOf("ice_candidate");
        QCOMPARE(sent.size(), 3);
        QStringList order;
        for (const auto& m : sent) order.append(m.value("candidate").toString());
        QCOMPARE(order, (QStringList{"cand-a", "cand-b", "cand-c"}));
        QCOMPARE(sent.first().value("session_id").toString(), id);
    }

    // A flood of candidates before the offer: the first ones up to the cap are
    // kept in order, an oversized one never, and the drop is logged once.
    void candidatesBeforeTheOfferAreCapped() {
        WebRtcStage s;
        s.start();
        const QString id = s.id();
        LogCapture log;
        const int cap = RemoteSignalingLimits::kMaxParkedCandidates;
        auto candidate = [&](const QString& text) {
            s.push(fromPlayer("ice_candidate", id, {{"candidate", QJsonObject{{"candidate", text}, {"sdpMid", "0"}}}}));
        };
        // One over the size limit, so it is refused on its own and takes no place in the queue:
        // all of the cap is still free for the loop below.
        candidate(QString(RemoteSignalingLimits::kMaxCandidateBytes + 1, 'x'));
        QStringList kept;
        for (int i = 0; i < cap + 40; ++i) {
            candidate(QStringLiteral("cand-%1").arg(i));
            if (i < cap) kept.append(QStringLiteral("cand-%1").arg(i));
        }
        QCOMPARE(log.lines().filter("over the session's limits").size(), 1);
        // Past the cap a candidate frame is dropped before it is parsed: even one that is not JSON counts.
        emit s.link.textReceived(QStringLiteral(R"({"type":"ice_candidate","candidate":{"candidate":"cand-x")"));
        s.acceptAndOffer();
        QCOMPARE(s.peer().remoteCandidates, kept);
        // 42 dropped are the one oversized candidate, the 40 past the cap and the one broken
        // frame; 256 is the cap, filled completely. The broken frame could not have been counted
        // had it been parsed first.
        QVERIFY(log.contains("parked candidates handled 256 dropped 42"));
        // Once the offer is applied a candidate of normal size still goes through.
        candidate(QStringLiteral("cand-late"));
        QCOMPARE(s.peer().remoteCandidates.last(), QStringLiteral("cand-late"));
    }

    // An offer over the size limit ends the start at once with its own
    // failure; nothing of it reaches the peer connection.
    void oversizedOfferIsRefused() {
        WebRtcStage s;
        s.start();
        LogCapture log;
        // Grows by whole, valid lines until it is just over the limit, so size is the only thing
        // wrong with it.
        QString huge = kOffer;
        while (huge.size() <= RemoteSignalingLimits::kMaxOfferBytes) huge += QStringLiteral("a=fmtp:96 packetization-mode=1\r\n");
        s.push(fromPlayer("start_webrtc_success", s.id()));
        s.push(fromPlayer("offer", s.id(), {{"sdp", huge}}));
        QVERIFY(s.result.has_value());
        QCOMPARE(s.result->message(), QStringLiteral("WebRTC启动失败：设备offer过大"));
        QVERIFY(s.peer().offersApplied.isEmpty());
        QVERIFY(s.link.sentOf("answer").isEmpty());
        QCOMPARE(log.lines().filter("over the limit").size(), 1);
        // No line about the H.264 parameters shows that the offer was turned away before any
        // repair of it was logged.
        QVERIFY(log.lines().filter("sprop-parameter-sets").isEmpty());
    }

    // Each row stops the player one step earlier or later. The start and the offer have 20 s and
    // report the same failure; the confirmation of the answer has 10 s and a text of its own.
    void timeOuts_data() {
        QTest::addColumn<bool>("playerStarts");
        QTest::addColumn<bool>("playerOffers");
        QTest::addColumn<qint64>("waitMs");
        QTest::addColumn<QString>("text");
        QTest::newRow("no answer to the start") << false << false << qint64(20'000)
                                                << "WebRTC启动失败：服务端响应失败或超时";
        QTest::newRow("success but no offer") << true << false << qint64(20'000)
                                              << "WebRTC启动失败：服务端响应失败或超时";
        QTest::newRow("no answer_success") << true << true << qint64(10'000) << "设备端Answer响应失败";
    }
    void timeOuts() {
        QFETCH(bool, playerStarts);
        QFETCH(bool, playerOffers);
        QFETCH(qint64, waitMs);
        QFETCH(QString, text);
        WebRtcStage s;
        s.start();
        if (playerStarts) s.push(fromPlayer("start_webrtc_success", s.id()));
        if (playerOffers) s.push(fromPlayer("offer", s.id(), {{"sdp", kOffer}}));
        // A local candidate is waiting in each row, to show below that a failed session does not
        // let it out.
        s.peer().gatherCandidate("held");
        // One millisecond short of the limit nothing may have ended; the next one must end it. The
        // pushes above took no clock time, so the whole wait lies in these two steps.
        s.clock.advance(waitMs - 1);
        QVERIFY(!s.result);
        s.clock.advance(1);
        QVERIFY(s.result);
        QCOMPARE(s.result->message(), text);
        // A confirmation that comes too late neither revives the start nor releases the held
        // candidate.
        s.push(fromPlayer("answer_success", s.id()));
        QVERIFY(s.link.sentOf("ice_candidate").isEmpty());
    }

    // The first session starts the media framework and makes its connection
    // only once the framework is up, waiting on the event loop; later
    // sessions find it started.
    void theFirstSessionWaitsForTheMediaFramework() {
        WebRtcStage s;
        s.factory.media.emplace();
        s.factory.media->start();
        s.start();
        QCOMPARE(s.factory.mediaStarts, 1);
        QCOMPARE(s.factory.created, 0);
        // The start message waits for the connection as well, so the player hears nothing before
        // the app can take its offer.
        QVERIFY(s.link.sent.isEmpty());
        s.factory.media->finish();
        QTRY_COMPARE(s.factory.created, 1);
        QTRY_COMPARE(s.link.sent.size(), 1);
        s.acceptAndOffer();
        // Ends the first session so that the second start is a new one; the count of 1 afterwards
        // shows that it did not start the framework again.
        s.service.stopRemoteControl();
        s.clock.advance(0);
        s.start();
        QCOMPARE(s.factory.mediaStarts, 1);
    }

    void refusedStartAndFailedSend() {
        WebRtcStage s;
        // With the link down the send itself fails, so the start ends at once with its own message
        // and no timeout.
        s.link.connected = false;
        s.start();
        QCOMPARE(s.result->message(), QStringLiteral("WebRTC启动失败：启动请求发送失败"));
        s.link.connected = true;
        s.result.reset();
        s.service.stopRemoteControl();
        s.start();
        // The player's own word "busy" does not reach the result: a refusal reads the same as
        // silence.
        s.push(fromPlayer("start_webrtc_fail", s.id(), {{"message", "busy"}}));
        QCOMPARE(s.result->message(), QStringLiteral("WebRTC启动失败：服务端响应失败或超时"));
    }

    void stopDuringTheStartWaitFailsAtOnce() {
        WebRtcStage s;
        s.start();
        s.service.stopRemoteControl();
        // Only a turn of the clock by 0, so the failure comes from the stop and not from the 20 s
        // timeout.
        s.clock.advance(0);
        QVERIFY(s.result);
        QCOMPARE(s.result->message(), QStringLiteral("WebRTC启动失败：服务端响应失败或超时"));
        QCOMPARE(s.service.currentSessionId(), std::nullopt);
    }

    void messagesOfAnotherSessionAreDropped() {
        WebRtcStage s;
        s.start();
        s.push(fromPlayer("start_webrtc_success", "other-session"));
        s.push(fromPlayer("offer", "other-session", {{"sdp", kOffer}}));
        // One second is far below the timeout, so the start is still waiting and the missing
        // answer means that the messages were dropped.
        s.clock.advance(1000);
        QVERIFY(s.link.sentOf("answer").isEmpty());
        // Without a session id they pass, unless the player scopes its signalling.
        s.link.platform = " RK3576 ";
        // Scoped signalling takes both the platform, compared without blanks or letter case, and
        // protocol version 2. With version 1 the same messages without an id pass, and so does a
        // bare offer outside the envelope.
        s.link.protocolVersion = 2;
        s.push(fromPlayer("start_webrtc_success", {}));
        s.push(fromPlayer("offer", {}, {{"sdp", kOffer}}));
        QVERIFY(s.link.sentOf("answer").isEmpty());
        s.link.protocolVersion = 1;
        s.push(fromPlayer("start_webrtc_success", {}));
        s.push(QJsonObject{{"type", "offer"}, {"sdp", kOffer}});
        QCOMPARE(s.link.sentOf("answer").size(), 1);
    }

    // A peer may refuse the completed H.264 parameters, so the service falls back to the player's
    // text unchanged. Two offers applied but one answer sent shows that the retry stays inside a
    // single handshake.
    void refusedRepairedOfferIsRetriedAsReceived() {
        WebRtcStage s;
        s.start();
        s.peer().refuseRepairedOfferOnce = true;
        s.acceptAndOffer();
        QCOMPARE(s.peer().offersApplied.size(), 2);
        QCOMPARE(s.peer().offersApplied.last(), kOffer);
        QCOMPARE(s.link.sentOf("answer").size(), 1);
    }

    void ownChannelWhenThePlayerOpensNoneIn2s() {
        WebRtcStage s;
        s.start();
        s.acceptAndOffer();
        s.peer().setStates(PeerState::Connecting, IceState::Checking);
        s.push(fromPlayer("answer_success", s.id()));
        // The player gets 2 s to open its channel: at 1,999 ms there is none of our own, at 2,000
        // ms there is one.
        s.clock.advance(1999);
        QVERIFY(s.peer().ownChannels.isEmpty());
        s.clock.advance(1);
        QCOMPARE(s.peer().ownChannels.size(), 1);
        FakeDataChannel* own = s.peer().ownChannels.first();
        QCOMPARE(own->label(), QStringLiteral("control"));
        // Installed before the channel opens, so that the touch_transport_ready caused by the
        // opening is caught.
        QSignalSpy touch(&s.service, &RemoteWebRTCService::touchMessage);
        own->setState(DataChannelState::Open);
        s.peer().setStates(PeerState::Connected, IceState::Connected);
        QVERIFY(s.service.isConnected());
        QCOMPARE(touch.first().first().toJsonObject().value("type").toString(), QStringLiteral("touch_transport_ready"));

        // The player's channel arrives later: ours is closed, the player's is used.
        FakeDataChannel* players = s.peer().openPlayerChannel("player");
        QCOMPARE(own->state(), DataChannelState::Closed);
        // Touches follow the change of channel: the message lands on the player's channel and
        // nothing was ever sent on our own.
        QVERIFY(s.service.sendTouchInit(1080, 1920));
        QCOMPARE(players->sent.size(), 1);
        QVERIFY(own->sent.isEmpty());
        // A later channel while the player's is open is refused.
        FakeDataChannel* third = s.peer().openPlayerChannel("again");
        QCOMPARE(third->state(), DataChannelState::Closed);
    }

    void channelMessagesReachTheTouchSession() {
        WebRtcStage s;
        s.start();
        s.acceptAndOffer();
        s.push(fromPlayer("answer_success", s.id()));
        FakeDataChannel* channel = s.peer().openPlayerChannel();
        // Set up after the channel has opened, so touch_ready is the first message counted and the
        // news of the opening is not among them.
        QSignalSpy touch(&s.service, &RemoteWebRTCService::touchMessage);
        channel->receive(R"({"type":"lat_sample","t":1})");
        channel->receive(R"({"type":"touch_ready","width":1080,"height":1920})");
        channel->receive(R"({"type":"input_focus","field_id":"pw"})");
        channel->receive("nonsense");
        // Of the four, only touch_ready and input_focus are passed on; the latency sample and the
        // text that is not JSON stop at the service.
        QCOMPARE(touch.size(), 2);
        QCOMPARE(touch.at(0).first().toJsonObject().value("width").toInt(), 1080);
        QCOMPARE(touch.at(1).first().toJsonObject().value("field_id").toString(), QStringLiteral("pw"));
        // Sent as a whole; the channel closing tells the touch session.
        QVERIFY(s.service.sendRawJson(OrderedJson{{"text", "x"}}));
        channel->setState(DataChannelState::Closed);
        QCOMPARE(touch.last().first().toJsonObject().value("type").toString(), QStringLiteral("touch_transport_closed"));
        // With its channel closed the service reports that nothing was sent.
        QVERIFY(!s.service.sendTouchCancel("pointer_cancel"));
    }

    void playerFailureReports() {
        WebRtcStage s;
        s.start();
        QSignalSpy capture(&s.service, &RemoteWebRTCService::captureFailed);
        QSignalSpy fallback(&s.service, &RemoteWebRTCService::codecFallbackRequested);
        // The delay comes as text and is read as a number. No message is given, so the failure
        // carries a default one.
        s.push(fromPlayer("capture_failed", s.id(), {{"retry_after_ms", "2500"}}));
        QCOMPARE(capture.size(), 1);
        const auto failure = capture.first().first().value<RemoteCaptureFailure>();
        QCOMPARE(failure.retryAfterMs, 2500);
        QCOMPARE(failure.message, QStringLiteral("capture_first_frame_timeout"));
        QCOMPARE(failure.sessionId, std::optional<QString>(s.id()));
        // There is nothing to fall back to from H.264, so that report is ignored. The H.265 one
        // counts whatever its letter case, and the session is taken as H.265 though no offer has
        // arrived in this test.
        s.push(fromPlayer("codec_fallback_required", s.id(), {{"failed_video_codec", "H264"}}));
        QCOMPARE(fallback.size(), 0);
        s.push(fromPlayer("codec_fallback_required", s.id(), {{"failed_video_codec", "h265"}}));
        QCOMPARE(fallback.size(), 1);
        QVERIFY(s.service.isH265Session());
    }

    // Without a session there is nothing to name and the call returns false. Once started it goes
    // out with the session's id, even before an offer.
    void firstFrameAcknowledgedWithTheSession() {
        WebRtcStage s;
        QVERIFY(!s.service.acknowledgeFirstFrameRendered());
        s.start();
        QVERIFY(s.service.acknowledgeFirstFrameRendered());
        QCOMPARE(s.link.sentOf("first_frame_rendered").first().value("session_id").toString(), s.id());
    }

    void statisticsEvery3sFeedTheQuality() {
        WebRtcStage s;
        s.start();
        s.acceptAndOffer();
        s.push(fromPlayer("answer_success", s.id()));
        QSignalSpy quality(&s.service, &RemoteWebRTCService::qualityChanged);
        emit s.peer().videoTrackAdded();
        QVERIFY(s.service.hasVideoStream());
        // One report is changed and handed over again, since the fake peer returns whatever stands
        // in stats at the time of a poll. The polls fall at 3 s and 6 s: 100 frames grow to 190,
        // and 90 in 3 s make 30 fps.
        QJsonObject report{{"type", "inbound-rtp"}, {"kind", "video"}, {"framesDecoded", 100}, {"jitter", 0.01}};
        s.peer().stats = QList<QJsonObject>{report};
        s.clock.advance(3000);
        report.insert("framesDecoded", 190);
        s.peer().stats = QList<QJsonObject>{report};
        s.clock.advance(3000);
        QCOMPARE(quality.size(), 2);
        const auto snapshot = quality.last().first().value<RemoteScreenQualitySnapshot>();
        QCOMPARE(snapshot.framesPerSecond, std::optional<double>(30.0));
        QVERIFY(s.service.hasRecentDecodedVideoFrame());
        QVERIFY(s.service.healthSummary().contains(QLatin1String("stream=true")));
    }

#ifdef VSN_BENCHMARKS
    // 20,000 candidates of 16 KiB before the offer, 50 frames a turn of the
    // loop as a busy socket hands them over, then the offer. Capped: the
    // service as it is. Uncapped: the same frames read with the size cap
    // lifted and all parked, then all handed to the peer at the offer, as the
    // service did before the caps. Peak memory above the run's start and the
    // longest gap between two turns of the GUI thread.
    void benchmarkIceFlood_data() {
        QTest::addColumn<bool>("capped");
        QTest::newRow("uncapped") << false;
        QTest::newRow("capped") << true;
    }
    void benchmarkIceFlood() {
        QFETCH(bool, capped);
        constexpr int kCount = 20'000;
        WebRtcStage s;
        s.start();
        const QString id = s.id();
        // The number is padded to six digits, so "cand-", the digits and the blank are exactly the
        // 12 characters replaced. The text stays at 16 KiB and each candidate is different.
        auto frame = [&](int i) {
            QString text(16 * 1024, 'c');
            text.replace(0, 12, QStringLiteral("cand-%1 ").arg(i, 6, 10, QLatin1Char('0')));
            return QString::fromUtf8(QJsonDocument(fromPlayer("ice_candidate", id,
                                                              {{"candidate", QJsonObject{{"candidate", text},
                                                                                         {"sdpMid", "0"}}}}))
                                         .toJson(QJsonDocument::Compact));
        };
        QList<RemoteIceCandidate> parked;
        // Read after the session has started, so that the cost of the stage is not counted; the
        // reset then makes the peak belong to the flood.
        const qint64 startKib = BenchProbes::residentKib();
        BenchProbes::resetPeakKib();
        BenchProbes::StallProbe stall;
        QElapsedTimer wall;
        wall.start();
        int sent = 0;
        QTimer feed;
        QObject::connect(&feed, &QTimer::timeout, &feed, [&] {
            // 50 frames a turn make 400 turns for 20,000 frames, with the loop free to run in
            // between.
            for (int n = 0; n < 50 && sent < kCount; ++n, ++sent) {
                const QString text = frame(sent);
                if (capped) {
                    emit s.link.textReceived(text);
                    continue;
                }
                // Bypasses the service: the frame is read here with no size limit and kept in
                // parked. It was built just above as valid signalling, so the message is used
                // without a check.
                const auto message = RemoteSignalingMessages::acceptSignaling(text);
                const auto read = RemoteIceCandidate::fromMessage(*message, std::numeric_limits<qsizetype>::max());
                if (const auto* c = std::get_if<RemoteIceCandidate>(&read)) parked.append(*c);
            }
        });
        feed.start(0);
        QVERIFY(BenchProbes::runUntil([&] { return sent == kCount; }, 600'000));
        feed.stop();
        s.clock.advance(0);
        // Empties the service's own queue in the capped run. In the uncapped run that queue is
        // empty and the loop below hands over everything in parked, one candidate at a time.
        s.acceptAndOffer();
        for (const RemoteIceCandidate& c : std::as_const(parked))
            QCoro::waitFor(s.peer().addRemoteCandidate(c.candidate, c.sdpMid, c.sdpMLineIndex));
        // One more turn of the loop, so that the gap left by the hand-over ends and can be
        // measured.
        BenchProbes::runFor(0);
        BenchProbes::report(QStringLiteral("ice flood %1: handed to the peer %2, peak +%3 MiB, longest stall %4 ms, "
                                           "wall %5 ms")
                                .arg(capped ? "capped" : "uncapped")
                                .arg(s.peer().remoteCandidates.size())
                                .arg(double(BenchProbes::peakKib() - startKib) / 1024.0, 0, 'f', 1)
                                .arg(stall.longestMs())
                                .arg(wall.elapsed()));
    }
#endif
};

QTEST_GUILESS_MAIN(TestRemoteWebRtcService)
#include "tst_remote_webrtc_service.moc"
