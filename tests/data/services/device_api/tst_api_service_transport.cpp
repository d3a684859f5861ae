/*
 * Exercises the device HTTP client at two levels. Some cases go through a fixture that couples an
 * ApiService with a fake player, others drive a bare ApiTransport against fake or misbehaving
 * peers, and a third group calls static rule functions without any network. Requests run as
 * coroutine tasks that need a spinning event loop, while time-outs follow a fake clock, so real
 * time carries the bytes and the case itself decides when a deadline passes. Cases therefore wait
 * for proof that traffic has flowed before they move the clock or cancel. Each case builds its own
 * peers, clock and client, so no state passes from one to the next.
 */
#include "api_test_fixture.h"
#include "data/services/device_api/api_request_run.h"
#include "data/services/device_api/api_transport.h"
#include "hostile_peer.h"
#include <QSignalSpy>
#include <QTest>

// Qt Test runs the private slots as cases and pairs a slot with the one of the same name plus
// "_data", which supplies its rows. Renaming one of such a pair without the other breaks the link.
// The static helpers sit outside the slots section so that they are not run as cases.
class TestApiServiceTransport : public QObject {
    Q_OBJECT

    static ApiRequest getRequest(const QString& path) {
        // The method is left at its default, which the compatibility event case below observes as
        // GET. The path may also be an absolute URL, which is how some cases address a host other
        // than the bound device.
        ApiRequest r;
        r.path = path;
        return r;
    }

    // Spins the event loop until the task is done, stepping the fake clock by
    // `stepMs` a turn for at most `rounds` turns while the peer's bytes come in.
    static bool settle(QCoro::Task<ApiReply>& task, FakeClock* clock = nullptr, qint64 stepMs = 0,
                       int rounds = 200) {
        // Counts clock steps, not polls. Once `rounds` steps are spent the clock stands still, so
        // fake time moves by at most stepMs * rounds: 1,000 ms and 200 rounds give 200 s. Without
        // a clock, the 60 s of real time below is the limit.
        int taken = 0;
        return QTest::qWaitFor([&] {
            if (task.isReady()) return true;
            if (clock && taken < rounds) {
                ++taken;
                clock->advance(stepMs);
            }
            // Asked again because advancing the clock may finish the task on the spot; without
            // this the next poll could add another step and blur the elapsed times that callers
            // measure.
            return task.isReady();
        }, 60'000);
    }

    // The request is taken by value, so the caller keeps its own copy. Cancelling the token in
    // that copy still reaches the running request, which the queue case relies on.
    static QCoro::Task<ApiReply> runOn(ApiTransport& transport, const QUrl& url, ApiRequest request = {}) {
        QNetworkRequest networkRequest(url);
        return transport.run(std::move(request), networkRequest);
    }

private slots:
    // The code may be a number or text. JSON numbers have no separate integer type, so 200.0
    // equals 200. The text "0200" must fail even though a plain conversion to a number would make
    // it 200.
    void envelopeRule_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("success");
        QTest::newRow("code text 200") << QByteArray(R"({"code":"200"})") << true;
        QTest::newRow("code 200.0") << QByteArray(R"({"code":200.0})") << true;
        QTest::newRow("code 1") << QByteArray(R"({"code":1})") << true;
        QTest::newRow("code text 1") << QByteArray(R"({"code":"1"})") << true;
        QTest::newRow("code 0") << QByteArray(R"({"code":0})") << false;
        QTest::newRow("code text 0200") << QByteArray(R"({"code":"0200"})") << false;
        QTest::newRow("no code") << QByteArray(R"({"data":true})") << false;
    }
    void envelopeRule() {
        QFETCH(QByteArray, body);
        QFETCH(bool, success);
        QCOMPARE(ApiService::isSuccessfulCommandResponse(QJsonDocument::fromJson(body).object()), success);
    }

    // Some routes answer without a "code" field and are judged by the fields they carry, so the
    // path is part of the rule: a body that lacks a code is refused on /music/command. The last
    // row takes the body accepted for capabilities and adds code 0, which must outweigh the valid
    // shape.
    void businessPayloadWithoutCode_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("valid");
        QTest::newRow("progress complete") << "/music/progress"
                                           << QByteArray(R"({"hasActivePlayback":true,"current":1,"duration":9})") << true;
        QTest::newRow("progress without duration") << "/music/progress"
                                                   << QByteArray(R"({"hasActivePlayback":true,"playPosition":1})") << false;
        QTest::newRow("capabilities") << "/service/capabilities" << QByteArray(R"({"features":{}})") << true;
        QTest::newRow("now playing v2") << "/music/now_playing/v2"
                                        << QByteArray(R"({"serviceInstanceId":"a","snapshotRevision":3})") << true;
        QTest::newRow("other path") << "/music/command" << QByteArray(R"({"data":true})") << false;
        QTest::newRow("failing code wins") << "/service/capabilities" << QByteArray(R"({"code":0,"features":{}})") << false;
    }
    void businessPayloadWithoutCode() {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, valid);
        QCOMPARE(ApiService::isValidDeviceBusinessPayload(path, QJsonDocument::fromJson(body).object()), valid);
    }

    void compatibilityEventAtMostOncePerRouteIn5s() {
        ApiTestFixture f;
        QVERIFY(f.start());
        // A spy records just the signals emitted after it is built, so it has to exist before the
        // first send.
        QSignalSpy events(f.api.get(), &ApiService::apiCompatibilityEvent);
        ApiTestFixture::await(f.api->send(getRequest("/music/missing")));
        f.clock.advance(4'000);
        ApiTestFixture::await(f.api->send(getRequest("/music/missing")));
        QCOMPARE(events.size(), 1);
        ApiTestFixture::await(f.api->send(getRequest("/music/other")));  // another route: its own event
        QCOMPARE(events.size(), 2);
        f.clock.advance(2'000);  // 6 s after the first
        // The window counts from the event that was raised, not from the latest failure. The
        // silent failure at 4 s is 2 s back and the first event 6 s back; if the silent one
        // restarted the 5 s window, no third event would come here.
        ApiTestFixture::await(f.api->send(getRequest("/music/missing")));
        QCOMPARE(events.size(), 3);
        const auto event = events.at(0).at(0).value<HttpApiCompatibilityEvent>();
        QCOMPARE(event.method, QStringLiteral("GET"));
        QCOMPARE(event.path, QStringLiteral("/music/missing"));
        QCOMPARE(event.statusCode, 404);
    }

    // The flag silences the notification and nothing else: the caller must still receive the 405
    // as a BadResponse error.
    void suppressedMissingRouteRaisesNoEvent() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("POST", "/music/list/replace/local", FakeReply::withStatus(405));
        QSignalSpy events(f.api.get(), &ApiService::apiCompatibilityEvent);
        ApiRequest r;
        r.method = "POST";
        r.path = "/music/list/replace/local";
        r.suppressApiCompatibilityNotification = true;
        const ApiReply reply = ApiTestFixture::await(f.api->send(r));
        QCOMPARE(reply.error.kind, ApiError::Kind::BadResponse);
        QCOMPARE(reply.error.status, 405);
        QCOMPARE(events.size(), 0);
    }

    // The same valid progress reply is fetched three ways, and just the first may count as
    // evidence that the current device is reachable. The count staying at 1 afterwards is what
    // proves the other two were ignored.
    void successEvidenceOnlyForCurrentDeviceAndGeneration() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", "/music/progress",
                          FakeReply::json(R"({"hasActivePlayback":true,"current":5,"duration":10})"));
        QSignalSpy evidence(f.api.get(), &ApiService::deviceHttpSuccess);
        ApiTestFixture::await(f.api->send(getRequest("/music/progress")));
        QCOMPARE(evidence.size(), 1);
        const auto event = evidence.at(0).at(0).value<DeviceHttpSuccessEvent>();
        QCOMPARE(event.host, f.player.host());
        QCOMPARE(event.port, 5000);
        QCOMPARE(event.path, QStringLiteral("/music/progress"));

        ApiRequest old = getRequest("/music/progress");
        // One generation back marks the request as made for an earlier endpoint. Host and reply
        // are unchanged, so the generation alone has to disqualify it.
        old.deviceEndpointGeneration = f.api->deviceEndpointGeneration() - 1;
        ApiTestFixture::await(f.api->send(old));
        QCOMPARE(evidence.size(), 1);

        FakePlayer other;
        QVERIFY(other.start());
        other.setRoute("GET", "/music/progress",
                       FakeReply::json(R"({"hasActivePlayback":true,"current":5,"duration":10})"));
        // The absolute URL sends this request to the second player while the fixture's device
        // stays bound. Route and body match the first request, leaving the address as the
        // difference.
        ApiTestFixture::await(f.api->send(getRequest(other.baseUrl().toString() + "/music/progress")));
        QCOMPARE(evidence.size(), 1);
    }

    void activeRequestsAreTrackedWhileInFlight() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", "/slow", FakeReply::hang());
        QVERIFY(!f.api->oldestActiveDeviceHttpRequestStartedAt());
        auto task = f.api->send(getRequest("/slow"));
        // Checked before the event loop has turned again, so the request must be registered by the
        // time send() hands back its task, not when the network first reacts.
        QVERIFY(f.api->oldestActiveDeviceHttpRequestStartedAt().has_value());
        QVERIFY(f.player.waitForRequest("/slow"));
        f.clock.advance(61'000);
        const ApiReply reply = ApiTestFixture::await(std::move(task));
        QVERIFY(reply.error.isTimeout());
        QVERIFY(!f.api->oldestActiveDeviceHttpRequestStartedAt());

        f.clearDevice();  // no current device: nothing is tagged
        auto untagged = f.api->send(getRequest(f.player.baseUrl().toString() + "/slow"));
        QVERIFY(!f.api->oldestActiveDeviceHttpRequestStartedAt());
        f.clock.advance(61'000);
        // Driven to its time-out so that no request is still pending when the fixture and its
        // clock go out of scope.
        ApiTestFixture::await(std::move(untagged));
    }

    void bodyShorterThanAnnouncedFails() {
        ApiTestFixture f;
        QVERIFY(f.start());
        // The body of 1,000 bytes sets the announced length, and the cut after 800 gives the two
        // numbers in the expected message. Comparing the whole text shows that the length check
        // failed the reply and not some other step.
        FakeReply cut = FakeReply::json(QByteArray(1000, ' '));
        cut.action = FakeReply::Action::Truncate;
        cut.truncateTo = 800;
        f.player.setRoute("GET", "/cut", cut);
        const ApiReply reply = ApiTestFixture::await(f.api->send(getRequest("/cut")));
        QVERIFY(!reply.ok());
        QCOMPARE(reply.error.message, QStringLiteral("响应体不完整: received=800, expected=1000"));
    }

    void bodyBeyondCapFails() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", "/big", FakeReply::json(QByteArray(4096, 'x')));
        ApiRequest r = getRequest("/big");
        r.maxBodyBytes = 1024;
        const ApiReply reply = ApiTestFixture::await(f.api->send(r));
        QCOMPARE(reply.error.kind, ApiError::Kind::Format);
        // The kind alone is not enough: a reply with too many entries also ends as Format. The
        // start of the message tells that the 4,096 bytes ran into the cap of 1,024.
        QVERIFY(reply.error.message.startsWith(QStringLiteral("响应体过大")));
    }

    // A reply that becomes rows is refused past its entries before it is parsed,
    // small or large; a route whose reply is one record has a bound of its own.
    void aReplyPastItsEntriesOrItsRouteBoundFails_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure");  // how the message starts; empty: it is read
        // The repeated part yields kMaxReplyEntries elements and the closing "1" adds one more, so
        // the array is exactly one past the limit. At two bytes an element it stays near 200 KB,
        // which shows that the count refuses it and not the size.
        const QByteArray rows = "{\"data\":[" + QByteArray("1,").repeated(JsonEntryCount::kMaxReplyEntries) + "1]}";
        // The same count with elements of 18 bytes, about 1.8 MB, to reach the path taken by large
        // bodies. The closing {} follows the last comma and keeps the array valid JSON.
        const QByteArray wideRows =
            "{\"data\":[" + QByteArray("{\"title\":\"Track\"},").repeated(JsonEntryCount::kMaxReplyEntries) + "{}]}";
        const QByteArray page = "{\"data\":[" + QByteArray("1,").repeated(4'999) + "1]}";
        // One long string makes a body of just over 2 MiB with hardly any entries. It is sent on
        // two routes: refused for size on the now-playing one and read on the list one, so the
        // bound must depend on the path.
        const QByteArray record = "{\"title\":\"" + QByteArray(2 * 1024 * 1024, 'a') + "\"}";
        QTest::newRow("a page of 5,000") << "/music/music_list" << page << "";
        QTest::newRow("100,001 entries in 200 KB") << "/music/music_list" << rows << "响应条目过多";
        QTest::newRow("100,001 entries in 2 MB, counted off the GUI thread") << "/music/music_list" << wideRows << "响应条目过多";
        QTest::newRow("a now-playing record of 2 MB") << "/music/now_playing/v2" << record << "响应体过大";
        QTest::newRow("the same 2 MB on a route of rows") << "/music/music_list" << record << "";
    }
    void aReplyPastItsEntriesOrItsRouteBoundFails() {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", path, FakeReply::json(body));
        const ApiReply reply = ApiTestFixture::await(f.api->send(getRequest(path)));
        if (failure.isEmpty()) {
            QVERIFY2(reply.ok(), qPrintable(reply.error.toString()));
            return;
        }
        QCOMPARE(reply.error.kind, ApiError::Kind::Format);
        QVERIFY2(reply.error.message.startsWith(failure), qPrintable(reply.error.message));
    }

    void cancellationAbortsRequest() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", "/slow", FakeReply::hang());
        ApiRequest r = getRequest("/slow");
        auto task = f.api->send(r);
        QVERIFY(f.player.waitForRequest("/slow"));
        // The token in `r` is shared with the copy given to send(), so cancelling here ends the
        // running task. The route hangs and the clock is not moved, which leaves the cancellation
        // as the cause, and its reason must come back as the error message.
        r.cancelToken.cancel(QStringLiteral("user left"));
        const ApiReply reply = ApiTestFixture::await(std::move(task));
        QCOMPARE(reply.error.kind, ApiError::Kind::Cancelled);
        QCOMPARE(reply.error.message, QStringLiteral("user left"));
    }


    // A time-out is the one error here listed with both values of requestSent: before sending it
    // means that the connection was not made, afterwards that the answer did not come. Errors with
    // no kind of their own, such as the protocol and content rows, map to Unknown.
    void transportErrorKinds_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("requestSent");
        QTest::addColumn<int>("kind");
        QTest::newRow("time-out while connecting") << int(QNetworkReply::TimeoutError) << false << int(ApiError::Kind::ConnectTimeout);
        QTest::newRow("time-out after sending") << int(QNetworkReply::TimeoutError) << true << int(ApiError::Kind::ReceiveTimeout);
        QTest::newRow("refused") << int(QNetworkReply::ConnectionRefusedError) << false << int(ApiError::Kind::Connection);
        QTest::newRow("reset") << int(QNetworkReply::RemoteHostClosedError) << true << int(ApiError::Kind::Connection);
        QTest::newRow("proxy") << int(QNetworkReply::ProxyConnectionRefusedError) << false << int(ApiError::Kind::Connection);
        QTest::newRow("tls") << int(QNetworkReply::SslHandshakeFailedError) << false << int(ApiError::Kind::BadCertificate);
        QTest::newRow("aborted") << int(QNetworkReply::OperationCanceledError) << true << int(ApiError::Kind::Cancelled);
        QTest::newRow("protocol") << int(QNetworkReply::ProtocolFailure) << true << int(ApiError::Kind::Unknown);
        QTest::newRow("content") << int(QNetworkReply::UnknownContentError) << true << int(ApiError::Kind::Unknown);
    }
    void transportErrorKinds() {
        QFETCH(int, error);
        QFETCH(bool, requestSent);
        QFETCH(int, kind);
        QCOMPARE(int(ApiRequestRun::errorKindFor(QNetworkReply::NetworkError(error), requestSent)), kind);
    }

    // Fills the four slots of one host, queues three more requests behind them, then frees slots
    // one at a time and watches which request reaches the player. /first hangs on purpose: it
    // keeps the slot it gets, so /second cannot slip through before the next slot is freed.
    void atMostFourPerHostLaterOnesWaitInOrder() {
        FakePlayer busy;
        FakePlayer other;
        QVERIFY(busy.start());
        QVERIFY(other.start());
        busy.setRoute("GET", "/hang", FakeReply::hang());
        busy.setRoute("GET", "/first", FakeReply::hang());
        busy.setRoute("GET", "/second", FakeReply::json(R"({"code":1})"));
        other.setRoute("GET", "/ok", FakeReply::json(R"({"code":1})"));
        FakeClock clock;
        ApiTransport transport(clock);
        const QUrl base = busy.baseUrl();

        // Tokens are kept apart from the requests so that single slots can be freed later. The
        // tasks go into a std::vector because they can be moved but not copied.
        QList<CancelToken> hangTokens;
        std::vector<QCoro::Task<ApiReply>> hanging;
        for (int i = 0; i < 4; ++i) {
            ApiRequest r;
            hangTokens << r.cancelToken;
            hanging.push_back(runOn(transport, base.resolved(QUrl("/hang")), r));
        }
        auto first = runOn(transport, base.resolved(QUrl("/first")));
        ApiRequest dropped;
        // Queued between /first and the second request for /second, so its removal also shows that
        // the order of the remaining waiters survives a gap.
        auto droppedTask = runOn(transport, base.resolved(QUrl("/second")), dropped);
        auto second = runOn(transport, base.resolved(QUrl("/second")));
        // The player must have seen all four before the counts are read; after that the three
        // later requests can only be waiting: 4 in flight, 3 queued.
        QTRY_COMPARE(busy.requestCount("/hang"), 4);
        QCOMPARE(transport.inFlightCount(base), 4);
        QCOMPARE(transport.waitingCount(base), 3);

        // Another host is not held up by the full one.
        auto elsewhere = runOn(transport, other.baseUrl().resolved(QUrl("/ok")));
        QVERIFY(settle(elsewhere));
        QVERIFY(QCoro::waitFor(std::move(elsewhere)).ok());

        // A waiting request that is cancelled leaves the queue at once.
        dropped.cancelToken.cancel(QStringLiteral("left the page"));
        QVERIFY(settle(droppedTask));
        QCOMPARE(QCoro::waitFor(std::move(droppedTask)).error.kind, ApiError::Kind::Cancelled);
        QCOMPARE(transport.waitingCount(base), 2);

        // One slot frees: the oldest waiter goes, the next keeps waiting.
        hangTokens[0].cancel();
        QVERIFY(busy.waitForRequest("/first"));
        QCOMPARE(transport.waitingCount(base), 1);
        QCOMPARE(busy.requestCount("/second"), 0);
        hangTokens[1].cancel();
        QVERIFY(settle(second));
        QVERIFY(QCoro::waitFor(std::move(second)).ok());
        // Two requests for /second were queued but the player saw one, so the cancelled waiter was
        // dropped without being sent.
        QCOMPARE(busy.requestCount("/second"), 1);

        // Still open are two of the hanging requests and /first. The jump passes their time-outs,
        // after which every slot of the host must have been given back.
        clock.advance(61'000);  // the rest time out
        for (auto& task : hanging) QVERIFY(settle(task));
        QVERIFY(settle(first));
        QCOMPARE(transport.inFlightCount(base), 0);
    }

    // In neither mode can the announced length be relied on to refuse the body up front, so the
    // cap has to be applied to the bytes as they come in.
    void bodyCapHoldsWhileTheBodyArrives_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("endless chunked body") << int(HostilePeer::Mode::EndlessChunkedBody);
        QTest::newRow("lying content length") << int(HostilePeer::Mode::LyingContentLength);
    }
    void bodyCapHoldsWhileTheBodyArrives() {
        QFETCH(int, mode);
        // Braces are needed here: with round brackets the line would declare a function named peer
        // that takes a parameter named mode.
        HostilePeer peer{HostilePeer::Mode(mode)};
        // The peer may send up to 256 MiB, far above the 34 MiB allowed below (2 MiB cap plus 32
        // MiB for buffers). A client that went on reading past the cap would therefore show up in
        // bytesSent().
        peer.maxBytes = 256LL * 1024 * 1024;
        QVERIFY(peer.start());
        FakeClock clock;
        ApiTransport transport(clock);
        ApiRequest r;
        r.maxBodyBytes = 2 * 1024 * 1024;
        auto task = runOn(transport, peer.httpUrl("/music/all"), r);
        QVERIFY(settle(task, nullptr, 0, 2000));
        const ApiReply reply = QCoro::waitFor(std::move(task));
        QCOMPARE(reply.error.kind, ApiError::Kind::Format);
        QVERIFY(reply.error.message.startsWith(QStringLiteral("响应体过大")));
        QVERIFY(reply.body.size() <= r.maxBodyBytes);
        QVERIFY(peer.waitForAllClosed());
        // The client stopped reading at the cap: what it took is the cap plus socket buffers.
        QVERIFY2(peer.bytesSent() < r.maxBodyBytes + 32LL * 1024 * 1024, qPrintable(QString::number(peer.bytesSent())));
    }

    void dripFailsAtTheDeadline() {
        HostilePeer peer(HostilePeer::Mode::Drip);
        QVERIFY(peer.start());
        FakeClock clock;
        ApiTransport transport(clock);
        ApiRequest r;  // send 30 s + receive 60 s: the deadline is 90 s after the request went out
        auto task = runOn(transport, peer.httpUrl("/music/now_playing/v2"), r);
        QTRY_VERIFY(peer.bytesSent() > 200);  // headers and the first drops are in
        // The fake clock has not been moved since the request was made, so this is also the
        // request's own start, although real time has passed while the first drops came in.
        const qint64 started = clock.nowMs();
        // Steps of 1 s leave room for drops to arrive in between, so a limit that restarted with
        // each piece of data would keep moving away. The 200 steps reach 200 s, well beyond the 90
        // s at which the request must end.
        QVERIFY(settle(task, &clock, 1'000, 200));
        const ApiReply reply = QCoro::waitFor(std::move(task));
        QCOMPARE(reply.error.kind, ApiError::Kind::ReceiveTimeout);
        QVERIFY2(clock.nowMs() - started <= 90'000, qPrintable(QString::number(clock.nowMs() - started)));
        QVERIFY(peer.waitForAllClosed());
    }

    // A stream the hook takes has no overall deadline: it may run for minutes
    // while data keeps coming, and ends when the listener says so.
    void hookedStreamOutlivesTheDeadline() {
        HostilePeer peer(HostilePeer::Mode::Drip);
        QVERIFY(peer.start());
        FakeClock clock;
        ApiTransport transport(clock);
        ApiRequest r;  // the deadline would be 90 s
        const qint64 started = clock.nowMs();
        // The hook is asked as data arrives and returns false once 150 s have passed, which ends
        // the request as Cancelled. A time-out at 90 s would give another kind and a shorter
        // elapsed time, and both are checked below.
        r.onChunk = [&clock, started](const QByteArray&) { return clock.nowMs() - started < 150'000; };
        auto task = runOn(transport, peer.httpUrl("/music/searchEncyclopediaByAi/stream"), r);
        QTRY_VERIFY(peer.bytesSent() > 100);
        QVERIFY(settle(task, &clock, 1'000, 400));
        const ApiReply reply = QCoro::waitFor(std::move(task));
        QCOMPARE(reply.error.kind, ApiError::Kind::Cancelled);
        QVERIFY2(clock.nowMs() - started >= 150'000, qPrintable(QString::number(clock.nowMs() - started)));
    }

    void aStalledPeerStarvesNoOtherHost() {
        FakeClock clock;
        ApiTransport transport(clock);  // outlives the peer: the stalled worker ends with its socket
        HostilePeer peer(HostilePeer::Mode::EndlessHeaders);
        peer.maxBytes = 64LL * 1024 * 1024;
        QVERIFY(peer.start());
        FakePlayer healthy;
        QVERIFY(healthy.start());
        healthy.setRoute("GET", "/music/progress", FakeReply::json(R"({"code":1})"));
        ApiRequest r;
        r.receiveTimeoutMs = 5'000;
        auto stalled = runOn(transport, peer.httpUrl("/music/progress"), r);
        // More than 1 MiB sent means that the client is deep in the headers, so the healthy
        // request below really runs beside a busy connection.
        QTRY_VERIFY(peer.bytesSent() > 1024 * 1024);

        auto meanwhile = runOn(transport, healthy.baseUrl().resolved(QUrl("/music/progress")));
        // No clock is passed, so fake time stands still and the stalled request cannot time out
        // first. The healthy reply has to arrive while the other is still stuck.
        QVERIFY(settle(meanwhile, nullptr, 0, 500));
        QVERIFY(QCoro::waitFor(std::move(meanwhile)).ok());

        QVERIFY(settle(stalled, &clock, 1'000, 200));
        QVERIFY(QCoro::waitFor(std::move(stalled)).error.isTimeout());
        // Asked once more after the time-out, to show that ending the stalled request did not harm
        // the connections to the healthy host.
        auto after = runOn(transport, healthy.baseUrl().resolved(QUrl("/music/progress")));
        QVERIFY(settle(after, nullptr, 0, 500));
        QVERIFY(QCoro::waitFor(std::move(after)).ok());

        // The stalled host's next request ends on its own time-out as well.
        auto again = runOn(transport, peer.httpUrl("/music/progress"), r);
        QVERIFY(settle(again, &clock, 1'000, 200));
        QVERIFY(QCoro::waitFor(std::move(again)).error.isTimeout());
    }

    // Headers that never end: the time-out ends that one reply, and its
    // connection closes once the pool's worker gets to the abort: at once when
    // it finds the socket drained (a loaded machine slows the peer, which
    // writes from this thread), else when the peer has sent all it had. How
    // many bytes that takes says nothing about the pool.
    void endlessHeadersEndOnlyTheirReply_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("header lines forever") << int(HostilePeer::Mode::EndlessHeaders);
        QTest::newRow("one header line forever") << int(HostilePeer::Mode::EndlessHeaderLine);
    }
    void endlessHeadersEndOnlyTheirReply() {
        QFETCH(int, mode);
        FakeClock clock;
        ApiTransport transport(clock);
        // The transport is declared before the peer and so destroyed after it, which lets a worker
        // still reading from this peer end with its socket. The cast has to be a static_cast,
        // since Mode(mode) in round brackets would turn the line into a function declaration.
        HostilePeer peer(static_cast<HostilePeer::Mode>(mode));
        // Limits the data so that the connection can close even if the worker reads everything
        // first; 8 MiB leaves plenty unsent when the wait below ends at 2 MiB.
        peer.maxBytes = 8LL * 1024 * 1024;
        QVERIFY(peer.start());
        ApiRequest r;
        r.receiveTimeoutMs = 5'000;
        auto task = runOn(transport, peer.httpUrl("/music/progress"), r);
        QTRY_VERIFY(peer.bytesSent() > 2 * 1024 * 1024);  // the client is busy reading headers

        clock.advance(r.receiveTimeoutMs);
        QVERIFY(settle(task, nullptr, 0, 2'000));  // the abort waits its turn on a loaded machine
        const ApiReply reply = QCoro::waitFor(std::move(task));
        QCOMPARE(reply.error.kind, ApiError::Kind::ReceiveTimeout);
        // An idle pool after a time-out is left alone (clearing it would wait
        // on the busy worker); the reply's own connection still closes.
        clock.advance(ApiTransport::kIdleTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(peer.openConnectionCount(), 0, 120'000);
        // Counts closed connections too, as the check above has just found none open. A value of 1
        // means that the time-out did not lead to a second connection.
        QCOMPARE(peer.connectionCount(), 1);
    }

    void errorAfterTheHeadersFails() {
        HostilePeer peer(HostilePeer::Mode::DeflateBomb);
        QVERIFY(peer.start());
        FakeClock clock;
        ApiTransport transport(clock);
        auto task = runOn(transport, peer.httpUrl("/music/current_playlist"));
        QVERIFY(settle(task, nullptr, 0, 2000));
        const ApiReply reply = QCoro::waitFor(std::move(task));
        QVERIFY2(!reply.ok(), qPrintable(QString::number(reply.body.size())));
        // The status line had already arrived when decoding the body failed, so a failed reply can
        // carry 200. Callers have to ask ok() and not judge by the status.
        QCOMPARE(reply.status, 200);
    }

    void chunkHookTakesTheStream() {
        ApiTestFixture f;
        QVERIFY(f.start());
        FakeReply stream = FakeReply::json({});
        stream.contentType = "application/x-ndjson";
        // Each piece is 1,024 letters plus a newline, 1,025 bytes, so the whole stream is 3,075
        // bytes and exceeds the body cap of 1,024 set below.
        for (int i = 0; i < 3; ++i) stream.chunks.append({10, QByteArray(1024, char('a' + i)) + '\n'});
        f.player.setRoute("POST", "/stream", stream);

        ApiRequest r;
        r.method = "POST";
        r.path = "/stream";
        r.maxBodyBytes = 1024;  // bounds a buffered body, not a stream the hook takes
        QByteArray seen;
        r.onChunk = [&seen](const QByteArray& chunk) {
            seen += chunk;
            return true;
        };
        const ApiReply whole = ApiTestFixture::await(f.api->send(r));
        QVERIFY2(whole.ok(), qPrintable(whole.error.toString()));
        QCOMPARE(seen.size(), 3 * 1025);
        // What the hook takes is not buffered as well, so a caller that sets one must collect the
        // data itself.
        QVERIFY(whole.body.isEmpty());

        // The hook stops once it has two lines; a loaded machine may hand it
        // several lines in one piece, so it counts bytes, not calls.
        qsizetype taken = 0;
        r.onChunk = [&taken](const QByteArray& chunk) {
            taken += chunk.size();
            return taken < 2 * 1025;
        };
        const ApiReply stopped = ApiTestFixture::await(f.api->send(r));
        QCOMPARE(stopped.error.kind, ApiError::Kind::Cancelled);
        QVERIFY(taken >= 2 * 1025);
    }

    // The hook accepts 8 MiB while the body cap is 1 MiB, so the cap must not cut a stream that is
    // handed over in pieces. When the hook returns false the connection has to close as well, or
    // the peer would go on sending.
    void endlessStreamEndsWhenTheHookSaysSo() {
        HostilePeer peer(HostilePeer::Mode::EndlessChunkedBody);
        QVERIFY(peer.start());
        FakeClock clock;
        ApiTransport transport(clock);
        ApiRequest r;
        r.maxBodyBytes = 1024 * 1024;
        qint64 taken = 0;
        r.onChunk = [&taken](const QByteArray& chunk) {
            taken += chunk.size();
            return taken < 8 * 1024 * 1024;
        };
        auto task = runOn(transport, peer.httpUrl("/music/searchEncyclopediaByAi/stream"), r);
        QVERIFY(settle(task, nullptr, 0, 2000));
        QCOMPARE(QCoro::waitFor(std::move(task)).error.kind, ApiError::Kind::Cancelled);
        QVERIFY(taken >= 8 * 1024 * 1024);
        QVERIFY(peer.waitForAllClosed());
    }

    void largeRepliesArriveDecoded() {
        ApiTestFixture f;
        QVERIFY(f.start());
        QByteArray big = "[";
        while (big.size() < ApiRequestRun::kBackgroundDecodeBytes) big += R"({"title":"song","id":1},)";
        big += "{}]";
        f.player.setRoute("GET", "/big", FakeReply::json(big));
        f.player.setRoute("GET", "/small", FakeReply::json(R"({"code":1})"));
        const ApiReply large = ApiTestFixture::await(f.api->send(getRequest("/big")));
        QVERIFY(large.decodedJson.has_value());
        QVERIFY(large.json().isArray());
        QCOMPARE(large.json(), ApiReply::decodeJson(big));
        const ApiReply small = ApiTestFixture::await(f.api->send(getRequest("/small")));
        // A small reply arrives without a ready document and json() still yields its value, so
        // callers should go through json() and not depend on decodedJson being set.
        QVERIFY(!small.decodedJson.has_value());
        QCOMPARE(small.json().toObject().value("code").toInt(), 1);
    }

    // The same detail text, "refused", is passed for every row but shows up for the connection
    // error alone. A bad response shows its status instead, and the other two have fixed texts.
    void failureTexts_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("receive timeout") << int(ApiError::Kind::ReceiveTimeout) << 0 << "连接超时";
        QTest::newRow("bad response") << int(ApiError::Kind::BadResponse) << 503 << "HTTP错误: 503";
        QTest::newRow("connection") << int(ApiError::Kind::Connection) << 0 << "连接错误: refused";
        QTest::newRow("cancelled") << int(ApiError::Kind::Cancelled) << 0 << "请求被取消";
    }
    void failureTexts() {
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(QString, text);
        QCOMPARE(ApiService::errorText(ApiError::make(ApiError::Kind(kind), QStringLiteral("refused"), status)), text);
    }

    void genericGetMapsTransportFailures() {
        ApiTestFixture f;
        QVERIFY(f.start());
        // Stopped after start() so that the device is bound but nothing answers at its address.
        // Only the start of the message is compared, as the rest depends on the detail of the
        // failure.
        f.player.stopHttp();
        const auto refused = ApiTestFixture::await(f.api->get("/music/all/playlists"));
        QVERIFY(refused.error.message.startsWith(QStringLiteral("连接错误: ")));
    }

    // An object may also arrive as JSON text inside a string and is then unpacked. Text that is
    // empty, broken or holds a list gives no value, just as a plain list does.
    void normalizeMapResponse_data() {
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<bool>("isMap");
        QTest::newRow("object") << QJsonValue(QJsonObject{{"code", 1}}) << true;
        QTest::newRow("object as text") << QJsonValue(QStringLiteral(R"({"code":1})")) << true;
        QTest::newRow("empty text") << QJsonValue(QString()) << false;
        QTest::newRow("list text") << QJsonValue(QStringLiteral("[1]")) << false;
        QTest::newRow("broken text") << QJsonValue(QStringLiteral("{")) << false;
        QTest::newRow("list") << QJsonValue(QJsonArray{1}) << false;
    }
    void normalizeMapResponse() {
        QFETCH(QJsonValue, body);
        QFETCH(bool, isMap);
        QCOMPARE(ApiService::normalizeMapResponse(body, QStringLiteral("label")).has_value(), isMap);
    }

    // The first row has outer spaces, capitals and a trailing path, so matching must cope with all
    // three. "no handler" counts for the message check but not for the payload check, so the two
    // functions are not interchangeable.
    void unknownRouteTexts_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("payload");
        QTest::addColumn<bool>("message_");
        QTest::newRow("route named") << "  Unknown Request Path: /x  " << true << true;
        QTest::newRow("exact") << "unknown request path" << true << true;
        QTest::newRow("no handler") << "no handler for GET /x" << false << true;
        QTest::newRow("other") << "busy" << false << false;
    }
    void unknownRouteTexts() {
        QFETCH(QString, message);
        QFETCH(bool, payload);
        QFETCH(bool, message_);
        QCOMPARE(ApiService::isUnknownRequestPathPayload({{"msg", message}}), payload);
        QCOMPARE(ApiService::isUnknownRequestPathMessage(message), message_);
    }

    void previewsAndLoggedUrlsHideSecrets() {
        const QString preview = ApiService::compactPreview(QStringLiteral("{\n  \"user\": \"a\",\n  \"password\": \"hunter2\"}"));
        QVERIFY(!preview.contains(QStringLiteral("hunter2")));
        // The line break and the indent after the brace have become a single space, which keeps a
        // preview on one line.
        QVERIFY(preview.startsWith(QStringLiteral("{ \"user\": \"a\",")));
        // Long text is shortened: 400 characters come back as 303.
        QCOMPARE(ApiService::compactPreview(QString(400, u'a')).size(), 303);
        const QString url = ApiService::urlForLog(QUrl(QStringLiteral("http://h:5000/server/login/folder?user=bob&password=s3cret&token=abc")));
        QVERIFY(!url.contains(QStringLiteral("s3cret")));
        QVERIFY(!url.contains(QStringLiteral("abc")));
        // A harmless parameter has to stay readable; dropping the whole query would hide the
        // secrets too, but make the log less useful.
        QVERIFY(url.contains(QStringLiteral("user=bob")));
    }

    void remainingTimeout() {
        // With 12 s of a 10 s budget gone, the result is 1 and not 0 or -2,000, so a caller still
        // gets a positive time-out. Within the budget it is the plain difference: 10,000 - 4,000 =
        // 6,000.
        QCOMPARE(ApiService::remainingRequestTimeout(12'000, 10'000), 1);
        QCOMPARE(ApiService::remainingRequestTimeout(4'000, 10'000), 6'000);
    }

    void fenceReportsMissingAndStaleEndpoint() {
        ApiTestFixture f;
        // Started without a bound device, so the first capture has nothing to take and must report
        // that, naming the path it was asked for.
        QVERIFY(f.start(false));
        QCOMPARE(f.api->captureDeviceEndpoint("/x").error.kind, ApiError::Kind::EndpointUnavailable);
        QCOMPARE(f.api->captureDeviceEndpoint("/x").error.message, QStringLiteral("device_endpoint_unavailable(/x)"));
        f.bindDevice({"A", f.player.host(), 5000, {}});
        const auto snapshot = f.api->captureDeviceEndpoint("/x");
        QVERIFY(snapshot.ok());
        QVERIFY(!f.api->ensureDeviceEndpointCurrent(*snapshot).isError());
        // Binding another device makes the snapshot stale. No request is sent to this address; the
        // comparison with the bound endpoint is enough.
        f.bindDevice({"B", QStringLiteral("127.0.0.99"), 5000, {}});
        QCOMPARE(f.api->ensureDeviceEndpointCurrent(*snapshot).message, QStringLiteral("stale_device_endpoint(/x)"));
    }
};

// Creates a QCoreApplication, which provides the event loop that sockets and tasks need without
// requiring a display. The .moc file is included below because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_GUILESS_MAIN(TestApiServiceTransport)
#include "tst_api_service_transport.moc"
