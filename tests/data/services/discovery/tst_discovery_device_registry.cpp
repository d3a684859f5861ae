/*
 * Tests the bookkeeping behind a network scan: the keys that tell announcements apart, the
 * registry of candidate and verified devices, the start and stop of scans, and the proof asked of
 * a candidate. In the registry, beginSession gives an id, rememberDiscovered adds a candidate
 * under it, beginCheck and endCheck bracket a check, and recordVerified notes an answer. Calls
 * that carry the id are refused once the session is invalidated, though the candidates themselves
 * stay. Each registry test builds its own clock and registry, so no state passes from one test to
 * another.
 */
#include "data/services/discovery/discovery_candidate_verification_policy.h"
#include "data/services/discovery/discovery_device_registry.h"
#include "data/services/discovery/discovery_scan_lifecycle.h"
#include "fake_clock.h"
#include <QTest>

namespace {
// The k=v attribute is there for the test that changes a returned copy and then looks for the old
// value in the registry.
ServiceInfo device(const QString& address, qint64 port = 5000, std::optional<QString> sn = std::nullopt) {
    return ServiceInfo({{"k", "v"}}, "P", "_vsnctrl._tcp", address, address, port, std::nullopt, std::move(sn));
}

// Instance `n` announced by host `host` (at the host's own address).
ServiceInfo instance(int host, int n, std::optional<QString> sn = std::nullopt) {
    // The host number goes into the address and n only into the name, so instances of one host
    // share an address and port and differ by name alone.
    const QString address = "10.1." + QString::number(host) + ".1";
    return ServiceInfo({}, "Speaker " + QString::number(n), "_vsnctrl._tcp", address, address, 5000, std::nullopt,
                       std::move(sn));
}

// Joins name and address, so one comparison checks which claims are held, on which host, and in
// what order.
QStringList namesOf(const QList<ServiceInfo>& list) {
    QStringList out;
    for (const ServiceInfo& d : list) out << d.name + "@" + d.address;
    return out;
}
}  // namespace

class TestDiscoveryDeviceRegistry : public QObject {
    Q_OBJECT
private slots:
    void buildsTheDiscoveryKeys_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<qint64>("port");
        QTest::addColumn<QString>("sn");
        QTest::addColumn<QString>("merge");
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QString>("endpoint");
        // The two serial keys differ: both drop the blank, but the merge key keeps the case
        // ("sn:ab12") while the identity key is upper case ("sn:AB12").
        QTest::newRow("serial") << "192.168.1.20" << qint64(5000) << " ab12" << "sn:ab12" << "sn:AB12"
                                << "192.168.1.20:5000";
        // A serial of blanks counts as none, so the merge key falls back to the trimmed address
        // and the identity key to address and port.
        QTest::newRow("blank serial") << " 192.168.1.20 " << qint64(0) << "  " << "ip:192.168.1.20"
                                      << "endpoint:192.168.1.20:0" << "192.168.1.20:0";
        // With neither serial nor address the merge key is empty, yet the identity key still
        // carries the port and is not.
        QTest::newRow("nothing") << " " << qint64(5000) << "" << "" << "endpoint::5000" << ":5000";
    }
    void buildsTheDiscoveryKeys() {
        QFETCH(QString, address);
        QFETCH(qint64, port);
        QFETCH(QString, sn);
        QFETCH(QString, merge);
        QFETCH(QString, identity);
        QFETCH(QString, endpoint);
        const ServiceInfo d = device(address, port, sn);
        QCOMPARE(DiscoveryKeys::mergeKey(d), merge);
        QCOMPARE(DiscoveryKeys::identityKey(d), identity);
        QCOMPARE(DiscoveryKeys::endpointKey(d), endpoint);
    }

    void keepsAtMost64CandidatesAndMovesARememberedOneToTheEnd() {
        FakeClock clock;
        DiscoveryDeviceRegistry r(clock);
        for (int i = 0; i < 64; ++i) r.remember(device("10.0.0." + QString::number(i)));
        r.remember(device("10.0.0.0"));  // again: moves to the newest place
        QCOMPARE(r.candidates().size(), 64);
        QCOMPARE(r.candidates().last().address, QString("10.0.0.0"));
        r.remember(device("10.0.1.1"));
        QCOMPARE(r.candidates().size(), 64);
        QCOMPARE(r.candidates().first().address, QString("10.0.0.2"));  // 10.0.0.1 was the oldest
    }

    // Many hosts announce many instances after the player: a claim whose
    // check is running, or that answered, stays whatever else is heard; the
    // bound takes failed checks first, then unchecked claims of the host
    // holding the most; when only claims under check fill it, a newcomer
    // waits outside.
    void aBoundNeverDropsAClaimUnderCheckOrThatAnswered_data() {
        QTest::addColumn<bool>("answered");  // the player's check has answered (else it is still running)
        QTest::addColumn<int>("hosts");      // hosts of 8 instances each, heard after the player
        QTest::newRow("check running, 9 hosts") << false << 9;
        QTest::newRow("check running, 20 hosts") << false << 20;
        QTest::newRow("answered, 20 hosts") << true << 20;
    }
    void aBoundNeverDropsAClaimUnderCheckOrThatAnswered() {
        QFETCH(bool, answered);
        QFETCH(int, hosts);
        FakeClock clock;
        DiscoveryDeviceRegistry r(clock);
        const int s = r.beginSession({});
        const ServiceInfo player = ServiceInfo({}, "Living Room", "_vsnctrl._tcp", "10.0.0.2", "10.0.0.2", 5000,
                                               std::nullopt, QString("SN-REAL"));
        r.rememberDiscovered(s, player);
        // Succeeds only because the player was remembered just before; a claim that is not held
        // cannot be put under check.
        QVERIFY(r.beginCheck(player));
        if (answered) {
            // The answer is recorded while the check is still open, and endCheck then closes it as
            // answered. From here on it is the answer, not a running check, that keeps the player
            // in the list.
            QVERIFY(r.recordVerified(s, player));
            r.endCheck(player, true);
        }
        // 9 hosts make 72 claims and 20 make 160, both past the bound of 64. Instances 0 and 4 of
        // each host also claim the player's serial from another address, so the player must
        // survive rivals for its identity as well as the crowd.
        for (int h = 0; h < hosts; ++h)
            for (int i = 0; i < 8; ++i) r.rememberDiscovered(s, instance(h, h * 8 + i, i % 4 == 0 ? "SN-REAL" : ""));
        QVERIFY(r.isLatestCandidate(player));
        QVERIFY(r.candidates().size() <= DiscoveryDeviceRegistry::kMaxCandidates);
        QCOMPARE(r.verifiedDevices().size(), answered ? 1 : 0);
        if (!answered) {
            // Ending the check without an answer takes away the player's protection and puts it
            // first in line to be dropped.
            r.endCheck(player, false);  // a failed check may go now, first of all
            // Each newcomer has a host of its own, so the bound on one host plays no part. The
            // loop stops as soon as the player is gone and gives up after 64 newcomers, so a
            // registry that kept the player fails the test instead of hanging it.
            for (int i = 0; i < DiscoveryDeviceRegistry::kMaxCandidates && r.isLatestCandidate(player); ++i)
                r.rememberDiscovered(s, instance(100 + i, 1000 + i));
            QVERIFY(!r.isLatestCandidate(player));
            // This is the last claim of the filling loop, for 9 hosts instance(8, 71). Its
            // survival shows that the failed check went and not the newest claim.
            QVERIFY(r.isLatestCandidate(instance(hosts - 1, hosts * 8 - 1)));  // the newest unchecked one stays
        }
    }

    void aHostPastItsBoundLosesItsOwnOldestUncheckedClaim() {
        FakeClock clock;
        DiscoveryDeviceRegistry r(clock);
        const int s = r.beginSession({});
        r.rememberDiscovered(s, instance(1, 100));  // another host, heard first
        for (int i = 0; i < 8; ++i) r.rememberDiscovered(s, instance(0, i));
        // Speaker 0 is the oldest claim of its host; putting it under check shields it and makes
        // Speaker 1 the oldest that may go.
        QVERIFY(r.beginCheck(instance(0, 0)));
        // The ninth claim of host 0 passes the bound of eight for one host. Only nine claims are
        // held in all, far below 64, so Speaker 100 stays although it was heard first, and Speaker
        // 1 is dropped.
        r.rememberDiscovered(s, instance(0, 8));
        QCOMPARE(namesOf(r.candidates()),
                 (QStringList{"Speaker 100@10.1.1.1", "Speaker 0@10.1.0.1", "Speaker 2@10.1.0.1", "Speaker 3@10.1.0.1",
                              "Speaker 4@10.1.0.1", "Speaker 5@10.1.0.1", "Speaker 6@10.1.0.1", "Speaker 7@10.1.0.1",
                              "Speaker 8@10.1.0.1"}));
    }

    void onlyClaimsUnderCheckLeaveANewcomerOutside() {
        FakeClock clock;
        DiscoveryDeviceRegistry r(clock);
        const int s = r.beginSession({});
        for (int i = 0; i < DiscoveryDeviceRegistry::kMaxCandidates; ++i) {
            // One claim for each host keeps the bound on a single host out of play, so the list
            // fills to the total bound with claims that are all under check.
            r.rememberDiscovered(s, instance(i, i));
            QVERIFY(r.beginCheck(instance(i, i)));
        }
        // The return value tells whether the claim is now held. A caller must look at it before it
        // starts a check, as the refusal by beginCheck below shows.
        QVERIFY(!r.remember(instance(500, 500)));
        QVERIFY(!r.isLatestCandidate(instance(500, 500)));
        QVERIFY(!r.beginCheck(instance(500, 500)));  // nothing is checked that is not held
        QCOMPARE(r.candidates().size(), DiscoveryDeviceRegistry::kMaxCandidates);
        // Once a check ends without an answer, that claim makes room for it.
        r.endCheck(instance(3, 3), false);
        QVERIFY(r.remember(instance(500, 500)));
        QVERIFY(!r.isLatestCandidate(instance(3, 3)));
    }

    void historyNeverOverridesWhatHoldsTheEndpoint() {
        FakeClock clock;
        DiscoveryDeviceRegistry r(clock);
        const int s = r.beginSession({});
        // False does not mean refused: the claim is held, as the count at the end shows. It means
        // that no verified entry had to give way; compare the true in the next test.
        QVERIFY(r.rememberDiscovered(s, device("192.168.1.20", 5000, "A")) == false);
        // Three cases for a remembered device: the same endpoint with another serial is refused,
        // the same serial at another address is refused, and only one that clashes in neither is
        // added. That leaves A and C.
        QVERIFY(!r.rememberHistorical(s, device("192.168.1.20", 5000, "B")));
        QVERIFY(!r.rememberHistorical(s, device("192.168.1.99", 5000, "A")));
        QVERIFY(r.rememberHistorical(s, device("192.168.1.21", 5000, "C")));
        QCOMPARE(r.candidates().size(), 2);
    }

    void discoveringASerialDisplacesTheVerifiedEndpointEntry() {
        FakeClock clock;
        DiscoveryDeviceRegistry r(clock);
        const int s = r.beginSession({});
        const ServiceInfo anon = device("192.168.1.20");
        r.rememberDiscovered(s, anon);
        QVERIFY(r.recordVerified(s, anon));
        // True reports that a verified entry was removed. The proof was given under the old
        // identity, so it does not carry over to serial S, and the session's mark for the old
        // claim goes too.
        QVERIFY(r.rememberDiscovered(s, device("192.168.1.20", 5000, "S")));
        QCOMPARE(r.candidates().size(), 1);
        QVERIFY(r.verifiedDevices().isEmpty());
        QVERIFY(!r.wasDiscoveredInSession(s, anon));
    }

    void promotesAnAnonymousCandidateOnceItsSerialIsRead() {
        FakeClock clock;
        DiscoveryDeviceRegistry r(clock);
        const int s = r.beginSession({});
        const ServiceInfo anon = device("192.168.1.20");
        r.rememberDiscovered(s, anon);
        ServiceInfo withSerial = anon;
        withSerial.sn = "s1";
        // Promotion replaces the anonymous entry in its endpoint's place, so the count stays at
        // one. Remembering the device again would count as a new claim.
        QVERIFY(r.promoteDiscoveredIdentity(s, anon, withSerial));
        QCOMPARE(r.candidates().size(), 1);
        QCOMPARE(DiscoveryKeys::identityKey(r.candidates()[0]), QString("sn:S1"));
        // Refused when the same serial was announced elsewhere in this session.
        const ServiceInfo anon2 = device("192.168.1.40");
        r.rememberDiscovered(s, anon2);
        ServiceInfo clash = anon2;
        clash.sn = "S1";
        QVERIFY(!r.promoteDiscoveredIdentity(s, anon2, clash));
    }

    void refusesWorkOfAnOlderSession() {
        FakeClock clock;
        DiscoveryDeviceRegistry r(clock);
        const int old = r.beginSession({});
        const ServiceInfo d = device("192.168.1.20", 5000, "A");
        r.rememberDiscovered(old, d);
        // Retires the id without giving out a new one, so a late result that still carries the old
        // id finds no session to write into.
        r.invalidateSession();
        QVERIFY(!r.recordVerified(old, d));
        QVERIFY(!r.rememberHistorical(old, device("192.168.1.30")));
        QVERIFY(!r.verifiedEndpoint(old, d));
        QVERIFY(!r.wasDiscoveredInSession(old, d));
        QCOMPARE(r.candidates().size(), 1);  // candidates survive sessions
    }

    void recordsOnlyTheLatestCandidateAndHandsOutCopies() {
        FakeClock clock;
        DiscoveryDeviceRegistry r(clock);
        const int s = r.beginSession({});
        r.rememberDiscovered(s, device("192.168.1.20", 5000, "A"));
        QVERIFY(!r.recordVerified(s, device("192.168.1.21", 5000, "A")));  // identity sits elsewhere
        ServiceInfo offline = device("192.168.1.20", 5000, "A");
        // recordVerified sets the online flag and the time last seen itself: an offline copy goes
        // in, and the entry comes out online and stamped with the clock's time.
        offline.isOnline = false;
        QVERIFY(r.recordVerified(s, offline));
        QList<ServiceInfo> verified = r.verifiedDevices();
        QVERIFY(verified[0].isOnline);
        QCOMPARE(verified[0].lastSeen, clock.now());
        QCOMPARE(r.verifiedEndpoint(s, offline), std::optional<QString>("192.168.1.20:5000"));
        // The list and its attributes must be copies. If they shared state with the registry, this
        // insert would show up in the second call to verifiedDevices.
        verified[0].attributes.insert("k", "changed");
        QCOMPARE(r.verifiedDevices()[0].attributes.value("k"), QString("v"));
        QVERIFY(r.removeVerified(s, offline));
        QVERIFY(!r.discardCandidate(s, offline));  // no longer verified, but dropped
        QVERIFY(r.candidates().isEmpty());
    }

    void lifecycleRecognisesStaleStartsAndStops() {
        DiscoveryScanLifecycle l;
        const auto start = l.beginStart(7);
        QVERIFY(start);
        // A second start for the network that is already active gives nothing back, so a repeated
        // request does not begin a second scan.
        QVERIFY(!l.beginStart(7));
        QVERIFY(l.isActiveForNetwork(7));
        // Claiming gives the running scan a new lease. The starter's lease is void from then on,
        // and only the claimed one can stop the scan.
        const auto lease = l.claimActiveLease();
        QVERIFY(!l.beginStop(start->leaseId));  // replaced by the claim
        QVERIFY(l.isActive());
        // A failure is matched by operation number, so a late report from an earlier start cannot
        // end the scan that is running now.
        QVERIFY(!l.markStartFailed(start->operation - 1));
        QVERIFY(l.beginStop(lease));
        QVERIFY(!l.activeLeaseId());
        // After a stop a new start is accepted, and its own operation number does mark it as
        // failed and leaves the lifecycle inactive.
        const auto again = l.beginStart(8);
        QVERIFY(l.markStartFailed(again->operation));
        QVERIFY(!l.isActive());
    }

    // The route decides first: a public device or a missing local address is rejected, whatever
    // the serial or origin. On an accepted route, a fresh claim in the same /24 needs only the
    // health proof and one from another private network needs the serial proof. A device from
    // history needs a serial even in the same /24.
    void policyChoosesTheProof_data() {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("sn");
        QTest::addColumn<bool>("fresh");
        QTest::addColumn<int>("proof");
        const int health = int(DiscoveryIdentityProof::httpHealth);
        const int serial = int(DiscoveryIdentityProof::httpSerialRequired);
        const int rejected = int(DiscoveryIdentityProof::rejected);
        QTest::newRow("fresh, same /24") << "192.168.1.20" << "192.168.1.5" << "" << true << health;
        // The serial proof is asked for although the claim announced none; the route alone calls
        // for it.
        QTest::newRow("fresh, routed private") << "10.2.0.20" << "192.168.1.5" << "" << true << serial;
        QTest::newRow("history without serial, same /24") << "192.168.1.20" << "192.168.1.5" << "" << false
                                                           << rejected;
        QTest::newRow("history with serial") << "192.168.1.20" << "192.168.1.5" << "S" << false << serial;
        QTest::newRow("no local address") << "192.168.1.20" << "" << "S" << true << rejected;
        QTest::newRow("public device") << "203.0.113.20" << "192.168.1.5" << "S" << true << rejected;
        // Sharing the first three octets, 203.0.113, does not help: a common /24 counts only for
        // private and loopback addresses.
        QTest::newRow("public, same public /24") << "203.0.113.20" << "203.0.113.5" << "S" << true << rejected;
        QTest::newRow("loopback fake player") << "127.0.0.9" << "127.0.0.1" << "" << true << health;
    }
    void policyChoosesTheProof() {
        QFETCH(QString, device);
        QFETCH(QString, local);
        QFETCH(QString, sn);
        QFETCH(bool, fresh);
        QFETCH(int, proof);
        using P = DiscoveryCandidateVerificationPolicy;
        // Empty cells become nullopt, so the policy sees a missing address or serial and not a
        // blank one.
        const auto route = P::routeFor(device, local.isEmpty() ? std::nullopt : std::optional<QString>(local));
        const auto got = P::proofFor(sn.isEmpty() ? std::nullopt : std::optional<QString>(sn),
                                     fresh ? DiscoveryCandidateOrigin::freshMdns
                                           : DiscoveryCandidateOrigin::persistedHistory,
                                     route);
        QCOMPARE(int(got), proof);
    }

    void serialsMatchIgnoringCaseAndBlanks() {
        // Only the left side has blanks and lower case here; the next line makes sure that
        // ignoring them does not go as far as matching different serials.
        QVERIFY(DiscoveryCandidateVerificationPolicy::serialMatches("  ab12", "AB12"));
        QVERIFY(!DiscoveryCandidateVerificationPolicy::serialMatches("AB12", "AB13"));
    }
};

QTEST_GUILESS_MAIN(TestDiscoveryDeviceRegistry)
#include "tst_discovery_device_registry.moc"
