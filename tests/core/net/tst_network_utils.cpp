/*
 * Exercises NetworkUtils in two ways. The address tests are plain calls on tables of interfaces
 * and IPv4 texts, with no network involved. The health, serial number and TCP tests run the real
 * requests against a FakePlayer, whose routes decide what each path answers and whose log shows
 * what was asked. Those calls return tasks, and QCoro::waitFor turns the event loop until they
 * finish. Health clients outlive a single call, so they are reset after each test.
 */
#include "fake_player.h"
#include "core/net/network_utils.h"
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

namespace {
// Builds an interface from text, so that the choice of address can be tested without depending on
// the machine's own interfaces.
NetworkInterfaceInfo nif(const QString& name, const QStringList& addresses) {
    NetworkInterfaceInfo n;
    n.name = name;
    for (const QString& a : addresses) n.addresses << QHostAddress(a);
    return n;
}
}  // namespace

class TestNetworkUtils : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and each data row, so the health clients used
    // with one FakePlayer are not carried into the next.
    void cleanup() { NetworkUtils::resetDeviceHttpHealthClients(); }

    void picksTheLocalAddress_data() {
        QTest::addColumn<QList<NetworkInterfaceInfo>>("interfaces");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("expected");
        const QList<NetworkInterfaceInfo> vpn{nif("en0", {"fe80::1", "192.168.1.5"}), nif("utun3", {"10.8.0.2"})};
        QTest::newRow("same /24 beats the preferred interface") << vpn << "10.8.0.9" << "10.8.0.2";
        QTest::newRow("preferred interface without target") << vpn << "" << "192.168.1.5";
        QTest::newRow("mobile data only") << QList{nif("rmnet_data0", {"10.20.30.40"})} << "" << "";
        QTest::newRow("bridge") << QList{nif("bridge100", {"192.168.2.1"})} << "" << "192.168.2.1";
        QTest::newRow("public address only") << QList{nif("eth0", {"203.0.113.7"})} << "" << "";
        QTest::newRow("docker before wlan: wlan preferred")
            << QList{nif("docker0", {"172.17.0.1"}), nif("wlan0", {"192.168.1.5"})} << "" << "192.168.1.5";
    }
    void picksTheLocalAddress() {
        QFETCH(QList<NetworkInterfaceInfo>, interfaces);
        QFETCH(QString, target);
        QFETCH(QString, expected);
        // No address is written as an empty text in the table, hence the value_or.
        QCOMPARE(NetworkUtils::localIPAddressFrom(interfaces, target).value_or(QString()), expected);
    }

    void classifiesAddresses_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("isPrivate");
        QTest::addColumn<bool>("localScope");
        for (const char* a : {"172.16.0.1", "172.31.255.255", "10.1.2.3", "192.168.0.1"})
            QTest::newRow(a) << a << true << true;
        for (const char* a : {"172.15.0.1", "172.32.0.1", "192.169.0.1", "8.8.8.8"})
            QTest::newRow(a) << a << false << false;
        for (const char* a : {"10.0.0.256", "10.0.0", "10.a.0.1", ""}) QTest::newRow(a) << a << false << false;
        // Loopback and link-local addresses are where the two classifiers part: local in scope,
        // but not private.
        QTest::newRow("loopback") << "127.0.0.5" << false << true;
        QTest::newRow("link-local") << "169.254.3.4" << false << true;
    }
    void classifiesAddresses() {
        QFETCH(QString, address);
        QFETCH(bool, isPrivate);
        QFETCH(bool, localScope);
        QCOMPARE(NetworkUtils::isPrivateIPv4(address), isPrivate);
        QCOMPARE(NetworkUtils::isLocalScopeIPv4(address), localScope);
    }

    void comparesSlash24s_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("same") << "192.168.1.5" << "192.168.1.200" << true;
        QTest::newRow("other") << "192.168.1.5" << "192.168.2.5" << false;
        // The third part is 1 in both texts, but "01" and "1" are not taken as the same, so
        // callers need to pass addresses in one canonical spelling.
        QTest::newRow("written differently") << "192.168.01.5" << "192.168.1.5" << false;
        QTest::newRow("part above 255") << "192.168.1.5" << "192.168.1.256" << false;
    }
    void comparesSlash24s() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(NetworkUtils::isSameSubnet24(a, b), same);
    }

    void sameSubnetCheckAllowsOnlyTheLocalSlash24() {
        // With no known local address there is nothing to compare with, so the check lets the
        // target through instead of blocking it.
        QVERIFY(NetworkUtils::sameSubnetCheckAllows(std::nullopt, "192.168.2.7"));
        QVERIFY(NetworkUtils::sameSubnetCheckAllows(QString("192.168.1.5"), "192.168.1.7"));
        QVERIFY(!NetworkUtils::sameSubnetCheckAllows(QString("192.168.1.5"), "192.168.2.7"));
    }

    void healthProbeFallsBackAndRemembersThePath() {
        FakePlayer player;
        QVERIFY(player.start());
        // A ping reply with code 0 does not count as healthy, so the first call has to go on to
        // /service/capabilities, where a protocolVersion is enough without any code.
        player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":0})"));
        player.setRoute("GET", "/service/capabilities", FakeReply::json(R"({"protocolVersion":2})"));
        auto first = NetworkUtils::isDeviceHttpServiceHealthy(player.host(), FakePlayer::kHttpPort, 2000);
        QVERIFY(QCoro::waitFor(first));
        // Empties the log so that the count below covers the second call alone: one request,
        // straight to the path that worked before.
        player.clearLog();
        auto second = NetworkUtils::isDeviceHttpServiceHealthy(player.host(), FakePlayer::kHttpPort, 2000);
        QVERIFY(QCoro::waitFor(second));
        QCOMPARE(player.requests().size(), 1);
        QCOMPARE(player.requests()[0].path, QString("/service/capabilities"));
    }

    void healthProbeReadsTheReply_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("healthy");
        QTest::newRow("code text 200") << "/service/ping" << FakeReply::json(R"({"code":"200"})") << true;
        QTest::newRow("ping without code") << "/service/ping" << FakeReply::json(R"({"ok":true})") << false;
        // On this path a data object is enough, even an empty one and without a code; the ping row
        // above shows that other fields do not replace the code there.
        QTest::newRow("current playing with data")
            << "/music/current_playlist/current_playing" << FakeReply::json(R"({"data":{}})") << true;
        // The HTTP status is judged as well as the body: code 200 inside a 500 reply does not make
        // the device healthy.
        QTest::newRow("HTTP 500") << "/service/ping" << FakeReply::withStatus(500, R"({"code":200})") << false;
        QTest::newRow("JSON array") << "/service/ping" << FakeReply::json("[1]") << false;
        QTest::newRow("not JSON") << "/service/ping" << FakeReply::json("pong") << false;
    }
    void healthProbeReadsTheReply() {
        QFETCH(QString, path);
        QFETCH(FakeReply, reply);
        QFETCH(bool, healthy);
        FakePlayer player;
        QVERIFY(player.start());
        player.setRoute("GET", path, reply);
        auto task = NetworkUtils::isDeviceHttpServiceHealthy(player.host(), FakePlayer::kHttpPort, 2000);
        QCOMPARE(QCoro::waitFor(task), healthy);
    }

    void healthProbeGivesUpWithinTwiceTheTimeout() {
        FakePlayer player;
        QVERIFY(player.start());
        player.setDefaultReply(FakeReply::hang());
        // With a time-out of 150 ms the whole call has 300 ms, which two hanging probes use up.
        auto task = NetworkUtils::isDeviceHttpServiceHealthy(player.host(), FakePlayer::kHttpPort, 150);
        QVERIFY(!QCoro::waitFor(task));
        // The fixed list of three shares a budget of twice the time-out: a third probe is never sent
        // (a slow machine may even leave no budget for the second).
        const qsizetype probes = player.requests().size();
        QVERIFY2(probes >= 1 && probes <= 2, qPrintable(QString::number(probes)));
    }

    // The answer comes in while the event loop is held past the time-out, so
    // the two are delivered in one turn: the probe ends once (a second wake
    // would resume a freed frame) and a later probe still works.
    void healthProbeWhoseAnswerMeetsItsTimeOutEndsOnce() {
        FakePlayer player;
        QVERIFY(player.start());
        // The held request stays unanswered until releaseHeld, which lets the test choose when the
        // answer is sent.
        player.setRoute("GET", "/service/ping", FakeReply::hold());
        QElapsedTimer t;
        t.start();
        auto task = NetworkUtils::isDeviceHttpServiceHealthy(player.host(), FakePlayer::kHttpPort, 1000);
        // (On a machine slow enough to time out first there is no race left to show.)
        QTRY_VERIFY(player.heldCount() == 1 || task.isReady());
        player.releaseHeld(FakeReply::json(R"({"code":200})"));
        for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();  // the fake's socket writes it out
        // If 40 ms have passed, this sleeps 1060 ms, so the loop resumes about 100 ms after the
        // 1000 ms time-out. The qMax matters because a negative rest cast to ulong would become an
        // enormous sleep.
        QThread::msleep(ulong(qMax<qint64>(0, 1100 - t.elapsed())));  // holds the loop; waits for nothing
        // The result is not checked, as either the answer or the time-out may win; what counts is
        // that the task ends.
        QCoro::waitFor(task);
        QVERIFY(task.isReady());
        // Replaces the holding route, which would leave the next probe waiting as well.
        player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
        auto again = NetworkUtils::isDeviceHttpServiceHealthy(player.host(), FakePlayer::kHttpPort, 2000);
        QVERIFY(QCoro::waitFor(again));
    }

    void readsTheSerialNumber_data() {
        QTest::addColumn<QByteArray>("capabilities");
        QTest::addColumn<QByteArray>("ping");
        QTest::addColumn<QString>("serial");
        // The code may be text as well as a number, and blanks around the serial number are
        // trimmed.
        QTest::newRow("data.deviceSn with blanks") << QByteArray(R"({"code":"200","data":{"deviceSn":" S-1 "}})")
                                                   << QByteArray() << "S-1";
        // A code of 0 marks the reply as failed, so its "sn" is ignored. No ping route is set
        // either, and the result is no serial number.
        QTest::newRow("business failure") << QByteArray(R"({"code":0,"sn":"S-2"})") << QByteArray() << "";
        // A reply without any code is still read, and an empty "sn" does not end the search: the
        // serial number inside data is taken next.
        QTest::newRow("empty sn, serialNumber in data")
            << QByteArray(R"({"sn":"","data":{"serialNumber":"S-3"}})") << QByteArray() << "S-3";
        QTest::newRow("falls back to ping") << QByteArray(R"({"code":1})") << QByteArray(R"({"device_sn":"S-4"})")
                                            << "S-4";
    }
    void readsTheSerialNumber() {
        QFETCH(QByteArray, capabilities);
        QFETCH(QByteArray, ping);
        QFETCH(QString, serial);
        FakePlayer player;
        QVERIFY(player.start());
        player.setRoute("GET", "/service/capabilities", FakeReply::json(capabilities));
        // An empty ping column means that the player gets no route for that path.
        if (!ping.isEmpty()) player.setRoute("GET", "/service/ping", FakeReply::json(ping));
        auto task = NetworkUtils::getDeviceHttpSerialNumber(player.host(), FakePlayer::kHttpPort, 2000);
        QCOMPARE(QCoro::waitFor(task).value_or(QString()), serial);
    }

    void tcpReachability() {
        FakePlayer player;
        QVERIFY(player.start());
        auto open = NetworkUtils::isTcpReachable(player.host(), FakePlayer::kHttpPort, 1000);
        QVERIFY(QCoro::waitFor(open));
        // With the listener gone, the same port refuses connections. The warning has to be
        // announced before the call that logs it, and Qt Test fails the test if it never appears.
        player.stopHttp();
        // A refused connection answers on the refusal, not at the time-out.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[NetworkUtils\\] TCP unreachable .* refused"));
        auto closed = NetworkUtils::isTcpReachable(player.host(), FakePlayer::kHttpPort, 30'000);
        QVERIFY(!QCoro::waitFor(closed));
    }
};

QTEST_GUILESS_MAIN(TestNetworkUtils)
#include "tst_network_utils.moc"
