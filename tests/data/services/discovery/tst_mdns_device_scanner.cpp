/*
 * Tests MdnsDeviceScanner, the child that relies on the system's mDNS daemon, with a fake plug-in
 * and a fake clock. The tests push resolved instances or daemon events into the plug-in and read
 * the result from discoveredDevices(), the found and lost signals and the plug-in's log of calls.
 * Records are held per address, so a second instance at a known address replaces the first instead
 * of adding one. Unlike the merged scanner, this one reports a sighting at once, without the clock
 * having to move.
 */
#include "fake_clock.h"
#include "fake_service_discovery_plugin.h"
#include "data/services/discovery/mdns_device_scanner.h"
#include <QSignalSpy>
#include <QTest>

class TestMdnsDeviceScanner : public QObject {
    Q_OBJECT

    FakeClock* clock = nullptr;
    FakeServiceDiscoveryPlugin* plugin = nullptr;
    std::unique_ptr<MdnsDeviceScanner> scanner;

    // Checks the start as well as making it, so tests that expect a failure call startScanning()
    // themselves.
    void start() {
        auto task = scanner->startScanning();
        QCOMPARE(QCoro::waitFor(task), QString());
        QVERIFY(scanner->isScanning());
    }

private slots:
    void init() {
        clock = new FakeClock;
        plugin = new FakeServiceDiscoveryPlugin;
        DiscoveryEnvironment env{*clock};
        env.serviceDiscovery = plugin;
        // The service type is given here without the ".local" ending, and the plug-in's call log
        // shows it passed on in that form.
        scanner = std::make_unique<MdnsDeviceScanner>("_vsnctrl._tcp", env);
    }
    void cleanup() {
        // The scanner is destroyed before the plug-in and the clock that it still points to.
        scanner.reset();
        delete plugin;
        delete clock;
    }

    void browsesEveryPassIntervalAndStopsAfter60s() {
        start();
        clock->advance(10'000);
        // Two refreshes in the first 10 s mean that evenly spaced passes are more than 3.3 s and
        // at most 5 s apart. A change of the interval beyond that range changes this list.
        QCOMPARE(plugin->calls, (QStringList{"start:_vsnctrl._tcp", "refresh:_vsnctrl._tcp", "refresh:_vsnctrl._tcp"}));
        // 10 + 50 = 60 s, the point at which the scan stops itself and tells the plug-in to stop
        // browsing.
        clock->advance(50'000);
        QVERIFY(!scanner->isScanning());
        QCOMPARE(plugin->calls.last(), QString("stop:_vsnctrl._tcp"));
    }

    void aMissingDaemonFailsTheStartCleanly() {
        plugin->failStartWith = "Daemon not running";
        auto task = scanner->startScanning();
        QCOMPARE(QCoro::waitFor(task), QString("Daemon not running"));
        QVERIFY(!scanner->isScanning());
        // With no plug-in at all the stand-in fails the same way.
        DiscoveryEnvironment env{*clock};
        env.useServiceDiscoveryPlugin = false;
        MdnsDeviceScanner bare("_vsnctrl._tcp", env);
        auto bareTask = bare.startScanning();
        QVERIFY(!QCoro::waitFor(bareTask).isEmpty());
    }

    // Qt Test runs init() and cleanup() around each row, so every row resolves into an empty
    // scanner.
    void resolvesInstances_data() {
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QStringList>("txt");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("sn");
        // IPv4 is preferred even when IPv6 is listed first. The spaces in "sn = X1 " are trimmed
        // on both sides of the equals sign, so the key is "sn" and the value "X1".
        QTest::newRow("IPv4 first") << QStringList{"fe80::1", "192.168.1.20"}
                                    << QStringList{"device_model=X1", "sn = X1 "} << "192.168.1.20" << "X1" << "X1";
        QTest::newRow("only IPv6") << QStringList{"fe80::1"} << QStringList{} << "fe80::1" << "" << "";
        // Only the first equals sign splits, so "device_sn=a=b" gives the serial "a=b". A piece
        // without one, like "junk", is passed over without spoiling the rest.
        QTest::newRow("value with =, piece without =")
            << QStringList{"192.168.1.20"} << QStringList{"device_sn=a=b", "junk"} << "192.168.1.20" << "" << "a=b";
        QTest::newRow("sn wins over device_sn")
            << QStringList{"192.168.1.20"} << QStringList{"device_sn=B", "sn=A"} << "192.168.1.20" << "" << "A";
        // A private address in the TXT record replaces the resolved one. The rows below show the
        // limits: a public address or one with a number above 255 is ignored and the resolved
        // address stays.
        QTest::newRow("private commonIp") << QStringList{"192.168.1.20"} << QStringList{"commonIp=10.0.0.3"}
                                          << "10.0.0.3" << "" << "";
        QTest::newRow("common_ip when commonIp absent")
            << QStringList{"192.168.1.20"} << QStringList{"common_ip=192.168.1.77"} << "192.168.1.77" << "" << "";
        QTest::newRow("public commonIp refused")
            << QStringList{"192.168.1.20"} << QStringList{"commonIp=203.0.113.5"} << "192.168.1.20" << "" << "";
        QTest::newRow("999.1.2.3 refused") << QStringList{"192.168.1.20"} << QStringList{"commonIp=999.1.2.3"}
                                           << "192.168.1.20" << "" << "";
    }
    void resolvesInstances() {
        QFETCH(QStringList, addresses);
        QFETCH(QStringList, txt);
        QFETCH(QString, address);
        QFETCH(QString, model);
        QFETCH(QString, sn);
        start();
        QSignalSpy found(scanner.get(), &MdnsDeviceScanner::deviceFound);
        plugin->resolve("Living room", addresses, 5000, txt);
        QCOMPARE(found.size(), 1);
        // value(0) gives an empty record when nothing was found, so the comparisons fail with a
        // message instead of reading past the end.
        const ServiceInfo d = scanner->discoveredDevices().value(0);
        QCOMPARE(d.name, QString("Living room"));
        QCOMPARE(d.hostName, QString("living-room.local"));
        QCOMPARE(d.address, address);
        QCOMPARE(d.model.value_or(QString()), model);
        QCOMPARE(d.sn.value_or(QString()), sn);
    }

    void ignoresInstancesWithoutAddressOrOfOtherTypes() {
        start();
        // A usable commonIp is not enough by itself: an instance that resolved to no address is
        // dropped before its TXT record could help.
        plugin->resolve("No address", {}, 5000, {"commonIp=192.168.1.9"});
        plugin->resolve("Dac", {"192.168.1.30"}, 80, {}, "_undok._tcp");
        QVERIFY(scanner->discoveredDevices().isEmpty());
    }

    void reResolvingReplacesSilentlyAndAReturningDeviceKeepsItsRecord() {
        start();
        QSignalSpy found(scanner.get(), &MdnsDeviceScanner::deviceFound);
        QSignalSpy lost(scanner.get(), &MdnsDeviceScanner::deviceLost);
        plugin->resolve("Kitchen", {"192.168.1.20"}, 5000, {"sn=S1"});
        // Same address and serial with a new name: the record is updated, but deviceFound is not
        // emitted a second time.
        plugin->resolve("Kitchen 2", {"192.168.1.20"}, 5000, {"sn=S1"});
        QCOMPARE(found.size(), 1);
        QCOMPARE(scanner->discoveredDevices()[0].name, QString("Kitchen 2"));
        plugin->resolve("Other port", {"192.168.1.20"}, 5001);  // same address: replaces, silently
        QCOMPARE(found.size(), 1);
        QCOMPARE(scanner->discoveredDevices().size(), 1);
        QCOMPARE(scanner->discoveredDevices()[0].port, qint64(5001));

        // 40 s without a sighting marks the device offline and emits deviceLost once. The record
        // itself is kept, which the next step depends on.
        clock->advance(40'000);
        QCOMPARE(lost.size(), 1);
        plugin->resolve("Renamed", {"192.168.1.20"}, 5001);
        // Coming back after a loss counts as found again, although the list never dropped the
        // device.
        QCOMPARE(found.size(), 2);
        QCOMPARE(scanner->discoveredDevices()[0].name, QString("Other port"));  // the old record came back
        QVERIFY(scanner->discoveredDevices()[0].isOnline);
    }

    void countsFinishedPasses() {
        start();
        emit plugin->browsePassFinished("_vsnctrl._tcp");
        // A plug-in can report passes for other service types too, and only those of the scanner's
        // own type may be counted.
        emit plugin->browsePassFinished("_undok._tcp");
        QCOMPARE(scanner->passCount(), 1);
    }

    void aDaemonGoingAwayStopsTheScan() {
        start();
        emit plugin->browseFailed("_vsnctrl._tcp", "Daemon connection failed", true);
        // The stop runs as a coroutine, so the check polls the event loop in real time instead of
        // expecting the state to change inside the emit.
        QTRY_VERIFY(!scanner->isScanning());
    }
};

QTEST_GUILESS_MAIN(TestMdnsDeviceScanner)
#include "tst_mdns_device_scanner.moc"
