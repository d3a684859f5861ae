/*
 * Checks the device provider's handling of saved players, its same-subnet test and its disconnect
 * signal, without a network. A fixture builds the provider on real preferences and an unopened
 * WebSocket service. Saved records must be stored before initialize() runs, as that is when the
 * cache is filled from them. The local address is injected through a callback, so the subnet
 * answer doesn't depend on the machine running the test.
 */
#include "data/repositories/device_repository.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/services/realtime/web_socket_service.h"
#include "fake_clock.h"
#include "platform/preferences_plugin.h"
#include "providers/device_provider.h"
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace {
// Builds one saved record. The serial and model keys are left out when empty rather than written
// as empty strings, so a record without a serial really lacks the field.
QJsonObject saved(const QString& name, const QString& address, const QString& sn = {}, const QString& model = {}) {
    QJsonObject o{{"name", name}, {"address", address}, {"port", 5000}, {"lastConnectedTime", "2026-01-01T10:00:00"}};
    if (!sn.isEmpty()) o.insert("sn", sn);
    if (!model.isEmpty()) o.insert("model", model);
    return o;
}

struct OlderProviderFixture {
    FakeClock clock;
    PreferencesPlugin store;
    PreferencesUtils prefs{store, clock};
    WebSocketService ws{clock, &store};
    DeviceRepository repository{nullptr, {}};  // never initialised here: no scanner needed
    std::unique_ptr<DeviceProvider> provider;
    // The provider keeps working with the members above, which are declared first and so outlive
    // it.
    OlderProviderFixture() { provider = std::make_unique<DeviceProvider>(repository, ws, prefs); }
    // Kept apart from the constructor so that a test can store records or set the address lookup
    // first.
    void initialize() { QCoro::waitFor(provider->initialize()); }
};
}  // namespace

class TestDeviceProvider : public QObject {
    Q_OBJECT
private slots:
    void theSavedDeviceCacheKeepsTheFirstRecordOfEachPlayer() {
        OlderProviderFixture f;
        // Four records give two entries. "Hall again" shares SN-1 with "Hall" and is dropped as
        // the later one, "Kitchen" has no serial and is keyed by its address, and "Desk DAC" with
        // model ZOD-D1 gets no entry.
        f.prefs.saveRecentDevices({saved("Hall", "192.168.1.20", "SN-1"), saved("Hall again", "192.168.1.21", "SN-1"),
                                   saved("Kitchen", "192.168.1.30"), saved("Desk DAC", "192.168.1.40", "SN-9", "ZOD-D1")});
        QCOMPARE(f.provider->webSocketMaxReconnectAttempts(), 0);
        QVERIFY(!f.provider->isConnected());
        f.initialize();
        const auto cache = f.provider->deviceCache();
        QCOMPARE(cache.size(), 2);
        QCOMPARE(cache[0].first, QString("sn:SN-1"));
        QCOMPARE(cache[0].second.name, QString("Hall"));
        QCOMPARE(cache[1].first, QString("addr:192.168.1.30"));
        // A cached player starts as offline: being saved says nothing about whether it can be
        // reached now.
        QVERIFY(!cache[1].second.isOnline);
        // The reconnect limit is 0 until initialisation raises it to 3, hence the check on both
        // sides of the call.
        QCOMPARE(f.provider->webSocketMaxReconnectAttempts(), 3);
    }

    void theSameSubnetCheckRefusesAnotherNetwork_data() {
        QTest::addColumn<QString>("local");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("same /24") << "192.168.1.5" << true;
        // An unknown local address does not refuse: the check blocks only when it can tell that
        // the networks differ.
        QTest::newRow("no LAN address") << "" << true;
        QTest::newRow("another network") << "10.0.0.5" << false;
    }
    void theSameSubnetCheckRefusesAnotherNetwork() {
        QFETCH(QString, local);
        QFETCH(bool, allowed);
        OlderProviderFixture f;
        // Captures the row's address by value, so the callback stays valid for as long as the
        // provider holds it. An empty text becomes nullopt, meaning no address was found.
        f.provider->setLocalAddressLookup([local](const QString&) {
            return local.isEmpty() ? std::nullopt : std::optional<QString>(local);
        });
        f.initialize();
        QCOMPARE(QCoro::waitFor(f.provider->checkSameSubnet("192.168.1.20")), allowed);
        // A status message appears exactly when the check refuses; an allowed address leaves none
        // behind.
        QCOMPARE(f.provider->statusMessage().has_value(), !allowed);
        if (!allowed) QCOMPARE(f.provider->diagnosticTcpReachable(), std::optional<bool>(false));
    }

    void disconnectClearsThePlaybackStateEvenWithoutADevice() {
        OlderProviderFixture f;
        f.initialize();
        QSignalSpy disconnected(f.provider.get(), &DeviceProvider::deviceDisconnected);
        // No device was ever connected, yet the signal must still come once, because listeners
        // rely on it to clear their playback state.
        f.provider->disconnectDevice();
        QCOMPARE(disconnected.size(), 1);
        QCOMPARE(f.provider->webSocketFailureCount(), 0);
    }

};

QTEST_GUILESS_MAIN(TestDeviceProvider)
#include "tst_device_provider.moc"
