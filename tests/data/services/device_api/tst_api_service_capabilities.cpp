/*
 * Probes the player's /service/capabilities route and checks how each reply is sorted into
 * available, unsupported or failed. Each row scripts one FakeReply, and the test then compares the
 * status, the parsed capabilities and the number of compatibility events raised. A last case runs
 * with no device bound and expects a failure without a request.
 */
#include "api_test_fixture.h"
#include <QSignalSpy>
#include <QTest>

// Registers the type with Qt's meta-type system, through which QTest data columns are stored and
// fetched.
Q_DECLARE_METATYPE(ServiceCapabilitiesProbeStatus)

class TestApiServiceCapabilities : public QObject {
    Q_OBJECT
private slots:
    void serviceCapabilitiesProbe_data() {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<ServiceCapabilitiesProbeStatus>("status");
        QTest::addColumn<int>("notices");
        const auto available = ServiceCapabilitiesProbeStatus::available;
        const auto unsupported = ServiceCapabilitiesProbeStatus::unsupported;
        const auto failed = ServiceCapabilitiesProbeStatus::failed;
        QTest::newRow("object") << FakeReply::json(R"({"code":200,"protocolVersion":2,"features":{"httpControl":true}})")
                                << available << 0;
        // 404 and 405 are reported as unsupported with one notice; 501 gives the same status but
        // raises none.
        QTest::newRow("404") << FakeReply::withStatus(404, "{}") << unsupported << 1;
        QTest::newRow("405") << FakeReply::withStatus(405) << unsupported << 1;
        QTest::newRow("501") << FakeReply::withStatus(501) << unsupported << 0;
        QTest::newRow("500") << FakeReply::withStatus(500, "{}") << failed << 0;
        // Valid JSON with status 200 still fails when the body is a list, not an object. That is a
        // failure, not a missing feature, so no notice is raised.
        QTest::newRow("list body") << FakeReply::json("[1,2]") << failed << 0;
        QTest::newRow("malformed body") << FakeReply::json(R"({"features":)") << failed << 0;
        QTest::newRow("connection dropped") << FakeReply::drop() << failed << 0;
    }
    void serviceCapabilitiesProbe() {
        QFETCH(FakeReply, reply);
        QFETCH(ServiceCapabilitiesProbeStatus, status);
        QFETCH(int, notices);
        ApiTestFixture f;
        QVERIFY(f.start());
        QSignalSpy events(f.api.get(), &ApiService::apiCompatibilityEvent);
        f.player.setRoute("GET", "/service/capabilities", reply);
        const auto result = ApiTestFixture::await(f.api->probeServiceCapabilities());
        QCOMPARE(result.status, status);
        // Capabilities are present exactly when the status is available, so callers may use either
        // as the test.
        QCOMPARE(result.capabilities.has_value(), status == ServiceCapabilitiesProbeStatus::available);
        if (result.capabilities) {
            QVERIFY(result.capabilities->supportsHttpControl());
            // The reply names only httpControl; a feature left out counts as not supported.
            QVERIFY(!result.capabilities->supportsScanSyncV2());
            QCOMPARE(result.capabilities->protocolVersion, 2);
        }
        QCOMPARE(events.size(), notices);
        QVERIFY(f.player.requestCount("/service/capabilities") >= 1);  // Qt retries a dropped GET once
    }

    void serviceCapabilitiesProbeWithoutDeviceFails() {
        ApiTestFixture f;
        QVERIFY(f.start(false));
        const auto result = ApiTestFixture::await(f.api->probeServiceCapabilities());
        QCOMPARE(result.status, ServiceCapabilitiesProbeStatus::failed);
        // The probe gives up before the network when there is no device.
        QCOMPARE(f.player.requestCount("/service/capabilities"), 0);
    }
};

QTEST_GUILESS_MAIN(TestApiServiceCapabilities)
#include "tst_api_service_capabilities.moc"
