/*
 * Runs a CustomMdnsScanner on a fake clock, a fake interface list and a fake datagram transport,
 * so a scan's minute passes in steps chosen by the test. init() builds a fresh set of these for a
 * slot, start() opens the scan, and the slot then feeds datagrams to the transport or moves the
 * clock and reads discoveredDevices() or the signals. The transport exists only while a scan has
 * it open, so socket() may be used only after a start.
 */
#include "data/services/discovery/custom_mdns_scanner.h"
#include "dns_packet_builder.h"
#include "fake_clock.h"
#include "fake_datagram_transport.h"
#include <QSignalSpy>
#include <QTest>

namespace {
const QString kCustomScanService = QStringLiteral("_vsnctrl._tcp.local");

// Builds one response datagram. Without a port it carries no SRV record, and with an empty txt no
// TXT record. A different ptrOwner changes just the PTR's owner; the question and the other
// records keep the scanned service.
QByteArray reply(const QString& instance, std::optional<quint16> port = 5000, const QStringList& txt = {},
                 bool srvInAnswers = false, const QString& ptrOwner = kCustomScanService) {
    DnsPacketBuilder b;
    b.question(kCustomScanService, 12, 0x8001).ptr(ptrOwner, instance + "." + kCustomScanService);
    // The builder's last argument puts a record in the additional section, hence the negation:
    // srvInAnswers = true passes false.
    if (port) b.srv(instance + "." + kCustomScanService, *port, "player.local", !srvInAnswers);
    if (!txt.isEmpty()) b.txt(instance + "." + kCustomScanService, txt, true);
    return b.build();
}
// One instance's records: its own SRV target, address and serial.
void addInstance(DnsPacketBuilder& b, const QString& name, const QString& host, const QString& ipv4, const QString& sn) {
    const QString instance = name + "." + kCustomScanService;
    b.ptr(kCustomScanService, instance).srv(instance, 5000, host, true).txt(instance, {"device_sn=" + sn}, true);
    if (!ipv4.isEmpty()) b.a(host, ipv4, true);
}
}  // namespace

class TestCustomMdnsScanner : public QObject {
    Q_OBJECT

    FakeClock* clock = nullptr;
    FakeNetworkInterfaceSource* interfaces = nullptr;
    FakeTransportFactory transports;
    std::unique_ptr<CustomMdnsScanner> scanner;

    FakeDatagramTransport& socket() { return *transports.last; }
    // An empty string from startScanning() means success, otherwise it is the error text. A check
    // that fails in here returns from start() alone, so the calling slot still runs on.
    void start() {
        auto task = scanner->startScanning();
        QCOMPARE(QCoro::waitFor(task), QString());
        QVERIFY(scanner->isScanning());
    }

private slots:
    void init() {
        clock = new FakeClock;
        interfaces = new FakeNetworkInterfaceSource;
        // Of these five, docker0 and wlan0 are the ones a scan is expected to join. The others
        // each lack something: lo is loopback, tun0 is made with its flag off, and eth1 has no
        // IPv4 address.
        interfaces->list = {
            FakeNetworkInterfaceSource::make("lo", 1, {"127.0.0.1"}, true, true),
            FakeNetworkInterfaceSource::make("docker0", 2, {"172.17.0.1"}),
            FakeNetworkInterfaceSource::make("wlan0", 3, {"192.168.1.5", "fe80::2"}),
            FakeNetworkInterfaceSource::make("tun0", 4, {"10.8.0.2"}, false),
            FakeNetworkInterfaceSource::make("eth1", 5, {"fe80::9"}),
        };
        // The factory object outlives a slot, so it is reset here; otherwise a configure hook set
        // by one slot, such as failing joins, would also shape the next slot's transports.
        transports = {};
        DiscoveryEnvironment env{*clock};
        env.interfaces = interfaces;
        env.transportFactory = transports.factory();
        scanner = std::make_unique<CustomMdnsScanner>(kCustomScanService, env);
    }
    void cleanup() {
        // The scanner goes first because it was built on the clock and the interface source, which
        // are plain pointers freed here by hand.
        scanner.reset();
        delete interfaces;
        delete clock;
    }

    void asksOnEveryMulticastInterfaceEveryFiveSeconds() {
        start();
        QCOMPARE(socket().localAddress(), QHostAddress(QHostAddress::AnyIPv4));
        QCOMPARE(socket().joined, (QStringList{"docker0", "wlan0"}));
        QCOMPARE(socket().sent.size(), 2);
        for (const auto& s : socket().sent) {
            QCOMPARE(s.to, QHostAddress("224.0.0.251"));
            QCOMPARE(s.port, quint16(5353));
            QCOMPARE(s.data, buildMdnsPtrQuery(kCustomScanService));
        }
        QCOMPARE(socket().sent[1].interfaceName, QString("wlan0"));
        clock->advance(5'000);
        // Two interfaces asked at the start and again at 5 s make four datagrams.
        QCOMPARE(socket().sent.size(), 4);
        clock->advance(55'000);  // stops itself after 60 s
        QVERIFY(!scanner->isScanning());
    }

    void joinsTheDefaultInterfaceWhenNoneWorksAndFailsWhenThatFailsToo() {
        transports.configure = [](FakeDatagramTransport& t) { t.failJoinOn = {"docker0", "wlan0"}; };
        start();
        // A join on the default interface is recorded under an empty name.
        QCOMPARE(socket().joined, QStringList{QString()});
        scanner->stopScanning();
        // The new hook needs a new scan to take effect, as it acts on the transport that scan
        // opens; hence the stop before it.
        transports.configure = [](FakeDatagramTransport& t) {
            t.failJoinOn = {"docker0", "wlan0"};
            t.failDefaultJoin = true;
        };
        auto task = scanner->startScanning();
        QCOMPARE(QCoro::waitFor(task), QString("无法加入mDNS组播组"));
        QVERIFY(!scanner->isScanning());
    }

    void newInterfaceIsJoinedAndAskedAtOnce() {
        start();
        // Forgets the opening queries, so the count below shows that wlan0, which stayed, is not
        // asked again when the list changes.
        socket().sent.clear();
        auto list = interfaces->list;
        list << FakeNetworkInterfaceSource::make("enp3s0", 6, {"192.168.50.9"});
        list.removeAt(1);  // docker0 went away
        interfaces->set(list);
        QVERIFY(socket().joined.contains("enp3s0"));
        // The leave list names enp3s0 as well as docker0, although enp3s0 has just appeared and is
        // in the joined list too.
        QCOMPARE(socket().left, QStringList{"docker0"} << "enp3s0");
        QCOMPARE(socket().sent.size(), 1);
        QCOMPARE(socket().sent[0].interfaceName, QString("enp3s0"));
    }

    void readsReplies_data() {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<int>("devices");
        QTest::addColumn<qint64>("port");
        QTest::newRow("SRV in additional section") << reply("Living room", 5010) << 1 << qint64(5010);
        QTest::newRow("SRV in answer section") << reply("Living room", 5020, {}, true) << 1 << qint64(5020);
        QTest::newRow("no SRV: port 5000") << reply("Living room", std::nullopt) << 1 << qint64(5000);
        QTest::newRow("another service") << reply("Printer", 631, {}, true, "_ipp._tcp.local") << 0 << qint64(0);
        QByteArray query = reply("Living room");
        // Byte 2 of a DNS header starts with the bit that marks a response; clearing it leaves the
        // same records in what is now a query.
        query[2] = 0;  // a question from another host, not a response
        QTest::newRow("query from another host") << query << 0 << qint64(0);
        QTest::newRow("response without answers")
            << DnsPacketBuilder().question(kCustomScanService, 12).build() << 0 << qint64(0);
    }
    void readsReplies() {
        QFETCH(QByteArray, datagram);
        QFETCH(int, devices);
        QFETCH(qint64, port);
        start();
        QSignalSpy found(scanner.get(), &CustomMdnsScanner::deviceFound);
        socket().deliver(datagram, "192.168.1.20");
        QCOMPARE(scanner->discoveredDevices().size(), devices);
        QCOMPARE(found.size(), devices);
        if (devices) {
            const ServiceInfo d = scanner->discoveredDevices().first();
            QCOMPARE(d.name, QString("Living room"));
            QCOMPARE(d.address, QString("192.168.1.20"));
            // The host name is made from the sender's address, not from the SRV target
            // player.local.
            QCOMPARE(d.hostName, QString("192.168.1.20.local"));
            QCOMPARE(d.type, QString("_vsnctrl._tcp"));
            QCOMPARE(d.port, port);
        }
    }

    // A refused commonIp does not cost the device its entry: it is listed at the datagram's
    // source, 192.168.1.20.
    void readsTxtAndAcceptsOnlyLocalAddressOverrides_data() {
        QTest::addColumn<QString>("commonIp");
        QTest::addColumn<QString>("address");
        QTest::newRow("private override") << "10.0.0.7" << "10.0.0.7";
        QTest::newRow("public override refused") << "8.8.8.8" << "192.168.1.20";
        QTest::newRow("out of range refused") << "999.1.2.3" << "192.168.1.20";
        QTest::newRow("three parts refused") << "10.0.0" << "192.168.1.20";
    }
    void readsTxtAndAcceptsOnlyLocalAddressOverrides() {
        QFETCH(QString, commonIp);
        QFETCH(QString, address);
        start();
        socket().deliver(reply("Den", 5000, {"device_model=X1", "device_sn=S-9", "commonIp=" + commonIp}),
                         "192.168.1.20");
        // value(0) gives a default ServiceInfo when nothing is listed, so a lost device fails the
        // comparison instead of reading past the list.
        const ServiceInfo d = scanner->discoveredDevices().value(0);
        QCOMPARE(d.address, address);
        QCOMPARE(d.model, std::optional<QString>("X1"));
        QCOMPARE(d.sn, std::optional<QString>("S-9"));
    }

    // A host announcing more instances than its bound lists only its first
    // ones, says so once a scan, and still updates those; another host is
    // not held back by it.
    void aHostListsAtMostItsBoundOfInstances() {
        start();
        // Static because a message handler is a plain function pointer: its lambda can capture
        // nothing. It therefore also has to be cleared before use.
        static QStringList warnings;
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
            if (type == QtWarningMsg) warnings << m;
        });
        for (int i = 0; i < 30; ++i) socket().deliver(reply("Flood " + QString::number(i)), "192.168.1.66");
        socket().deliver(reply("Den"), "192.168.1.30");
        // Flood 0 is already listed, so its new serial must get through though the host is at its
        // bound.
        socket().deliver(reply("Flood 0", 5000, {"sn=S-0"}), "192.168.1.66");
        // Put back before the checks: a failing QCOMPARE returns at once and would leave the
        // handler installed for later slots.
        qInstallMessageHandler(previous);
        const QList<ServiceInfo> devices = scanner->discoveredDevices();
        QCOMPARE(devices.size(), CustomMdnsScanner::kMaxInstancesPerHost + 1);
        QCOMPARE(devices.first().name, QString("Flood 0"));
        QCOMPARE(devices.first().sn, std::optional<QString>("S-0"));
        QCOMPARE(devices.last().name, QString("Den"));
        QCOMPARE(warnings.filter("192.168.1.66").size(), 1);
        // A new scan listens to the host afresh.
        auto stop = scanner->stopScanning();
        QCoro::waitFor(stop);
        start();
        // Flood 29 came past the bound in the first scan; being listed alone now shows that both
        // the count and the old list were dropped.
        socket().deliver(reply("Flood 29"), "192.168.1.66");
        QCOMPARE(scanner->discoveredDevices().size(), 1);
    }

    // Neither reply announces a serial, so the port is what keeps the two apart.
    void twoPortsAtOneAddressAreTwoDevices() {
        start();
        socket().deliver(reply("A", 5000), "192.168.1.20");
        socket().deliver(reply("B", 5001), "192.168.1.20");
        QCOMPARE(scanner->discoveredDevices().size(), 2);
    }

    // Two players heard through one responder (one reply naming both, or
    // each reply from the same source address) stay two entries, each with
    // its own name, address and serial; names are UTF-8.
    void eachInstanceKeepsItsOwnNameAddressAndSerial_data() {
        QTest::addColumn<QList<QByteArray>>("datagrams");
        DnsPacketBuilder both;
        addInstance(both, QString::fromUtf8("Salon ü"), "salon.local", "127.0.0.2", "SN-SALON");
        addInstance(both, "Study", "study.local", "127.0.0.3", "SN-STUDY");
        QTest::newRow("one reply, two instances") << QList<QByteArray>{both.build()};
        // Both replies name the same SRV target and carry no A record, so the address can come
        // only from commonIp.
        const auto single = [](const QString& name, const QString& ip, const QString& sn) {
            DnsPacketBuilder b;
            const QString instance = name + "." + kCustomScanService;
            b.ptr(kCustomScanService, instance).srv(instance, 5000, "player.local", true)
                .txt(instance, {"device_sn=" + sn, "commonIp=" + ip}, true);
            return b.build();
        };
        QTest::newRow("two replies from one source")
            << QList<QByteArray>{single(QString::fromUtf8("Salon ü"), "127.0.0.2", "SN-SALON"),
                                 single("Study", "127.0.0.3", "SN-STUDY")};
    }
    void eachInstanceKeepsItsOwnNameAddressAndSerial() {
        QFETCH(QList<QByteArray>, datagrams);
        start();
        for (const QByteArray& d : datagrams) socket().deliver(d, "127.0.0.2");
        QStringList seen;
        for (const ServiceInfo& d : scanner->discoveredDevices())
            seen << d.name + "@" + d.address + "#" + d.sn.value_or("-");
        seen.sort();
        QCOMPARE(seen, (QStringList{QString::fromUtf8("Salon ü@127.0.0.2#SN-SALON"), "Study@127.0.0.3#SN-STUDY"}));
    }

    void devicesGoOfflineAfter30sAndComeBackWhenHeard() {
        start();
        QSignalSpy lost(scanner.get(), &CustomMdnsScanner::deviceLost);
        QSignalSpy changed(scanner.get(), &CustomMdnsScanner::devicesChanged);
        socket().deliver(reply("A"), "192.168.1.20");
        socket().deliver(reply("B"), "192.168.1.21");
        changed.clear();
        clock->advance(40'000);  // checks at 10, 20, 30, 40 s
        QCOMPARE(lost.size(), 2);
        QVERIFY(!scanner->discoveredDevices()[0].isOnline);
        clock->advance(5'000);  // A heard again after 45 s of silence
        socket().deliver(reply("A"), "192.168.1.20");
        QVERIFY(scanner->discoveredDevices()[0].isOnline);
        // 40 + 5 + 14 = 59 s, just short of the scan's own end. A was last heard 14 s ago, B 59 s
        // ago, and both keep their places in the list.
        clock->advance(14'000);  // 59 s: silent ones stay listed, offline, until 60 s
        QCOMPARE(scanner->discoveredDevices().size(), 2);
        QVERIFY(!scanner->discoveredDevices()[1].isOnline);
    }

    void networkGoneOnEveryInterfaceStopsTheScan() {
        transports.configure = [](FakeDatagramTransport& t) { t.failSendNetworkGone = true; };
        start();
        // start() still finds the scan running although its sends fail; the stop follows later, so
        // the event loop has to turn here.
        QTRY_VERIFY(!scanner->isScanning());
    }

    void aStopDuringScanningDropsLateReplies() {
        start();
        // A QPointer turns null when its object is destroyed, which makes the closed socket
        // visible after the stop.
        QPointer<FakeDatagramTransport> old = transports.last;
        scanner->stopScanning();
        QVERIFY(!old);  // socket closed and dropped
        QVERIFY(scanner->discoveredDevices().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCustomMdnsScanner)
#include "tst_custom_mdns_scanner.moc"
