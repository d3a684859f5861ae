/*
 * Tests the Wi-Fi list controller without QML, over the real FsapiService on a fake radio and DAC.
 * Each test scripts the DAC, starts the controller and drives fake time until loading ends, then
 * reads the networks or the error. The key press is what lets the listing finish, and it may be
 * given before or after the start.
 */
#include "ble_task_probe.h"
#include "app_localizations.h"
#include "data/services/ble/fsapi_service.h"
#include "fake_ble_central.h"
#include "fake_clock.h"
#include "fake_dac_ble_peripheral.h"
#include "presentation/screens/dac_setup/wifi_network_list_controller.h"
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

namespace {
const QString kWifiListDacId = QStringLiteral("AA:BB:CC:DD:EE:03");

struct ListPage {
    // Built from top to bottom: the service needs the central and the clock, the controller needs
    // the service.
    FakeClock clock;
    FakeBleCentral central{clock};
    FakeBleCentral::Peripheral& peripheral = central.addPeripheral(kWifiListDacId, "DAC-X1");
    FakeDacBlePeripheral dac{central, kWifiListDacId};
    FsapiService service{central, clock};
    // Held by pointer so that a test can destroy the controller while the radio and the service
    // live on.
    std::unique_ptr<WifiNetworkListController> controller =
        std::make_unique<WifiNetworkListController>(service, peripheral.device, S());

    bool drive(const std::function<bool()>& done, qint64 maxMs = 120'000) { return driveFakeTime(clock, done, maxMs); }
};
}  // namespace

class TestWifiNetworkListController : public QObject {
    Q_OBJECT
private slots:
    void listsTheNetworksOnceTheKeyIsPressed() {
        ListPage p;
        p.dac.addNetwork("Home", QByteArray(1, 1));
        p.dac.addNetwork("Cafe", QByteArray(1, 0));
        // Loading is already true before start, so a page shown early does not flash an empty
        // list.
        QVERIFY(p.controller->loading());
        QCOMPARE(p.controller->loadingText(), S().clickConnectOnDeviceToContinue());
        p.controller->start();
        QVERIFY(p.drive([&] { return p.controller->loadingText() == S().deviceSetupConfirmInstruction(); }));
        QVERIFY(p.controller->connected());
        p.dac.pressKey();
        QVERIFY(p.drive([&] { return !p.controller->loading(); }));
        QCOMPARE(p.controller->errorMessage(), QString());
        QCOMPARE(p.controller->networks().size(), 2);
        QCOMPARE(p.controller->networks().at(0).toMap().value("ssid").toString(), QString("Home"));
        QVERIFY(p.controller->networks().at(0).toMap().value("encrypted").toBool());
        QVERIFY(p.controller->showsOpenHotspotTip());

        QSignalSpy password(p.controller.get(), &WifiNetworkListController::openPassword);
        QSignalSpy open(p.controller.get(), &WifiNetworkListController::configureOpenNetwork);
        // The flag picks the signal: an encrypted network asks for the password page, an open one
        // for joining at once. Both calls store the name, so the second one, Cafe, remains.
        p.controller->selectNetwork("Home", true);
        p.controller->selectNetwork("Cafe", false);
        QCOMPARE(password.size(), 1);
        QCOMPARE(open.size(), 1);
        QCOMPARE(p.controller->selectedSsid(), QString("Cafe"));
    }

    void encryptedNetworksOnlyShowNoTip() {
        ListPage p;
        p.dac.addNetwork("Home", QByteArray(1, 1));
        // The fake DAC keeps an early press, so no wait for the instruction is needed.
        p.dac.pressKey();
        p.controller->start();
        QVERIFY(p.drive([&] { return !p.controller->loading(); }));
        QVERIFY(!p.controller->showsOpenHotspotTip());
    }

    void noKeyPressWithinAMinuteAsksToConfirmAndRetryStartsOver() {
        ListPage p;
        p.controller->start();
        // 90 s of fake time leave room beyond the minute that the controller waits for the key.
        QVERIFY(p.drive([&] { return !p.controller->loading(); }, 90'000));
        QCOMPARE(p.controller->errorMessage(), S().deviceSetupConfirmRequiredRetry());
        // Pressed before the retry, so the second round gets through; retry itself has to clear
        // the error and return to loading at once.
        p.dac.pressKey();
        p.controller->retry();
        QVERIFY(p.controller->loading());
        QCOMPARE(p.controller->errorMessage(), QString());
        QVERIFY(p.drive([&] { return !p.controller->loading(); }));
        QCOMPARE(p.controller->errorMessage(), QString());
    }

    void aFailedConnectShowsItsError() {
        ListPage p;
        p.peripheral.connectError = "le-connection-abort-by-local";
        p.controller->start();
        QVERIFY(p.drive([&] { return !p.controller->loading(); }));
        // The radio's own error text is passed on unchanged.
        QCOMPARE(p.controller->errorMessage(), QString("le-connection-abort-by-local"));
        QVERIFY(!p.controller->connected());
    }

    void leavingReleasesTheLink() {
        ListPage p;
        p.dac.pressKey();
        p.controller->start();
        QVERIFY(p.drive([&] { return !p.controller->loading(); }));
        QVERIFY(p.central.isConnected(kWifiListDacId));
        p.controller.reset();
        // Destroying the controller starts the release, which may still need a little fake time,
        // up to 1 s here.
        QVERIFY(p.drive([&] { return !p.central.isConnected(kWifiListDacId); }, 1'000));
    }
};

// No window is involved, so a core application is enough.
QTEST_GUILESS_MAIN(TestWifiNetworkListController)
#include "tst_wifi_network_list_controller.moc"
