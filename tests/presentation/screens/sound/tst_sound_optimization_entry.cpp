/*
 * Checks the step between a tap and the sound overview. openIfSupported() starts a status request
 * and sets checking(), further calls are ignored until the answer arrives, and the answer ends in
 * either an open request or a notice. Signal spies count both outcomes, and the fake player counts
 * the requests.
 */
#include "api_test_fixture.h"
#include "fake_sound_processing_device.h"
#include "presentation/screens/sound/sound_optimization_entry.h"
#include "providers/sound_processing_provider.h"
#include <QSignalSpy>
#include <QTest>

// The way into the sound overview over a slow fake player: taps while the
// player is asked open one overview, and the player is asked once.
class TestSoundOptimizationEntry : public QObject {
    Q_OBJECT

private slots:
    void tapsWhileCheckingOpenOneOverview_data() {
        QTest::addColumn<int>("failWith");
        QTest::addColumn<int>("opens");
        QTest::addColumn<int>("notices");
        QTest::newRow("supported") << 0 << 1 << 0;
        QTest::newRow("no route") << 404 << 0 << 1;
    }
    void tapsWhileCheckingOpenOneOverview() {
        QFETCH(int, failWith);
        QFETCH(int, opens);
        QFETCH(int, notices);
        ApiTestFixture api;
        QVERIFY(api.start());
        FakeSoundProcessingDevice device;
        device.failWithStatus = failWith;
        // Holds the answer back long enough for the second and third call to fall into the check.
        device.statusDelayMs = 300;
        device.install(api.player);
        SoundProcessingProvider sound(*api.clients->soundProcessing, api.clock);
        SoundOptimizationEntry entry;
        entry.setSound(&sound);
        QSignalSpy opened(&entry, &SoundOptimizationEntry::openRequested);
        QSignalSpy noticed(&entry, &SoundOptimizationEntry::noticeRequested);

        entry.openIfSupported();
        // Must be true as soon as the call returns, because this is the state that makes the next
        // two calls do nothing.
        QVERIFY(entry.checking());
        entry.openIfSupported();
        entry.openIfSupported();
        QTRY_VERIFY(!entry.checking());
        QCOMPARE(opened.size(), opens);
        QCOMPARE(noticed.size(), notices);
        QCOMPARE(api.player.requestCount(FakeSoundProcessingDevice::path("/status")), 1);

        // Once answered, the next tap asks again.
        entry.openIfSupported();
        QTRY_VERIFY(!entry.checking());
        // One signal per answer, whichever kind it is: the supported row gives two opens, the
        // other row two notices.
        QCOMPARE(opened.size() + noticed.size(), 2);
        QCOMPARE(api.player.requestCount(FakeSoundProcessingDevice::path("/status")), 2);
    }
};

QTEST_GUILESS_MAIN(TestSoundOptimizationEntry)
#include "tst_sound_optimization_entry.moc"
