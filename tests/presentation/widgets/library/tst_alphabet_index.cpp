#include "presentation/widgets/library/alphabet_index.h"
#include "presentation/widgets/library/pinyin_converter.h"
#include <QSignalSpy>
#include <QTest>

namespace {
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

    void failedConversionFilesUnderHash() {
        QCOMPARE(AlphabetIndex::firstLetter("周杰伦", FailingPinyin()), QString("#"));
        QCOMPARE(AlphabetIndex::firstLetter("Bach", FailingPinyin()), QString("B"));
    }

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
        QCOMPARE(released.size(), 1);
        QCOMPARE(released.first().first().toString(), QString("C"));
    }

    void pointsOutsideTheBarClampAndCancelReleases() {
        AlphabetTouchTracker bar;
        bar.setBarHeight(270);
        QSignalSpy selected(&bar, &AlphabetTouchTracker::letterSelected);
        QSignalSpy released(&bar, &AlphabetTouchTracker::letterReleased);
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
};

QTEST_GUILESS_MAIN(TestAlphabetIndex)
#include "tst_alphabet_index.moc"
