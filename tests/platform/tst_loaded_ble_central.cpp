/*
 * Checks a Bluetooth central that is made by a factory at the first question and then forwards
 * calls and signals. One test supplies a fake and drives it from behind; the other supplies null
 * and expects every operation to fail cleanly. A counter in each factory shows that it ran once,
 * whatever is asked later.
 */
#include "fake_ble_central.h"
#include "fake_clock.h"
#include "platform/loaded_ble_central.h"
#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

class TestLoadedBleCentral : public QObject {
    Q_OBJECT
private slots:
    void theCentralIsMadeAtTheFirstQuestionAndPassesEverythingOn() {
        FakeClock clock;
        FakeBleCentral* fake = nullptr;
        int made = 0;
        LoadedBleCentral central([&]() -> std::unique_ptr<BleCentral> {
            ++made;
            auto c = std::make_unique<FakeBleCentral>(clock);
            // A borrowed pointer, null until the factory has run, so it must not be used before
            // the first question below.
            fake = c.get();
            return c;
        });
        QCOMPARE(made, 0);  // nothing loaded until asked
        QVERIFY(central.hasAdapter());
        QCOMPARE(made, 1);
        fake->setAdapterOn(false);
        QVERIFY(!central.isAdapterOn());

        // The spies listen on the wrapper, not on the fake, so a count of 1 means the signal was
        // passed on once.
        QSignalSpy scanning(&central, &BleCentral::scanningChanged);
        QSignalSpy results(&central, &BleCentral::scanResults);
        QSignalSpy failures(&central, &BleCentral::scanFailed);
        QVERIFY(QCoro::waitFor(central.startScan(1'000)).ok());
        QCOMPARE(fake->scanStarts(), 1);
        QVERIFY(central.isScanning());
        BleScanResult seen;
        seen.device.id = QStringLiteral("AA:BB");
        fake->advertise(seen);
        fake->failScan(QStringLiteral("radio off"));
        QCOMPARE(scanning.size(), 1);
        QCOMPARE(results.size(), 1);
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures[0][0].toString(), QStringLiteral("radio off"));
        QCOMPARE(made, 1);
    }

    void withoutTheLibraryThereIsNoAdapterAndEveryOperationFails() {
        int made = 0;
        LoadedBleCentral central([&]() -> std::unique_ptr<BleCentral> {
            ++made;
            return nullptr;
        });
        // Expected before the first question, because that is when the factory runs and the
        // warning comes.
        QTest::ignoreMessage(QtWarningMsg, "[LoadedBleCentral] no Bluetooth LE central");
        QVERIFY(!central.hasAdapter());
        QVERIFY(!central.isAdapterOn());
        QVERIFY(!central.isScanning());
        const auto scan = QCoro::waitFor(central.startScan(1'000));
        QVERIFY(!scan.ok());
        QCOMPARE(scan.error().kind, BleSetupError::Kind::Platform);
        QVERIFY(!QCoro::waitFor(central.connectDevice(QStringLiteral("AA:BB"))).ok());
        QCOMPARE(central.mtu(QStringLiteral("AA:BB")), 0);
        QCOMPARE(made, 1);  // asked once, not on every call
    }
};

QTEST_GUILESS_MAIN(TestLoadedBleCentral)
#include "tst_loaded_ble_central.moc"
