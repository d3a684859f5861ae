/*
 * Turns input list items into DacSourceMode values and checks the label, flags and mode type taken
 * from their loosely typed fields. A second table checks two separate questions asked of a source
 * label: whether it means Bluetooth, and whether it is worth looking up. Both tables are
 * independent of each other and need no device.
 */
#include "data/services/dac/dac_source_mode.h"
#include "test_metatypes.h"
#include <QTest>


// One entry of the DAC's input list, and the two tests on source labels.
class TestDacSourceMode : public QObject {
    Q_OBJECT
private slots:
    void readsListEntries_data() {
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("selectable");
        QTest::addColumn<bool>("streamable");
        QTest::addColumn<QString>("modeType");
        // Label and id are trimmed, and the label wins when both are filled. The mode type is
        // compared as text, so 2 is expected as "2".
        QTest::newRow("label wins") << QVariantMap{{"id", " USB "}, {"label", " USB Audio "}, {"selectable", qint64(1)}, {"modetype", qint64(2)}}
                                    << "USB Audio" << true << false << "2";
        // A label of blanks counts as missing and the id steps in. A flag may also arrive as the
        // text 1.
        QTest::newRow("id without label") << QVariantMap{{"id", "AUXIN"}, {"label", "  "}, {"streamable", "1"}}
                                          << "AUXIN" << false << true << "";
        // With no usable text left, the display falls back to the key, which is 7 in every row.
        QTest::newRow("neither: the key") << QVariantMap{{"id", " "}} << "7" << false << false << "";
        // The word true does not set a flag; the next row shows that 1 does even as text. A mode
        // type that is no number is left empty instead of becoming 0.
        QTest::newRow("only the integer 1 is selectable") << QVariantMap{{"selectable", "true"}, {"streamable", qint64(0)}, {"modetype", "x"}}
                                                          << "7" << false << false << "";
        QTest::newRow("text 1 is selectable") << QVariantMap{{"selectable", "1"}} << "7" << true << false << "";
    }
    void readsListEntries() {
        QFETCH(QVariantMap, fields);
        QFETCH(QString, display);
        QFETCH(bool, selectable);
        QFETCH(bool, streamable);
        QFETCH(QString, modeType);
        const DacSourceMode m = DacSourceMode::fromListItem({7, fields});
        QCOMPARE(m.key, 7);
        QCOMPARE(m.displayLabel(), display);
        QCOMPARE(m.selectable, selectable);
        QCOMPARE(m.streamable, streamable);
        // An empty text stands for a missing mode type, which keeps it apart from a type of 0.
        QCOMPARE(m.modeType ? QString::number(*m.modeType) : QString(), modeType);
    }

    // The two answers do not exclude each other: the Chinese label is Bluetooth and is looked up
    // as well.
    void tellsBluetoothAndLabelsWorthALookUp_data() {
        QTest::addColumn<std::optional<QString>>("label");
        QTest::addColumn<bool>("bluetooth");
        QTest::addColumn<bool>("probe");
        QTest::newRow("none") << std::optional<QString>() << false << true;
        // Without letters or digits a label says as little as a missing one, so both give the same
        // answers.
        QTest::newRow("punctuation only") << std::optional<QString>(" -- ") << false << true;
        QTest::newRow("Bluetooth") << std::optional<QString>("Bluetooth") << true << false;
        QTest::newRow("Chinese") << std::optional<QString>("蓝牙输入") << true << true;
        // Dots are ignored in the comparison, so B.T. equals BT.
        QTest::newRow("B.T.") << std::optional<QString>("B.T.") << true << false;
        QTest::newRow("BMR") << std::optional<QString>("bmr") << true << false;
        // The short name has to match as a whole; a label that merely begins with BT is not
        // Bluetooth.
        QTest::newRow("BT-Audio is not") << std::optional<QString>("BT-Audio") << false << false;
        QTest::newRow("AUX IN") << std::optional<QString>("AUX IN") << false << true;
        QTest::newRow("USB kept") << std::optional<QString>("USB") << false << false;
    }
    void tellsBluetoothAndLabelsWorthALookUp() {
        QFETCH(std::optional<QString>, label);
        QFETCH(bool, bluetooth);
        QFETCH(bool, probe);
        QCOMPARE(DacSourceMode::isBluetoothLabel(label), bluetooth);
        QCOMPARE(DacSourceMode::shouldProbeLabel(label), probe);
    }
};

// Takes the application class from the Qt modules the test is linked with, whereas
// QTEST_GUILESS_MAIN settles on QCoreApplication.
QTEST_MAIN(TestDacSourceMode)
#include "tst_dac_source_mode.moc"
