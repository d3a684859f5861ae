/*
 * Checks the exact and the parameterized lookup of UI texts in a message catalogue, then the
 * generated tables. The two data-driven tests build a catalogue from a locale name, look up one
 * text and compare an optional result, so that a miss stays apart from a hit. The last test has no
 * rows: it walks the tables by index and holds them to a strict order, valid patterns and fixed
 * sizes. The tests share no state, so each can run alone.
 */
#include "app_localizations.h"
#include "presentation/l10n/arb_ui_text.h"
#include "presentation/l10n/ui_text_rules.h"
#include "presentation/l10n/ui_text_tables.h"
#include <QRegularExpression>
#include <QTest>

class TestArbUiText : public QObject {
    Q_OBJECT
private slots:
    // The locale names the language of the answer, so the rows run both from Chinese to English
    // and back. Matching is exact: a trailing blank, a lower-case first letter or the single
    // ellipsis character each give no value.
    void exactIndex_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "en" << QString() << false << QString();
        QTest::newRow("Chinese text") << "en" << u"重试"_qs << true << u"Retry"_qs;
        QTest::newRow("untrimmed") << "en" << u"重试 "_qs << false << QString();
        QTest::newRow("English text") << "zh" << u"Retry"_qs << true << u"重试"_qs;
        QTest::newRow("no case folding") << "en" << u"retry"_qs << false << QString();
        QTest::newRow("older text") << "en" << u"实时"_qs << true << u"Realtime Level"_qs;
        QTest::newRow("older text, zh") << "zh" << u"Realtime"_qs << true << u"实时电平"_qs;
        // The row above returns this very text as a zh message, yet as a source it finds nothing:
        // being an answer does not make a text an entry.
        QTest::newRow("message left out") << "en" << u"实时电平"_qs << false << QString();
        QTest::newRow("message left out, en") << "zh" << u"Realtime Level"_qs << false << QString();
        QTest::newRow("older text over current") << "en" << u"播放时长"_qs << true << u"Duration"_qs;
        QTest::newRow("three full stops") << "en" << u"连接中..."_qs << true << u"Connecting..."_qs;
        QTest::newRow("ellipsis character") << "en" << u"连接中…"_qs << false << QString();
        // One text may be the wording of several messages, but the index holds it once, so one
        // message has to win. A locale other than the source's shows which one it was.
        QTest::newRow("shared text, listed winner") << "pl" << u"艺人"_qs << true << u"Ulubieni artyści"_qs;
        QTest::newRow("shared text, pinned") << "zh_TW" << u"关闭"_qs << true << u"關閉"_qs;
        QTest::newRow("same text in both languages") << "zh" << u"Wi-Fi"_qs << true << u"Wi-Fi"_qs;
        QTest::newRow("outside the BMP") << "en" << u"\U0001F600x"_qs << false << QString();
    }
    void exactIndex() {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, found);
        QFETCH(QString, message);
        const auto r = localizeArbUiText(lookupS(QLocale(locale)), text);
        QCOMPARE(r.has_value(), found);
        // A wrong hit or miss has already ended the test above, so the optional holds a value
        // whenever it is read here.
        if (found) QCOMPARE(*r, message);
    }

    void parameterized_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");  // empty: none
        QTest::newRow("jitter") << "en" << u"抖动 12.5ms"_qs << u"Jitter 12.5ms"_qs;
        QTest::newRow("grouped count") << "zh" << u"Dropped frames +1,234"_qs << u"丢帧 +1,234"_qs;
        QTest::newRow("count with magnitude") << "en" << u"丢帧 +12 k"_qs << u"Dropped frames +12 k"_qs;
        QTest::newRow("not a count") << "en" << u"丢帧 +abc"_qs << QString();
        // The number is carried over as text, unit included: 1.2万 is not converted into an English
        // figure.
        QTest::newRow("count kept as written") << "en" << u"1.2万人收藏"_qs << u"1.2万 saves"_qs;
        QTest::newRow("Arabic-Indic digit") << "zh" << u"\u0663 plays"_qs << u"\u0663播放"_qs;
        QTest::newRow("no-break space group") << "zh" << u"1\u00A0234 plays"_qs << u"1\u00A0234播放"_qs;
        QTest::newRow("narrow no-break space group") << "zh" << u"1\u202F234 plays"_qs << u"1\u202F234播放"_qs;
        // A comma or a no-break space alone may group digits, as in the rows above, but a comma
        // followed by a blank is no count.
        QTest::newRow("comma and space") << "zh" << u"1, 234 plays"_qs << QString();
        QTest::newRow("ASCII brackets") << "en" << u"关注歌手(12)"_qs << u"Followed artists (12)"_qs;
        QTest::newRow("full-width brackets") << "en" << u"关注歌手（12）"_qs << QString();
        // The captured value is looked up in turn, so 重试 comes out as Retry. In the next row
        // "smooth" has no entry and is inserted as it stands.
        QTest::newRow("value through index") << "en" << u"同屏质量：重试"_qs << u"Screen quality: Retry"_qs;
        QTest::newRow("value not in index") << "zh" << u"Screen quality: smooth"_qs << u"同屏质量：smooth"_qs;
        QTest::newRow("earlier pattern wins") << "zh" << u"No saved items (unavailable)"_qs << u"No saved items（不可用）"_qs;
        QTest::newRow("lower case") << "zh" << u"jitter 5ms"_qs << QString();
        QTest::newRow("no value") << "zh" << u"Jitter ms"_qs << QString();
        // The value needs at least one character, and a blank is enough. "Jitter ms" leaves
        // nothing between "Jitter " and "ms", while a second blank becomes the value itself.
        QTest::newRow("blank value") << "zh" << u"Jitter  ms"_qs << u"抖动  ms"_qs;
        QTest::newRow("line break in value") << "zh" << u"View artist A\nB"_qs << QString();
        // In PCRE a plain $ also matches before a final line feed, so this row fails if a pattern
        // ends in nothing stricter.
        QTest::newRow("final line feed") << "zh" << u"Jitter 5ms\n"_qs << QString();
        QTest::newRow("date") << "zh" << u"Expires 2025-06-30"_qs << u"2025-06-30 到期"_qs;
        QTest::newRow("date, zh wording") << "en" << u"2025-06-30 到期"_qs << u"Expires 2025-06-30"_qs;
        QTest::newRow("Traditional wording") << "en" << u"抖動 5ms"_qs << QString();
    }
    void parameterized() {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, message);
        const auto r = localizeParameterizedArbUiText(lookupS(QLocale(locale)), text);
        // An empty message in the row stands for "no value", so a hit that returned an empty
        // string would fail here too.
        QCOMPARE(r.has_value(), !message.isEmpty());
        if (r) QCOMPARE(*r, message);
    }

    // The generated tables as a whole: sorted for binary search, every pattern
    // valid, every entry leading to a real text.
    void generatedTablesHold() {
        const UiTextTables& t = uiTextTables();
        const S en, zh = lookupS(u"zh"_qs);
        QVERIFY(t.indexCount > 3600);
        for (int i = 0; i < t.indexCount; ++i) {
            const QStringView source(t.index[i].text);
            // Strictly less rules out duplicates as well as disorder. The comparison is by code
            // unit, not by locale, and row 0 has no predecessor.
            if (i) QVERIFY2(QStringView(t.index[i - 1].text).compare(source) < 0, qPrintable(source.toString()));
            QCOMPARE(UiTextRules::trimmed(source), source);
            // The row holds a pointer to a member function of S, so the same message can be asked
            // of both catalogues.
            QVERIFY(!(en.*(t.index[i].message))().isEmpty());
            QVERIFY(!(zh.*(t.index[i].message))().isEmpty());
        }
        // The sizes are exact, so adding or dropping a row in the generated tables also means
        // changing the number here.
        QCOMPARE(t.parameterizedCount, 32);
        for (int i = 0; i < t.parameterizedCount; ++i) {
            const QRegularExpression re(QString::fromUtf16(t.parameterized[i].pattern));
            QVERIFY2(re.isValid(), qPrintable(re.errorString()));
            QCOMPARE(re.captureCount(), 1);
            // One capture group needs a message with exactly one argument, or the value would have
            // no place to go.
            QCOMPARE(MessageCatalogue::argumentCount(MessageCatalogue::keyIndex(QLatin1String(t.parameterized[i].key))), 1);
        }
        QCOMPARE(t.exactEnglishCount, 483);
        for (int i = 1; i < t.exactEnglishCount; ++i)
            QVERIFY(QStringView(t.exactEnglish[i - 1].source).compare(QStringView(t.exactEnglish[i].source)) < 0);
        QCOMPARE(t.patternEnglishCount, 70);
        for (int i = 0; i < t.patternEnglishCount; ++i) {
            const QRegularExpression re(QString::fromUtf16(t.patternEnglish[i].pattern));
            QVERIFY2(re.isValid(), qPrintable(re.errorString()));
            const QString english = QString::fromUtf16(t.patternEnglish[i].english);
            // U+0001 and U+0002 mark where the groups go in the English text. The check works both
            // ways: a mark without a group fails, and so does a group without its mark.
            for (int g = 1; g <= 2; ++g)
                QCOMPARE(english.contains(QChar(g)), re.captureCount() >= g);
        }
        QCOMPARE(t.charactersHongKongCount, 2768);
        QCOMPARE(t.charactersTaiwanCount, 2784);
        for (const auto& [rows, count] : {std::pair{t.charactersHongKong, t.charactersHongKongCount},
                                          std::pair{t.charactersTaiwan, t.charactersTaiwanCount}}) {
            for (int i = 0; i < count; ++i) {
                QVERIFY(rows[i].from >= 0x3437 && rows[i].from <= 0x9FD4);
                // A row that maps a character to itself would change nothing, so none may be
                // listed.
                QVERIFY(rows[i].to != rows[i].from);
                if (i) QVERIFY(rows[i - 1].from < rows[i].from);
            }
        }
        QCOMPARE(t.phraseCount, 477);
        for (int i = 1; i < t.phraseCount; ++i)
            QVERIFY(QStringView(t.phrases[i - 1].source).compare(QStringView(t.phrases[i].source)) < 0);
    }
};

QTEST_GUILESS_MAIN(TestArbUiText)
#include "tst_arb_ui_text.moc"
