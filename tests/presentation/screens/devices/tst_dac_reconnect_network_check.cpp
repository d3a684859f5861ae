/*
 * Runs the check that decides, before a DAC is reconnected, whether to go ahead, ask for Wi-Fi or
 * send the user to network set-up. A table feeds it the Wi-Fi state, the stored and current
 * network names and the local address, against a DAC address that stays the same. A second table
 * checks the toast for each verdict that stops the reconnect. Both call static functions with
 * plain values, so no device, network or screen is needed.
 */
#include "presentation/screens/devices/dac_reconnect_network_check.h"
#include "app_localizations.h"
#include "test_metatypes.h"
#include <QTest>

using Check = DacReconnectNetworkCheck;
using Text = std::optional<QString>;
Q_DECLARE_METATYPE(DacReconnectNetworkCheck::Verdict)

class TestDacReconnectNetworkCheck : public QObject {
    Q_OBJECT
private slots:
    void decidesFromNamesThenAddresses_data() {
        QTest::addColumn<bool>("wifi");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<Text>("current");
        QTest::addColumn<Text>("local");
        QTest::addColumn<Check::Verdict>("verdict");
        // Missing Wi-Fi outweighs the rest: name and address both match here and the answer is
        // still notOnWifi.
        QTest::newRow("no wifi") << false << QVariant("Home") << Text("Home") << Text("192.168.1.9")
                                 << Check::Verdict::notOnWifi;
        QTest::newRow("same name, same /24") << true << QVariant("Home") << Text("Home") << Text("192.168.1.9")
                                             << Check::Verdict::connect;
        QTest::newRow("quoted name equals bare") << true << QVariant("Home") << Text("\"Home\"")
                                                 << Text("192.168.1.9") << Check::Verdict::connect;
        QTest::newRow("names differ") << true << QVariant("Home") << Text("Office") << Text("192.168.1.9")
                                      << Check::Verdict::setUpNetwork;
        QTest::newRow("names differ in case") << true << QVariant("Home") << Text("home") << Text("192.168.1.9")
                                              << Check::Verdict::setUpNetwork;
        QTest::newRow("platform cannot tell, same /24") << true << QVariant("Home") << Text() << Text("192.168.1.9")
                                                        << Check::Verdict::connect;
        QTest::newRow("platform cannot tell, other /24") << true << QVariant("Home") << Text() << Text("192.168.2.9")
                                                         << Check::Verdict::setUpNetwork;
        // Two bare quotes strip to an empty name, which counts as unknown, so the shared /24
        // decides. Taken as a name it would differ from Home and give setUpNetwork.
        QTest::newRow("only quotes reported: unknown") << true << QVariant("Home") << Text("\"\"")
                                                       << Text("192.168.1.9") << Check::Verdict::connect;
        QTest::newRow("nothing stored, same /24") << true << QVariant() << Text("Home") << Text("192.168.1.9")
                                                  << Check::Verdict::connect;
        // QVariant(42) would convert to the text 42 and differ from Home; connect is expected
        // because a value that is not text counts as nothing stored.
        QTest::newRow("stored name not text") << true << QVariant(42) << Text("Home") << Text("192.168.1.9")
                                              << Check::Verdict::connect;
        QTest::newRow("same name, no LAN address") << true << QVariant("Home") << Text("Home") << Text()
                                                   << Check::Verdict::setUpNetwork;
        // Equal names do not settle it alone: two networks can both be called Home, so the address
        // must match too.
        QTest::newRow("same name, other /24") << true << QVariant("Home") << Text("Home") << Text("10.0.0.5")
                                              << Check::Verdict::setUpNetwork;
    }
    void decidesFromNamesThenAddresses() {
        QFETCH(bool, wifi);
        QFETCH(QVariant, stored);
        QFETCH(Text, current);
        QFETCH(Text, local);
        QFETCH(Check::Verdict, verdict);
        QCOMPARE(Check::decide(wifi, stored, current, local, "192.168.1.40"), verdict);
    }

    void stopsCarryTheirToastInTheUsersLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("notOnWifi");
        QTest::addColumn<QString>("setUpNetwork");
        QTest::newRow("zh") << "zh" << "请先连接手机WiFi后再连接DAC" << "当前手机WiFi与DAC不是同一网络，请重新配网";
        QTest::newRow("de") << "de" << "Bitte verbinden Sie das Telefon mit dem WLAN, bevor Sie den DAC verbinden"
                            << "Telefon-WLAN und DAC befinden sich nicht im selben Netzwerk. Bitte konfigurieren Sie "
                               "das Netzwerk erneut";
    }
    void stopsCarryTheirToastInTheUsersLanguage() {
        QFETCH(QString, language);
        const S catalogue = lookupS(language);
        QTEST(Check::toastText(Check::Verdict::notOnWifi, catalogue), "notOnWifi");
        QTEST(Check::toastText(Check::Verdict::setUpNetwork, catalogue), "setUpNetwork");
        // A reconnect that goes ahead shows no toast, so its text must be empty.
        QVERIFY(Check::toastText(Check::Verdict::connect, catalogue).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDacReconnectNetworkCheck)
#include "tst_dac_reconnect_network_check.moc"
