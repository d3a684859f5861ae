#include "data/services/discovery/discovery_candidate_verifier.h"
#include "data/services/discovery/discovery_device_registry.h"
#include "fake_clock.h"
#include "fake_player.h"
#include "core/net/network_utils.h"
#include <QSignalSpy>
#include <QTest>

namespace {
ServiceInfo candidate(const QString& address, std::optional<QString> sn = std::nullopt, qint64 port = 5000) {
    return ServiceInfo({}, "Den", "_vsnctrl._tcp", address + ".local", address, port, std::nullopt, std::move(sn));
}

// Probes that answer from a script and count what they were asked.
struct ScriptedProbes {
    QString localAddress = "192.168.1.5";
    QList<bool> healthAnswers;
    std::optional<QString> serial;
    QStringList asked;
    // The ping: the hosts it went to, in order; it stays silent, after `pingHoldMs` on the clock.
    QStringList pinged;
    int pingHoldMs = 0;
    // What the pings answer, in turn, before the silence above.
    QList<NetworkUtils::DeviceHttpRead> pingAnswers;

    DiscoveryCandidateVerifier::Probes make(Clock& clock) {
        DiscoveryCandidateVerifier::Probes p;
        p.localAddress = [this](const QString&) { return std::optional<QString>(localAddress); };
        p.health = [this](QString host, int port, int) -> QCoro::Task<bool> {
            asked << "health " + host + ":" + QString::number(port);
            co_return healthAnswers.isEmpty() ? false : healthAnswers.takeFirst();
        };
        p.serial = [this](QString host, int, int) -> QCoro::Task<std::optional<QString>> {
            asked << "serial " + host;
            co_return serial;
        };
        p.identity = [this, &clock](QString host, int, int, int) -> QCoro::Task<NetworkUtils::DeviceHttpRead> {
            pinged << host;
            if (!pingAnswers.isEmpty()) co_return pingAnswers.takeFirst();
            if (pingHoldMs == 0) co_return {};
            co_await clock.sleep(pingHoldMs);
            co_return NetworkUtils::DeviceHttpRead{std::nullopt, true};
        };
        return p;
    }
};

// A registry session with a verifier on scripted probes.
struct Harness {
    FakeClock clock;
    ScriptedProbes script;
    DiscoveryDeviceRegistry registry{clock};
    DiscoveryCandidateVerifier verifier{registry, script.make(clock)};
    int session = registry.beginSession({});

    ServiceInfo discovered(const QString& address, std::optional<QString> sn = std::nullopt) {
        const ServiceInfo c = candidate(address, std::move(sn));
        registry.rememberDiscovered(session, c);
        return c;
    }
};
}  // namespace

class TestDiscoveryCandidateVerifier : public QObject {
    Q_OBJECT

    bool verify(DiscoveryCandidateVerifier& v, const ServiceInfo& c, int session) {
        auto task = v.verify(c, session);
        return QCoro::waitFor(task);
    }

private slots:
    // Two players on distinct loopback addresses: a candidate is listed only
    // where the ping answers its own name and serial, never at the other
    // player's address.
    void aPingThatNamesAnotherPlayerRejectsTheCandidate_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sn");
        QTest::addColumn<int>("at");  // 0 the salon, 1 the study
        QTest::addColumn<bool>("listed");
        const QString salon = QString::fromUtf8("Salon ü");
        QTest::newRow("own address") << salon << "SN-SALON" << 0 << true;
        QTest::newRow("own address, serial in other case") << salon << "sn-salon" << 0 << true;
        QTest::newRow("own address, no serial announced") << salon << "" << 0 << true;
        QTest::newRow("other player's address") << salon << "SN-SALON" << 1 << false;
        QTest::newRow("other address, no serial: the name decides") << salon << "" << 1 << false;
        QTest::newRow("right name, other serial") << "Study" << "SN-SALON" << 1 << false;
    }
    void aPingThatNamesAnotherPlayerRejectsTheCandidate() {
        QFETCH(QString, name);
        QFETCH(QString, sn);
        QFETCH(int, at);
        QFETCH(bool, listed);
        FakePlayer salon, study;
        QVERIFY(salon.start());
        QVERIFY(study.start());
        QVERIFY(salon.host() != study.host());
        salon.setRoute("GET", "/service/ping",
                       FakeReply::json(QString::fromUtf8(R"({"code":200,"data":{"sn":"SN-SALON","deviceName":"Salon ü"}})").toUtf8()));
        study.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200,"data":{"sn":"SN-STUDY","deviceName":"Study"}})"));
        DiscoveryDeviceRegistry registry(Clock::system());  // the real HTTP probes answer in real time
        DiscoveryCandidateVerifier::Probes probes;
        probes.localAddress = [](const QString&) { return std::optional<QString>("127.0.0.1"); };
        DiscoveryCandidateVerifier verifier(registry, probes);
        const int s = registry.beginSession({});
        ServiceInfo c = candidate((at == 0 ? salon : study).host(), sn.isEmpty() ? std::nullopt : std::optional(sn));
        c.name = name;
        registry.rememberDiscovered(s, c);
        QCOMPARE(verify(verifier, c, s), listed);
        QCOMPARE(registry.verifiedDevices().size(), listed ? 1 : 0);
        NetworkUtils::resetDeviceHttpHealthClients();
    }

    void aSameSubnetPlayerIsListedAfterItsHealthProbe() {
        FakePlayer player;
        QVERIFY(player.start());
        player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
        DiscoveryDeviceRegistry registry(Clock::system());  // the real HTTP probes answer in real time
        DiscoveryCandidateVerifier::Probes probes;
        probes.localAddress = [](const QString&) { return std::optional<QString>("127.0.0.1"); };
        DiscoveryCandidateVerifier verifier(registry, probes);
        QSignalSpy published(&verifier, &DiscoveryCandidateVerifier::verifiedDevicesChanged);
        const int s = registry.beginSession({});
        const ServiceInfo c = candidate(player.host(), std::nullopt, 0);  // port 0 means 5000
        registry.rememberDiscovered(s, c);
        QVERIFY(verify(verifier, c, s));
        QCOMPARE(player.requestCount("/service/ping"), 1);
        QCOMPARE(published.size(), 1);
        QCOMPARE(registry.verifiedDevices().size(), 1);
        QCOMPARE(registry.verifiedDevices()[0].address, player.host());
        NetworkUtils::resetDeviceHttpHealthClients();
    }

    // At the player's address over real HTTP: a host that accepts and never
    // answers is asked once and gives its place up at the first-byte
    // deadline; one that answers, even with an error, is asked again on the
    // other health paths; a slow answer inside the deadline is listed.
    void aSilentHostIsAskedOnce_data() {
        QTest::addColumn<int>("ping");  // 0 never answers, 1 answers 500, 2 answers after 300 ms
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("askedAgain");
        QTest::newRow("accepts and stays silent") << 0 << false << false;
        QTest::newRow("answers an error") << 1 << false << true;
        QTest::newRow("answers slowly") << 2 << true << false;
    }
    void aSilentHostIsAskedOnce() {
        QFETCH(int, ping);
        QFETCH(bool, listed);
        QFETCH(bool, askedAgain);
        FakePlayer host;
        QVERIFY(host.start());
        FakeReply reply = FakeReply::json(R"({"code":200})");
        if (ping == 0) reply = FakeReply::hang();
        if (ping == 1) reply = FakeReply::withStatus(500);
        if (ping == 2) reply.delayMs = 300;
        host.setRoute("GET", "/service/ping", reply);
        host.setDefaultReply(ping == 0 ? FakeReply::hang() : FakeReply::withStatus(404));
        DiscoveryDeviceRegistry registry(Clock::system());  // the real HTTP probes answer in real time
        DiscoveryCandidateVerifier::Probes probes;
        probes.localAddress = [](const QString&) { return std::optional<QString>("127.0.0.1"); };
        DiscoveryCandidateVerifier verifier(registry, probes);
        const int s = registry.beginSession({});
        const ServiceInfo c = candidate(host.host());
        registry.rememberDiscovered(s, c);
        QCOMPARE(verify(verifier, c, s), listed);
        QCOMPARE(host.requests().size() > 1, askedAgain);
        NetworkUtils::resetDeviceHttpHealthClients();
    }

    // Offered newest heard first, as the scan lists them: the checks start
    // first heard first, every host once before any host twice, a few at a
    // time; a place a silent host gives up goes to the next turn, and a known
    // player heard last goes before them all.
    void offeredClaimsTakeTurnsByHostAndFirstHeard() {
        Harness h;
        h.script.pingHoldMs = 1'000;
        constexpr int kHosts = 10;
        QList<ServiceInfo> heard;
        for (int i = 0; i < 8; ++i)
            for (int host = 1; host <= kHosts; ++host) {
                ServiceInfo c = candidate(QStringLiteral("192.168.1.%1").arg(host), QStringLiteral("SN-%1-%2").arg(host).arg(i));
                c.name = QStringLiteral("Speaker %1-%2").arg(host).arg(i);
                // Each host's instances heard one after another, host by host.
                c.lastSeen = QDateTime::fromMSecsSinceEpoch(1'000'000 + (host * 8 + i) * 10);
                heard.prepend(c);
            }
        ServiceInfo player = candidate("192.168.1.200", QString("SN-REAL"));
        player.lastSeen = QDateTime::fromMSecsSinceEpoch(2'000'000);
        heard.prepend(player);  // the newest
        h.verifier.offer(heard, h.session, DiscoveryKnownPlayers{{"SN-REAL"}, {}});
        QCOMPARE(h.script.pinged.size(), DiscoveryCheckTurns::kMaxRunning);
        QStringList expected{"192.168.1.200"};
        for (int round = 0; expected.size() < 1 + 2 * DiscoveryCheckTurns::kMaxRunning; ++round)
            for (int host = 1; host <= kHosts; ++host) expected << QStringLiteral("192.168.1.%1").arg(host);
        QCOMPARE(h.script.pinged, expected.mid(0, DiscoveryCheckTurns::kMaxRunning));
        QCOMPARE(h.verifier.waitingCount(), 8 * kHosts + 1 - DiscoveryCheckTurns::kMaxRunning);
        // The silent ones give their places up together; the next turns take them.
        h.clock.advance(1'000);
        QCOMPARE(h.script.pinged, expected.mid(0, 2 * DiscoveryCheckTurns::kMaxRunning));
        // A claim no longer heard stops waiting.
        h.verifier.offer({}, h.session);
        QCOMPARE(h.verifier.waitingCount(), 0);
    }

    void aFailedFirstHealthProbeIsRetriedOnceAfter120ms() {
        Harness h;
        h.script.healthAnswers = {false, true};
        auto task = h.verifier.verify(h.discovered("192.168.1.20"), h.session);
        QVERIFY(!task.isReady());
        h.clock.advance(119);
        QCOMPARE(h.script.asked.size(), 1);
        h.clock.advance(1);
        QVERIFY(QCoro::waitFor(task));
        QCOMPARE(h.script.asked.size(), 2);
    }

    void routedPrivateNeedsAMatchingSerial_data() {
        QTest::addColumn<QString>("announced");
        QTest::addColumn<QString>("read");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<QString>("identity");
        QTest::newRow("matching, other case") << "ab12" << "AB12" << true << "sn:AB12";
        QTest::newRow("other device at that address") << "AB12" << "ZZ99" << false << "";
        QTest::newRow("no serial over HTTP") << "AB12" << "" << false << "sn:AB12";
        QTest::newRow("anonymous candidate promoted") << "" << "CD34" << true << "sn:CD34";
    }
    void routedPrivateNeedsAMatchingSerial() {
        QFETCH(QString, announced);
        QFETCH(QString, read);
        QFETCH(bool, verified);
        QFETCH(QString, identity);
        Harness h;
        if (!read.isEmpty()) h.script.serial = read;
        const auto c = h.discovered("10.9.0.20", announced.isEmpty() ? std::nullopt : std::optional(announced));
        QCOMPARE(verify(h.verifier, c, h.session), verified);
        QCOMPARE(h.script.asked, QStringList{"serial 10.9.0.20"});
        QCOMPARE(h.registry.verifiedDevices().size(), verified ? 1 : 0);
        // A mismatch drops the candidate; the rest stay remembered.
        const auto left = h.registry.candidates();
        QCOMPARE(left.isEmpty() ? QString() : DiscoveryKeys::identityKey(left[0]), identity);
    }

    void aPublicAddressIsRejectedWithoutARequest_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("local");
        QTest::newRow("public device") << "203.0.113.9" << "192.168.1.5";
        QTest::newRow("public device in our public /24") << "203.0.113.9" << "203.0.113.5";
        QTest::newRow("no LAN address here") << "192.168.1.20" << "";
    }
    void aPublicAddressIsRejectedWithoutARequest() {
        QFETCH(QString, address);
        QFETCH(QString, local);
        Harness h;
        h.script.localAddress = local;
        h.script.healthAnswers = {true, true};
        h.script.serial = "S";
        QVERIFY(!verify(h.verifier, h.discovered(address, QString("S")), h.session));
        QVERIFY(h.script.asked.isEmpty());
        QVERIFY(h.registry.verifiedDevices().isEmpty());
    }

    // The first ping named no one (its connection dropped under load); the
    // other health paths take any player's answer, so the ping is read again
    // before them: a host that names another player is not listed as "Den".
    void aPingCutShortIsReadAgainBeforeTheHealthPaths_data() {
        QTest::addColumn<QString>("named");  // who the second ping names; empty: no one again
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("another player") << "Study" << false << QStringList{};
        QTest::newRow("the claim itself") << "Den" << true << QStringList{};
        QTest::newRow("no one again: the health paths decide") << "" << true << QStringList{"health 192.168.1.20:5000"};
    }
    void aPingCutShortIsReadAgainBeforeTheHealthPaths() {
        QFETCH(QString, named);
        QFETCH(bool, listed);
        QFETCH(QStringList, asked);
        Harness h;
        h.script.healthAnswers = {true, true};
        NetworkUtils::DeviceHttpRead second;
        if (!named.isEmpty()) second.identity = NetworkUtils::DeviceHttpIdentity{"SN-" + named, named, true};
        h.script.pingAnswers = {NetworkUtils::DeviceHttpRead{}, second};
        QCOMPARE(verify(h.verifier, h.discovered("192.168.1.20"), h.session), listed);
        QCOMPARE(h.script.pinged.size(), 2);
        QCOMPARE(h.script.asked, asked);
        QCOMPARE(h.registry.verifiedDevices().size(), listed ? 1 : 0);
    }

    void aStaleSessionPublishesNothing() {
        Harness h;
        h.script.healthAnswers = {false, true};
        auto task = h.verifier.verify(h.discovered("192.168.1.20"), h.session);
        h.registry.invalidateSession();
        h.clock.advance(200);
        QVERIFY(!QCoro::waitFor(task));
        QCOMPARE(h.script.asked.size(), 1);
        QVERIFY(h.registry.verifiedDevices().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDiscoveryCandidateVerifier)
#include "tst_discovery_candidate_verifier.moc"
