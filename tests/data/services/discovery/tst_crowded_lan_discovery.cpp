#include "core/net/network_utils.h"
#include "data/services/discovery/discovery_check_turns.h"
#include "player_announcements.h"
#include "loopback_session.h"
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>
#include <unistd.h>

namespace {
// A host whose player port accepts every connection and never sends a byte.
class SilentHost {
public:
    bool start(const QHostAddress& address) { return m_server.listen(address, FakePlayer::kHttpPort); }
    QString host() const { return m_server.serverAddress().toString(); }
    // Connections accepted so far (each a check that reached the host); they stay open, unread.
    int accepted() {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) socket->setParent(&m_server);
        return int(m_server.findChildren<QTcpSocket*>().size());
    }

private:
    QTcpServer m_server;
};
}  // namespace

// A LAN with many announcing hosts (a shop, an office, or one machine
// answering from several addresses): the scanner hears each host's instances
// from that host's own address, and the player among them, which answers its
// check as itself, is listed however many others are announced.
class TestCrowdedLanDiscovery : public QObject {
    Q_OBJECT
private slots:
    void init() { NetworkUtils::resetDeviceHttpHealthClients(); }
    void cleanup() { NetworkUtils::resetDeviceHttpHealthClients(); }

    void thePlayerIsListedBesideManyAnnouncingHosts_data() {
        QTest::addColumn<int>("hosts");
        QTest::addColumn<bool>("claimItsSerial");  // every fourth instance announces the player's serial
        QTest::addColumn<bool>("playerFirst");     // the first answer to the query, or one in the others' midst
        QTest::addColumn<bool>("hostsHang");       // the hosts never answer a check (it runs to its time-out)
        QTest::newRow("9 hosts x 8") << 9 << false << true << false;
        QTest::newRow("9 hosts x 8, checks hang") << 9 << false << true << true;
        QTest::newRow("20 hosts x 8, some with its serial") << 20 << true << true << false;
        QTest::newRow("20 hosts x 8, some with its serial, checks hang") << 20 << true << true << true;
        QTest::newRow("20 hosts x 8, the player in their midst") << 20 << true << false << false;
        QTest::newRow("20 hosts x 8, the player in their midst, checks hang") << 20 << true << false << true;
    }
    void thePlayerIsListedBesideManyAnnouncingHosts() {
        QFETCH(int, hosts);
        QFETCH(bool, claimItsSerial);
        QFETCH(bool, playerFirst);
        QFETCH(bool, hostsHang);
        constexpr int kInstancesPerHost = 8;
        FakePlayer real;
        QVERIFY(real.start());
        real.setRoute("GET", "/service/ping",
                      FakeReply::json(R"({"code":200,"data":{"sn":"SN-REAL","deviceName":"Living Room"}})"));
        // Each host answers at an address of its own, as another player (or not at all).
        std::vector<std::unique_ptr<FakePlayer>> others;
        for (int h = 0; h < hosts; ++h) {
            auto other = std::make_unique<FakePlayer>();
            QVERIFY(other->start());
            FakeReply ping = FakeReply::json(R"({"code":200,"data":{"sn":"SN-H)" + QByteArray::number(h) +
                                             R"(","deviceName":"Host )" + QByteArray::number(h) + R"("}})");
            if (hostsHang) ping.action = FakeReply::Action::Hang;
            other->setRoute("GET", "/service/ping", ping);
            others.push_back(std::move(other));
        }
        LoopbackSession loop;
        auto scanned = std::make_shared<bool>(false);
        [](DeviceSession* s, std::shared_ptr<bool> done) -> QCoro::Task<> {
            co_await s->startScanning("test");
            *done = true;
        }(loop.session.get(), scanned);
        QTRY_VERIFY(*scanned);
        FakeDatagramTransport& socket = *loop.transports.last;
        // One query's answers arrive together, before any check can answer.
        const auto announcePlayer = [&] {
            socket.deliver(playerAnnouncement("Living Room", {"sn=SN-REAL", "device_model=X1"}), real.host());
        };
        if (playerFirst) announcePlayer();
        for (int h = 0; h < hosts; ++h) {
            for (int i = 0; i < kInstancesPerHost; ++i) {
                const int n = h * kInstancesPerHost + i;
                // Players of their own, each with its serial; a spoof claims the player's.
                const QStringList txt{claimItsSerial && n % 4 == 0 ? QStringLiteral("sn=SN-REAL")
                                                                   : QStringLiteral("sn=SN-%1").arg(n)};
                socket.deliver(playerAnnouncement("Speaker " + QString::number(n), txt), others[size_t(h)]->host());
            }
            if (!playerFirst && h == hosts / 2) announcePlayer();
        }
        const auto listed = [&] { return listedDevices(*loop.session); };
        const QString expected = "Living Room@" + real.host() + "#SN-REAL";
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         loop.clock.advance(50);
                         return listed().contains(expected);
                     },
                     10'000),
                 qPrintable(listed().join(", ")));
        QVERIFY(real.requestCount("/service/ping") >= 1);
        // Nothing the others announced is listed beside it.
        QCOMPARE(listed().join(", "), expected);  // joined, so a failure names what else is listed
    }

    // Hosts whose player port accepts a check and never answers it: each
    // gives its place up after the first-byte deadline, and the player takes
    // its turn by when it was heard (or first of all, when it is the player
    // connected to last), not behind every host announced after it. Hosts
    // that refuse their checks, or answer as players of their own, hide it
    // no more.
    void silentHostsDoNotKeepThePlayerFromItsCheck_data() {
        QTest::addColumn<int>("hostsDo");      // 0 accept and stay silent, 1 refuse, 2 answer as themselves
        QTest::addColumn<int>("heardBefore");  // hosts announced before the player
        QTest::addColumn<bool>("known");       // the player connected to last
        QTest::newRow("200 silent hosts x 8, the player heard first") << 0 << 0 << false;
        QTest::newRow("200 silent hosts x 8, the player in their midst") << 0 << 100 << false;
        QTest::newRow("200 silent hosts x 8, the known player heard last") << 0 << 200 << true;
        QTest::newRow("200 refusing hosts x 8, the player in their midst") << 1 << 100 << false;
        QTest::newRow("200 hosts x 8 answering as themselves, the player in their midst") << 2 << 100 << false;
    }
    void silentHostsDoNotKeepThePlayerFromItsCheck() {
        QFETCH(int, hostsDo);
        QFETCH(int, heardBefore);
        QFETCH(bool, known);
        constexpr int kHosts = 200;
        constexpr int kInstancesPerHost = 8;
        // A /24 of this process's own on loopback, beside no other test's fakes.
        const QString net = QStringLiteral("127.77.%1.").arg(20 + ::getpid() % 200);
        FakePlayer real;
        QVERIFY(real.startAt(QHostAddress(net + "250")));
        real.setRoute("GET", "/service/ping",
                      FakeReply::json(R"({"code":200,"data":{"sn":"SN-REAL","deviceName":"Living Room"}})"));
        const auto hostAddress = [&](int h) { return net + QString::number(h + 1); };
        std::vector<std::unique_ptr<SilentHost>> hosts;
        std::vector<std::unique_ptr<FakePlayer>> others;  // nothing listens at a refusing host
        for (int h = 0; h < kHosts; ++h) {
            if (hostsDo == 0) {
                hosts.push_back(std::make_unique<SilentHost>());
                QVERIFY2(hosts.back()->start(QHostAddress(hostAddress(h))), qPrintable(net));
            } else if (hostsDo == 2) {
                others.push_back(std::make_unique<FakePlayer>());
                QVERIFY2(others.back()->startAt(QHostAddress(hostAddress(h))), qPrintable(net));
                others.back()->setRoute("GET", "/service/ping",
                                        FakeReply::json(R"({"code":200,"data":{"sn":"SN-H)" + QByteArray::number(h) +
                                                        R"(","deviceName":"Host )" + QByteArray::number(h) + R"("}})"));
            }
        }
        LoopbackSession loop;
        loop.localAddress = net + "254";
        if (known) loop.prefs.saveLastConnectedDevice("Living Room", real.host(), 5000, std::nullopt, QString("SN-REAL"));
        auto scanned = std::make_shared<bool>(false);
        [](DeviceSession* s, std::shared_ptr<bool> done) -> QCoro::Task<> {
            co_await s->startScanning("test");
            *done = true;
        }(loop.session.get(), scanned);
        QTRY_VERIFY(*scanned);
        FakeDatagramTransport& socket = *loop.transports.last;
        // The answers to one query come in over a tenth of a second, two
        // hosts a millisecond, all before the list is merged and any check
        // can answer: the player's is the older the sooner it came.
        const auto announcePlayer = [&] {
            socket.deliver(playerAnnouncement("Living Room", {"sn=SN-REAL", "device_model=X1"}), real.host());
            loop.clock.advance(1);
        };
        for (int h = 0; h < kHosts; ++h) {
            if (h == heardBefore) announcePlayer();
            for (int i = 0; i < kInstancesPerHost; ++i) {
                const int n = h * kInstancesPerHost + i;
                socket.deliver(playerAnnouncement("Speaker " + QString::number(n), {QStringLiteral("sn=SN-%1").arg(n)}),
                               hostAddress(h));
            }
            if (h % 2 == 1) loop.clock.advance(1);
        }
        if (heardBefore == kHosts) announcePlayer();
        const auto listed = [&] { return listedDevices(*loop.session); };
        const auto asked = [&] {
            int n = 0;
            for (const auto& h : hosts) n += h->accepted();
            return n;
        };
        const QString expected = "Living Room@" + real.host() + "#SN-REAL";
        // Its own check, after the first checks of the hosts heard before it
        // (a stranger's turn), each ended by the first-byte deadline: listed
        // within 15 s here, inside the 20 s a search for players lasts,
        // however many hosts are silent.
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         loop.clock.advance(20);
                         return listed().contains(expected);
                     },
                     15'000),
                 qPrintable(QString("%1 silent checks, %2 pings to the player; listed: %3")
                                .arg(asked())
                                .arg(real.requestCount("/service/ping"))
                                .arg(listed().join(", "))));
        // Turns went by host and by first hearing: before it, at most the
        // hosts a stranger heard earlier had their first check, and the
        // places that came free while its own ran.
        const int ahead = known ? 0 : heardBefore;
        if (hostsDo == 0)
            QVERIFY2(asked() <= ahead + 2 * DiscoveryCheckTurns::kMaxRunning, qPrintable(QString::number(asked())));
        QCOMPARE(listed().join(", "), expected);  // joined, so a failure names what else is listed
    }
};

QTEST_GUILESS_MAIN(TestCrowdedLanDiscovery)
#include "tst_crowded_lan_discovery.moc"
