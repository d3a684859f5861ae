#include "core/net/network_utils.h"
#include "player_announcements.h"
#include "loopback_session.h"
#include <QTest>
#include <memory>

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
        QCOMPARE(listed(), QStringList{expected});
    }
};

QTEST_GUILESS_MAIN(TestCrowdedLanDiscovery)
#include "tst_crowded_lan_discovery.moc"
