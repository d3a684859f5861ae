#include "data/services/dac/dac_certificate_pins.h"
#include <QTest>

class TestDacCertificatePins : public QObject {
    Q_OBJECT
private slots:
    void trustsTheFirstCertificatePerEndpointOnly() {
        DacCertificatePins pins;
        QVERIFY(pins.accept("10.0.0.5:443", "AAA"));
        QVERIFY(pins.accept("10.0.0.5:443", "AAA"));
        QVERIFY(!pins.accept("10.0.0.5:443", "BBB"));  // another certificate on a known endpoint
        QVERIFY(pins.accept("10.0.0.6:443", "BBB"));   // each endpoint pins its own
        QVERIFY(!pins.accept("10.0.0.7:443", ""));     // no certificate at all
    }
};

QTEST_GUILESS_MAIN(TestDacCertificatePins)
#include "tst_dac_certificate_pins.moc"
