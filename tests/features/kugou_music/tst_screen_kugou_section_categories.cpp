#include "kugou_section_stage.h"
#include <QPointer>
#include <QTest>

using namespace kugou_section_screen;

// The Kugou section's category library and curated albums over the real root,
// the fake player's Kugou routes and the fake open platform, and the mine tab
// pulled down. One app and window serve every case: each opens the section
// over the answers it serves and leaves it again.
class TestScreenKugouSectionCategories : public QObject {
    Q_OBJECT

    KugouSectionStages m_stages;

private slots:
    void init() { QVERIFY(m_stages.init()); }
    void cleanup() { QVERIFY(m_stages.cleanup()); }
    void cleanupTestCase() { m_stages.stage.reset(); }

    // Categories open their page; the curated tab's filter sheet shows a toggle and six chips
    // for seven tags, a chosen tag reloads page 1 with it, the same filter again does not.
    void categoriesAndCuratedFilter_data() { QmlScreenStage::addWindowSizes(); }
    void categoriesAndCuratedFilter() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        KugouSectionStage& s = *m_stages.stage;
        QVERIFY(s.startAndOpen(size));
        QVERIFY(s.waitAndClick("kugou-tab-category"));
        QVERIFY(s.waitFor("kugou-category-2"));
        QVERIFY(!s.shot("kugou_section_categories_" + suffix).isEmpty());
        QVERIFY(s.waitAtRest("kugou-category-1") && s.click("kugou-category-1"));
        QTRY_COMPARE_WITH_TIMEOUT(s.lastRoute(), QStringLiteral("KugouCategoryDetailPage"), 5000);
        QCOMPARE(s.lastProperties().value("categoryId").toString(), QStringLiteral("c2"));
        QCOMPARE(s.lastProperties().value("categoryName").toString(), QStringLiteral("Jazz"));
        QVERIFY(s.waitFor("kugou-category-detail-page"));
        QVERIFY(s.leave("kugou-category-back", "kugou-category-detail-page"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-tab-curated") && s.settled("kugou-tab-curated"), 10'000);

        QVERIFY(s.click("kugou-tab-curated"));
        QVERIFY(s.waitFor("kugou-curated-album-3"));
        QVERIFY(s.waitFor("kugou-curated-row-0"));
        // A master album's mark, on the row's card and the grid's, is the badge in English words.
        for (const char* card : {"kugou-curated-row-0", "kugou-curated-album-0"}) {
            QQuickItem* badge = QuickItems::findVisible(s.item(card), QStringLiteral("kugou-playback-quality-master"));
            QVERIFY2(badge, card);
            QCOMPARE(QuickItems::visibleTexts(badge, QRegularExpression(QStringLiteral("."))), QStringList{QStringLiteral("Master")});
        }
        QVERIFY(!s.shot("kugou_section_curated_" + suffix).isEmpty());
        // A grid card opens its album with what the card shows.
        QVERIFY(s.waitAtRest("kugou-curated-album-1") && s.click("kugou-curated-album-1"));
        QTRY_COMPARE_WITH_TIMEOUT(s.lastRoute(), QStringLiteral("KugouAlbumDetailPage"), 5000);
        QCOMPARE(s.lastProperties().value("albumId").toString(), QStringLiteral("g2"));
        QCOMPARE(s.lastProperties().value("albumTitle").toString(), QStringLiteral("Grid 2"));
        QVERIFY(s.waitFor("kugou-album-detail-page"));
        QVERIFY(s.leave("kugou-collection-back", "kugou-album-detail-page"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-curated-filter") && s.settled("kugou-curated-filter"), 10'000);
        const int searches = s.platform.count("/perfection_album/search");
        QVERIFY(s.waitAtRest("kugou-curated-filter") && s.click("kugou-curated-filter"));
        QVERIFY(s.waitFor("kugou-filter-chip-1-t6"));
        QVERIFY(s.item("kugou-filter-toggle-1"));
        QVERIFY(!s.item("kugou-filter-chip-1-t7"));
        QVERIFY(!s.item("kugou-filter-toggle-2"));
        QVERIFY(s.waitAtRest("kugou-filter-toggle-1") && s.click("kugou-filter-toggle-1"));
        QVERIFY(s.waitFor("kugou-filter-chip-1-t7"));
        QVERIFY(s.waitAtRest("kugou-filter-chip-1-t2") && s.click("kugou-filter-chip-1-t2"));
        QVERIFY(s.click("kugou-filter-chip-2-e1"));
        QVERIFY(!s.shot("kugou_section_curated_filter_" + suffix).isEmpty());
        QVERIFY(s.click("kugou-curated-filter-confirm"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou-curated-filter-confirm"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(s.platform.count("/perfection_album/search"), searches + 1, 10'000);
        const QJsonObject body = s.platform.bodies("/perfection_album/search").last();
        QCOMPARE(body.value("type_ids_children").toArray(), (QJsonArray{"t2", "e1"}));
        QTRY_COMPARE_WITH_TIMEOUT(s.item("kugou-curated-filter-label")->property("text").toString(), s.en(QStringLiteral("Style 2、90s")), 10'000);

        // The same filter again: the sheet closes, nothing is asked.
        QVERIFY(s.waitAtRest("kugou-curated-filter") && s.click("kugou-curated-filter"));
        QVERIFY(s.waitFor("kugou-curated-filter-confirm") && s.waitAtRest("kugou-curated-filter-confirm"));
        QVERIFY(s.click("kugou-curated-filter-confirm"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou-curated-filter-confirm"), 5000);
        QVERIFY(s.waitAtRest("kugou-curated-row-play-0") && s.click("kugou-curated-row-play-0"));
        QTRY_COMPARE_WITH_TIMEOUT(int(s.plays().size()), 1, 10'000);
        QCOMPARE(s.platform.count("/perfection_album/search"), searches + 1);
        QCOMPARE(s.plays().first().value("card").toObject().value("extAlbumId").toString(), QStringLiteral("a1"));
    }

    // A further page of the curated grid arrives below the cards shown: they stay the same cards,
    // and the grid stays where the user scrolled it.
    void curatedGridGrowsInPlace() {
        KugouSectionStage& s = *m_stages.stage;
        s.reset();
        const auto page = [](int number) {
            QJsonArray list;
            for (int i = 1; i <= 20; ++i)
                list.append(QJsonObject{{"album_id", QStringLiteral("p%1-%2").arg(number).arg(i)},
                                        {"album_name", QStringLiteral("Page %1 album %2").arg(number).arg(i)}, {"singer_name", "Cy"}});
            return FakeKugouPlatform::success(QJsonObject{{"list", list}, {"total", 40}});
        };
        s.platform.script("/perfection_album/search", {page(1), FakeReply::hang()});
        const int asked = s.platform.count("/perfection_album/search");
        QVERIFY(s.resizeTo(QSize(1180, 820)) && s.openSectionHoldingBanners());
        QVERIFY(s.waitAndClick("kugou-tab-curated"));
        QVERIFY(s.waitFor("kugou-curated-album-0"));
        QQuickItem* grid = s.item("kugou-curated-grid");
        QVERIFY(grid);
        QTRY_COMPARE_WITH_TIMEOUT(grid->property("count").toInt(), 20, 10'000);
        QCOMPARE(s.platform.count("/perfection_album/search"), asked + 1);
        // Scrolled to the end, as a user's wheel brings it: the next page is asked for.
        const double end = grid->property("contentHeight").toDouble() + grid->property("originY").toDouble() -
                           grid->height();
        grid->setProperty("contentY", end);
        QTRY_COMPARE_WITH_TIMEOUT(s.platform.tls.heldCount(), 1, 10'000);
        QVERIFY(s.waitFor("kugou-curated-album-19"));
        const QPointer<QQuickItem> last = s.item("kugou-curated-album-19");
        const double scrolled = grid->property("contentY").toDouble();
        s.platform.tls.releaseHeld(page(2));
        QTRY_COMPARE_WITH_TIMEOUT(grid->property("count").toInt(), 40, 10'000);
        QCOMPARE(s.platform.bodies("/perfection_album/search").last().value("page").toInt(), 2);
        QVERIFY(last);
        QCOMPARE(s.item("kugou-curated-album-19"), last.data());
        QCOMPARE(grid->property("contentY").toDouble(), scrolled);
        QVERIFY(!s.shot("kugou_section_curated_grown_1180x820").isEmpty());
    }

    // The mine tab pulled down reads the account again, the player's login first.
    void minePullToRefresh() {
        KugouSectionStage& s = *m_stages.stage;
        QVERIFY(s.startAndOpen(QSize(420, 860)));
        const int selectReads = s.player.requestCount("/kugou/music/auth/status");
        QVERIFY(s.waitAndClick("kugou-tab-mine"));
        QTRY_COMPARE_WITH_TIMEOUT(s.item("kugou-mine-user-name")->property("text").toString(), QStringLiteral("Ann Lee"), 10'000);
        // The read the select started has ended (its spinner gone).
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/kugou/music/auth/status") > selectReads, 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugouMineTab")->property("controller").value<QObject*>()->property("loading").toBool(), 10'000);
        const int statusReads = s.player.requestCount("/kugou/music/auth/status");
        const int profileReads = s.platform.count("/user/info");
        QVERIFY(s.pull("kugou-mine-list"));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/kugou/music/auth/status") > statusReads, 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.count("/user/info") > profileReads, 10'000);
    }
};

QTEST_MAIN(TestScreenKugouSectionCategories)
#include "tst_screen_kugou_section_categories.moc"
