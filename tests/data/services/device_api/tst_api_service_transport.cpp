#include "api_test_fixture.h"
#include <QSignalSpy>
#include <QTest>

class TestApiServiceTransport : public QObject {
    Q_OBJECT

    static ApiRequest getRequest(const QString& path) {
        ApiRequest r;
        r.path = path;
        return r;
    }

private slots:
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
        QSignalSpy events(f.api.get(), &ApiService::apiCompatibilityEvent);
        ApiTestFixture::await(f.api->send(getRequest("/music/missing")));
        f.clock.advance(4'000);
        ApiTestFixture::await(f.api->send(getRequest("/music/missing")));
        QCOMPARE(events.size(), 1);
        ApiTestFixture::await(f.api->send(getRequest("/music/other")));  // another route: its own event
        QCOMPARE(events.size(), 2);
        f.clock.advance(2'000);  // 6 s after the first
        ApiTestFixture::await(f.api->send(getRequest("/music/missing")));
        QCOMPARE(events.size(), 3);
        const auto event = events.at(0).at(0).value<HttpApiCompatibilityEvent>();
        QCOMPARE(event.method, QStringLiteral("GET"));
        QCOMPARE(event.path, QStringLiteral("/music/missing"));
        QCOMPARE(event.statusCode, 404);
    }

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
        old.deviceEndpointGeneration = f.api->deviceEndpointGeneration() - 1;
        ApiTestFixture::await(f.api->send(old));
        QCOMPARE(evidence.size(), 1);

        FakePlayer other;
        QVERIFY(other.start());
        other.setRoute("GET", "/music/progress",
                       FakeReply::json(R"({"hasActivePlayback":true,"current":5,"duration":10})"));
        ApiTestFixture::await(f.api->send(getRequest(other.baseUrl().toString() + "/music/progress")));
        QCOMPARE(evidence.size(), 1);
    }

    void activeRequestsAreTrackedWhileInFlight() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", "/slow", FakeReply::hang());
        QVERIFY(!f.api->oldestActiveDeviceHttpRequestStartedAt());
        auto task = f.api->send(getRequest("/slow"));
        QVERIFY(f.api->oldestActiveDeviceHttpRequestStartedAt().has_value());
        QVERIFY(f.player.waitForRequest("/slow"));
        f.clock.advance(61'000);
        const ApiReply reply = ApiTestFixture::await(std::move(task));
        QVERIFY(reply.error.isTimeout());
        QVERIFY(!f.api->oldestActiveDeviceHttpRequestStartedAt());

        f.api->clearMdnsDevice();  // no current device: nothing is tagged
        auto untagged = f.api->send(getRequest(f.player.baseUrl().toString() + "/slow"));
        QVERIFY(!f.api->oldestActiveDeviceHttpRequestStartedAt());
        f.clock.advance(61'000);
        ApiTestFixture::await(std::move(untagged));
    }

    void bodyShorterThanAnnouncedFails() {
        ApiTestFixture f;
        QVERIFY(f.start());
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
        QVERIFY(reply.error.message.startsWith(QStringLiteral("响应体过大")));
    }

    void cancellationAbortsRequest() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", "/slow", FakeReply::hang());
        ApiRequest r = getRequest("/slow");
        auto task = f.api->send(r);
        QVERIFY(f.player.waitForRequest("/slow"));
        r.cancelToken.cancel(QStringLiteral("user left"));
        const ApiReply reply = ApiTestFixture::await(std::move(task));
        QCOMPARE(reply.error.kind, ApiError::Kind::Cancelled);
        QCOMPARE(reply.error.message, QStringLiteral("user left"));
    }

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
        f.player.stopHttp();
        const auto refused = ApiTestFixture::await(f.api->get("/music/all/playlists"));
        QVERIFY(refused.error.message.startsWith(QStringLiteral("连接错误: ")));
    }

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
        QVERIFY(preview.startsWith(QStringLiteral("{ \"user\": \"a\",")));
        QCOMPARE(ApiService::compactPreview(QString(400, u'a')).size(), 303);
        const QString url = ApiService::urlForLog(QUrl(QStringLiteral("http://h:5000/server/login/folder?user=bob&password=s3cret&token=abc")));
        QVERIFY(!url.contains(QStringLiteral("s3cret")));
        QVERIFY(!url.contains(QStringLiteral("abc")));
        QVERIFY(url.contains(QStringLiteral("user=bob")));
    }

    void remainingTimeout() {
        QCOMPARE(ApiService::remainingRequestTimeout(12'000, 10'000), 1);
        QCOMPARE(ApiService::remainingRequestTimeout(4'000, 10'000), 6'000);
    }

    void fenceReportsMissingAndStaleEndpoint() {
        ApiTestFixture f;
        QVERIFY(f.start(false));
        QCOMPARE(f.api->captureDeviceEndpoint("/x").error.kind, ApiError::Kind::EndpointUnavailable);
        QCOMPARE(f.api->captureDeviceEndpoint("/x").error.message, QStringLiteral("device_endpoint_unavailable(/x)"));
        f.api->setMdnsDevice({"A", f.player.host(), 5000, {}});
        const auto snapshot = f.api->captureDeviceEndpoint("/x");
        QVERIFY(snapshot.ok());
        QVERIFY(!f.api->ensureDeviceEndpointCurrent(*snapshot).isError());
        f.api->setMdnsDevice({"B", QStringLiteral("127.0.0.99"), 5000, {}});
        QCOMPARE(f.api->ensureDeviceEndpointCurrent(*snapshot).message, QStringLiteral("stale_device_endpoint(/x)"));
    }
};

QTEST_GUILESS_MAIN(TestApiServiceTransport)
#include "tst_api_service_transport.moc"
