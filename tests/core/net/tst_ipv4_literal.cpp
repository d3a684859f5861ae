#include "core/net/ipv4_literal.h"
#include "core/net/network_utils.h"
#include "presentation/screens/devices/manual_ip_address_rule.h"
#include <QTest>

// One reading of IPv4 literals for the QR code, the manual address, the
// multi-room host and the network tests: decimal, whole input, canonical.
class TestIpv4Literal : public QObject {
    Q_OBJECT
private slots:
    void readsOnlyWholeDecimalLiterals_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("canonical");  // empty: refused
        QTest::newRow("plain") << "192.168.1.50" << "192.168.1.50";
        QTest::newRow("leading zero is decimal") << "10.91.0.010" << "10.91.0.10";
        QTest::newRow("every part zero-led") << "010.010.010.010" << "10.10.10.10";
        QTest::newRow("zeros") << "000.0.00.0" << "0.0.0.0";
        QTest::newRow("top of range") << "255.255.255.255" << "255.255.255.255";
        QTest::newRow("part above 255") << "10.0.0.256" << "";
        QTest::newRow("trailing line feed") << "10.0.0.1\n" << "";
        QTest::newRow("leading blank") << " 10.0.0.1" << "";
        QTest::newRow("trailing blank") << "10.0.0.1 " << "";
        QTest::newRow("sign") << "10.0.+1.1" << "";
        QTest::newRow("four digits") << "10.0.0.0001" << "";
        QTest::newRow("three parts") << "10.0.1" << "";
        QTest::newRow("five parts") << "10.0.0.1.2" << "";
        QTest::newRow("empty part") << "10..0.1" << "";
        QTest::newRow("trailing dot") << "10.0.0.1." << "";
        QTest::newRow("hex") << "0x0a.0.0.1" << "";
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("١٠.0.0.1") << "";
        QTest::newRow("empty") << "" << "";
    }
    void readsOnlyWholeDecimalLiterals() {
        QFETCH(QString, text);
        QFETCH(QString, canonical);
        QCOMPARE(Ipv4Literal::canonical(text).value_or(QString()), canonical);
        // Every user of an outside address agrees with the shared reading.
        QCOMPARE(NetworkUtils::isValidIPv4(text), !canonical.isEmpty());
        const auto manual = ManualIpAddressRule::validate(text);
        if (!text.isEmpty() && text.trimmed() == text) {
            // The manual rule reads the same literal and refuses those no player can have.
            const auto parts = Ipv4Literal::parse(text);
            const bool player = parts && ManualIpAddressRule::isPlayerAddress(*parts);
            QCOMPARE(manual.error == ManualIpAddressRule::Error::none, player);
            QCOMPARE(manual.address, player ? canonical : QString());
        }
    }
};

QTEST_GUILESS_MAIN(TestIpv4Literal)
#include "tst_ipv4_literal.moc"
