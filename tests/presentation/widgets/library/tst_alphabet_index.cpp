/*
 * Checks how names are filed under the 27 index letters, A to Z and "#", and how touches on the
 * letter bar turn into letters. The static AlphabetIndex functions are tested with plain values,
 * the touch tracker through the signals it emits. Both work on the same geometry: the bar's height
 * is split into 27 equal slots, whichever letters are drawn.
 */
#include "presentation/widgets/library/alphabet_index.h"
#include "presentation/widgets/library/pinyin_converter.h"
#include <QSignalSpy>
#include <QTest>

namespace {
// Stands in for a converter that cannot convert: no value, and an error text only if the caller
// passed a place for it.
class FailingPinyin final : public PinyinConverter {
public:
    std::optional<QString> pinyin(const QString&, QString* error) const override {
        if (error) *error = QStringLiteral("no data");
        return std::nullopt;
    }
};
}  // namespace

class TestAlphabetIndex : public QObject {
    Q_OBJECT

private slots:
    // Covers each kind of first character. Chinese goes by its pinyin, leading blanks are skipped,
    // and whatever yields no Latin letter falls to "#". Note that "é" and "Ä" are not reduced to E
    // and A, whereas "ß", whose Unicode capital form is "SS", files under S.
    void firstLetterIsAlwaysOneOfTheIndex_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("letter");
        QTest::newRow("Chinese, zhou") << "周杰伦" << "Z";
        QTest::newRow("Chinese, chen") << "陈奕迅" << "C";
        QTest::newRow("leading blanks, lower case") << "  apple" << "A";
        QTest::newRow("digit") << "9 lives" << "#";
        QTest::newRow("accented e") << "éclair" << "#";
        QTest::newRow("a with diaeresis") << "Ärzte" << "#";
        QTest::newRow("sharp s") << "ßtraße" << "S";
        QTest::newRow("emoji") << "😀 party" << "#";
        QTest::newRow("symbol") << "(What's the Story)" << "#";
        QTest::newRow("empty") << "" << "#";
        QTest::newRow("blank") << "   " << "#";
        QTest::newRow("kana") << "あいみょん" << "#";
    }
    void firstLetterIsAlwaysOneOfTheIndex() {
        QFETCH(QString, name);
        QFETCH(QString, letter);
        QCOMPARE(AlphabetIndex::getFirstLetter(name), letter);
        QVERIFY(AlphabetIndex::letters().contains(letter));
    }

    // A failed conversion costs only the names that need one: "Bach" still gets its B from the
    // same converter.
    void failedConversionFilesUnderHash() {
        QCOMPARE(AlphabetIndex::firstLetter("周杰伦", FailingPinyin()), QString("#"));
        QCOMPARE(AlphabetIndex::firstLetter("Bach", FailingPinyin()), QString("B"));
    }

    // The device's letter is trimmed and upper-cased before it is judged. "QQ" is no index letter
    // and "" is none either, so in both cases the name decides.
    void deviceLetterWinsWhenItIsAnIndexLetter() {
        QCOMPARE(AlphabetIndex::indexLetter(" q ", "Abba"), QString("Q"));
        QCOMPARE(AlphabetIndex::indexLetter("#", "Abba"), QString("#"));
        QCOMPARE(AlphabetIndex::indexLetter("QQ", "Abba"), QString("A"));
        QCOMPARE(AlphabetIndex::indexLetter("", "周杰伦"), QString("Z"));
    }

    void dragReportsEachLetterAndReleasesTheLast() {
        AlphabetTouchTracker bar;
        bar.setBarHeight(270);  // 10 per letter
        QSignalSpy selected(&bar, &AlphabetTouchTracker::letterSelected);
        QSignalSpy released(&bar, &AlphabetTouchTracker::letterReleased);
        // With 10 px per slot, y 5 falls in slot 0 (A), 15 in slot 1 (B) and 25 in slot 2 (C). The
        // move to 8 stays in slot 0 and must not report A twice.
        bar.pointerDown(1, 5);
        bar.pointerMove(1, 8);  // still A
        bar.pointerMove(1, 15);
        bar.pointerDown(2, 200);  // a second finger is ignored
        bar.pointerMove(2, 260);
        bar.pointerUp(2, 260);
        bar.pointerMove(1, 25);
        bar.pointerUp(1, 25);
        QStringList letters;
        for (const auto& call : selected) letters << call.first().toString();
        QCOMPARE(letters, (QStringList{"A", "B", "C"}));
        // One release for the whole gesture: lifting the second finger adds none.
        QCOMPARE(released.size(), 1);
        QCOMPARE(released.first().first().toString(), QString("C"));
    }

    void pointsOutsideTheBarClampAndCancelReleases() {
        AlphabetTouchTracker bar;
        bar.setBarHeight(270);
        QSignalSpy selected(&bar, &AlphabetTouchTracker::letterSelected);
        QSignalSpy released(&bar, &AlphabetTouchTracker::letterReleased);
        // y -40 is held to slot 0 and 900 to slot 26, so a finger that slides off the bar keeps
        // the nearest end letter.
        bar.pointerDown(7, -40);
        bar.pointerMove(7, 900);
        bar.pointerCancel(7);
        QCOMPARE(selected.size(), 2);
        QCOMPARE(selected.at(0).first().toString(), QString("A"));
        QCOMPARE(selected.at(1).first().toString(), QString("#"));
        QCOMPARE(released.size(), 1);
        QCOMPARE(released.first().first().toString(), QString("#"));
        // A bar with no height reports nothing.
        AlphabetTouchTracker empty;
        QSignalSpy none(&empty, &AlphabetTouchTracker::letterSelected);
        empty.pointerDown(1, 10);
        empty.pointerUp(1, 10);
        QCOMPARE(none.size(), 0);
    }

    // A bar too low for 27 letters of 15 px shows fewer: no two shown letters closer than 15,
    // "A" and "#" always, one dot between two shown letters, and each shown letter in its own
    // slot, so a press on it gives that letter.
    void aLowBarShowsLettersThatDoNotOverlap_data() {
        // At 135 px a slot is 5 px, so letters 15 px apart means every third one: A, D, G up to V
        // at slot 21. Y at slot 24 would come next, but it is only 10 px from "#" at slot 26 and
        // is left out.
        QTest::addColumn<double>("height");
        QTest::addColumn<QString>("shown");
        QTest::newRow("tall: all 27") << 27.0 * 26 << "ABCDEFGHIJKLMNOPQRSTUVWXYZ#";
        QTest::newRow("just tall enough") << 27.0 * 15 << "ABCDEFGHIJKLMNOPQRSTUVWXYZ#";
        QTest::newRow("10 a slot: every other") << 270.0 << "A•C•E•G•I•K•M•O•Q•S•U•W•Y•#";
        QTest::newRow("5 a slot: every third") << 135.0 << "A•D•G•J•M•P•S•V•#";
        QTest::newRow("2 a slot") << 54.0 << "A•I•Q•#";
        QTest::newRow("a sliver: A, N, #") << 10.0 << "A•N•#";
        QTest::newRow("no height") << 0.0 << "ABCDEFGHIJKLMNOPQRSTUVWXYZ#";
    }
    void aLowBarShowsLettersThatDoNotOverlap() {
        QFETCH(double, height);
        QFETCH(QString, shown);
        constexpr double kLetter = 15;
        const QStringList marks = AlphabetIndex::marks(AlphabetIndex::letterStep(height, kLetter));
        // There is a mark for each slot, some of them empty, so an index into the marks is also an
        // index into letters().
        QCOMPARE(marks.size(), 27);
        QCOMPARE(marks.join(QString()), shown);
        const double slot = height / 27;
        int previous = -1;
        for (int i = 0; i < marks.size(); ++i) {
            if (marks[i].isEmpty() || marks[i] == u"•") continue;
            QCOMPARE(marks[i], AlphabetIndex::letters().at(i));
            // Below 54 px the distance cannot be kept: at 10 px A and N are 13 slots but under 5
            // px apart. Such rows check only which letters are shown.
            if (height >= 27 * 2 && previous >= 0) QVERIFY2((i - previous) * slot >= kLetter, qPrintable(marks[i]));
            // The middle of a slot must map back to that slot. Without height there are no slots
            // to press, hence the condition.
            if (slot > 0) QCOMPARE(AlphabetIndex::letterIndexAt((i + 0.5) * slot, height), i);
            previous = i;
        }
    }
};

QTEST_GUILESS_MAIN(TestAlphabetIndex)
#include "tst_alphabet_index.moc"
