/*
 * Drives BleService through a fake central and a fake clock, covering how frames are cut to the
 * MTU, sent piece by piece and cancelled on disconnect, and which characteristics are needed.
 * Tests that need a connection build their own Link, call its connect(), and start further calls
 * as probes that are polled until they hold a result. With writes held, a test stops between two
 * pieces: the next one appears only after it has acknowledged the last.
 */
#include "ble_task_probe.h"
#include "data/services/ble/ble_service.h"
#include "fake_ble_central.h"
#include "fake_clock.h"
#include <QSignalSpy>
#include <QTest>

namespace {
const QString kBlePeripheralId = QStringLiteral("AA:BB:CC:DD:EE:01");

// Declaration order matters: the central is built on the clock, `dac` refers to a peripheral
// inside the central, and `link` uses both, so none of them can move up.
struct Link {
    FakeClock clock;
    FakeBleCentral central{clock};
    FakeBleCentral::Peripheral& dac = central.addPeripheral(kBlePeripheralId, "DAC-X1");
    BleService link{central, dac.device};

    // False on a time-out as well as on an error; the && keeps the empty result from being
    // dereferenced when nothing came within 10 s.
    bool connect() {
        auto r = startProbe(link.connect());
        return QTest::qWaitFor([&] { return r->has_value(); }, 10'000) && (*r)->ok();
    }
};
}  // namespace

class TestBleService : public QObject {
    Q_OBJECT
private slots:
    // Three bytes of each packet go to the ATT header: 23 gives 20 and 185 gives 182. The result
    // stays within 1 to 512, so 3 yields 1 and not 0, and 600 yields 512 and not 597. An MTU of 0
    // counts as unknown and is treated like 23.
    void piecesFitTheMtu_data() {
        QTest::addColumn<int>("mtu");
        QTest::addColumn<int>("piece");
        QTest::newRow("none known") << 0 << 20;
        QTest::newRow("default") << 23 << 20;
        QTest::newRow("tiny") << 3 << 1;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("large") << 185 << 182;
        QTest::newRow("capped") << 600 << 512;
    }
    void piecesFitTheMtu() {
        QFETCH(int, mtu);
        QFETCH(int, piece);
        QCOMPARE(BleService::pieceSize(mtu), piece);
    }

    void writesFramesInPiecesOneAfterAnother() {
        Link l;
        // Pieces of 20 bytes: the first frame goes out as 20 + 10, the second as a single 5.
        l.dac.mtu = 23;
        QVERIFY(l.connect());
        l.central.setHoldWrites(true);
        const QByteArray first(30, 'a');
        const QByteArray second(5, 'b');
        auto a = startProbe(l.link.write(first));
        auto b = startProbe(l.link.write(second));
        QTRY_COMPARE_WITH_TIMEOUT(l.central.writes().size(), 1, 10'000);
        QCOMPARE(l.central.writes().at(0).bytes.size(), 20);
        QCOMPARE(l.central.writes().at(0).uuid, BleService::kWriteUuid);
        // The rest waits for the acknowledgement: after it exactly one more write comes (below).
        QCOMPARE(l.central.writes().size(), 1);
        l.central.ackNextWrite();
        QTRY_COMPARE_WITH_TIMEOUT(l.central.writes().size(), 2, 10'000);
        QCOMPARE(l.central.writes().at(1).bytes, QByteArray(10, 'a'));
        // Both pieces are out, but the call ends only when the last one is acknowledged.
        QVERIFY(!a->has_value());
        l.central.ackNextWrite();
        QTRY_VERIFY_WITH_TIMEOUT(a->has_value(), 10'000);
        QVERIFY((*a)->ok());
        // The second frame starts only after the first one's last piece.
        QTRY_COMPARE_WITH_TIMEOUT(l.central.writes().size(), 3, 10'000);
        QCOMPARE(l.central.writes().at(2).bytes, second);
        l.central.ackNextWrite();
        QTRY_VERIFY_WITH_TIMEOUT(b->has_value() && (*b)->ok(), 10'000);
    }

    void disconnectStopsRunningAndQueuedWrites() {
        Link l;
        QVERIFY(l.connect());
        l.central.setHoldWrites(true);
        auto a = startProbe(l.link.write(QByteArray(50, 'a')));
        auto b = startProbe(l.link.write(QByteArray(5, 'b')));
        // One held piece means `a` is in the middle of its frame and `b` still queued, so the
        // disconnect meets both states.
        QTRY_COMPARE_WITH_TIMEOUT(l.central.heldWrites(), 1, 10'000);
        auto gone = startProbe(l.link.disconnect());
        QTRY_VERIFY_WITH_TIMEOUT(*gone, 10'000);
        // This acknowledgement comes after the disconnect: the piece itself succeeds, yet its
        // frame must fail and send nothing more.
        l.central.ackNextWrite();
        QTRY_VERIFY_WITH_TIMEOUT(a->has_value() && b->has_value(), 10'000);
        QCOMPARE((*a)->error().message, QString("蓝牙连接已变化，取消未完成的写入"));
        QCOMPARE((*b)->error().message, QString("蓝牙连接已变化，取消未完成的写入"));
        QCOMPARE(l.central.writes().size(), 1);  // the piece already sent stays sent
    }

    void checksTheCharacteristics() {
        {
            Link l;
            l.dac.services = FakeBleCentral::setupServices(/*withWrite*/ false);
            // Connecting succeeds without the write characteristic; its absence shows up only at
            // the write.
            QVERIFY(l.connect());
            auto w = startProbe(l.link.write("x"));
            QTRY_VERIFY_WITH_TIMEOUT(w->has_value(), 10'000);
            QCOMPARE((*w)->error().message, "Characteristic not found: " + BleService::writeKey());
            QVERIFY(l.central.writes().isEmpty());
        }
        {
            Link l;
            l.dac.services = FakeBleCentral::setupServices(true, /*notify*/ false, /*indicate*/ true);
            QVERIFY(l.connect());
            auto n = startProbe(l.link.enableNotification());
            QTRY_VERIFY_WITH_TIMEOUT(n->has_value(), 10'000);
            QVERIFY((*n)->ok());
            // Indications alone are enough to subscribe.
            QCOMPARE(l.central.notifySubscriptions(), QList<bool>{true});
        }
        {
            Link l;
            l.dac.services = FakeBleCentral::setupServices(true, false, false);
            QVERIFY(l.connect());
            auto n = startProbe(l.link.enableNotification());
            QTRY_VERIFY_WITH_TIMEOUT(n->has_value(), 10'000);
            QCOMPARE((*n)->error().message, QString("Characteristic does not support notifications"));
        }
    }

    void connectedDeviceIsOnlyDiscovered() {
        Link l;
        l.dac.connected = true;
        QVERIFY(l.connect());
        QCOMPARE(l.central.connectCalls(), 0);
        QVERIFY(l.link.onCharacteristicChanged().ok());
        QSignalSpy values(&l.link, &BleService::valueChanged);
        l.central.notify(kBlePeripheralId, "\x00\x01");
        // A value from another peripheral must not reach this service, hence one signal for two
        // notifications.
        l.central.notify("other", "\x00\x02");
        QCOMPARE(values.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestBleService)
#include "tst_ble_service.moc"
