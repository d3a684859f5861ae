/*
 * Checks how the Kugou source turns numbered pages into the hub's cursors and items. The paging
 * rule is tested directly through nextPage(), and then a whole section load runs through the
 * gateway, with a scripted library in place of the service. That library records the pages asked
 * for, so the test can tell the request apart from the cursor that comes back.
 */
#include "favorite_streaming_stage.h"
#include "features/kugou_music/data/kugou_favorite_source.h"
#include <QTest>

// The user's Kugou lists as the hub reads them, over a scripted service.
namespace {
template <class T>
QCoro::Task<StreamingFavoriteRead<T>> kugouAnswer(StreamingFavoriteRead<T> value) {
    // The value is a by-value parameter and so lives in the coroutine frame, which lets callers
    // pass a temporary.
    co_return value;
}

struct ScriptedKugou final : KugouFavoriteLibrary {
    KugouFavoritePage<KugouFavoriteCollection> playlists;
    // Page numbers in the order they were asked for.
    QList<int> pages;
    QCoro::Task<StreamingFavoriteRead<bool>> isLoggedIn() override {
        return kugouAnswer(StreamingFavoriteRead<bool>::success(true));
    }
    QCoro::Task<Collections> fetchMineSelfPlaylists(int page, int, bool includeFavoriteContainers) override {
        // Own playlists must be asked for without the favourite containers; in builds with
        // assertions on, a call that includes them stops the test.
        Q_ASSERT(!includeFavoriteContainers);
        pages << page;
        return kugouAnswer(Collections::success(playlists));
    }
};
}  // namespace

class TestKugouFavoriteSource : public QObject {
    Q_OBJECT
private slots:
    // Numbered pages: the total ends them, unknown totals go on while full,
    // and hidden own playlists still count towards a full page.
    void nextPage_data() {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("page");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("sent");  // -1: none
        QTest::addColumn<int>("next");  // -1: none
        QTest::newRow("total reached") << 10 << 1 << qint64(10) << -1 << -1;
        QTest::newRow("total unknown") << 10 << 1 << qint64(0) << -1 << 2;
        // Two pages of 10 cover 20 of 25, so a third is due.
        QTest::newRow("total ahead") << 10 << 2 << qint64(25) << -1 << 3;
        QTest::newRow("short page") << 9 << 1 << qint64(0) << -1 << -1;
        // Only 8 items are left to show, but the service sent 10, which is a full page; counting
        // the 8 would end the list too early.
        QTest::newRow("hidden dropped") << 8 << 1 << qint64(0) << 10 << 2;
    }
    void nextPage() {
        QFETCH(int, items);
        QFETCH(int, page);
        QFETCH(qint64, total);
        QFETCH(int, sent);
        QFETCH(int, next);
        const auto [cursor, pageTotal] =
            KugouFavoriteSource::nextPage(items, 10, page, total, sent < 0 ? std::nullopt : std::optional<int>(sent));
        QCOMPARE(cursor.has_value(), next >= 0);
        if (cursor) QCOMPARE(*cursor, FavoritePageCursor::page(next));
        // A total of 0 means unknown and is not passed on as a real total.
        QCOMPARE(pageTotal.has_value(), total >= 1);
    }

    // Own playlists keep what the service needs to open them.
    void playlists() {
        FavoriteStreamingStage::Stage s;
        ScriptedKugou kugou;
        KugouFavoriteSource source(kugou);
        s.registerFavorites(FavoriteSource(u"kugou"_qs), source);
        const auto gateway = s.gateway(FavoriteSource(u"kugou"_qs));
        for (int i = 0; i < 8; ++i)
            kugou.playlists.items << KugouFavoriteCollection{QString::number(i), u"x%1"_qs.arg(i), u"List %1"_qs.arg(i), {}, {}, {}, u"intro"_qs, {}, {}, 12};
        // Eight lists are shown out of ten sent, so the page counts as full and the cursor below
        // points to page 2.
        kugou.playlists.sentCount = 10;
        const FavoritePageResult r =
            QCoro::waitFor(gateway->loadSection(FavoriteStreamingStage::appSection(u"kugou"_qs, u"kugou_self_playlists"_qs), 10, std::nullopt));
        // A load without a cursor asks for page 1, and asks once.
        QCOMPARE(kugou.pages, QList<int>{1});
        QCOMPARE(r.page->nextCursor, FavoritePageCursor::page(2));
        const FavoriteItem& first = r.page->items.first();
        QCOMPARE(first.subtitle, u"12首歌曲"_qs);
        QCOMPARE(first.itemCount, 12);
        QVERIFY(!first.isPlayable);
        QCOMPARE(first.resourceRef.kind, FavoriteResourceRef::Kind::streamingCollection);
        // The raw values carry the extra id and the self-built mark along with the item, for
        // opening the list later.
        QCOMPARE(first.resourceRef.raw.value(u"extraId").toString(), u"x0"_qs);
        QVERIFY(first.resourceRef.raw.value(u"isSelfBuilt").toBool());
        QCOMPARE(first.stableKey(), QString("kugou:playlist:0"));
        QCOMPARE(QCoro::waitFor(gateway->checkAvailability()), FavoriteAvailability::available());
    }
};

QTEST_GUILESS_MAIN(TestKugouFavoriteSource)
#include "tst_kugou_favorite_source.moc"
