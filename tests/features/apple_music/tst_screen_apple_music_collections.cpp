#include "apple_music_collections_screen_stage.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "quick_items.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace apple_music_collections_screen;

// The pages behind the Apple Music section's rows, in the real shell over a
// loopback player and catalogue: what they ask for, page by page.
class TestScreenAppleMusicCollections : public QObject {
    Q_OBJECT
private slots:
    // A home row's page reads 25 at a time until a shorter page; a genre row pages through its genre.
    void homeRowsPageToTheirEnd_data() { QmlScreenStage::addWindowSizes(); }
    void homeRowsPageToTheirEnd() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        AppleMusicCollectionsScreenStage s;
        QVERIFY(s.start());
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openSection());
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-card-home_hot_song-0"), 15'000);
        QVERIFY(s.openAtRest("am-row-header-home_hot_song", "apple-music-home-collection-page"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-collection-card-0"), 10'000);
        QVERIFY(s.homePageDrawn("0", 25));
        auto* home = s.page("apple-music-home-collection-page");
        QCOMPARE(s.item("am-collection-title")->property("text").toString(), QString("Hot Songs"));
        // Two cards a row, 12 apart, each at most 140 wide, within the page's 16-pixel margins.
        const double room = s.item("apple-music-home-collection-page")->width() - 32;
        QCOMPARE(s.item("am-collection-card-0")->width(), qMax(0.0, qMin((room - 12) / 2, 140.0)));
        QVERIFY(!s.shot("apple_music_collection_grid_" + suffix).isEmpty());

        QVERIFY(s.scrollToEnd("am-collection-grid"));
        QVERIFY(s.homePageDrawn("25", 49));
        QTRY_VERIFY(!home->list()->rows()->loadingMore());
        QVERIFY(!home->list()->rows()->hasMore());
        QVERIFY(s.scrollToEnd("am-collection-grid"));
        QCOMPARE(s.offsets(kCollectionsCharts, "25", "songs"), (QStringList{"0", "25"}));

        // A card plays its song on the player.
        s.player.clearLog();
        QVERIFY(QMetaObject::invokeMethod(s.item("am-collection-grid"), "positionViewAtBeginning"));
        QVERIFY(s.waitClick("am-collection-card-1"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(FakeAppleMusic::kPlaySingle), 1, 10'000);
        QCOMPARE(s.player.requests(FakeAppleMusic::kPlaySingle).first().queryValue("extra_song_id"), QString("s1"));
        QVERIFY(s.back("apple-music-home-collection-page"));

        // A genre row: its key names genre 21.
        s.platform.clearLog();
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-row-home_style_21"), 10'000);
        QQuickItem* homeList = s.item("am-home-list");
        homeList->setProperty("contentY", qMax(0.0, homeList->property("contentHeight").toReal() - homeList->height()));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-row-header-home_style_21"), 10'000);
        QVERIFY(s.openAtRest("am-row-header-home_style_21", "apple-music-home-collection-page"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-collection-card-0"), 10'000);
        const auto genreReads = s.platform.requests(kCollectionsCharts);
        QVERIFY(!genreReads.isEmpty());
        for (const RecordedRequest& r : genreReads) QCOMPARE(r.queryValue("genre"), QString("21"));
        QVERIFY(s.back("apple-music-home-collection-page"));

        // A genre card: one read of 80; a ranking: the tab's items at once.
        QVERIFY(s.waitClick("am-tab-2"));
        QVERIFY(s.openAtRest("am-genre-0", "apple-music-genre-collection-page"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-collection-card-0"), 10'000);
        QCOMPARE(s.platform.requests(kCollectionsCharts).last().queryValue("limit"), QString("80"));
        QVERIFY(s.back("apple-music-genre-collection-page"));
        QVERIFY(s.waitClick("am-tab-1"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-row-ranking_hot_albums"), 10'000);
        QQuickItem* rankingList = s.item("am-ranking-list");
        rankingList->setProperty("contentY", qMax(0.0, rankingList->property("contentHeight").toReal() - rankingList->height()));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-row-header-ranking_hot_albums"), 10'000);
        QVERIFY(s.openAtRest("am-row-header-ranking_hot_albums", "apple-music-ranking-collection-page"));
        QVERIFY(s.item("am-collection-card-0"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.page("apple-music-ranking-collection-page")->list()->state()->loading(), 10'000);
        QVERIFY(s.item("am-collection-card-0"));
    }
};

QTEST_MAIN(TestScreenAppleMusicCollections)
#include "tst_screen_apple_music_collections.moc"
