/*
 * Builds a DeviceSession over the loopback fixture with a replaced LAN address lookup, then checks
 * what initialize() makes of the stored device records and of that address. Records go into the
 * preferences before initialize() runs, because the cache is read back after it.
 */
#include "loopback_session.h"
#include <QJsonObject>
#include <QTest>

// What the session keeps from the older provider: the saved-player cache the
// splash reads and the same-subnet check the WebSocket client runs.
namespace {
QJsonObject saved(const QString& name, const QString& address, const QString& sn = {}, const QString& model = {}) {
    QJsonObject o{{"name", name}, {"address", address}, {"port", 5000}, {"lastConnectedTime", "2026-01-01T10:00:00"}};
    // Serial and model become keys only when given, so a record without a serial lacks the key
    // altogether.
    if (!sn.isEmpty()) o.insert("sn", sn);
    if (!model.isEmpty()) o.insert("model", model);
    return o;
}

// A session whose LAN address lookup answers `local` (none when empty).
struct SavedFixture : LoopbackSession {
    explicit SavedFixture(const QString& local = QStringLiteral("127.0.0.1")) {
        // Destroys the base fixture's session first; the assignment below would otherwise build
        // the second session on the same api and ws while the first still lives.
        session.reset();
        DeviceSession::Network net;
        net.localAddress = [local](const QString&) {
            return local.isEmpty() ? std::nullopt : std::optional<QString>(local);
        };
        session = std::make_unique<DeviceSession>(*api, *ws, router, *scanner, prefs, clock, nullptr, net);
    }
    void initialize() { QVERIFY(QCoro::waitFor(session->initialize())); }
};
}  // namespace

class TestDeviceSessionSaved : public QObject {
    Q_OBJECT
private slots:
    void theSavedDeviceCacheKeepsTheFirstRecordOfEachPlayer() {
        SavedFixture f;
        // Four records leave two entries: the second SN-1 record loses to the first, and the only
        // record with a model is absent as well.
        f.prefs.saveRecentDevices({saved("Hall", "192.168.1.20", "SN-1"), saved("Hall again", "192.168.1.21", "SN-1"),
                                   saved("Kitchen", "192.168.1.30"), saved("Desk DAC", "192.168.1.40", "SN-9", "ZOD-D1")});
        QCOMPARE(f.session->webSocketMaxReconnectAttempts(), 0);
        QVERIFY(!f.session->hasCurrentDevice());
        f.initialize();
        const auto cache = f.session->savedDeviceCache();
        QCOMPARE(cache.size(), 2);
        QCOMPARE(cache[0].first, QString("sn:SN-1"));
        QCOMPARE(cache[0].second.name, QString("Hall"));
        QCOMPARE(cache[1].first, QString("addr:192.168.1.30"));
        QVERIFY(!cache[1].second.isOnline);
        QCOMPARE(f.session->webSocketMaxReconnectAttempts(), 3);
    }

    void theSameSubnetCheckRefusesAnotherNetwork_data() {
        QTest::addColumn<QString>("local");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("same /24") << "192.168.1.5" << true;
        QTest::newRow("no LAN address") << "" << true;
        QTest::newRow("another network") << "10.0.0.5" << false;
    }
    void theSameSubnetCheckRefusesAnotherNetwork() {
        QFETCH(QString, local);
        QFETCH(bool, allowed);
        SavedFixture f(local);
        f.initialize();
        QCOMPARE(QCoro::waitFor(f.session->checkSameSubnet("192.168.1.20")), allowed);
        // A refusal also leaves a status message; an allowed address leaves none.
        QCOMPARE(f.session->linkStatusMessage().has_value(), !allowed);
        if (!allowed) QCOMPARE(f.session->diagnosticTcpReachable(), std::optional<bool>(false));
    }
};

QTEST_MAIN(TestDeviceSessionSaved)
#include "tst_device_session_saved.moc"
