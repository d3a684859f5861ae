/*
 * Builds device lists by hand, passes them to DacBluetoothReader and compares the outcome with a
 * table of expectations. walk() reduces a list to the entries it visited, a connected name and a
 * first name; connected() then weighs that result together with an optional receiver state. Both
 * names are optional, and an absent one is compared as an empty string.
 */
#include "data/services/dac/dac_bluetooth_reader.h"
#include <QTest>

Q_DECLARE_METATYPE(QList<DacNetRemoteListItem>)
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {
// An invalid QVariant leaves its field out of the map, so passing {} means the DAC sent no such
// field, not an empty one.
DacNetRemoteListItem device(qint64 key, QVariant state, QVariant name = {}) {
    QVariantMap fields;
    if (state.isValid()) fields.insert(QStringLiteral("devicestate"), state);
    if (name.isValid()) fields.insert(QStringLiteral("devicename"), name);
    return {key, fields};
}
}  // namespace

// The walk over the DAC's Bluetooth device list that the settings page and the
// connected DAC's status share: it stops at the first connected entry.
class TestDacBluetoothReader : public QObject {
    Q_OBJECT
private slots:
    void walksTheDeviceList_data() {
        QTest::addColumn<QList<DacNetRemoteListItem>>("devices");
        QTest::addColumn<std::optional<qint64>>("receiver");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("connectedName");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<int>("walked");
        const std::optional<qint64> none;
        QTest::newRow("nothing known") << QList<DacNetRemoteListItem>{} << none << false << "" << "" << 0;
        // Receiver state 2 is enough by itself, even with no devices listed; state 1 in the next
        // row is not.
        QTest::newRow("receiver alone says connected") << QList<DacNetRemoteListItem>{} << std::optional<qint64>(2) << true << "" << ""
                                                       << 0;
        QTest::newRow("receiver connecting is not connected")
            << QList<DacNetRemoteListItem>{device(0, qint64(0), "Tablet")} << std::optional<qint64>(1) << false << "" << "Tablet" << 1;
        // The text "1" counts as the number 1. The walk ends at Phone, so Laptop is not visited
        // although it is connected too, and 2 of 3 entries are kept.
        QTest::newRow("second entry connected; the walk stops there")
            << QList<DacNetRemoteListItem>{device(0, qint64(0), "Tablet"), device(1, "1", "Phone"), device(2, qint64(1), "Laptop")}
            << std::optional<qint64>(0) << true << "Phone" << "Tablet" << 2;
        // Entry 6 is connected but has no name, so the connected name stays absent and is not
        // borrowed from Tablet.
        QTest::newRow("connected entry without a name; first name from an earlier one")
            << QList<DacNetRemoteListItem>{device(4, {}, {}), device(5, qint64(0), "Tablet"), device(6, qint64(1))} << none << true << ""
            << "Tablet" << 3;
        QTest::newRow("a state that is not a number connects nothing")
            << QList<DacNetRemoteListItem>{device(0, "yes", "Phone")} << none << false << "" << "Phone" << 1;
    }
    void walksTheDeviceList() {
        QFETCH(QList<DacNetRemoteListItem>, devices);
        QFETCH(std::optional<qint64>, receiver);
        QFETCH(bool, connected);
        QFETCH(QString, connectedName);
        QFETCH(QString, firstName);
        QFETCH(int, walked);
        const DacBluetoothReader::Devices d = DacBluetoothReader::walk(devices);
        QCOMPARE(DacBluetoothReader::connected(d, receiver), connected);
        QCOMPARE(d.connectedName.value_or(QString()), connectedName);
        QCOMPARE(d.firstName.value_or(QString()), firstName);
        QCOMPARE(d.entries.size(), walked);
    }
};

QTEST_MAIN(TestDacBluetoothReader)
#include "tst_dac_bluetooth_reader.moc"
