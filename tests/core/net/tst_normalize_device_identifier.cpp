/*
 * Checks that normalizeDeviceIdentifier turns twelve hex digits, with or without separators, into
 * upper-case pairs joined by colons. Placeholders and blank input give no identifier, and other
 * text is kept apart from the trimming of outer blanks.
 */
#include "core/net/normalize_device_identifier.h"
#include <QTest>

class TestNormalizeDeviceIdentifier : public QObject {
    Q_OBJECT
private slots:
    void normalises_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");  // "<none>" for no identifier
        QTest::newRow("dashed with blanks") << "  aa-bb-cc-dd-ee-ff " << "AA:BB:CC:DD:EE:FF";
        QTest::newRow("bare hex") << "aabbccddeeff" << "AA:BB:CC:DD:EE:FF";
        QTest::newRow("mixed separators") << "aa:bb-cc:dd-ee:ff" << "AA:BB:CC:DD:EE:FF";
        QTest::newRow("Unknown") << "Unknown" << "<none>";
        QTest::newRow("N/A") << "N/A" << "<none>";
        QTest::newRow("chinese placeholder") << " 未知 " << "<none>";
        QTest::newRow("dash") << "-" << "<none>";
        QTest::newRow("blank") << "   " << "<none>";
        // Dashes are dropped only from hardware addresses; a serial number keeps its dashes and
        // its case.
        QTest::newRow("serial with dashes kept") << "SN-2023-01" << "SN-2023-01";
        QTest::newRow("lower case non-hex kept") << " vsn0a12bz " << "vsn0a12bz";
        // One digit short of twelve, so the text stays as it is.
        QTest::newRow("eleven hex digits") << "aabbccddeef" << "aabbccddeef";
        QTest::newRow("twelve with non-hex") << "aabbccddeefg" << "aabbccddeefg";
    }
    void normalises() {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // The marker keeps a missing identifier apart from an empty one, which would fail here.
        QCOMPARE(normalizeDeviceIdentifier(input).value_or(QStringLiteral("<none>")), expected);
    }
};

QTEST_GUILESS_MAIN(TestNormalizeDeviceIdentifier)
#include "tst_normalize_device_identifier.moc"
