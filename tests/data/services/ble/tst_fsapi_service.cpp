/*
 * Runs FsapiService through a Wi-Fi setup over BLE against a fake DAC, with time moved by the
 * tests instead of passing by itself. Setup wires clock, central, peripheral, fake and service
 * together; run() starts a coroutine and drives the fake clock until a result is there. Tests then
 * compare that result with the fake's log of received commands. A network can be configured once
 * the link is up and the key press is confirmed, so connectConfirmed() does both and empties the
 * recorded frames. Waiting times are read from the same fake clock.
 */
#include "api_test_probes.h"
#include "ble_task_probe.h"
#include "data/services/ble/fsapi_service.h"
#include "fake_ble_central.h"
#include "fake_clock.h"
#include "fake_dac_ble_peripheral.h"
#include <QCoreApplication>
#include <QTest>

namespace {
// The peripheral and the fake DAC are both registered under this id, so the fake answers for the
// device that the service connects to.
const QString kFsapiPeripheralId = QStringLiteral("AA:BB:CC:DD:EE:02");
const QString kSetupState = QStringLiteral("netRemote.sys.setup.state");

// Declaration order matters, because members are initialised in this order: central takes the
// clock, peripheral and dac take central, and service takes both. Destruction runs the other way
// round, so the service goes before the objects it refers to.
struct Setup {
    FakeClock clock;
    FakeBleCentral central{clock};
    FakeBleCentral::Peripheral& peripheral = central.addPeripheral(kFsapiPeripheralId, "DAC-X1");
    FakeDacBlePeripheral dac;
    FsapiService service{central, clock};

    explicit Setup(int keyBits = 2048) : dac(central, kFsapiPeripheralId, keyBits) { peripheral.mtu = 185; }

    // The limit counts milliseconds of the fake clock. The return value tells whether done came
    // true within it, so a test can fail on a step that hangs.
    bool drive(const std::function<bool()>& done, qint64 maxMs = 200'000) { return driveFakeTime(clock, done, maxMs); }
    template <class T>
    T run(QCoro::Task<T> task, qint64 maxMs = 200'000) {
        // The probe holds an optional that is filled when the task ends. If the time runs out, the
        // warning is logged and a default T is returned, for example false or an empty list, so a
        // hanging task shows up as a wrong value and not as a blocked test.
        auto r = startProbe(std::move(task));
        if (!drive([&] { return r->has_value(); }, maxMs)) qWarning("the task did not finish");
        return r->value_or(T{});
    }
    bool connectConfirmed() {
        if (!run(service.connect(peripheral.device)).ok()) return false;
        // The key is pressed after connect() has succeeded, and the state is then awaited, since
        // the service learns of the press through the DAC and not from this call.
        dac.pressKey();
        const bool confirmed = drive([&] { return service.currentSetupState() == SetupState::WaitForWifi; });
        // Frames from connecting and confirming are dropped, so the logs compared in the tests
        // begin with the first command of the call under test. The list is cleared even if
        // confirmation failed.
        dac.frames.clear();
        return confirmed;
    }
};

// The variant holds a QByteArray, not a number, which is how the parser tells the two kinds of
// field apart. The length ends at the first zero byte, so a field containing one can't be made
// here.
QVariant bytesField(const char* text) {
    return QByteArray(text);
}
}  // namespace

class TestFsapiService : public QObject {
    Q_OBJECT
private slots:
    void writesTheNetworkWithTheEncryptedPassphrase() {
        // Declared before Setup so that it also captures what is logged while connecting, and is
        // destroyed last.
        LogCapture log;
        Setup s;
        s.dac.notifyChunk = 20;  // the key arrives in many notifications
        QVERIFY(s.connectConfirmed());
        const QString passphrase = QStringLiteral("correct horse 42");
        const auto configured = s.run(s.service.configureWifiNetwork("Home", passphrase));
        // error() is asked for only on a failed outcome; the condition inside the message guards
        // the successful case.
        QVERIFY2(configured.ok(), qPrintable(configured.ok() ? QString() : configured.error().text()));
        // The order is part of the contract: interface on, RSA status and key read, passphrase
        // written, then the SSID, then the commit that ends the sequence. The SSID travels as the
        // hex of its bytes, so "Home" is 48 6f 6d 65. The passphrase entry is logged without a
        // value.
        QCOMPARE(s.dac.log(), QStringList({"SET netRemote.sys.net.wlan.interfaceEnable 01", "GET netRemote.sys.rsa.status",
                                           "GET netRemote.sys.rsa.publicKey", "SET netRemote.sys.net.wlan.setPassphrase",
                                           "SET netRemote.sys.net.wlan.setSSID 486f6d65",
                                           "SET netRemote.sys.net.commitChanges 01"}));
        // An RSA block is as long as the modulus: 2048 bits are 256 bytes, and two hex digits for
        // each make 512. The 1024-bit test gets 256 by the same sum.
        QCOMPARE(s.dac.cipherText.size(), 512);
        QCOMPARE(s.dac.passphrase, passphrase);
        QVERIFY(s.run(s.service.waitForWifiConnection()));
        QCOMPARE(s.run(s.service.waitForDeviceIP()), std::optional<QString>("192.168.1.10"));
        // Emptied again, so that the next log holds just what leaving setup mode sends.
        s.dac.frames.clear();
        QVERIFY(*s.run(s.service.exitSetupMode()));
        QCOMPARE(s.dac.log(), QStringList{"SET netRemote.sys.mode ffffffff"});
        // Neither the passphrase nor the start of its encrypted form may reach the log. The first
        // 32 characters are enough to recognise the cipher text even if a line cuts it short.
        for (const QString& line : log.lines()) {
            QVERIFY2(!line.contains(passphrase), qPrintable(line));
            QVERIFY2(!line.contains(s.dac.cipherText.left(32)), qPrintable(line));
        }
        // Shows that the capture did receive the service's lines; with an empty log the loop above
        // would pass without checking anything.
        QVERIFY(log.contains("[DAC] "));
    }

    // An empty passphrase means an open network: the RSA status, the key and the passphrase write
    // drop out, while the other three commands keep their order.
    void openNetworkSkipsTheKey() {
        Setup s;
        QVERIFY(s.connectConfirmed());
        QVERIFY(s.run(s.service.configureWifiNetwork("Cafe", "")).ok());
        QCOMPARE(s.dac.log(), QStringList({"SET netRemote.sys.net.wlan.interfaceEnable 01",
                                           "SET netRemote.sys.net.wlan.setSSID 43616665",
                                           "SET netRemote.sys.net.commitChanges 01"}));
    }

    void acceptsA1024BitKey() {
        Setup s(1024);
        QVERIFY(s.connectConfirmed());
        QVERIFY(s.run(s.service.configureWifiNetwork("Home", "secret123")).ok());
        QCOMPARE(s.dac.cipherText.size(), 256);
        QCOMPARE(s.dac.passphrase, QString("secret123"));
    }

    // Keys are written as exponent:modulus, both in hex. From "512 bits" on, the rows are well
    // formed and break one rule each, so a failing row points to the check that was lost.
    void refusesKeysThatProtectNothing_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("tiny") << "3:F";
        QTest::newRow("three parts") << "3:F:F";
        QTest::newRow("not hex") << "10001:XYZ";
        // 127 digits F and a final 1 are 128 hex digits, 512 bits, and the modulus is odd, so its
        // length is the one thing wrong with it.
        QTest::newRow("512 bits") << "10001:" + QString("F").repeated(127) + "1";
        // 256 digits give the full 1024 bits, but the last digit E makes the number even. A
        // product of two odd primes can't be even.
        QTest::newRow("even modulus") << "10001:" + QString("F").repeated(255) + "E";
        QTest::newRow("exponent 1") << "1:" + QString("F").repeated(256);
        QTest::newRow("exponent 2") << "2:" + QString("F").repeated(256);
        // The length has to be counted from the highest set bit, not from the digits: after the
        // zeros, 7 gives 3 bits and 255 digits F give 1020, together 1023.
        QTest::newRow("1023 bits, zeros in front") << "10001:00" + QString("7") + QString("F").repeated(255);
    }
    void refusesKeysThatProtectNothing() {
        QFETCH(QString, key);
        Setup s;
        // Replaces the key that the fake would hand out; the rest of the exchange stays normal, so
        // the refusal comes from the key alone.
        s.dac.setValue("netRemote.sys.rsa.publicKey", key.toLatin1());
        QVERIFY(s.connectConfirmed());
        const auto r = s.run(s.service.configureWifiNetwork("Home", "secret123"));
        QCOMPARE(r.error().text(), QString("FsapiException: 无法获取RSA公钥"));
        QCOMPARE(s.dac.log().last(), QString("GET netRemote.sys.rsa.publicKey"));  // nothing written after it
    }

    // The rows hold letters outside ASCII and a control character. Each has eight characters or
    // more, so none of them is refused for being short.
    void refusesPassphrasesTheDacCannotTake_data() {
        QTest::addColumn<QString>("passphrase");
        QTest::newRow("umlaut") << "pässword";
        QTest::newRow("chinese") << "密码12345678";
        QTest::newRow("tab") << "pass\tword";
    }
    void refusesPassphrasesTheDacCannotTake() {
        QFETCH(QString, passphrase);
        Setup s;
        QVERIFY(s.connectConfirmed());
        const auto r = s.run(s.service.configureWifiNetwork("Home", passphrase));
        QVERIFY(!r.ok());
        QVERIFY(r.error().message.contains("WiFi密码写入失败"));
        // The check comes before the first write: not even the command that enables the interface
        // has gone out, so the DAC is left as it was.
        QVERIFY(s.dac.frames.isEmpty());
    }

    // States 2, 3 and 5 end the wait with true, even 3, which the row calls an invalid key. 0 and
    // 1 lie below the range and 7 above it, and these keep the service waiting until its time is
    // up.
    void waitsForTheKeyUntilStateTwoToFive_data() {
        QTest::addColumn<int>("notified");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("wait for wifi") << 2 << true;
        QTest::newRow("invalid key") << 3 << true;
        QTest::newRow("done") << 5 << true;
        QTest::newRow("not done") << 0 << false;
        QTest::newRow("key press") << 1 << false;
        QTest::newRow("unknown") << 7 << false;
    }
    void waitsForTheKeyUntilStateTwoToFive() {
        QFETCH(int, notified);
        QFETCH(bool, confirmed);
        Setup s;
        QVERIFY(s.run(s.service.connect(s.peripheral.device)).ok());
        // The stored value and the notification carry the same number, so the result doesn't
        // depend on which of the two the service looks at.
        s.dac.setNumber(kSetupState, quint32(notified));
        s.dac.notifyValue(kSetupState, QByteArray(1, char(notified)));
        const qint64 start = s.clock.nowMs();
        QCOMPARE(s.run(s.service.waitForSetupReadyForWifiList(5'000)), confirmed);
        // An unconfirmed state must not end the wait early: false may come only after the full
        // 5,000 ms.
        if (!confirmed) QVERIFY(s.clock.nowMs() - start >= 5'000);
    }

    void entersSetupModeByItsListedKey() {
        Setup s;
        QVERIFY(s.run(s.service.connect(s.peripheral.device)).ok());
        s.dac.frames.clear();
        QVERIFY(s.run(s.service.enterSetupMode()));
        // The list is walked entry by entry: the first request carries ffffffff, the next ones the
        // key received last, 0 and then 1. The answer after 1 is the wanted mode with key 2, and
        // that key is what gets written to sys.mode.
        QCOMPARE(s.dac.log(), QStringList({"GET netRemote.sys.setup.keyconfirm", "SET netRemote.sys.net.wlan.scan 01",
                                           "LIST netRemote.sys.caps.validModes ffffffff",
                                           "LIST netRemote.sys.caps.validModes 00000000",
                                           "LIST netRemote.sys.caps.validModes 00000001",
                                           "SET netRemote.sys.mode 00000002"}));
        QCOMPARE(quint8(s.dac.frames.at(2).at(1)), quint8(100));  // the mode walk counts from 100
        // Without its last entry the list no longer offers the mode, so entering must fail instead
        // of writing a remembered key.
        s.dac.validModes.removeLast();
        QVERIFY(!s.run(s.service.enterSetupMode()));
    }

    void readsTheAddressLastByteFirst() {
        Setup s;
        QVERIFY(s.connectConfirmed());
        // The bytes 0a 01 a8 c0 read from the back are c0 a8 01 0a, that is 192.168.1.10.
        s.dac.setValue("netRemote.sys.net.wlan.ip", QByteArray::fromHex("0a01a8c0"));
        QCOMPARE(s.run(s.service.getDeviceIP()), std::optional<QString>("192.168.1.10"));
        s.dac.setValue("netRemote.sys.net.wlan.ip", QByteArray(4, '\0'));
        const qint64 start = s.clock.nowMs();
        QCOMPARE(s.run(s.service.waitForDeviceIP()), std::nullopt);
        QVERIFY(s.clock.nowMs() - start >= 8'000);
    }

    void aDisconnectEndsTheJoinWaitWithFalse() {
        Setup s;
        QVERIFY(s.connectConfirmed());
        s.dac.setNumber("netRemote.sys.net.wlan.connectionstatus", 9);  // unknown: idle, polling goes on
        auto joined = startProbe(s.service.waitForWifiConnection());
        // Two frames show that the polling is really under way before the link is cut.
        QVERIFY(s.drive([&] { return s.dac.frames.size() >= 2; }));
        // Started as a second probe beside the pending wait, so that both coroutines advance in
        // the same drive() call.
        auto gone = startProbe(s.service.disconnect());
        QVERIFY(s.drive([&] { return joined->has_value(); }, 70'000));
        QCOMPARE(joined->value(), false);
        // The probe's optional is filled, so the disconnect itself has finished too.
        QVERIFY(*gone);
        QVERIFY(!s.service.isConnected());
    }

    void readsNetworkFields_data() {
        QTest::addColumn<QVariantList>("fields");
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<bool>("encrypted");
        // The name is decoded from hex only if the result is printable text: 414243 becomes "ABC",
        // while 1234 would give the control byte 0x12 and stays as it is. Three digits can't be
        // whole bytes, so "ABC" stays too.
        QTest::newRow("hex text decoded") << QVariantList{bytesField("414243"), qint64(1), qint64(0)} << "ABC" << true;
        QTest::newRow("hex not printable") << QVariantList{bytesField("1234"), qint64(0), qint64(0)} << "1234" << false;
        QTest::newRow("odd length") << QVariantList{bytesField("ABC"), qint64(0), qint64(0)} << "ABC" << false;
        // The first field is a number here, not bytes. It gives an empty name, not the letter "A"
        // that 65 would stand for.
        QTest::newRow("one byte") << QVariantList{qint64(65), qint64(0)} << "" << false;
        // The byte e9 at the end is not valid UTF-8, so it is read as Latin-1. The second field is
        // 3, and like 1 it counts as encrypted: the test is for non-zero.
        QTest::newRow("not UTF-8") << QVariantList{QVariant(QByteArray("caf\xe9")), qint64(3)} << "caf\u00e9" << true;
        QTest::newRow("no fields") << QVariantList{} << "" << false;
    }
    void readsNetworkFields() {
        QFETCH(QVariantList, fields);
        QFETCH(QString, ssid);
        QFETCH(bool, encrypted);
        const auto entry = FsapiService::parseWifiFields(fields);
        QVERIFY(entry.ok());
        QCOMPARE(entry->ssid, ssid);
        QCOMPARE(entry->encrypted, encrypted);
        // A second field of two bytes is an error, unlike missing fields, which parse to an empty,
        // open entry.
        QVERIFY(!FsapiService::parseWifiFields({bytesField("Home"), bytesField("\x01\x02")}).ok());
    }

    void listsNetworksAfterTheScan() {
        Setup s;
        QVERIFY(s.connectConfirmed());
        s.dac.addNetwork("Home", QByteArray(1, 1));
        // The hex stands for "Cafe" with a space at the end. The space belongs to the SSID and
        // must survive, or the join would look for another network.
        s.dac.addNetwork("4361666520", QByteArray(1, 0));
        auto list = startProbe(s.service.setupGetWifiList());
        s.drive([] { return true; }, 1'000);
        // The end of the scan is announced while the list call is already waiting for it.
        s.dac.notifyValue("netRemote.sys.net.wlan.scan", QByteArray(1, 0));
        QVERIFY(s.drive([&] { return list->has_value(); }));
        QCOMPARE(list->value().size(), 2);
        QCOMPARE(list->value().at(0).ssid, QString("Home"));
        QVERIFY(list->value().at(0).encrypted);
        QCOMPARE(list->value().at(1).ssid, QString("Cafe "));
        QCOMPARE(list->value().at(1).key, quint32(1));
        QVERIFY(!s.dac.log().contains("SET netRemote.sys.net.wlan.scan 01"));  // the scan was seen to end
    }

    void triggersAScanWhenNoneWasSeenAndReadsAtMostAHundred() {
        Setup s;
        QVERIFY(s.connectConfirmed());
        for (int i = 0; i < 150; ++i) s.dac.addNetwork(QByteArray("net") + QByteArray::number(i), QByteArray(1, 1));
        s.dac.scanNotifies = false;
        s.dac.setNumber("netRemote.sys.net.wlan.scan", 1);  // never seen to finish
        const qint64 start = s.clock.nowMs();
        // The limit is raised above the default because of the long waits and the hundred reads.
        // If it ran out, run() would return an empty list and the size check would fail.
        const auto list = s.run(s.service.setupGetWifiList(), 400'000);
        QCOMPARE(list.size(), 100);
        // With no end of scan seen, the service starts a scan of its own first. As that one isn't
        // seen to end either, it reads the list after its waits anyway.
        QCOMPARE(s.dac.log().at(0), QString("SET netRemote.sys.net.wlan.scan 01"));
        QVERIFY(s.clock.nowMs() - start >= 36'000);
    }

    void aBadFieldEmptiesTheList() {
        Setup s;
        QVERIFY(s.connectConfirmed());
        s.dac.addNetwork("Home", QByteArray(1, 1));
        // The length is given because the first byte is zero and would end a C string. Two bytes
        // are what the parser refuses, and one such entry discards the whole list, "Home"
        // included.
        s.dac.addNetwork("Cafe", QByteArray("\x00\x01", 2));
        s.dac.scanNotifies = true;
        QVERIFY(s.run(s.service.setupGetWifiList()).isEmpty());
    }

    void aTimeOutKeepsTheNetworksReadSoFar() {
        Setup s;
        QVERIFY(s.connectConfirmed());
        for (int i = 0; i < 5; ++i) s.dac.addNetwork(QByteArray("net") + QByteArray::number(i), QByteArray(1, 1));
        // The fake answers two list requests and then stays silent. That ends differently from a
        // bad field: the two networks already read are returned.
        s.dac.scanListAnswers = 2;
        auto list = startProbe(s.service.setupGetWifiList());
        s.drive([] { return true; }, 500);
        s.dac.notifyValue("netRemote.sys.net.wlan.scan", QByteArray(1, 0));
        // Requests go out with ffffffff, 0 and 1, so the one with key 1 is the third and gets no
        // answer. Time is measured from there.
        QVERIFY(s.drive([&] { return s.dac.log().contains("LIST netRemote.sys.net.wlan.scanlist 00000001"); }));
        const qint64 asked = s.clock.nowMs();
        QVERIFY(s.drive([&] { return list->has_value(); }));
        QCOMPARE(list->value().size(), 2);
        QVERIFY(s.clock.nowMs() - asked >= 10'000);  // ended by the request's time-out
    }
};

QTEST_GUILESS_MAIN(TestFsapiService)
#include "tst_fsapi_service.moc"
