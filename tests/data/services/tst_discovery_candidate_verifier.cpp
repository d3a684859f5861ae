/*
 * Follows a discovered device from candidate to the registry's verified list. A case begins a
 * session, remembers the candidate under that session's number and passes the same number to
 * verify(). The address decides the path: one in the local subnet needs a health probe, a routed
 * private one needs its serial number read, and others are refused before any request. The first
 * case sends a real request to a fake player, while the rest use scripted probes and a clock moved
 * by hand, so retries take no real time.
 */
#include "discovery_candidate_verifier.h"
#include "discovery_device_registry.h"
#include "fake_clock.h"
#include "fake_player.h"
#include "network_utils.h"
#include <QSignalSpy>
#include <QTest>

namespace {
// Without a serial the candidate is anonymous, and the registry can identify it by serial only
// after one has been read from the device.
ServiceInfo candidate(const QString& address, std::optional<QString> sn = std::nullopt, qint64 port = 5000) {
    return ServiceInfo({}, "Den", "_vsnctrl._tcp", address + ".local", address, port, std::nullopt, std::move(sn));
}

// Probes that answer from a script and count what they were asked.
struct ScriptedProbes {
    QString localAddress = "192.168.1.5";
    // Used up from the front, one per health probe; an empty list answers false.
    QList<bool> healthAnswers;
    std::optional<QString> serial;
    // Requests in the order they were made, so a test can also prove that none was sent.
    QStringList asked;

    // The lambdas capture this object's address, so it must stay in place and outlive the
    // verifier. The tests declare it first for that reason, and they may change the script after
    // this call.
    DiscoveryCandidateVerifier::Probes make(Clock* clock) {
        DiscoveryCandidateVerifier::Probes p;
        p.clock = clock;
        // The optional is always filled, so "no LAN address" reaches the verifier as an empty
        // string and not as nullopt.
        p.localAddress = [this](const QString&) { return std::optional<QString>(localAddress); };
        // The host is taken by value, so the coroutine owns its copy and does not depend on the
        // caller's string.
        p.health = [this](QString host, int port, int) -> QCoro::Task<bool> {
            asked << "health " + host + ":" + QString::number(port);
            co_return healthAnswers.isEmpty() ? false : healthAnswers.takeFirst();
        };
        p.serial = [this](QString host, int, int) -> QCoro::Task<std::optional<QString>> {
            asked << "serial " + host;
            co_return serial;
        };
        return p;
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
    void aSameSubnetPlayerIsListedAfterItsHealthProbe() {
        FakePlayer player;
        QVERIFY(player.start());
        player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
        DiscoveryDeviceRegistry registry;
        DiscoveryCandidateVerifier::Probes probes;  // the real HTTP probes
        // Makes loopback the local address, so the fake player counts as a device in the same
        // subnet and is asked for its health.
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

    // The probe fails, the verifier waits on the fake clock, and the second answer decides.
    void aFailedFirstHealthProbeIsRetriedOnceAfter120ms() {
        FakeClock clock;
        ScriptedProbes script;
        script.healthAnswers = {false, true};
        DiscoveryDeviceRegistry registry(&clock);
        DiscoveryCandidateVerifier verifier(registry, script.make(&clock));
        const int s = registry.beginSession({});
        const ServiceInfo c = candidate("192.168.1.20");
        registry.rememberDiscovered(s, c);
        auto task = verifier.verify(c, s);
        // The first probe has run by now, and the task is suspended in the wait before the retry.
        QVERIFY(!task.isReady());
        // At 119 ms there is still one request; the next millisecond reaches 120 and releases the
        // second.
        clock.advance(119);
        QCOMPARE(script.asked.size(), 1);
        clock.advance(1);
        QVERIFY(QCoro::waitFor(task));
        QCOMPARE(script.asked.size(), 2);
    }

    void routedPrivateNeedsAMatchingSerial_data() {
        QTest::addColumn<QString>("announced");
        QTest::addColumn<QString>("read");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<QString>("identity");
        // Serials match regardless of case, and the identity key holds the upper-case form.
        QTest::newRow("matching, other case") << "ab12" << "AB12" << true << "sn:AB12";
        // Another device answered at this address, so the candidate is forgotten as well as
        // refused.
        QTest::newRow("other device at that address") << "AB12" << "ZZ99" << false << "";
        // A serial that could not be read proves nothing either way: the candidate is not verified
        // but stays remembered.
        QTest::newRow("no serial over HTTP") << "AB12" << "" << false << "sn:AB12";
        // With no announced serial there is nothing to contradict, so the one read from the device
        // becomes its identity.
        QTest::newRow("anonymous candidate promoted") << "" << "CD34" << true << "sn:CD34";
    }
    void routedPrivateNeedsAMatchingSerial() {
        QFETCH(QString, announced);
        QFETCH(QString, read);
        QFETCH(bool, verified);
        QFETCH(QString, identity);
        FakeClock clock;
        ScriptedProbes script;
        // An empty cell leaves the serial at nullopt, which is how a failed read looks to the
        // verifier.
        if (!read.isEmpty()) script.serial = read;
        DiscoveryDeviceRegistry registry(&clock);
        DiscoveryCandidateVerifier verifier(registry, script.make(&clock));
        const int s = registry.beginSession({});
        const ServiceInfo c = candidate("10.9.0.20", announced.isEmpty() ? std::nullopt : std::optional(announced));
        registry.rememberDiscovered(s, c);
        QCOMPARE(verify(verifier, c, s), verified);
        // One serial request and no health probe: outside the local subnet, an answering host is
        // not enough.
        QCOMPARE(script.asked, QStringList{"serial 10.9.0.20"});
        QCOMPARE(registry.verifiedDevices().size(), verified ? 1 : 0);
        // A mismatch drops the candidate; the rest stay remembered.
        QCOMPARE(registry.candidates().isEmpty() ? QString() : DiscoveryKeys::identityKey(registry.candidates()[0]),
                 identity);
    }

    void aPublicAddressIsRejectedWithoutARequest_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("local");
        QTest::newRow("public device") << "203.0.113.9" << "192.168.1.5";
        // Sharing a subnet with this machine does not help when the address is public.
        QTest::newRow("public device in our public /24") << "203.0.113.9" << "203.0.113.5";
        // The device address is private here, but without a local address there is no subnet to
        // compare it with.
        QTest::newRow("no LAN address here") << "192.168.1.20" << "";
    }
    void aPublicAddressIsRejectedWithoutARequest() {
        QFETCH(QString, address);
        QFETCH(QString, local);
        FakeClock clock;
        ScriptedProbes script;
        script.localAddress = local;
        // Both probes would succeed and the serial equals the candidate's, so only the address
        // check can cause the refusal.
        script.healthAnswers = {true, true};
        script.serial = "S";
        DiscoveryDeviceRegistry registry(&clock);
        DiscoveryCandidateVerifier verifier(registry, script.make(&clock));
        const int s = registry.beginSession({});
        const ServiceInfo c = candidate(address, QString("S"));
        registry.rememberDiscovered(s, c);
        QVERIFY(!verify(verifier, c, s));
        QVERIFY(script.asked.isEmpty());
        QVERIFY(registry.verifiedDevices().isEmpty());
    }

    void aStaleSessionPublishesNothing() {
        FakeClock clock;
        ScriptedProbes script;
        // The retry would succeed, so a verifier that ignored the ended session would publish the
        // device.
        script.healthAnswers = {false, true};
        DiscoveryDeviceRegistry registry(&clock);
        DiscoveryCandidateVerifier verifier(registry, script.make(&clock));
        const int s = registry.beginSession({});
        const ServiceInfo c = candidate("192.168.1.20");
        registry.rememberDiscovered(s, c);
        auto task = verifier.verify(c, s);
        // Ends the session while verify() is waiting between its two probes.
        registry.invalidateSession();
        // Well past the 120 ms wait, so the task wakes up, finds its session gone and returns
        // without a second request.
        clock.advance(200);
        QVERIFY(!QCoro::waitFor(task));
        QCOMPARE(script.asked.size(), 1);
        QVERIFY(registry.verifiedDevices().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDiscoveryCandidateVerifier)
#include "tst_discovery_candidate_verifier.moc"
