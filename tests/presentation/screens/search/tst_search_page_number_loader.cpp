/*
 * Checks how a page-number loader collects distinct items over several fetches and when it stops.
 * Pages supplies the scripted answers and writes down each page number it is asked for, so a test
 * can compare the returned items with the fetches they cost. The loader keeps its cursor and
 * leftover items between load calls, which is why the tests call load repeatedly on one loader.
 * The page rules of Kugou and QQ Music are checked separately, as plain functions fed through the
 * cursor rule.
 */
#include "features/kugou_music/domain/kugou_search_rules.h"
#include "features/qq_music/domain/qq_music_search_rules.h"
#include "presentation/screens/search/search_page_number_loader.h"
#include "qml_item_search.h"
#include <QTest>

using QmlItemSearch::awaitTask;

namespace {
using Loader = SearchPageNumberLoader<QString>;

// Pages a test scripts by number; an absent page fails.
struct Pages {
    QHash<int, Loader::Page> pages;
    QList<int> asked;
    // The fetch function captures this, so the Pages object must outlive the loader. An item's
    // identity is the text before '#': "a" and "a#again" count as one item, though their texts
    // differ.
    std::shared_ptr<Loader> loader(std::optional<int> first) {
        return std::make_shared<Loader>(
            [this](int page, int) { return fetch(page); },
            [](const QString& item) { return item.section(u'#', 0, 0); }, first);
    }
    QCoro::Task<Expected<Loader::Page, QString>> fetch(int page) {
        asked << page;
        // The page number goes into the error text, so a test can tell which fetch failed.
        if (!pages.contains(page)) co_return Expected<Loader::Page, QString>::failure("page " + QString::number(page) + " failed");
        co_return Expected<Loader::Page, QString>::success(pages.value(page));
    }
};

// Folds both a missing result and a failure into "<failed>", so neither can pass for an empty
// list, which is a successful call that found nothing.
QStringList loaded(const std::optional<Expected<QList<QString>, QString>>& result) {
    return result && result->ok() ? QStringList(**result) : QStringList{"<failed>"};
}
}  // namespace

// Further results of services that page by number: where the next page
// starts, and how one call gathers a page's worth of distinct items.
class TestSearchPageNumberLoader : public QObject {
    Q_OBJECT
private slots:
    void nextPages_data() {
        QTest::addColumn<bool>("qq");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("rawCount");  // Kugou
        QTest::addColumn<bool>("hasMore");  // QQ
        QTest::addColumn<int>("nextPage");  // QQ; 0 when the page names none
        QTest::addColumn<int>("expected");  // 0 when paging ends
        QTest::newRow("kugou items") << false << 2 << 20 << false << 0 << 3;
        QTest::newRow("kugou all filtered") << false << 2 << 1 << false << 0 << 3;
        QTest::newRow("kugou empty") << false << 2 << 0 << false << 0 << 0;
        QTest::newRow("qq named") << true << 2 << 0 << true << 5 << 5;
        QTest::newRow("qq unnamed") << true << 2 << 0 << true << 0 << 3;
        // A named page must lie beyond the cursor: from page 2, naming 2 or 1 ends the paging,
        // otherwise it would loop.
        QTest::newRow("qq repeats itself") << true << 2 << 0 << true << 2 << 0;
        QTest::newRow("qq goes back") << true << 2 << 0 << true << 1 << 0;
        QTest::newRow("qq no more") << true << 2 << 0 << false << 3 << 0;
    }
    void nextPages() {
        QFETCH(bool, qq);
        QFETCH(int, cursor);
        QFETCH(int, rawCount);
        QFETCH(bool, hasMore);
        QFETCH(int, nextPage);
        QFETCH(int, expected);
        const std::optional<int> next =
            SearchPageCursor::next(cursor, qq ? QqMusicSearchRules::nextPage(hasMore, nextPage ? std::optional<int>(nextPage)
                                                                                               : std::nullopt,
                                                                             cursor)
                                              : KugouSearchRules::nextPage(rawCount, cursor));
        QCOMPARE(next.value_or(0), expected);
    }

    void aCallGathersDistinctItemsAcrossPagesUpToTheSize() {
        Pages p;
        // Page 3 yields a, b and c, as "a#again" repeats a. Page 4 adds d and e, which makes five
        // for a size of 4, so e is held back.
        p.pages[3] = {{"a", "b", "a#again", "c"}, 4};
        p.pages[4] = {{"c#again", "d", "e"}, 5};
        p.pages[5] = {{"f"}, std::nullopt};
        auto loader = p.loader(3);
        QCOMPARE(loaded(awaitTask(loader->load(4))), (QStringList{"a", "b", "c", "d"}));
        QCOMPARE(p.asked, (QList<int>{3, 4}));
        // What the size cut off comes first in the next call, never fetched twice nor lost.
        QCOMPARE(loaded(awaitTask(loader->load(4))), (QStringList{"e", "f"}));
        QVERIFY(loader->exhausted());
        QCOMPARE(loaded(awaitTask(loader->load(4))), QStringList{});
        QCOMPARE(p.asked, (QList<int>{3, 4, 5}));
    }

    void pagesOfRepeatsStopAfterFiveFetches() {
        Pages p;
        // Nine pages with one identity between them: the first fetch gives an item and the next
        // four add nothing, so the call ends short of 20.
        for (int page = 1; page <= 9; ++page) p.pages[page] = {{"same#" + QString::number(page)}, page + 1};
        auto loader = p.loader(1);
        QCOMPARE(loaded(awaitTask(loader->load(20))), QStringList{"same#1"});
        QCOMPARE(p.asked.size(), Loader::kMaxFetchesPerCall);
        // Stopping at the fetch limit is not the end of the results; a later call may go on.
        QVERIFY(!loader->exhausted());
    }

    void noFirstPageNeverFetches() {
        Pages p;
        auto loader = p.loader(std::nullopt);
        QCOMPARE(loaded(awaitTask(loader->load(20))), QStringList{});
        QVERIFY(p.asked.isEmpty());
    }

    void aFailedPageIsAskedAgainAndGatheredItemsAreKept() {
        Pages p;
        p.pages[1] = {{"a", "b"}, 2};
        auto loader = p.loader(1);
        // Page 2 fails after page 1 gave two: those two come back, the cursor waits on page 2.
        QCOMPARE(loaded(awaitTask(loader->load(20))), (QStringList{"a", "b"}));
        // Page 2 fails with nothing gathered: the call fails, and the cursor still waits.
        const auto failed = awaitTask(loader->load(20));
        QVERIFY(failed && !failed->ok());
        QCOMPARE(failed->error(), QString("page 2 failed"));
        p.pages[2] = {{"c"}, std::nullopt};
        QCOMPARE(loaded(awaitTask(loader->load(20))), QStringList{"c"});
        // Page 1 is fetched once, page 2 three times: two failures and the success.
        QCOMPARE(p.asked, (QList<int>{1, 2, 2, 2}));
    }
};

QTEST_MAIN(TestSearchPageNumberLoader)
#include "tst_search_page_number_loader.moc"
