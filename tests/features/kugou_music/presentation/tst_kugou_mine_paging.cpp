/*
 * Feeds plain numbers and texts to static functions and compares what comes back, so no player,
 * platform or wait is involved. Most checks are table driven: a slot ending in _data fills the
 * rows, and QtTest runs the slot of the same name once for each row, where QFETCH reads the
 * columns by name. The slots share no state and can run in any order or alone.
 */
#include "features/kugou_music/presentation/kugou_mine_paging.h"
#include "features/kugou_music/presentation/kugou_screen_rules.h"
#include <QTest>

using Kind = KugouMinePaging::Kind;
// Lets the enum travel as a column type, since addColumn<Kind>() and QFETCH(Kind, ...) go through
// Qt's meta-type system. It has to stand at global scope, outside the test class.
Q_DECLARE_METATYPE(KugouMinePaging::Kind)

// Each account list's paging after an answer, and the small rules its rows
// draw with: the playing bars, the singer avatar, quality labels.
class TestKugouMinePaging : public QObject {
    Q_OBJECT
private slots:
    // pageRows is what the last answer held, listed is what the list now shows, and a total of 0
    // means that none was sent. shownTotal then falls back to listed.
    void pagesOn_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("pageRows");
        QTest::addColumn<int>("listed");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("hasMore");
        QTest::addColumn<qint64>("shownTotal");
        QTest::newRow("songs: 30 of 30") << Kind::favoriteSongs << 30 << 30 << qint64(30) << false << qint64(30);
        QTest::newRow("songs: 30 of 45") << Kind::favoriteSongs << 30 << 30 << qint64(45) << true << qint64(45);
        // A short page ends the paging even against the total: 29 rows are below the page size of
        // 30, so 100 reported songs do not lead to another ask. The total shown stays 100.
        QTest::newRow("songs: 29 whatever the total") << Kind::favoriteSongs << 29 << 29 << qint64(100) << false << qint64(100);
        QTest::newRow("songs: 30, no total") << Kind::favoriteSongs << 30 << 30 << qint64(0) << true << qint64(30);
        // Without a total, a full page is the sole sign that more may follow: 50 singers page on,
        // 49 do not.
        QTest::newRow("singers: 50, no total") << Kind::favoriteSingers << 50 << 50 << qint64(0) << true << qint64(50);
        QTest::newRow("singers: 49, no total") << Kind::favoriteSingers << 49 << 49 << qint64(0) << false << qint64(49);
        QTest::newRow("albums: 40, no total") << Kind::favoriteAlbums << 40 << 40 << qint64(0) << true << qint64(40);
        QTest::newRow("albums: 39, no total") << Kind::favoriteAlbums << 39 << 39 << qint64(0) << false << qint64(39);
        QTest::newRow("albums: 40 of 40") << Kind::favoriteAlbums << 40 << 40 << qint64(40) << false << qint64(40);
        // 40 records of which two were hidden containers: the raw count still pages on.
        QTest::newRow("own lists: 40 sent, 38 kept") << Kind::selfPlaylists << 40 << 38 << qint64(0) << true << qint64(38);
        QTest::newRow("saved lists: 39") << Kind::savedPlaylists << 39 << 39 << qint64(0) << false << qint64(39);
        QTest::newRow("recent: one answer") << Kind::recentPlays << 500 << 500 << qint64(500) << false << qint64(500);
    }
    void pagesOn() {
        QFETCH(Kind, kind);
        QFETCH(int, pageRows);
        QFETCH(int, listed);
        QFETCH(qint64, total);
        QFETCH(bool, hasMore);
        QFETCH(qint64, shownTotal);
        // The three counts are passed by position, as raw rows, listed rows and total. Swapping
        // them would still compile.
        const KugouMinePaging::Step step = KugouMinePaging::next(kind, {pageRows, listed, total});
        QCOMPARE(step.hasMore, hasMore);
        QCOMPARE(step.total, shownTotal);
    }
    void anEmptyPageKeepsThePageNumber() {
        // No rows came although 50 of 80 are listed, so the page number stays and a later ask
        // repeats that page. Three rows are enough to move on.
        QVERIFY(!KugouMinePaging::next(Kind::favoriteSingers, {0, 50, 80}).advancesPage);
        QVERIFY(KugouMinePaging::next(Kind::favoriteSingers, {3, 53, 80}).advancesPage);
        // These sizes are the limits that the table above straddles with 30 and 29, 40 and 39, 50
        // and 49.
        QCOMPARE(KugouMinePaging::pageSize(Kind::favoriteSongs), 30);
        QCOMPARE(KugouMinePaging::pageSize(Kind::selfPlaylists), 40);
        QCOMPARE(KugouMinePaging::pageSize(Kind::favoriteSingers), 50);
    }

    void joinsAndCompares() {
        QCOMPARE(KugouMinePaging::joinNonEmpty({" Singer ", "", " ", "12首"}), QStringLiteral("Singer · 12首"));
        // Case, outer blanks and runs of blanks do not count, but two blank texts are not the
        // same, so missing names never match each other.
        QVERIFY(KugouMinePaging::isSameText(" Blue  Train", "blue train"));
        QVERIFY(!KugouMinePaging::isSameText(" ", ""));
    }

    // A liked song leaves the list only when the player turns the same song's flag from true
    // to false. "f2:0" is song f2 reported not a favourite, "f2:1" a favourite, "f2:?" unflagged,
    // "-" no Kugou song (or a tap not confirmed yet).
    void unfavoritedBetween_data() {
        // An empty dropped column means that no song leaves the list.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("dropped");
        QTest::newRow("unfavourited on the now-playing screen") << "f2:1" << "f2:0" << "f2";
        // The ids differ, so f1's true and f2's false are not one song's change.
        QTest::newRow("a newly started song with the player's default") << "f1:1" << "f2:0" << "";
        QTest::newRow("the first report after a confirmed tap") << "-" << "f2:0" << "";
        QTest::newRow("an unflagged song then flagged off") << "f2:?" << "f2:0" << "";
        QTest::newRow("still not a favourite") << "f2:0" << "f2:0" << "";
        QTest::newRow("favourited again") << "f2:0" << "f2:1" << "";
        QTest::newRow("the song stopped") << "f2:1" << "-" << "";
    }
    void unfavoritedBetween() {
        QFETCH(QString, before);
        QFETCH(QString, now);
        QFETCH(QString, dropped);
        const auto report = [](const QString& text) -> std::optional<KugouMinePaging::FavoriteReport> {
            if (text == u"-") return std::nullopt;
            const QString flag = text.section(u':', 1);
            // The second arm is spelled as std::optional<bool> because nullopt and a bare bool
            // have no common type for the conditional. "f2:0" gives false, "f2:?" gives no flag.
            return KugouMinePaging::FavoriteReport{
                text.section(u':', 0, 0), flag == u"?" ? std::nullopt : std::optional<bool>(flag == u"1")};
        };
        QCOMPARE(KugouMinePaging::unfavoritedBetween(report(before), report(now)), dropped);
    }

    void avatarText_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("dash") << "-" << "歌手";
        QTest::newRow("empty") << "  " << "歌手";
        QTest::newRow("four characters") << "周杰伦呀" << "伦呀";
        QTest::newRow("two stay") << "Jo" << "Jo";
        // Each flag is one character of two code points.
        QTest::newRow("emoji sequences") << QString::fromUtf8("\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5\xF0\x9F\x87\xB0\xF0\x9F\x87\xB7")
                                         << QString::fromUtf8("\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5\xF0\x9F\x87\xB0\xF0\x9F\x87\xB7");
    }
    void avatarText() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        // The flag row demands counting whole characters: its last two flags take eight QChars,
        // and a plain right(2) would keep half of the last flag.
        QCOMPARE(KugouScreenRules::avatarText(name), shown);
    }
    // A fixed hash: the same singer gets the same colour in every run.
    void avatarColourIsFixed() {
        // Empty text mixes in no byte, so the result is FNV-1a's 32-bit starting value.
        QCOMPARE(KugouScreenRules::fnv1a(QString()), 2166136261u);
        QCOMPARE(KugouScreenRules::fnv1a("a"), 0xE40C292Cu);
        const QColor c = KugouScreenRules::avatarColor("s1");
        // The remainder by 360 is 0 to 359, the range QColor takes as a hue.
        QCOMPARE(c.hue(), int(KugouScreenRules::fnv1a("s1") % 360u));
        QCOMPARE(c, KugouScreenRules::avatarColor("s1"));
        // QColor keeps its components as 16-bit integers, so 0.52 may not come back exactly.
        QVERIFY(qAbs(c.saturationF() - 0.52) < 0.01);
        QVERIFY(qAbs(c.valueF() - 0.64) < 0.01);
    }

    void qualityLabels_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("shown");
        QTest::newRow("super_master") << "Super_Master" << "超母带";
        QTest::newRow("master_tape") << "master_tape" << "母带";
        QTest::newRow("hi-res") << " HI-RES " << "Hi-Res";
        QTest::newRow("dsd") << "dsd" << "DSD";
        // An unknown label is trimmed and otherwise passes through.
        QTest::newRow("other") << " flac " << "flac";
    }
    void qualityLabels() {
        QFETCH(QString, raw);
        QFETCH(QString, shown);
        QCOMPARE(KugouScreenRules::normalizeQualityLabel(raw), shown);
    }

    void playingBars() {
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(KugouScreenRules::eqBarHeights(0), (QVariantList{5, 9, 7}));
        QCOMPARE(KugouScreenRules::eqBarHeights(3), (QVariantList{6, 10, 8}));
        QCOMPARE(KugouScreenRules::eqBarHeights(5), (QVariantList{8, 5, 10}));
        QCOMPARE(KugouScreenRules::eqFrameAt(0), 0);
        // A frame lasts 160 steps and four make a cycle: 159 is still frame 0, 639 / 160 gives 3,
        // and 640 starts again at 0.
        QCOMPARE(KugouScreenRules::eqFrameAt(159), 0);
        QCOMPARE(KugouScreenRules::eqFrameAt(160), 1);
        QCOMPARE(KugouScreenRules::eqFrameAt(639), 3);
        QCOMPARE(KugouScreenRules::eqFrameAt(640), 0);
    }
};

// The generated main() needs the class's moc output, which is included below because the Q_OBJECT
// class lives in a .cpp file.
QTEST_MAIN(TestKugouMinePaging)
#include "tst_kugou_mine_paging.moc"
