/*
 * Checks new player names from one table: a row gives the typed text, the current name, the
 * expected refusal and the name left after trimming and cutting. The verdict carries that name
 * even when it is refused.
 */
#include "domain/device/device_name_rules.h"
#include <QTest>

// Lets Refusal be a column of the test table, which stores its values as QVariant.
Q_DECLARE_METATYPE(DeviceNameRules::Refusal)

// What a new player name must be before anything is sent.
class TestDeviceNameRules : public QObject {
    Q_OBJECT
    using R = DeviceNameRules::Refusal;

private slots:
    void check_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("current");
        QTest::addColumn<R>("refusal");
        QTest::addColumn<QString>("sent");
        const QString pair = QString::fromUtf8("\xF0\x9F\x8E\xB5");  // one character, two UTF-16 units
        QTest::newRow("trimmed") << "  Study  " << "Den" << R::none << "Study";
        QTest::newRow("only spaces") << "   " << "Den" << R::empty << "";
        // A single Han character anywhere is enough to refuse the name.
        QTest::newRow("one Han character") << QString::fromUtf8("Den\u4E2D") << "X" << R::chinese << QString::fromUtf8("Den\u4E2D");
        QTest::newRow("last Han of the range") << QString::fromUtf8("\u9FA5") << "X" << R::chinese << QString::fromUtf8("\u9FA5");
        QTest::newRow("kana and full-width Latin") << QString::fromUtf8("\u30AB\u30CA \uFF21") << "X" << R::none
                                                   << QString::fromUtf8("\u30AB\u30CA \uFF21");
        QTest::newRow("line break inside") << "Den\nRoom" << "X" << R::controlCharacters << "Den\nRoom";
        // U+202E is a format character, not a control code, yet it is refused in the same way.
        QTest::newRow("bidi override") << QString::fromUtf8("Den\u202E") << "X" << R::controlCharacters
                                       << QString::fromUtf8("Den\u202E");
        // The comparison with the current name comes after trimming.
        QTest::newRow("same as now after trimming") << " Den " << "Den" << R::sameAsCurrent << "Den";
        // A name that is too long is shortened, not refused.
        QTest::newRow("cut to 32") << QString(40, u'a') << "X" << R::none << QString(32, u'a');
        // 31 units plus a pair make 33, so the whole pair goes and 31 remain; in the next row 30
        // plus 2 is exactly 32.
        QTest::newRow("cut never splits a pair") << QString(31, u'a') + pair << "X" << R::none << QString(31, u'a');
        QTest::newRow("pair that fits") << QString(30, u'a') + pair << "X" << R::none << QString(30, u'a') + pair;
    }
    void check() {
        QFETCH(QString, input);
        QFETCH(QString, current);
        QFETCH(R, refusal);
        QFETCH(QString, sent);
        const auto verdict = DeviceNameRules::check(input, current);
        QCOMPARE(verdict.refusal, refusal);
        QCOMPARE(verdict.name, sent);
        // The message key is empty exactly when nothing is refused.
        QCOMPARE(DeviceNameRules::messageKey(refusal).isEmpty(), refusal == R::none);
    }
};

QTEST_GUILESS_MAIN(TestDeviceNameRules)
#include "tst_device_name_rules.moc"
