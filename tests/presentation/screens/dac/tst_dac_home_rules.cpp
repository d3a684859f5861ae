/*
 * Checks the decisions behind the DAC home page: which kind an input's text names, which input
 * rows are offered, what the title and the current input read, where the volume thumb stands and
 * how output kinds pair with ports. Each slot builds its own plain values and the class holds no
 * state, so the cases do not depend on their order. A slot ending in _data fills a table; QtTest
 * then runs the slot of the same name once per row, which reads its cells with QFETCH.
 */
#include "presentation/screens/dac/dac_home_rules.h"
#include <QTest>

using namespace DacHomeRules;
// Makes the optional known to QVariant, which carries it from addColumn to QFETCH. The macro has
// to stand outside any namespace, hence the fully qualified type.
Q_DECLARE_METATYPE(std::optional<DacHomeRules::InputKind>)

// The DAC home page's decisions, as tables.
class TestDacHomeRules : public QObject {
    Q_OBJECT
private slots:
    void classifiesInputTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<InputKind>>("kind");
        QTest::newRow("bluetooth") << "BlueTooth" << std::optional(InputKind::bluetooth);
        QTest::newRow("chinese bluetooth") << "蓝牙输入" << std::optional(InputKind::bluetooth);
        QTest::newRow("coaxial") << "Coaxial" << std::optional(InputKind::coa);
        QTest::newRow("spotify is wifi") << "Spotify Connect" << std::optional(InputKind::wifi);
        QTest::newRow("airplay is wifi") << "AirPlay" << std::optional(InputKind::wifi);
        QTest::newRow("optical") << "Optical" << std::optional(InputKind::opt);
        QTest::newRow("spdif") << "S/PDIF" << std::optional<InputKind>();  // "s/pdif" holds no "spdif"
        QTest::newRow("i2s") << "I2S in" << std::optional(InputKind::iis);
        QTest::newRow("hdmi shows as IIS") << "HDMI ARC" << std::optional(InputKind::iis);
        // "setup" counts only as a separate piece of the text: "net setup" gives iis, while
        // "setups" in the next row gives no kind.
        QTest::newRow("setup piece") << "net setup" << std::optional(InputKind::iis);
        QTest::newRow("setups is no piece") << "setups" << std::optional<InputKind>();
        QTest::newRow("usb") << "USB Audio" << std::optional(InputKind::usb);
        QTest::newRow("nothing") << "Line in" << std::optional<InputKind>();
    }
    void classifiesInputTexts() {
        QFETCH(QString, text);
        QFETCH(std::optional<InputKind>, kind);
        QCOMPARE(inputKindFromText(text), kind);
    }

    void listsOneInputRowPerKind_data() {
        QTest::addColumn<QStringList>("modes");  // key:id:label
        QTest::addColumn<QString>("rows");       // kind label=key
        // The USB entry has a blank label and still gives a row, so the id is read too. Spotify at
        // 12 is of the Wi-Fi kind, which already has its row at 11, and adds none.
        QTest::newRow("Wi-Fi then Spotify: one Wi-Fi row")
            << QStringList{"0:USB:", "11:WIFI:Wi-Fi", "12:SPOTIFY:Spotify", "3::Coaxial"} << "USB-DAC=0 Wi-Fi=11 COA=3";
        QTest::newRow("streaming before Wi-Fi: the row still switches to 11")
            << QStringList{"12::Tidal", "11::Wireless"} << "Wi-Fi=11";
        // The key alone does not make the Wi-Fi row: 11 is labelled Optical here and becomes
        // OPT=11. AirPlay at 9 is of the Wi-Fi kind but does not get a row in its place.
        QTest::newRow("no Wi-Fi at 11: no Wi-Fi row at all")
            << QStringList{"9::AirPlay", "1::Bluetooth", "11::Optical"} << "蓝牙=1 OPT=11";
        // HDMI ARC and I2S are both IIS; the first in the list, key 5, keeps the row and key 6 is
        // dropped.
        QTest::newRow("unknown kinds left out") << QStringList{"4::Phono", "5::HDMI ARC", "6::I2S"} << "IIS=5";
        QTest::newRow("no modes") << QStringList{} << "";
    }
    void listsOneInputRowPerKind() {
        QFETCH(QStringList, modes);
        QFETCH(QString, rows);
        QList<DacSourceMode> list;
        for (const QString& m : modes) {
            // split() keeps empty parts, so "3::Coaxial" still gives three pieces and p[1] and
            // p[2] exist. A row with fewer colons would read past the end of the list.
            const QStringList p = m.split(u':');
            DacSourceMode mode;
            mode.key = p[0].toLongLong();
            mode.id = p[1];
            mode.label = p[2];
            list << mode;
        }
        QStringList seen;
        for (const auto& o : DacHomeRules::inputOptions(list))
            seen << DacHomeRules::inputLabel(o.kind) + u'=' + QString::number(o.mode.key);
        QCOMPARE(seen.join(u' '), rows);
    }

    // The listed mode whose key equals sourceId wins over the reported label: 12 reads "Wi-Fi"
    // from the Spotify entry although sourceLabel says "USB". Phono has no kind, so its own label
    // is shown and the second half of the pair tests false.
    void namesTheCurrentInputFromTheListFirst() {
        DacSourceMode spotify;
        spotify.key = 12;
        spotify.label = "Spotify";
        DacSourceMode phono;
        phono.key = 4;
        phono.label = "Phono";
        DacPlaybackState s;
        s.sourceId = 12;
        s.sourceLabel = "USB";
        QCOMPARE(DacHomeRules::currentInput(s, {phono, spotify}).first, QString("Wi-Fi"));
        s.sourceId = 4;
        QCOMPARE(DacHomeRules::currentInput(s, {phono, spotify}).first, QString("Phono"));
        QVERIFY(!DacHomeRules::currentInput(s, {phono, spotify}).second);
        // Not listed: the reported label decides; a blank one is unknown.
        s.sourceId = 1;
        // The reported label goes through the same classification as a listed one, so the kind's
        // label comes back and not the text that was reported.
        s.sourceLabel = "Bluetooth";
        QCOMPARE(DacHomeRules::currentInput(s, {phono}).first, QString("蓝牙"));
        s.sourceLabel = " ";
        QCOMPARE(DacHomeRules::currentInput(s, {phono}).first, QString("--"));
    }

    void titlesThePage_data() {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("identity first") << "DAC-X1 PRO" << "DAC-X1" << "DAC-X1 A" << "Study" << "DAC-X1 PRO";
        // The model is trimmed before it is shown: " DAC-X1 " gives "DAC-X1".
        QTest::newRow("then the model") << "" << " DAC-X1 " << "DAC-X1 A" << "Study" << "DAC-X1";
        QTest::newRow("then the attribute") << "" << "" << "DAC-X1 A" << "Study" << "DAC-X1 A";
        QTest::newRow("then the name") << "" << "" << "" << "Study" << "Study";
        QTest::newRow("never empty") << "" << "" << "" << "" << "DAC";
    }
    void titlesThePage() {
        QFETCH(QString, identity);
        QFETCH(QString, model);
        QFETCH(QString, attribute);
        QFETCH(QString, name);
        QFETCH(QString, title);
        DacPlaybackState s;
        // An empty cell leaves the identity unset, as for a DAC that has not identified itself;
        // the model below is likewise passed as absent.
        if (!identity.isEmpty()) s.identity = DacDeviceIdentity{identity, identity, std::nullopt, "V1"};
        ServiceInfo device({{"dacModelName", attribute}}, name, "_undok._tcp", "h", "127.0.0.1", 80,
                           model.isEmpty() ? std::nullopt : std::optional(model));
        QCOMPARE(DacHomeRules::title(s, device), title);
    }

    void placesTheThumbAndReadsThePointer() {
        // The thumb is 36 wide, so a 236 track leaves 200 to travel and 0.5 lands at 100. A value
        // of 1.4 is held at 1, giving 200, and a track narrower than the thumb gives 0, not a
        // negative position.
        QCOMPARE(thumbLeft(0.5, 236), 100.0);
        QCOMPARE(thumbLeft(1.4, 236), 200.0);
        QCOMPARE(thumbLeft(0.7, 30), 0.0);
        // The pointer is read against the full track width: 50 of 200 is 0.25, and 250 is held at
        // 1. A track of zero width has no answer, which avoids a division by zero.
        QCOMPARE(valueAt(50, 200), std::optional(0.25));
        QCOMPARE(valueAt(250, 200), std::optional(1.0));
        QCOMPARE(valueAt(10, 0), std::optional<double>());
    }

    void mapsOutputKindsToPorts() {
        // List equality also checks the order, and the home screen's test expects XLR,RCA as
        // option 2, the third entry. The extra parentheses keep the macro from splitting the
        // braces at their commas.
        QCOMPARE(outputKinds(), (QList<OutputKind>{OutputKind::rca, OutputKind::xlr, OutputKind::xlrRca}));
        QCOMPARE(portOf(OutputKind::rca), DacOutputPort::aux);
        QCOMPARE(outputKindOf(DacOutputPort::xlrAux), std::optional(OutputKind::xlrRca));
        QCOMPARE(outputKindOf(std::nullopt), std::optional<OutputKind>());
        QCOMPARE(outputLabel(OutputKind::xlrRca), QString("XLR,RCA"));
    }
};

QTEST_GUILESS_MAIN(TestDacHomeRules)
#include "tst_dac_home_rules.moc"
