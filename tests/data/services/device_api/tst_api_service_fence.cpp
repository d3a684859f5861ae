/*
 * Checks that a fenced call yields a reply only if the device bound when it was sent is still
 * bound when the reply arrives. The tests send the same small POST through sendFenced to a fake
 * player and vary what happens around it: the device changes, the server fails, or no device is
 * bound. A separate table pins which HTTP statuses count as a missing route.
 */
#include "api_test_fixture.h"
#include <QtTest>

// The endpoint fence every device-bound family call goes through, and the
// one missing-route test.
class TestApiServiceFence : public QObject {
    Q_OBJECT

    static ApiRequest fencedPost() {
        // This helper stands above the private slots section, so Qt Test does not run it as a
        // test.
        ApiRequest request;
        request.method = "POST";
        request.path = QStringLiteral("/music/fence/check");
        request.body = "{}";
        return request;
    }

private slots:
    void aDeviceSwitchWhileTheRequestIsOutFailsStale() {
        ApiTestFixture f;
        QVERIFY(f.start());
        // The handler rebinds the device before it answers, so the switch falls between sending
        // and receiving. The reply itself is a good one, which leaves the switch as the only
        // reason to fail. The single recorded request shows that the call is not repeated for the
        // new device.
        f.player.setRouteHandler("POST", "/music/fence/check", [&](const RecordedRequest&) {
            f.bindDevice({QStringLiteral("Other"), QStringLiteral("127.0.0.254"), 5000, QStringLiteral("sn-2")});
            return FakeReply::json(R"({"code":1})");
        });
        const ApiResult<ApiReply> result = ApiTestFixture::await(f.api->sendFenced(fencedPost()));
        QVERIFY(!result.ok());
        QCOMPARE(result.error.kind, ApiError::Kind::StaleEndpoint);
        QCOMPARE(result.error.message, QStringLiteral("stale_device_endpoint(/music/fence/check)"));
        QCOMPARE(f.player.requests("/music/fence/check").size(), 1);
    }

    void theReplyComesBackWhileTheDeviceStays_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("ok") << 200;
        QTest::newRow("server error passes through as the reply") << 500;
    }
    void theReplyComesBackWhileTheDeviceStays() {
        QFETCH(int, status);
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("POST", "/music/fence/check", FakeReply::json(R"({"code":1})", status));
        const ApiResult<ApiReply> result = ApiTestFixture::await(f.api->sendFenced(fencedPost()));
        QVERIFY(result.ok());
        // The outer result only says that the fence held. A 200 leaves its status in the reply,
        // while a 500 may leave it in the reply's own error, so the status is read from whichever
        // side applies.
        QCOMPARE(result->ok() ? result->status : result->error.status, status);
        const RecordedRequest sent = f.player.requests("/music/fence/check").first();
        QCOMPARE(sent.body, QByteArray("{}"));
    }

    void withoutADeviceNothingIsSent() {
        ApiTestFixture f;
        // Passing false starts the fixture without a bound device. The call must fail before any
        // traffic, hence the empty request list.
        QVERIFY(f.start(false));
        const ApiResult<ApiReply> result = ApiTestFixture::await(f.api->sendFenced(fencedPost()));
        QVERIFY(!result.ok());
        QCOMPARE(result.error.kind, ApiError::Kind::EndpointUnavailable);
        QVERIFY(f.player.requests().isEmpty());
    }

    void routeMissingStatuses_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("missing");
        // Only 404, 405 and 501 mean that the route is absent. Refusals such as 403 and server
        // failures such as 500 or 503 come from a route that may well exist.
        QTest::newRow("404") << 404 << true;
        QTest::newRow("405") << 405 << true;
        QTest::newRow("501") << 501 << true;
        QTest::newRow("400") << 400 << false;
        QTest::newRow("403") << 403 << false;
        QTest::newRow("500") << 500 << false;
        QTest::newRow("503") << 503 << false;
        QTest::newRow("200") << 200 << false;
    }
    void routeMissingStatuses() {
        QFETCH(int, status);
        QFETCH(bool, missing);
        QCOMPARE(ApiService::isRouteMissingStatus(status), missing);
    }
};

QTEST_GUILESS_MAIN(TestApiServiceFence)
#include "tst_api_service_fence.moc"
