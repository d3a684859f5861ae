#include "presentation/screens/library/library_category_tab_controller.h"
#include "fake_clock.h"
#include <QSignalSpy>
#include <QTest>
#include <functional>

// The artists tab's alphabet bar over a letter-paging player and the fake
// clock: a letter not listed yet costs one request once the finger rests,
// a listed one only scrolls, views of eight letters are kept, the bubble
// goes 2 s after the release, and the earlier letter of a view is fetched
// ahead a page and put above it whole.
namespace {
using ArtistsResult = ApiResult<ArtistListResponse>;

ArtistItem artist(const QString& letter, int i) {
    ArtistItem a;
    a.name = QStringLiteral("%1 artist %2").arg(letter).arg(i);
    a.firstLetter = letter;
    return a;
}

class LetterPlayer final : public LibraryPageServices {
public:
    explicit LetterPlayer(Clock& clock) : LibraryPageServices(clock) {}
    QStringList lettersAsked;
    int topPages = 0;
    QStringList requests;  // "top" for the list's first page, "<letter>:<page>" for a letter's
    QSet<QString> empty;  // letters the player lists nothing from
    QMap<QString, int> counts;  // entries of a letter; 20 when not named
    QString topLetter = "A";    // the letter of the list's first page
    // The letters asked while the bar shows them: the jumps, not the earlier letters fetched ahead.
    std::function<QString()> highlighted;
    QStringList jumps;
    std::optional<QString> currentDeviceSn() override { return QStringLiteral("SN-A"); }
    bool isPrimaryControlAvailable() const override { return true; }
    QCoro::Task<std::optional<bool>> categoryPagingSupported() override { co_return true; }
    QCoro::Task<ArtistsResult> artistPage(int, int pageSize, bool, CancelToken) override {
        ++topPages;
        requests << QStringLiteral("top");
        ArtistListResponse r;
        r.code = 1;
        for (int i = 0; i < pageSize; ++i) r.data << artist(topLetter, i);
        r.hasMore = true;
        co_return ArtistsResult::success(r);
    }
    QCoro::Task<ArtistsResult> artistLetterPage(int page, int pageSize, QString letter, CancelToken) override {
        lettersAsked << letter;
        requests << QStringLiteral("%1:%2").arg(letter).arg(page);
        if (highlighted && highlighted() == letter) jumps << letter;
        ArtistListResponse r;
        r.code = 1;
        r.letter = letter;
        const int count = empty.contains(letter) ? 0 : counts.value(letter, 20);
        for (int i = page * pageSize; i < qMin(count, (page + 1) * pageSize); ++i) r.data << artist(letter, i);
        r.hasMore = (page + 1) * pageSize < count;
        co_return ArtistsResult::success(r);
    }
};

struct Tab {
    FakeClock fake;
    LetterPlayer player{fake};
    LibraryCategoryTabController c{fake};
    Tab() {
        c.setKind(LibraryCategoryTabController::Kind::Artists);
        c.setServices(&player);
        player.highlighted = [this] { return c.highlightedLetter(); };
        c.setActive(true);
        c.setDeviceSn(QStringLiteral("SN-A"));
        c.start();
        QTRY_COMPARE(c.model()->rowCount(), 200);
    }
    // A finger down on `letter` and up again.
    void tap(const QString& letter) {
        c.letterSelected(letter);
        c.letterReleased(letter);
    }
    QString firstName() const { return c.model()->rowAt(0).value("name").toString(); }
    QString nameAt(int row) const { return c.model()->rowAt(row).value("name").toString(); }
    // Jumps to `letter` and lets the view's prefetch run.
    void jump(const QString& letter) {
        tap(letter);
        fake.advance(LibraryCategoryTabController::kLetterRestMs);
        QTest::qWait(0);
        QCoreApplication::processEvents();
    }
};
}  // namespace

class TestLibraryLetterNavigation : public QObject {
    Q_OBJECT
private slots:
    void unlistedLetterIsOneRequestAfterTheRest() {
        Tab t;
        t.tap("#");
        t.fake.advance(LibraryCategoryTabController::kLetterRestMs - 1);
        QVERIFY(t.player.jumps.isEmpty());
        t.fake.advance(1);
        QCOMPARE(t.player.jumps, QStringList{"#"});
        QCOMPARE(t.c.anchorLetter(), QString("#"));
        QCOMPARE(t.c.model()->rowCount(), 20);
        QCOMPARE(t.firstName(), QString("# artist 0"));
    }

    void slidingOverLettersAsksOnlyForTheOneItRestsOn() {
        Tab t;
        for (const QString letter : {"M", "N", "O"}) {
            t.c.letterSelected(letter);
            t.fake.advance(50);
        }
        t.c.letterReleased("O");
        t.fake.advance(LibraryCategoryTabController::kLetterRestMs);
        QCOMPARE(t.player.lettersAsked.first(), QString("O"));
        QCOMPARE(t.player.jumps, QStringList{"O"});
    }

    void listedLetterOnlyScrolls() {
        Tab t;
        QSignalSpy scrolled(&t.c, &LibraryCategoryTabController::scrollToRow);
        t.tap("A");
        t.fake.advance(1'000);
        QCOMPARE(scrolled.count(), 1);
        QCOMPARE(scrolled.first().first().toInt(), 0);
        QVERIFY(t.player.lettersAsked.isEmpty());
    }

    void emptyLetterIsNotAskedAgain() {
        Tab t;
        t.player.empty = {"Q"};
        t.tap("Q");
        t.fake.advance(200);
        t.tap("R");
        t.fake.advance(200);
        t.tap("Q");
        t.fake.advance(200);
        QCOMPARE(t.player.jumps, (QStringList{"Q", "R"}));
        QCOMPARE(t.player.lettersAsked.count("Q"), 1);
    }

    // Views of eight letters are kept; the ninth pushes out the oldest, and
    // a kept view comes back without a request.
    void ninthLetterEvictsTheOldestView() {
        Tab t;
        const QStringList letters{"B", "C", "D", "E", "F", "G", "H", "I", "J"};
        for (const QString& letter : letters) {
            t.tap(letter);
            t.fake.advance(200);
        }
        QCOMPARE(t.player.jumps, letters);
        QVERIFY(!t.c.hasCachedLetterView("B"));
        t.tap("C");
        t.fake.advance(200);
        QCOMPARE(t.player.jumps.count("C"), 1);
        QCOMPARE(t.firstName(), QString("C artist 0"));
    }

    void highlightGoesTwoSecondsAfterRelease() {
        Tab t;
        t.c.letterSelected("K");
        QCOMPARE(t.c.highlightedLetter(), QString("K"));
        t.fake.advance(5'000);  // held: it stays
        QCOMPARE(t.c.highlightedLetter(), QString("K"));
        t.c.letterReleased("K");
        t.fake.advance(LibraryCategoryTabController::kHighlightMs - 1);
        QCOMPARE(t.c.highlightedLetter(), QString("K"));
        t.fake.advance(1);
        QCOMPARE(t.c.highlightedLetter(), QString());
    }

    // A jump costs two requests at most: its own letter and the first page of
    // the letter before it, whatever lies before that; "A" reads the rest of
    // its entries from the list's first page as it was loaded.
    void aJumpCostsTwoRequestsAtMost_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QStringList>("counts");  // "letter=count" pairs; 0 lists nothing
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QString>("batchLetter");
        QTest::addColumn<int>("batchCount");
        QTest::newRow("a few before") << "E" << QStringList{"D=10"} << QStringList{"E:0", "D:0"} << "D" << 10;
        QTest::newRow("longer than a page before") << "E" << QStringList{"D=450"} << QStringList{"E:0", "D:0"} << "D"
                                                   << 200;
        QTest::newRow("nothing before") << "E" << QStringList{"D=0", "C=0", "B=0"} << QStringList{"E:0", "D:0"} << ""
                                        << 0;
        QTest::newRow("long view, short letter before") << "E" << QStringList{"E=450", "D=3"}
                                                        << QStringList{"E:0", "D:0"} << "D" << 3;
        QTest::newRow("up to A") << "B" << QStringList{} << QStringList{"B:0", "A:0"} << "A" << 200;
    }
    void aJumpCostsTwoRequestsAtMost() {
        QFETCH(QString, view);
        QFETCH(QStringList, counts);
        QFETCH(QStringList, requests);
        QFETCH(QString, batchLetter);
        QFETCH(int, batchCount);
        Tab t;
        for (const QString& pair : counts) {
            const QString letter = pair.section('=', 0, 0);
            const int count = pair.section('=', 1).toInt();
            if (count == 0) t.player.empty.insert(letter);
            else t.player.counts.insert(letter, count);
        }
        t.player.requests.clear();
        t.jump(view);
        QTRY_COMPARE(t.player.requests, requests);
        QTRY_COMPARE(t.c.prefetchedLetter(), batchLetter);
        QCOMPARE(t.c.prefetchedCount(), batchCount);
        QCOMPARE(t.c.earlierRowCount(), 0);  // nothing shows until the user scrolls up
        t.fake.advance(1'000);
        QCOMPARE(t.player.requests, requests);
    }

    // A letter longer than the page fetched ahead is put above whole once
    // scrolled into: the rest comes before any of it shows, each row once,
    // in order, right above the view's first row.
    void scrollingBackIntoALongEarlierLetterFindsEveryRow() {
        Tab t;
        t.player.counts = {{"D", 450}};
        t.jump("E");
        QTRY_COMPARE(t.c.prefetchedCount(), 200);
        t.player.requests.clear();
        t.c.requestEarlierLetter();
        QTRY_COMPARE(t.c.earlierRowCount(), 450);
        QCOMPARE(t.player.requests.mid(0, 2), (QStringList{"D:1", "D:2"}));
        QCOMPARE(t.c.earliestLetter(), QString("D"));
        for (int row = 0; row < 450; ++row) QCOMPARE(t.nameAt(row), QStringLiteral("D artist %1").arg(row));
        QCOMPARE(t.nameAt(450), QString("E artist 0"));
        QCOMPARE(t.c.model()->rowCount(), 470);
        // Then the letter before it is fetched ahead, one page again.
        QTRY_COMPARE(t.c.prefetchedLetter(), QString("C"));
        QCOMPARE(t.player.requests.mid(2), QStringList{"C:0"});
    }

    // Scrolling up takes the batch fetched ahead without asking again and
    // puts it above: the row that was first is still there, below it. A
    // letter found empty ahead is walked past by the next scroll up.
    void scrollingUpPutsTheEarlierLettersAbove() {
        Tab t;
        t.player.counts = {{"D", 10}, {"C", 0}, {"B", 20}};
        t.player.empty = {"C"};
        t.jump("E");
        QTRY_COMPARE(t.c.prefetchedCount(), 10);
        t.player.requests.clear();
        t.c.requestEarlierLetter();
        QCOMPARE(t.c.earlierRowCount(), 10);
        QCOMPARE(t.c.earliestLetter(), QString("D"));
        QCOMPARE(t.firstName(), QString("D artist 0"));
        QCOMPARE(t.nameAt(10), QString("E artist 0"));
        QCOMPARE(t.c.model()->rowCount(), 30);
        // "C" is asked ahead and lists nothing: no batch, and it is not asked again.
        QTRY_COMPARE(t.player.requests, QStringList{"C:0"});
        QCOMPARE(t.c.prefetchedLetter(), QString());
        t.c.dragStarted();
        t.c.requestEarlierLetter();
        QTRY_COMPARE(t.c.earliestLetter(), QString("B"));
        QCOMPARE(t.player.requests.mid(0, 2), (QStringList{"C:0", "B:0"}));
        QCOMPARE(t.firstName(), QString("B artist 0"));
        QCOMPARE(t.nameAt(20), QString("D artist 0"));
        QCOMPARE(t.c.model()->rowCount(), 50);
        // The next one ahead is "A", whose entries the list's first page already holds.
        QTRY_COMPARE(t.c.prefetchedLetter(), QString("A"));
        QCOMPARE(t.player.requests.mid(2), QStringList{"A:0"});
        QVERIFY(!t.c.canPullToRefresh());
    }

    // A view of "A" has nothing before it: no request, and pull-to-refresh is back.
    void viewOfAHasNothingBefore() {
        Tab t;
        t.player.counts = {{"A", 3}};
        t.player.topLetter = "Z";
        t.c.setDeviceSn("SN-B");  // a new first page without any "A"
        QTRY_COMPARE(t.firstName(), QString("Z artist 0"));
        t.jump("B");
        QTRY_COMPARE(t.c.prefetchedLetter(), QString("A"));
        QCOMPARE(t.c.prefetchedCount(), 3);
        t.c.requestEarlierLetter();
        QCOMPARE(t.c.earliestLetter(), QString("A"));
        QVERIFY(t.c.reachedFirstLetter());
        QVERIFY(t.c.canPullToRefresh());
        const int asked = int(t.player.lettersAsked.size());
        t.c.dragStarted();
        t.c.requestEarlierLetter();
        QTest::qWait(0);
        QCOMPARE(t.player.lettersAsked.size(), asked);
    }
};

QTEST_GUILESS_MAIN(TestLibraryLetterNavigation)
#include "tst_library_letter_navigation.moc"
