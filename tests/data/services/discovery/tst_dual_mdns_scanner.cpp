#include "data/services/discovery/custom_mdns_scanner.h"
#include "dns_packet_builder.h"
#include "data/services/discovery/dual_mdns_scanner.h"
#include "fake_clock.h"
#include "fake_datagram_transport.h"
#include "fake_service_discovery_plugin.h"
#include "data/services/discovery/mdns_device_scanner.h"
#include <QSignalSpy>
#include <QTest>

namespace {
const QString kDualScanService = QStringLiteral("_vsnctrl._tcp.local");

// The packet has no address record for h.local, so the player's address comes from the sender
// given to deliver(), unless the TXT strings name a commonIp. With txt left empty there is no TXT
// record at all, which means no serial and an address key after the merge.
QByteArray rawReply(const QString& instance, quint16 port = 5000, const QStringList& txt = {}) {
    DnsPacketBuilder b;
    b.ptr(kDualScanService, instance + "." + kDualScanService).srv(instance + "." + kDualScanService, port, "h.local", true);
    if (!txt.isEmpty()) b.txt(instance + "." + kDualScanService, txt, true);
    return b.build();
}

QStringList keysOf(const QList<QVariant>& args) { return {DualMdnsScanner::mergeKey(args[0].value<ServiceInfo>())}; }
}  // namespace

class TestDualMdnsScanner : public QObject {
    Q_OBJECT

    FakeClock* clock = nullptr;
    FakeServiceDiscoveryPlugin* plugin = nullptr;
    FakeNetworkInterfaceSource* interfaces = nullptr;
    // init() resets this by assignment, so a test that wants to change how sockets behave must do
    // it in its own body, before start().
    FakeTransportFactory transports;
    std::unique_ptr<DualMdnsScanner> scanner;

    // Usable only after start(), because the scanner asks the factory for a socket when it starts
    // scanning. After a restart it gives the newest socket.
    FakeDatagramTransport& socket() { return *transports.last; }
    // Waits for the coroutine to end and passes on its result: an empty string for success,
    // otherwise the error text.
    QString start() {
        auto task = scanner->startScanning();
        return QCoro::waitFor(task);
    }

private slots:
    void init() {
        clock = new FakeClock;
        plugin = new FakeServiceDiscoveryPlugin;
        interfaces = new FakeNetworkInterfaceSource;
        interfaces->list = {FakeNetworkInterfaceSource::make("wlan0", 3, {"192.168.1.5"})};
        transports = {};
        // The environment holds a reference to the clock and plain pointers to the fakes, and owns
        // none of them.
        DiscoveryEnvironment env{*clock};
        env.serviceDiscovery = plugin;
        env.interfaces = interfaces;
        env.transportFactory = transports.factory();
        scanner = std::make_unique<DualMdnsScanner>(env);
    }
    void cleanup() {
        // The scanner goes first because it still refers to the interfaces, the plug-in and the
        // clock deleted below.
        scanner.reset();
        delete interfaces;
        delete plugin;
        delete clock;
    }

    void aPlayerFoundByBothIsListedOnceUnderItsSerial() {
        QCOMPARE(start(), QString());
        QSignalSpy changed(scanner.get(), &DualMdnsScanner::devicesChanged);
        plugin->resolve("Living room", {"192.168.1.20"}, 5000, {"device_model=X1", "sn=S1", "extra=1"});
        // The 50 ms gap makes the raw record the newer one, which decides whose name wins. The
        // window still counts from the first sighting, so 50 + 150 = 200 ms brings exactly one
        // merge.
        clock->advance(50);
        socket().deliver(rawReply("Living room (raw)"), "192.168.1.20");
        clock->advance(150);
        QCOMPARE(changed.size(), 1);
        const QList<ServiceInfo> list = scanner->devices();
        QCOMPARE(list.size(), 1);
        const ServiceInfo d = list[0];
        QCOMPARE(DualMdnsScanner::mergeKey(d), QString("sn:S1"));
        // Serial, model and extra attribute come from the older daemon record: the newer raw reply
        // had no TXT, and missing values must not wipe known ones.
        QCOMPARE(d.sn, std::optional<QString>("S1"));
        QCOMPARE(d.model, std::optional<QString>("X1"));
        QCOMPARE(d.attributes.value("extra"), QString("1"));
        QCOMPARE(d.name, QString("Living room (raw)"));  // the newer record's name
        QVERIFY(d.isOnline);
    }

    void aSerialLearntLaterReKeysTheEntry() {
        QCOMPARE(start(), QString());
        QSignalSpy found(scanner.get(), &DualMdnsScanner::deviceFound);
        QSignalSpy lost(scanner.get(), &DualMdnsScanner::deviceLost);
        // One list filled from both signals shows their relative order, which two separate spies
        // could not.
        QStringList order;
        connect(scanner.get(), &DualMdnsScanner::deviceFound, this,
                [&](const ServiceInfo& d) { order << "found " + DualMdnsScanner::mergeKey(d); });
        connect(scanner.get(), &DualMdnsScanner::deviceLost, this,
                [&](const ServiceInfo& d) { order << "lost " + DualMdnsScanner::mergeKey(d); });
        socket().deliver(rawReply("Den"), "192.168.1.30");
        clock->advance(200);
        QCOMPARE(order, QStringList{"found ip:192.168.1.30"});
        plugin->resolve("Den", {"192.168.1.30"}, 5000, {"sn=S9"});
        clock->advance(200);
        // The new key is announced before the old one is withdrawn, so a listener that follows the
        // signals has an entry for the player throughout.
        QCOMPARE(order, (QStringList{"found ip:192.168.1.30", "found sn:S9", "lost ip:192.168.1.30"}));
        QCOMPARE(scanner->devices().size(), 1);
    }

    void aBurstOfCallbacksGivesOneMerge() {
        QCOMPARE(start(), QString());
        QSignalSpy changed(scanner.get(), &DualMdnsScanner::devicesChanged);
        for (int i = 0; i < 10; ++i) {
            plugin->resolve("P" + QString::number(i), {"192.168.1." + QString::number(40 + i)}, 5000);
            // Ten callbacks 15 ms apart take 150 ms in all. If each callback restarted the window,
            // the merge would come 200 ms after the last one, at 335 ms, and the check at 200 ms
            // would fail.
            clock->advance(15);
        }
        QCOMPARE(changed.size(), 0);
        clock->advance(49);  // 199 ms after the first callback
        QCOMPARE(changed.size(), 0);
        clock->advance(1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(scanner->devices().size(), 10);
    }

    void onlyNewerSightingsChangeNothing() {
        QCOMPARE(start(), QString());
        plugin->resolve("Den", {"192.168.1.30"}, 5000, {"sn=S9"});
        clock->advance(200);
        // The spies are attached after the first merge, so the signals for the new player are not
        // counted. The second resolve() differs from the first only in its time.
        QSignalSpy changed(scanner.get(), &DualMdnsScanner::devicesChanged);
        QSignalSpy found(scanner.get(), &DualMdnsScanner::deviceFound);
        QSignalSpy lost(scanner.get(), &DualMdnsScanner::deviceLost);
        clock->advance(1'000);
        plugin->resolve("Den", {"192.168.1.30"}, 5000, {"sn=S9"});
        clock->advance(200);
        QCOMPARE(changed.size() + found.size() + lost.size(), 0);
    }

    void offlineInOneChildButOnlineInTheOtherStaysOnline() {
        QCOMPARE(start(), QString());
        plugin->resolve("Den", {"192.168.1.30"}, 5000, {"sn=S9"});
        clock->advance(25'000);
        socket().deliver(rawReply("Den"), "192.168.1.30");  // raw scanner keeps hearing it
        // The daemon's record is now 25 + 15 = 40 s old and times out, while the raw record is 15
        // s old, inside its 30 s limit. One online child is enough to keep the merged entry
        // online.
        clock->advance(15'000);  // primary times it out at 40 s
        // A timed-out record stays in the child's list with isOnline cleared, so reading index 0
        // is valid here.
        QVERIFY(!scanner->primaryScanner().discoveredDevices()[0].isOnline);
        QCOMPARE(scanner->devices().size(), 1);
        QVERIFY(scanner->devices()[0].isOnline);
    }

    void runsOnTheMulticastScannerAloneWhenTheDaemonIsMissing() {
        plugin->failStartWith = "Daemon not running";
        QCOMPARE(start(), QString());
        QVERIFY(scanner->isScanning());
        socket().deliver(rawReply("Den"), "192.168.1.30");
        clock->advance(200);
        QCOMPARE(DualMdnsScanner::mergeKey(scanner->devices().value(0)), QString("ip:192.168.1.30"));
        // Losing the daemon does not lift the time limit: the scan still ends by itself within 60
        // s.
        clock->advance(60'000);
        QVERIFY(!scanner->isScanning());
    }

    // Without the daemon, a reply without TXT and a later one with it are the
    // same player: it moves from its address key to its serial key, and
    // replies that lack TXT again neither add an entry nor undo the move.
    void theMulticastScannerAloneKeepsOneEntryPerPlayer() {
        plugin->failStartWith = "Daemon not running";
        QCOMPARE(start(), QString());
        QStringList order;
        connect(scanner.get(), &DualMdnsScanner::deviceFound, this,
                [&](const ServiceInfo& d) { order << "found " + DualMdnsScanner::mergeKey(d); });
        connect(scanner.get(), &DualMdnsScanner::deviceLost, this,
                [&](const ServiceInfo& d) { order << "lost " + DualMdnsScanner::mergeKey(d); });
        socket().deliver(rawReply("Den"), "192.168.1.30");
        clock->advance(200);
        QCOMPARE(order, QStringList{"found ip:192.168.1.30"});
        // The commonIp differs from the sender on purpose, so the address check further down shows
        // that the TXT value survives a later reply without TXT.
        socket().deliver(rawReply("Den", 5000, {"sn=S9", "device_model=X1", "commonIp=192.168.1.31"}), "192.168.1.30");
        clock->advance(200);
        QCOMPARE(order, (QStringList{"found ip:192.168.1.30", "found sn:S9", "lost ip:192.168.1.30"}));
        socket().deliver(rawReply("Den"), "192.168.1.30");
        clock->advance(200);
        QCOMPARE(order.size(), 3);
        QCOMPARE(scanner->devices().size(), 1);
        QCOMPARE(scanner->devices()[0].address, QString("192.168.1.31"));
        QCOMPARE(scanner->devices()[0].model, std::optional<QString>("X1"));
        clock->advance(40'000);  // silent past the raw scanner's 30 s
        // Going offline neither removes the entry nor emits deviceLost, which is why order still
        // holds three lines at the end.
        QCOMPARE(scanner->devices().size(), 1);
        QCOMPARE(DualMdnsScanner::mergeKey(scanner->devices()[0]), QString("sn:S9"));
        QVERIFY(!scanner->devices()[0].isOnline);
        QCOMPARE(order.size(), 3);
    }

    void failsWhenNeitherScannerStarts() {
        plugin->failStartWith = "Daemon not running";
        transports.configure = [](FakeDatagramTransport& t) { t.failBind = true; };
        QSignalSpy permission(scanner.get(), &DualMdnsScanner::permissionError);
        const QString error = start();
        // The message carries the reason of each child, the daemon's first, so a total failure can
        // be traced to both causes.
        QCOMPARE(error, QString("mDNS扫描器全部启动失败: primary=Daemon not running, unicast=bind refused"));
        QVERIFY(!scanner->isScanning());
        // A refused bind is an ordinary failure. permissionError is kept for texts that
        // looksLikePermissionError() accepts, and "No route to host" is one of them.
        QCOMPARE(permission.size(), 0);
        QVERIFY(looksLikePermissionError("Socket error: Permission denied"));
        QVERIFY(looksLikePermissionError("OS Error: No route to host, errno = 65"));
        QVERIFY(!looksLikePermissionError("bind refused"));
    }

    void stopThenStartRunInOrder() {
        QCOMPARE(start(), QString());
        const int before = transports.created;
        // Both calls are made before either is awaited, so the start arrives while the stop may
        // still be running. It must queue behind the stop: one more socket and one "stop:" call
        // show that neither request was lost or doubled.
        auto stop = scanner->stopScanning();
        auto restart = scanner->startScanning();
        QCoro::waitFor(stop);
        QCOMPARE(QCoro::waitFor(restart), QString());
        QVERIFY(scanner->isScanning());
        QVERIFY(scanner->multicastScanner().isScanning());
        QCOMPARE(transports.created, before + 1);
        QCOMPARE(plugin->calls.filter("stop:").size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDualMdnsScanner)
#include "tst_dual_mdns_scanner.moc"
