/*
 * Runs StrictPercentDecoding::decode over a table of texts. Each row gives either the decoded text
 * or the reason for refusal, and the whole input is refused if any part of it is malformed. The
 * flag in the second column picks whether raw non-ASCII characters are kept or refused.
 */
#include "core/net/strict_percent_decoding.h"
#include "test_metatypes.h"
#include <QTest>

using StrictPercentDecoding::Failure;
using StrictPercentDecoding::NonAscii;
// Lets Failure travel through QVariant, which the data columns and QFETCH rely on.
Q_DECLARE_METATYPE(Failure)

class TestStrictPercentDecoding : public QObject {
    Q_OBJECT
private slots:
    void decodes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refuseNonAscii");
        QTest::addColumn<std::optional<QString>>("decoded");
        QTest::addColumn<Failure>("failure");
        const auto none = std::optional<QString>();
        const auto ok = Failure::MalformedEscape;  // not looked at when decoded
        QTest::newRow("plain") << "abc" << false << std::optional<QString>("abc") << ok;
        QTest::newRow("plus stays") << "C++%20x" << false << std::optional<QString>("C++ x") << ok;
        // Three escapes make one character here, so the bytes have to be collected before they are
        // read as UTF-8.
        QTest::newRow("utf-8 escapes") << "%E6%AD%8C" << false << std::optional<QString>(QStringLiteral("歌")) << ok;
        QTest::newRow("lower-case hex") << "%2f%2F" << false << std::optional<QString>("//") << ok;
        QTest::newRow("raw non-ASCII kept") << QStringLiteral("歌%20") << false
                                            << std::optional<QString>(QStringLiteral("歌 ")) << ok;
        QTest::newRow("raw emoji kept") << QStringLiteral("\U0001F3B5") << false
                                        << std::optional<QString>(QStringLiteral("\U0001F3B5")) << ok;
        QTest::newRow("empty") << "" << false << std::optional<QString>("") << ok;
        QTest::newRow("lone percent") << "%" << false << none << Failure::MalformedEscape;
        QTest::newRow("one digit at end") << "a%4" << false << none << Failure::MalformedEscape;
        QTest::newRow("not hex") << "id=%zz" << false << none << Failure::MalformedEscape;
        QTest::newRow("second digit not hex") << "%4g" << false << none << Failure::MalformedEscape;
        // U+FF10 is a digit in Unicode but not an ASCII hex digit, so a general digit test would
        // wrongly accept it.
        QTest::newRow("non-ASCII digit") << QStringLiteral("%4\uFF10") << false << none << Failure::MalformedEscape;
        QTest::newRow("lone continuation byte") << "%80" << false << none << Failure::InvalidUtf8;
        QTest::newRow("truncated sequence") << "%E6%AD" << false << none << Failure::InvalidUtf8;
        // C0 AF spells "/" in two bytes where one is enough, a form that UTF-8 forbids.
        QTest::newRow("overlong slash") << "%C0%AF" << false << none << Failure::InvalidUtf8;
        QTest::newRow("raw non-ASCII refused") << QStringLiteral("歌") << true << none << Failure::NonAscii;
        // The refusal concerns characters written raw in the input, not those that its escapes
        // decode to.
        QTest::newRow("escaped non-ASCII allowed") << "%E6%AD%8C" << true
                                                   << std::optional<QString>(QStringLiteral("歌")) << ok;
    }
    void decodes() {
        QFETCH(QString, text);
        QFETCH(bool, refuseNonAscii);
        QFETCH(std::optional<QString>, decoded);
        QFETCH(Failure, failure);
        // Starts from a value other than the expected one, so the check below passes only if
        // decode really wrote the reason. A row expecting InvalidUtf8, for instance, starts from
        // NonAscii.
        Failure why = Failure::NonAscii == failure ? Failure::MalformedEscape : Failure::NonAscii;
        const auto got = StrictPercentDecoding::decode(text, &why, refuseNonAscii ? NonAscii::Refuse : NonAscii::Keep);
        // Comparing the optionals keeps an empty decoded text apart from a refusal.
        QCOMPARE(got, decoded);
        if (!decoded) QCOMPARE(why, failure);
    }
};

QTEST_GUILESS_MAIN(TestStrictPercentDecoding)
#include "tst_strict_percent_decoding.moc"
