/*
 * Pins down what the generated translations return for an English text, a language code and, for
 * Polish, a song count. The general function hands its input back when it has no answer, so its
 * rows compare whole strings. The Polish one returns an optional and has a test of its own, which
 * looks for a word inside the answer. Many rows guard an order: exact entries before patterns, and
 * narrower patterns before wider ones.
 */
#include "presentation/l10n/generated_ui_translations.h"
#include <QFile>
#include <QTest>

class TestGeneratedUiTranslations : public QObject {
    Q_OBJECT
private slots:
    void lookup_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("shown");
        QTest::newRow("language without table") << u"Confirm"_qs << u"it"_qs << u"Confirm"_qs;
        QTest::newRow("no table, pattern text") << u"Now playing: Song"_qs << u"it"_qs << u"Now playing: Song"_qs;
        QTest::newRow("no table, Menu") << u"Menu"_qs << u"en"_qs << u"Menu"_qs;
        // The general function leaves Polish texts as they are. Polish answers come from
        // translateGeneratedHardcodedUiTextPl, tested further down.
        QTest::newRow("Polish goes its own way") << u"Confirm"_qs << u"pl"_qs << u"Confirm"_qs;
        // The code is neither lower-cased nor cut at the region, so a caller has to pass the bare
        // "de" to reach the German table.
        QTest::newRow("upper-case code") << u"Confirm"_qs << u"DE"_qs << u"Confirm"_qs;
        QTest::newRow("code with region") << u"Confirm"_qs << u"de_DE"_qs << u"Confirm"_qs;
        QTest::newRow("empty code") << u"Confirm"_qs << QString() << u"Confirm"_qs;
        QTest::newRow("exact") << u"Confirm"_qs << u"de"_qs << u"Bestätigen"_qs;
        QTest::newRow("case counts") << u"confirm"_qs << u"de"_qs << u"confirm"_qs;
        QTest::newRow("no trimming") << u" Confirm"_qs << u"de"_qs << u" Confirm"_qs;
        QTest::newRow("sort label") << u"Name Z-A"_qs << u"de"_qs << u"Name (Z–A)"_qs;
        QTest::newRow("exact before pattern") << u"Hot Songs"_qs << u"de"_qs << u"Beliebte Songs"_qs;
        QTest::newRow("line breaks kept") << u"Play queue is empty\nAdd songs from the Music page"_qs << u"de"_qs
                                          << u"Die Wiedergabewarteschlange ist leer\nFügen Sie Songs von der Musikseite hinzu"_qs;
        QTest::newRow("first group lazy") << u"Failed to launch A: B: C"_qs << u"de"_qs << u"Fehler beim Starten von A: B: C"_qs;
        // This text ends in "Songs" as well as in "Hot Songs". If the shorter ending were tried
        // first, "Top 100 Hot" would be the group and an English word would stay in the German
        // text.
        QTest::newRow("hot songs before songs") << u"Top 100 Hot Songs"_qs << u"de"_qs << u"Top 100 – Beliebte Songs"_qs;
        QTest::newRow("featured before albums") << u"Jazz Featured Albums"_qs << u"de"_qs << u"Jazz – Empfohlene Alben"_qs;
        // Two groups, "Rock" and "12", are joined again by one blank. A one-group pattern tried
        // first would take "Rock  12" whole and keep both blanks.
        QTest::newRow("two groups before one") << u"Rock  12 songs"_qs << u"de"_qs << u"Rock 12 Lieder"_qs;
        QTest::newRow("one group") << u"12 songs"_qs << u"de"_qs << u"12 Lieder"_qs;
        QTest::newRow("inserted part stays") << u"Play failed: Device not connected"_qs << u"de"_qs
                                             << u"Wiedergabe fehlgeschlagen: Device not connected"_qs;
        // The inserted part looks like a placeholder and must come out untouched, so text that has
        // been filled in may not be scanned for placeholders again.
        QTest::newRow("inserted braces stay") << u"Play failed: {1}"_qs << u"de"_qs << u"Wiedergabe fehlgeschlagen: {1}"_qs;
        QTest::newRow("quoted part") << u"No results found for \"Bach\""_qs << u"de"_qs << u"Keine Ergebnisse für „Bach“ gefunden"_qs;
        QTest::newRow("parentheses with number") << u"Favorite Artists (12)"_qs << u"de"_qs << u"Lieblingskünstler (12)"_qs;
        // A group stops at a line feed, so the pattern does not cover the whole text and the input
        // comes back unchanged.
        QTest::newRow("no line break in a group") << u"Now playing: A\nB"_qs << u"de"_qs << u"Now playing: A\nB"_qs;
        // A group needs at least one character: with nothing after the dash, the text counts as
        // unknown.
        QTest::newRow("empty group") << u"Device Info - "_qs << u"de"_qs << u"Device Info - "_qs;
        QTest::newRow("unknown text") << u"Hello"_qs << u"de"_qs << u"Hello"_qs;
        // Japanese writes a range with a wave dash.
        QTest::newRow("ja sort label range") << u"Name A-Z"_qs << u"ja"_qs << u"名前 A ～ Z"_qs;
        QTest::newRow("ja port range") << u"Please enter a valid port number (1-65535)"_qs << u"ja"_qs
                                       << u"有効なポート番号 (1 ～ 65535) を入力してください。"_qs;
    }
    void lookup() {
        QFETCH(QString, text);
        QFETCH(QString, language);
        QFETCH(QString, shown);
        QCOMPARE(translateGeneratedHardcodedUiText(text, language), shown);
    }

    // Polish answers no entry where the others give the English back, and
    // counts its songs by the Polish plural rules.
    void polish_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("contains");  // empty: no entry
        // The answer equals the input, yet it is an entry. Only the optional can tell this from a
        // miss.
        QTest::newRow("Menu is an entry") << u"Menu"_qs << u"Menu"_qs;
        QTest::newRow("few") << u"Play Queue (3 songs)"_qs << u"utwory"_qs;
        // Polish uses "utwory" for numbers ending in 2 to 4, except 12 to 14, and "utworów" for 5
        // and up. So 3 and 22 take the first form, 12 and 25 the second.
        QTest::newRow("many") << u"Play Queue (12 songs)"_qs << u"utworów"_qs;
        QTest::newRow("many after twenty") << u"Play Queue (25 songs)"_qs << u"utworów"_qs;
        QTest::newRow("few after twenty") << u"Play Queue (22 songs)"_qs << u"utwory"_qs;
        QTest::newRow("miss") << u"confirm"_qs << QString();
        QTest::newRow("untranslated rendering") << u"Switch to landscape"_qs << QString();
    }
    void polish() {
        // A missing table is a fault, not work in progress.
        QVERIFY2(QFile::exists(QStringLiteral(VSN_TEST_SOURCE_DIR "/../src/app/presentation/l10n/data/gate_table_pl.json")),
                 "the Polish gate table is missing");
        QFETCH(QString, text);
        QFETCH(QString, contains);
        const std::optional<QString> polish = translateGeneratedHardcodedUiTextPl(text);
        if (contains.isEmpty()) {
            // On an unexpected hit, value_or puts the returned text into the failure message; on a
            // miss there is nothing more to compare.
            QVERIFY2(!polish, qPrintable(polish.value_or(QString())));
            return;
        }
        QVERIFY(polish);
        QVERIFY2(polish->contains(contains), qPrintable(*polish));
        // Neither form contains the other, so this catches an answer that shows both.
        if (contains == u"utwory") QVERIFY2(!polish->contains(u"utworów"), qPrintable(*polish));
    }
};

QTEST_GUILESS_MAIN(TestGeneratedUiTranslations)
#include "tst_generated_ui_translations.moc"
