/*
 * Drives a DeviceRepository against a fake player, with a real DualMdnsScanner running on fake
 * discovery, interfaces and transports. init() builds a fresh repository for each test, but the
 * scanner comes into being only when initialize() calls the factory lambda, which also counts its
 * calls. The tests follow the life cycle: refusal before initialize(), relayed device lists,
 * scanning, connecting, and disconnecting with its callback to stop cover sync.
 */
#include "api_test_fixture.h"
#include "data/repositories/device_repository.h"
#include "data/services/discovery/dual_mdns_scanner.h"
#include "fake_datagram_transport.h"
#include "fake_service_discovery_plugin.h"
#include <QSignalSpy>
#include <QTest>

class TestDeviceRepository : public QObject {
    Q_OBJECT
    std::unique_ptr<ApiTestFixture> m_api;
    // The three fakes are plain members handed to the scanner by address, so they must outlive the
    // repository. init() does not reset them: an interface list set in one test is still there in
    // the next.
    FakeServiceDiscoveryPlugin m_discovery;
    FakeNetworkInterfaceSource m_interfaces;
    FakeTransportFactory m_transports;
    // Not owned: the factory lambda notes the address before handing the scanner to the
    // repository. Use it only after initialize() in the same test, since init() doesn't clear it.
    DualMdnsScanner* m_scanner = nullptr;
    int m_scannersMade = 0;
    int m_coverSyncStops = 0;
    std::unique_ptr<DeviceRepository> m_repository;

    // Takes its host from the running fake player, so m_api must exist before the call.
    ServiceInfo player() const {
        return ServiceInfo({}, QStringLiteral("Den"), QStringLiteral("_vsnctrl._tcp"), {}, m_api->player.host(), 5000,
                           QStringLiteral("X1"), QStringLiteral("SN-1"));
    }

private slots:
    void init() {
        m_api = std::make_unique<ApiTestFixture>();
        // Started with false because these tests expect an empty base URL until a device is set.
        // The one test that needs a bound device binds it itself.
        QVERIFY(m_api->start(false));
        m_scannersMade = 0;
        m_coverSyncStops = 0;
        m_repository = std::make_unique<DeviceRepository>(
            m_api->api.get(),
            [this] {
                DiscoveryEnvironment env;
                env.clock = &m_api->clock;
                env.serviceDiscovery = &m_discovery;
                env.interfaces = &m_interfaces;
                env.transportFactory = m_transports.factory();
                auto scanner = std::make_unique<DualMdnsScanner>(env);
                m_scanner = scanner.get();
                ++m_scannersMade;
                return scanner;
            },
            [this] { ++m_coverSyncStops; });
    }
    void cleanup() {
        // The repository goes first: it was given the API, and its scanner uses the clock, both of
        // which m_api owns.
        m_repository.reset();
        m_api.reset();
    }

    // An empty factory is allowed at construction. initialize() then only warns, and later calls
    // answer with the usual "not initialized" error.
    void withoutAScannerFactoryItStaysUninitialized() {
        DeviceRepository bare(m_api->api.get(), {});
        // Must precede the call that logs. Qt Test also fails the test if the announced message
        // never comes, so this line is a check as well.
        QTest::ignoreMessage(QtWarningMsg, "[DeviceRepository] no scanner to initialize with");
        bare.initialize();
        QVERIFY(!bare.isInitialized());
        QCOMPARE(ApiTestFixture::await(bare.startDeviceScan()).message, QString(DeviceRepository::kNotInitialized));
    }

    // dispose() may come before initialize(). The other calls report the same message, the
    // synchronous ones directly and the asynchronous ones through their awaited result.
    void everythingButInitializeAndDisposeNeedsInitialize() {
        const QString expected = DeviceRepository::kNotInitialized;
        m_repository->dispose();  // nothing to clean up
        QCOMPARE(m_repository->disconnectDevice().message, expected);
        QCOMPARE(m_repository->setCurrentDevice(player()).message, expected);
        QCOMPARE(m_repository->resetNetworkConnection().message, expected);
        QCOMPARE(ApiTestFixture::await(m_repository->startDeviceScan()).message, expected);
        QCOMPARE(ApiTestFixture::await(m_repository->stopDeviceScan()).message, expected);
        QCOMPARE(ApiTestFixture::await(m_repository->connectToDevice(player())).error.message, expected);
        // The refusal happens before any side effect: connectToDevice sent nothing, and
        // setCurrentDevice left the base URL empty.
        QCOMPARE(m_api->player.requestCount("/service/connection"), 0);
        QVERIFY(m_api->api->baseUrl().isEmpty());
    }

    void aSecondInitializeKeepsTheScanner() {
        m_repository->initialize();
        DualMdnsScanner* first = m_scanner;
        QTest::ignoreMessage(QtDebugMsg, "DeviceRepository already initialized");
        m_repository->initialize();
        QCOMPARE(m_scannersMade, 1);
        QCOMPARE(m_scanner, first);
    }

    void republishesTheScannersLists() {
        m_repository->initialize();
        QSignalSpy lists(m_repository.get(), &DeviceRepository::devicesChanged);
        // Emitting the scanner's own signal stands in for a discovery, so no scan has to run. One
        // emission must give exactly one from the repository, with the list unchanged in its first
        // argument.
        emit m_scanner->devicesChanged({player()});
        QCOMPARE(lists.size(), 1);
        QCOMPARE(lists[0][0].value<QList<ServiceInfo>>().first().name, QStringLiteral("Den"));
        m_repository->dispose();
        // After dispose() the repository is back behind the same guard as before initialize().
        QVERIFY(!m_repository->isInitialized());
        QCOMPARE(m_repository->disconnectDevice().message, QString(DeviceRepository::kNotInitialized));
    }

    void scanStartsAndStopsTheScanner() {
        // Gives the scanner one interface with an IPv4 address before the scan starts.
        m_interfaces.list = {FakeNetworkInterfaceSource::make("wlan0", 3, {"192.168.1.5"})};
        m_repository->initialize();
        QTest::ignoreMessage(QtDebugMsg, "[DeviceRepository] 双协议设备扫描已启动");
        QVERIFY(!ApiTestFixture::await(m_repository->startDeviceScan()).isError());
        QVERIFY(m_scanner->isScanning());
        QTest::ignoreMessage(QtDebugMsg, "[DeviceRepository] 双协议设备扫描已停止");
        QVERIFY(!ApiTestFixture::await(m_repository->stopDeviceScan()).isError());
        QVERIFY(!m_scanner->isScanning());
    }

    // The code in the body decides, and two values mean accepted: 1 and 200. With code 0 or an
    // HTTP 500 the device must not become current.
    void connectingMakesTheDeviceCurrentOnlyWhenAccepted_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<bool>("current");
        QTest::newRow("code 1") << 200 << QByteArray(R"({"code":1,"sn":"SN-1"})") << qint64(1) << true;
        QTest::newRow("code 200") << 200 << QByteArray(R"({"code":200})") << qint64(200) << true;
        QTest::newRow("code 0") << 200 << QByteArray(R"({"code":0})") << qint64(0) << false;
        QTest::newRow("HTTP 500") << 500 << QByteArray() << qint64(-1) << false;
    }
    void connectingMakesTheDeviceCurrentOnlyWhenAccepted() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(qint64, code);
        QFETCH(bool, current);
        m_repository->initialize();
        m_api->player.setRoute("GET", "/service/connection", FakeReply::json(body, status));
        const auto response = ApiTestFixture::await(m_repository->connectToDevice(player()));
        // Holds for the HTTP 500 row too: that failure arrives as a successful result whose code
        // is -1. Callers therefore have to look at the code, not just at ok().
        QVERIFY(response.ok());
        QCOMPARE(response->code, code);
        QCOMPARE(m_repository->currentDevice().has_value(), current);
        // One request in every row, so a refused or failed connection isn't retried.
        QCOMPARE(m_api->player.requestCount("/service/connection"), 1);
        QCOMPARE(m_api->player.requests("/service/connection").first().queryValue("ip"), QStringLiteral("127.0.0.1"));
    }

    void disconnectForgetsTheDeviceAndStopsCoverSync() {
        m_repository->initialize();
        // Without a current device: nothing to forget, cover sync keeps running.
        QVERIFY(!m_repository->disconnectDevice().isError());
        QCOMPARE(m_coverSyncStops, 0);
        QVERIFY(!m_repository->setCurrentDevice(player()).isError());
        // Setting the current device also points the API at it, without a connection request in
        // this test.
        QVERIFY(!m_api->api->baseUrl().isEmpty());
        QTest::ignoreMessage(QtDebugMsg, "Disconnecting from device: Den");
        QVERIFY(!m_repository->disconnectDevice().isError());
        QCOMPARE(m_coverSyncStops, 1);
        QVERIFY(!m_repository->currentDevice());
        QVERIFY(m_api->api->baseUrl().isEmpty());
        // Disconnecting twice is no error, but the callback must not run again: the counter stays
        // at 1 because no device is current any more.
        QVERIFY(!m_repository->disconnectDevice().isError());
        QCOMPARE(m_coverSyncStops, 1);
    }

    // The API already has a bound device (SN-2) when the repository sets its own (SN-1).
    // Disconnecting drops only the repository's device, so the binding and a base URL remain,
    // whereas in the test above the URL ends up empty.
    void disconnectLeavesTheSessionsDevice() {
        m_repository->initialize();
        m_api->bindDevice({QStringLiteral("Session"), m_api->player.host(), 5000, QStringLiteral("SN-2")});
        QVERIFY(!m_repository->setCurrentDevice(player()).isError());
        QVERIFY(!m_repository->disconnectDevice().isError());
        QVERIFY(m_api->api->boundDevice().has_value());
        QVERIFY(!m_api->api->baseUrl().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDeviceRepository)
#include "tst_device_repository.moc"
