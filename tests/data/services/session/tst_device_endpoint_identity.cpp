/*
 * Pins how an endpoint identity built from a tag, host, port and optional serial is compared,
 * hashed, printed and updated. The tests use plain values, with no player, socket or clock.
 */
#include "data/services/session/device_endpoint_identity.h"
#include <QTest>

class TestDeviceEndpointIdentity : public QObject {
    Q_OBJECT
private slots:
    void differentDevice_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("sn");
        QTest::addColumn<bool>("different");
        QTest::newRow("same endpoint, one serial missing") << "10.0.0.2" << "" << false;
        QTest::newRow("same endpoint, same serial in other form") << "10.0.0.2" << "aa-bb-cc-dd-ee-ff" << false;
        // Host and port match here, so the two known serials alone decide: S2 against
        // AA:BB:CC:DD:EE:FF is another device.
        QTest::newRow("same endpoint, other serial") << "10.0.0.2" << "S2" << true;
        QTest::newRow("other host") << "10.0.0.3" << "" << true;
    }
    void differentDevice() {
        QFETCH(QString, host);
        QFETCH(QString, sn);
        QFETCH(bool, different);
        const DeviceEndpointIdentity current("mdns", "10.0.0.2", 5000, QString("AA:BB:CC:DD:EE:FF"));
        const DeviceEndpointIdentity other("mdns", host, 5000, sn.isEmpty() ? std::nullopt : std::optional<QString>(sn));
        QCOMPARE(current.isDifferentDeviceFrom(other), different);
        // Having nothing to compare with does not count as a different device.
        QVERIFY(!current.isDifferentDeviceFrom(std::nullopt));
    }
    void equalIdentitiesHashAlike() {
        const DeviceEndpointIdentity a("mdns", "10.0.0.2", 5000, QString("aabbccddeeff"));
        const DeviceEndpointIdentity b("mdns", "10.0.0.2", 5000, QString(" AA:BB:CC:DD:EE:FF "));
        QVERIFY(a == b);
        QCOMPARE(qHash(a), qHash(b));
        QCOMPARE(a.toString(), QString("mdns://10.0.0.2:5000(sn: AA:BB:CC:DD:EE:FF)"));
        // Equality is stricter than isDifferentDeviceFrom(): a missing serial makes two identities
        // unequal, though the table above still takes them for the same device.
        QVERIFY(!(a == DeviceEndpointIdentity("mdns", "10.0.0.2", 5000, std::nullopt)));
    }
    void updateKeepsTheOldSerialForBlanks() {
        const DeviceEndpointIdentity a("mdns", "10.0.0.2", 5000, QString("S1"));
        // The word "unknown" is treated like a blank and leaves S1 in place.
        QCOMPARE(a.updateWith(QString("unknown")).sn(), std::optional<QString>("S1"));
        QCOMPARE(a.updateWith(QString(" S2 ")).sn(), std::optional<QString>("S2"));
    }
};

QTEST_GUILESS_MAIN(TestDeviceEndpointIdentity)
#include "tst_device_endpoint_identity.moc"
