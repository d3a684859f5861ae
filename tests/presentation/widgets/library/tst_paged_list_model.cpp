#include "fake_clock.h"
#include "presentation/widgets/library/paged_list_model.h"
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {
QList<QVariantMap> pagedRows(int from, int count, const QString& tag = QStringLiteral("v1")) {
    QList<QVariantMap> rows;
    for (int i = from; i < from + count; ++i)
        rows << QVariantMap{{"title", QStringLiteral("song %1").arg(i)}, {"tag", tag}};
    return rows;
}
}  // namespace

class TestPagedListModel : public QObject {
    Q_OBJECT

private slots:
    void pagesAppendInOrderAndStopAtTheLast() {
        PagedListModel model({"title", "tag"});
        model.setPageSize(3);
        QSignalSpy asked(&model, &PagedListModel::pageRequested);
        QVERIFY(model.canFetchMore());
        // The tester asks for the first page, as a view would.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.fetchMore();
        QCOMPARE(asked.size(), 1);
        QVERIFY(!model.canFetchMore());  // one page at a time
        QCOMPARE(asked.last().at(0).toInt(), 0);
        QVERIFY(model.applyPage(model.generation(), 0, pagedRows(0, 3), true));
        model.fetchMore();
        QCOMPARE(asked.last().at(0).toInt(), 3);
        QVERIFY(model.applyPage(model.generation(), 3, pagedRows(3, 2), false));
        QCOMPARE(model.rowCount(), 5);
        QVERIFY(!model.canFetchMore());
        QCOMPARE(model.data(model.index(4), PagedListModel::kRowRole + 1).toString(), QString("song 4"));
        QCOMPARE(model.rowAt(4).value("title").toString(), QString("song 4"));
    }

    void reloadMergesByPositionWithoutReset() {
        PagedListModel model({"title", "tag"});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setPageSize(4);
        model.fetchMore();
        model.applyPage(model.generation(), 0, pagedRows(0, 4), true);
        model.fetchMore();
        model.applyPage(model.generation(), 4, pagedRows(4, 4), true);
        QCOMPARE(model.rowCount(), 8);

        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.reload();
        // The first page comes back with row 2 changed and the rest as it was.
        QList<QVariantMap> first = pagedRows(0, 4);
        first[2]["tag"] = "v2";
        QVERIFY(model.applyPage(model.generation(), 0, first, true));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 2);
        QCOMPARE(changed.first().at(1).value<QModelIndex>().row(), 2);
        QCOMPARE(model.rowCount(), 8);  // the older rows stay until a page replaces them
        // The library shrank: the second page is the last and holds one row.
        model.fetchMore();
        QVERIFY(model.applyPage(model.generation(), 4, pagedRows(4, 1), false));
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first().at(1).toInt(), 5);
        QCOMPARE(removed.first().at(2).toInt(), 7);
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(reset.size(), 0);
    }

    void pagesOfAnOlderLoadAreDropped() {
        PagedListModel model({"title"});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.fetchMore();
        const quint64 old = model.generation();
        model.reload();
        QVERIFY(!model.applyPage(old, 0, pagedRows(0, 3), true));
        QVERIFY(!model.failPage(old, "late"));
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(model.loading());
        // A page that does not continue where this load stands is dropped too.
        QVERIFY(!model.applyPage(model.generation(), 10, pagedRows(10, 3), true));
        QVERIFY(model.failPage(model.generation(), "offline"));
        QCOMPARE(model.errorText(), QString("offline"));
        QVERIFY(model.canFetchMore());  // a failed page can be asked again
    }

    void asksForMoreNearTheEnd_data() {
        QTest::addColumn<int>("lastVisible");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("fetch");
        QTest::newRow("far from the end") << 30 << false << false;
        QTest::newRow("ten rows left") << 39 << false << true;
        QTest::newRow("at the end") << 49 << false << true;
        QTest::newRow("a page already in flight") << 49 << true << false;
    }
    void asksForMoreNearTheEnd() {
        QFETCH(int, lastVisible);
        QFETCH(bool, loading);
        QFETCH(bool, fetch);
        PagedListModel model({"title"});
        model.fetchMore();
        model.applyPage(model.generation(), 0, pagedRows(0, 50), true);
        if (loading) model.fetchMore();
        QCOMPARE(model.shouldFetchMore(lastVisible), fetch);
    }

    void aListThatPagesOnRequestIgnoresTheViewsAsks() {
        PagedListModel model({"title"});
        model.setViewMayFetch(false);
        QSignalSpy asked(&model, &PagedListModel::pageRequested);
        model.reload();
        QVERIFY(model.applyPage(model.generation(), 0, pagedRows(0, 50), true));
        model.fetchMore();  // what a view does on its own
        QCOMPARE(asked.size(), 1);
        model.fetchNext();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.last().at(0).toInt(), 50);
        model.fetchNext();  // one page at a time
        QCOMPARE(asked.size(), 2);
    }

    // A removed row closes the gap; the page asked for before the removal still
    // lands after the rows, and the next one is asked for where they end.
    void aRemovedRowLeavesNoGapForThePageInFlight() {
        PagedListModel model({"title"});
        model.setViewMayFetch(false);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy asked(&model, &PagedListModel::pageRequested);
        model.reload();
        QVERIFY(model.applyPage(model.generation(), 0, pagedRows(0, 3), true));
        model.fetchNext();
        QCOMPARE(asked.last().at(0).toInt(), 3);
        model.removeRowAt(1);
        model.removeRowAt(7);  // not a row: nothing
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.rowAt(1).value("title").toString(), QString("song 2"));
        QVERIFY(model.applyPage(model.generation(), 3, pagedRows(3, 3), true));
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(model.rowAt(2).value("title").toString(), QString("song 3"));
        model.removeRowAt(0);
        model.fetchNext();
        QCOMPARE(asked.last().at(0).toInt(), 4);
        QVERIFY(!model.applyPage(model.generation(), 5, pagedRows(6, 1), false));  // the old offset is stale now
        QVERIFY(model.applyPage(model.generation(), 4, pagedRows(6, 1), false));
        QCOMPARE(model.rowCount(), 5);
    }

    // Spanned to its total, a long list asks only for the pages a jump shows: the one in
    // view, then the one above it, and none past the total.
    void aSpannedListAsksForThePageItShows() {
        PagedListModel model({"title"});
        model.setViewMayFetch(false);
        model.setPageSize(3);
        model.setHeldPages(2);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy asked(&model, &PagedListModel::pageRequested);
        model.reload();
        model.spanTo(30);  // nothing loaded yet: no span
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(model.applyPage(model.generation(), 0, pagedRows(0, 3), true));
        model.showRows(0, 2);
        asked.clear();
        model.spanTo(2);  // shorter than what stands: nothing
        model.spanTo(20);
        QCOMPARE(model.rowCount(), 20);
        QVERIFY(asked.isEmpty());
        QCOMPARE(model.heldRows(), 3);
        QVERIFY(!model.isRowHeld(19));
        QVERIFY(!model.hasMore());  // the rows reach the total
        model.fetchNext();
        model.fetchMore();
        QVERIFY(asked.isEmpty());
        model.showRows(18, 19);
        const auto offsets = [&] {
            QList<int> out;
            for (const QList<QVariant>& a : std::as_const(asked)) out << a.at(0).toInt();
            return out;
        };
        QCOMPARE(offsets(), QList<int>{18});
        QVERIFY(model.applyPage(model.generation(), 18, pagedRows(18, 3), true));
        QCOMPARE(model.rowAt(19).value("title").toString(), QString("song 19"));  // the page fills what stands
        QCOMPARE(model.rowCount(), 20);
        QCOMPARE(offsets(), (QList<int>{18, 15}));  // then the one above
        QVERIFY(model.applyPage(model.generation(), 15, pagedRows(15, 3), true));
        QVERIFY(!model.loading());
        QVERIFY(!model.isRowHeld(0));  // the first page is out of the window now
        QCOMPARE(offsets(), (QList<int>{18, 15}));
        model.spanTo(40);  // the list is whole
        QCOMPARE(model.rowCount(), 20);
    }

    // Two released pages in view are asked together, in order, answered in any order;
    // the next one below follows once both are in.
    void pagesInViewAreAskedTogether() {
        PagedListModel model({"title"});
        model.setViewMayFetch(false);
        model.setPageSize(3);
        model.setHeldPages(3);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy asked(&model, &PagedListModel::pageRequested);
        model.reload();
        QVERIFY(model.applyPage(model.generation(), 0, pagedRows(0, 3), true));
        model.showRows(0, 2);
        model.spanTo(20);
        asked.clear();
        model.showRows(13, 17);
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.at(0).at(0).toInt(), 12);
        QCOMPARE(asked.at(1).at(0).toInt(), 15);
        QVERIFY(model.applyPage(model.generation(), 15, pagedRows(15, 3), true));
        QCOMPARE(asked.size(), 2);  // the other one in view is still on its way
        QVERIFY(model.loading());
        QVERIFY(model.applyPage(model.generation(), 12, pagedRows(12, 3), true));
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked.last().at(0).toInt(), 18);
        QCOMPARE(model.rowAt(13).value("title").toString(), QString("song 13"));
        QCOMPARE(model.rowAt(17).value("title").toString(), QString("song 17"));
    }

    // A thumb dragged from the top to the end of a spanned list: the pages it passes on the
    // way are never asked; the end's page is the first asked, then the one above it, whether
    // the thumb is let go there or stays there while held.
    void aJumpAsksItsDestinationFirstAndNeverWhatItPassed_data() {
        QTest::addColumn<bool>("letGo");
        QTest::newRow("let go at the end") << true;
        QTest::newRow("held at the end") << false;
    }
    void aJumpAsksItsDestinationFirstAndNeverWhatItPassed() {
        QFETCH(bool, letGo);
        constexpr qint64 kSettleMs = 150;
        FakeClock clock;
        PagedListModel model({"title"});
        model.setViewMayFetch(false);
        model.setPageSize(3);
        model.setHeldPages(2);
        model.setSettleTimer(clock.createTimer(), kSettleMs);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy asked(&model, &PagedListModel::pageRequested);
        const auto offsets = [&] {
            QList<int> out;
            for (const QList<QVariant>& a : std::as_const(asked)) out << a.at(0).toInt();
            return out;
        };
        model.reload();
        QVERIFY(model.applyPage(model.generation(), 0, pagedRows(0, 3), true));
        model.showRows(0, 2);
        model.spanTo(30);
        asked.clear();
        // The drag: a frame at each place, each shorter than the settle.
        for (int first : {3, 9, 15, 21, 27}) {
            model.passRows(first, first + 2);
            clock.advance(kSettleMs - 1);
        }
        QCOMPARE(offsets(), QList<int>{});
        if (letGo) model.showRows(27, 29);
        else clock.advance(1);
        QCOMPARE(offsets(), QList<int>{27});
        QVERIFY(model.applyPage(model.generation(), 27, pagedRows(27, 3), true));
        QCOMPARE(offsets(), (QList<int>{27, 24}));
        QVERIFY(model.applyPage(model.generation(), 24, pagedRows(24, 3), true));
        QCOMPARE(model.rowAt(29).value("title").toString(), QString("song 29"));
        clock.advance(kSettleMs);
        QCOMPARE(offsets(), (QList<int>{27, 24}));
        // A drag that stops half way reads the rows where it stopped.
        model.passRows(12, 14);
        clock.advance(kSettleMs);
        QCOMPARE(offsets(), (QList<int>{27, 24, 12}));
    }

    // A span while a page is in flight waits: that page lands where it was asked.
    void aPageInFlightLandsBeforeAnySpan() {
        PagedListModel model({"title"});
        model.setViewMayFetch(false);
        model.setPageSize(3);
        model.setHeldPages(2);
        QSignalSpy asked(&model, &PagedListModel::pageRequested);
        model.reload();
        model.applyPage(model.generation(), 0, pagedRows(0, 3), true);
        model.fetchNext();
        QCOMPARE(asked.last().at(0).toInt(), 3);
        model.spanTo(40);
        QCOMPARE(model.rowCount(), 3);
        QVERIFY(model.applyPage(model.generation(), 3, pagedRows(3, 2), false));
        QVERIFY(!model.hasMore());
        model.spanTo(40);  // the list is whole
        QCOMPARE(model.rowCount(), 5);
    }
};

QTEST_GUILESS_MAIN(TestPagedListModel)
#include "tst_paged_list_model.moc"
