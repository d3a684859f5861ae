/*
 * Plays BLE scans against a fake central and a fake clock, so adapter states, failures and
 * time-outs need no hardware. Each controller test builds its own Scan, starts it or provokes a
 * refusal, feeds adverts through the central and reads back the controller's list, flags and
 * signals. A scan start may complete later, so adverts are sent only once started() has returned
 * true. A separate table test checks the matching rule without a controller.
 */
#include "api_test_probes.h"
#include "data/services/ble/ble_service.h"
#include "data/services/ble/dac_ble_device_identity.h"
#include "fake_ble_central.h"
#include "fake_clock.h"
#include "presentation/screens/dac_setup/ble_device_scan_controller.h"
#include <QSignalSpy>
#include <QTest>

namespace {
// Every key in dataKeys gets the same one-byte payload, because these tests turn on which keys are
// present and not on their values.
BleScanResult advert(const QString& id, const QString& platformName, const QString& localName = {},
                     const QStringList& services = {}, const QStringList& dataKeys = {}) {
    BleScanResult r;
    r.device = BleDevice{id, platformName};
    r.localName = localName;
    r.serviceUuids = services;
    for (const QString& k : dataKeys) r.serviceData.insert(k, QByteArray(1, 1));
    return r;
}

// Member order matters: the central holds on to the clock and the controller to the central, so
// they are built in that order and destroyed in reverse.
struct Scan {
    FakeClock clock;
    FakeBleCentral central{clock};
    BleDeviceScanController controller{central};
    Scan() { controller.setUnnamedText("Unnamed Device"); }
    bool started() {
        controller.checkAndStartScan();
        // Runs the event loop until the central reports a scan. The limit is 10 s of real time,
        // not of the fake clock, and running out returns false, so callers wrap this in QVERIFY.
        return QTest::qWaitFor([&] { return central.isScanning(); }, 10'000);
    }
};
}  // namespace

class TestBleDeviceScanController : public QObject {
    Q_OBJECT
private slots:
    void recognisesDacsWaitingForSetUp_data() {
        QTest::addColumn<BleScanResult>("result");
        QTest::addColumn<QString>("advertisedName");
        QTest::addColumn<bool>("dac");
        const QString upper = BleService::kSetupServiceUuid.toUpper();
        QTest::newRow("brand in the system name") << advert("a", "My VesSany box") << "" << true;
        QTest::newRow("brand in the local name") << advert("a", "", "vessany-dac") << "" << true;
        // The result itself carries no name here; the brand reaches matches() only through its
        // second argument.
        QTest::newRow("brand in the advertised name") << advert("a", "") << "Vessany" << true;
        QTest::newRow("set-up service, any case") << advert("a", "Speaker", "", {upper}) << "" << true;
        // The id is a service data key wrapped in braces, with the service list empty, so both the
        // other spelling and the other source have to be accepted.
        QTest::newRow("set-up service in the data") << advert("a", "", "", {}, {"{" + BleService::kSetupServiceUuid + "}"}) << "" << true;
        QTest::newRow("another service") << advert("a", "Speaker", "", {"0000180f-0000-1000-8000-00805f9b34fb"}) << "" << false;
        QTest::newRow("nothing") << advert("a", "") << "" << false;
    }
    void recognisesDacsWaitingForSetUp() {
        QFETCH(BleScanResult, result);
        QFETCH(QString, advertisedName);
        QFETCH(bool, dac);
        QCOMPARE(DacBleDeviceIdentity::matches(result, advertisedName), dac);
    }

    void listsEachDacOnceInTheOrderFound() {
        LogCapture log;
        Scan s;
        s.central.addPeripheral("11:22", "");
        QVERIFY(s.started());
        QVERIFY(s.controller.scanning());
        // Has no name at all, so only the service data key qualifies it, and its label has to be
        // put together from the unnamed text and the id.
        const auto nameless = advert("11:22", "", "", {}, {BleService::kSetupServiceUuid});
        s.central.advertise(advert("33:44", "Phone"));
        s.central.advertise(nameless);
        s.central.advertise(advert("55:66", "VESSANY DAC-X1"));
        s.central.advertise(nameless);  // delivered again: listed once
        // Four adverts leave two entries: "Phone" has neither brand nor service, and the second
        // delivery of 11:22 adds nothing.
        QCOMPARE(s.controller.deviceCount(), 2);
        QCOMPARE(s.controller.devices().at(0).toMap().value("label").toString(), QString("Unnamed Device (11:22)"));
        QCOMPARE(s.controller.devices().at(1).toMap().value("label").toString(), QString("VESSANY DAC-X1"));
        QCOMPARE(log.lines().filter("发现设备 11:22").size(), 1);  // logged again only when it changes
        auto renamed = nameless;
        // Only the local name changes while the id stays the same, which is enough for a second
        // log line.
        renamed.localName = "DAC";
        s.central.advertise(renamed);
        QCOMPARE(log.lines().filter("发现设备 11:22").size(), 2);
    }

    void endsAfterTenSecondsWithWhatItFound() {
        Scan s;
        QVERIFY(s.started());
        QSignalSpy scanning(&s.controller, &BleDeviceScanController::scanningChanged);
        // Stops 1 ms short of the limit, so the next step of 1 ms lands exactly on 10,000 and pins
        // the boundary from both sides.
        s.clock.advance(9'999);
        QVERIFY(s.controller.scanning());
        s.clock.advance(1);
        QTRY_VERIFY_WITH_TIMEOUT(!s.controller.scanning(), 10'000);
        QCOMPARE(s.controller.deviceCount(), 0);
    }

    void bluetoothOffStartsNoScan() {
        Scan s;
        s.central.setAdapterOn(false);
        QSignalSpy off(&s.controller, &BleDeviceScanController::bluetoothOff);
        s.controller.checkAndStartScan();
        // Checked without running the event loop, so the signal has to be emitted inside
        // checkAndStartScan() itself.
        QCOMPARE(off.size(), 1);
        QCOMPARE(s.central.scanStarts(), 0);
        QVERIFY(s.controller.scanning());  // the searching view stays behind the dialog
        // Switched on, the next try scans: a start left over from the first would come before it.
        s.central.setAdapterOn(true);
        QVERIFY(s.started());
        QCOMPARE(s.central.scanStarts(), 1);
    }

    void noAdapterIsUnavailableNotOff() {
        Scan s;
        s.central.adapterPresent = false;
        // The adapter is both absent and off, so the test settles which of the two is reported:
        // absence wins.
        s.central.setAdapterOn(false);
        QSignalSpy off(&s.controller, &BleDeviceScanController::bluetoothOff);
        QSignalSpy unavailable(&s.controller, &BleDeviceScanController::bluetoothUnavailable);
        s.controller.checkAndStartScan();
        QCOMPARE(unavailable.size(), 1);
        QCOMPARE(off.size(), 0);
        QCOMPARE(s.central.scanStarts(), 0);
    }

    void aFailedScanKeepsItsDevicesAndIgnoresLateResults() {
        Scan s;
        QVERIFY(s.started());
        s.central.advertise(advert("55:66", "Vessany"));
        QSignalSpy failed(&s.controller, &BleDeviceScanController::scanFailed);
        s.central.failScan("adapter reset");
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), QString("adapter reset"));
        QVERIFY(!s.controller.scanning());
        // The name carries the brand, so the matching rule is not what keeps this device out; the
        // count stays at 1 because the scan has ended.
        s.central.advertise(advert("77:88", "Vessany 2"));
        QCOMPARE(s.controller.deviceCount(), 1);
    }

    void aStartFailureIsReported() {
        Scan s;
        s.central.startScanError = "org.bluez.Error.NotReady";
        QSignalSpy failed(&s.controller, &BleDeviceScanController::scanFailed);
        s.controller.checkAndStartScan();
        // The failure may arrive through the event loop, hence the polling, unlike the adapter
        // checks, which report at once.
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10'000);
        QVERIFY(!s.controller.scanning());
    }

    void rescanClearsTheListAndStartsAgain() {
        Scan s;
        QVERIFY(s.started());
        s.central.advertise(advert("55:66", "Vessany"));
        QCOMPARE(s.controller.deviceCount(), 1);
        s.controller.checkAndStartScan();
        // The old list has to be gone as soon as the call returns, before the second scan is known
        // to be running.
        QCOMPARE(s.controller.deviceCount(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(s.central.scanStarts(), 2, 10'000);
        QVERIFY(s.controller.scanning());
        // One start per rescan: a third one, once running, is the third start.
        s.controller.checkAndStartScan();
        // Waiting for at least 3 lets a surplus start through to the exact comparison below, which
        // then shows the real count.
        QTRY_VERIFY_WITH_TIMEOUT(s.central.scanStarts() >= 3 && s.central.isScanning(), 10'000);
        QCOMPARE(s.central.scanStarts(), 3);
    }
};

// Supplies a QCoreApplication, whose event loop the waits above depend on, without needing a
// display.
QTEST_GUILESS_MAIN(TestBleDeviceScanController)
#include "tst_ble_device_scan_controller.moc"
