/*
 * Tests the password controller from a confirmed Bluetooth link to the end of the hand-over,
 * without QML. The tests that need one get a connected, confirmed DAC from connectConfirmed, call
 * the controller, and drive fake time until a succeeded or failed signal arrives. What went to the
 * DAC is read from its frames, what went to the LAN side from the hand-over's list of calls.
 */
#include "ble_task_probe.h"
#include "app_localizations.h"
#include "data/services/ble/fsapi_service.h"
#include "fake_ble_central.h"
#include "fake_clock.h"
#include "fake_dac_setup_hand_over.h"
#include "fake_dac_ble_peripheral.h"
#include "presentation/screens/dac_setup/wifi_password_controller.h"
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

namespace {
const QString kDacAddress = QStringLiteral("AA:BB:CC:DD:EE:04");

using FakeHandOver = FakeDacSetupHandOver;

struct PasswordPage {
    // Order matters here too: the controller refers to the service and the hand-over, and the
    // spies to the controller, so they are built after what they use and destroyed before it.
    FakeClock clock;
    FakeBleCentral central{clock};
    FakeBleCentral::Peripheral& peripheral = central.addPeripheral(kDacAddress, "DAC-X1");
    FakeDacBlePeripheral dac{central, kDacAddress};
    FsapiService service{central, clock};
    FakeHandOver handOver;
    WifiPasswordController controller{service, handOver, peripheral.device, "Home", "DAC-X1", S()};
    QSignalSpy failed{&controller, &WifiPasswordController::failed};
    QSignalSpy succeeded{&controller, &WifiPasswordController::succeeded};

    bool drive(const std::function<bool()>& done, qint64 maxMs = 120'000) { return driveFakeTime(clock, done, maxMs); }
    // Brings the link to the state in which the DAC waits for its Wi-Fi data. False means that
    // connecting or confirming did not happen in the time allowed.
    bool connectConfirmed() {
        bool ok = false;
        // The lambda captures nothing on purpose. It is a temporary that is gone after this
        // statement, while the coroutine may still be suspended; parameters live on in the
        // coroutine's frame, captures would not.
        [](FsapiService& s, BleDevice d, bool& out) -> QCoro::Task<> { out = (co_await s.connect(d)).ok(); }(
            service, peripheral.device, ok);
        // A connect that fails leaves ok false, so the drive runs to its limit and the failure is
        // reported here.
        if (!drive([&] { return ok; })) return false;
        dac.pressKey();
        const bool confirmed = drive([&] { return service.currentSetupState() == SetupState::WaitForWifi; });
        // Drops the frames of connecting and confirming, so that a test sees just what the
        // controller sends.
        dac.frames.clear();
        return confirmed;
    }
    // Connecting stays true after a success, so waiting for it to end would miss that case; the
    // success signal is checked as well.
    bool settled() { return drive([&] { return !controller.connecting() || !succeeded.isEmpty(); }); }
};
}  // namespace

class TestWifiPasswordController : public QObject {
    Q_OBJECT
private slots:
    void joinsRegistersAndConnects() {
        PasswordPage p;
        QVERIFY(p.connectConfirmed());
        p.handOver.ready = DacSetupHandOver::Ready{"192.168.1.10", 80, "http"};
        p.controller.connectWifi("  pass word  ");
        // True as soon as connectWifi returns, before any fake time has passed.
        QVERIFY(p.controller.connecting());
        QVERIFY(p.drive([&] { return !p.succeeded.isEmpty(); }));
        QCOMPARE(p.succeeded.at(0).at(0).toString(), QString("192.168.1.10"));
        QCOMPARE(p.dac.passphrase, QString("  pass word  "));  // written as typed
        QVERIFY(p.dac.log().contains("SET netRemote.sys.mode ffffffff"));
        QVERIFY(!p.central.isConnected(kDacAddress));
        QCOMPARE(p.handOver.calls, QStringList({"ready 192.168.1.10 DAC-X1", "register 192.168.1.10 DAC-X1 80 Home", "reload",
                                                "release player", "connect"}));
        QVERIFY(p.controller.connecting());  // stays behind the success dialog
    }

    void anOpenNetworkJoinsWithoutAKey() {
        PasswordPage p;
        QVERIFY(p.connectConfirmed());
        p.controller.connectOpenNetwork();
        QVERIFY(p.drive([&] { return !p.succeeded.isEmpty(); }));
        QVERIFY(p.dac.passphrase.isEmpty());
        const QStringList log = p.dac.log();
        QVERIFY(!log.isEmpty());
        // The loop would pass on an empty log, which is why the log is checked for content first.
        for (const QString& line : log) QVERIFY2(!line.contains("rsa."), qPrintable(line));
        QCOMPARE(p.handOver.calls.last(), QString("connect"));
    }

    void aBlankPassphraseSendsNothing() {
        PasswordPage p;
        QVERIFY(p.connectConfirmed());
        QSignalSpy required(&p.controller, &WifiPasswordController::passphraseRequired);
        // Refused within the call: the signal is counted directly afterwards, with no time driven.
        p.controller.connectWifi("   ");
        QCOMPARE(required.size(), 1);
        QVERIFY(!p.controller.connecting());
        // The condition never holds, so this just lets a second of fake time pass, in which a late
        // frame would show up.
        p.drive([] { return false; }, 1'000);
        QVERIFY(p.dac.frames.isEmpty());
    }

    void aFailedJoinSaysConnectionFailed() {
        PasswordPage p;
        QVERIFY(p.connectConfirmed());
        // Keeps the fake from joining when the settings are committed; the connection status set
        // next is what the controller reads and reports as a failed connection.
        p.dac.joinOnCommit = false;
        p.dac.setNumber("netRemote.sys.net.wlan.connectionstatus", 3);
        p.controller.connectWifi("secret123");
        QVERIFY(p.settled());
        QCOMPARE(p.failed.at(0).at(0).toString(), S().connectionFailed());
        QVERIFY(p.central.isConnected(kDacAddress));  // the link stays for another try
    }

    void anUnconfirmedSetupIsExplained() {
        PasswordPage p;
        bool ok = false;
        // Connects as connectConfirmed does but leaves the key unpressed, so the DAC has not been
        // confirmed when the passphrase is sent.
        [](FsapiService& s, BleDevice d, bool& out) -> QCoro::Task<> { out = (co_await s.connect(d)).ok(); }(
            p.service, p.peripheral.device, ok);
        QVERIFY(p.drive([&] { return ok; }));
        p.controller.connectWifi("secret123");
        QVERIFY(p.settled());
        // The message has two parts, the general failure and its reason, joined by a colon.
        QCOMPARE(p.failed.at(0).at(0).toString(), S().networkConfigFailed() + ": " + S().deviceSetupConfirmRequiredRetry());
    }

    void aRetryAfterAFailedRegistrationStartsFromTheLan() {
        PasswordPage p;
        QVERIFY(p.connectConfirmed());
        p.handOver.registers = false;
        p.controller.connectWifi("secret123");
        QVERIFY(p.settled());
        QCOMPARE(p.failed.at(0).at(0).toString(), S().deviceConnectedWifiSaveFailed());  // the IP was read
        // The DAC is on the Wi-Fi by now, so the Bluetooth link was released although the run
        // failed; a retry cannot count on it.
        QVERIFY(p.controller.linkReleased());
        // The count is kept instead of clearing the frames: an equal count after the retry proves
        // that it sent nothing.
        const auto framesBefore = p.dac.frames.size();
        p.handOver.registers = true;
        p.handOver.calls.clear();
        p.controller.connectWifi("secret123");
        QVERIFY(p.drive([&] { return !p.succeeded.isEmpty(); }));
        QCOMPARE(p.dac.frames.size(), framesBefore);  // nothing more over Bluetooth
        QCOMPARE(p.handOver.calls.first(), QString("ready 192.168.1.10 DAC-X1"));
        QCOMPARE(p.succeeded.at(0).at(0).toString(), QString("192.168.1.10"));
    }

    void noAddressAndAFailedConnectAreReported() {
        PasswordPage p;
        QVERIFY(p.connectConfirmed());
        // Four zero bytes are read as no address, so the first failure says that there is none
        // instead of blaming the save.
        p.dac.ipBytes = QByteArray(4, '\0');
        p.handOver.registers = false;
        p.controller.connectWifi("secret123");
        QVERIFY(p.settled());
        QCOMPARE(p.failed.at(0).at(0).toString(), S().deviceConnectedWifiNoIp());
        p.handOver.registers = true;
        p.handOver.ready = DacSetupHandOver::Ready{"192.168.1.30", 80, "http"};  // found on the LAN after all
        p.handOver.connectError = "";
        p.controller.connectWifi("secret123");
        // The spy still holds the first failure, so the second run is over when the count reaches
        // 2, and its message is at index 1.
        QVERIFY(p.drive([&] { return p.failed.size() == 2; }));
        QCOMPARE(p.failed.at(1).at(0).toString(), S().connectionFailed());
    }
};

QTEST_GUILESS_MAIN(TestWifiPasswordController)
#include "tst_wifi_password_controller.moc"
