#include "apple_music_section_opener.h"
#include "apple_music_stage.h"
#include "fake_favorites_routes.h"
#include "connected_shell_stage.h"
#include "fake_player_apple_music.h"
#include "fake_tls_platform.h"
#include "features/apple_music/presentation/apple_music_collection_controller.h"
#include "presentation/widgets/library/paged_list_model.h"
#include "quick_items.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {
const QString kCollectionsCharts = QStringLiteral("/v1/catalog/cn/charts");
const QString kCollectionsSongs = QStringLiteral("/v1/me/library/songs");

QJsonArray collectionsSongs(const QString& prefix, int from, int count) {
    QJsonArray out;
    for (int i = from; i < from + count; ++i)
        out.append(FakeAppleMusic::song(QStringLiteral("%1%2").arg(prefix).arg(i), QStringLiteral("Song %1").arg(i),
                                        QStringLiteral("Singer %1").arg(i)));
    return out;
}
}  // namespace

// The pages behind the Apple Music section's rows, in the real shell over a
// loopback player and catalogue: what they ask for, page by page.
class TestScreenAppleMusicCollections : public QObject {
    Q_OBJECT

    struct CollectionsStage : ConnectedShellStage {
        FakeTlsPlatform platform;
        FakeFavoritesRoutes favorites;
        bool holdGenreCharts = false;  // a genre's chart read waits for platform.releaseHeld()
        bool holdLibrarySongs = false;  // so does the library songs page's read
        ~CollectionsStage() { player.stop(); }

        bool start() {
            if (!platform.start() || !serveHandshake("SN-AMC")) return false;
            favorites.apps = QJsonArray{QJsonObject{{"app_name", "Apple Music"}, {"install", "true"}}};
            favorites.install(player);
            FakeAppleMusic::installRoutes(player);
            if (!pointAppleMusicAt(screen.app(), platform)) return false;
            // Hot songs: 25 from offset 0, 24 from 25; the tab's own row asks for fewer.
            platform.setRouteHandler("GET", kCollectionsCharts, [this](const RecordedRequest& r) {
                const QString type = r.queryValue("types");
                const int offset = r.queryValue("offset").toInt();
                const bool genre = !r.queryValue("genre").isEmpty();
                if (genre && holdGenreCharts && r.queryValue("limit") == "80") return FakeReply::hang();  // the genre page's read
                QJsonArray data;
                if (type == "songs" && !genre) data = collectionsSongs("s", offset, offset == 0 ? 25 : offset == 25 ? 24 : 0);
                else if (type == "albums") data = {FakeAppleMusic::album(genre ? "ga1" : "al1", genre ? "Genre Album" : "New Album")};
                else if (type == "playlists") data = {FakeAppleMusic::playlist("pl1", "Morning List")};
                return FakeReply::json(FakeAppleMusic::chartReply(type, data));
            });
            platform.setRoute("GET", "/v1/catalog/cn/genres",
                              FakeReply::json(FakeAppleMusic::dataReply({FakeAppleMusic::resource("21", "genres", "Pop")})));
            platform.setRouteHandler("GET", kCollectionsSongs, [this](const RecordedRequest& r) {
                if (holdLibrarySongs) return FakeReply::hang();
                const int offset = r.queryValue("offset").toInt();
                QJsonArray songs = collectionsSongs("i.", offset, offset == 0 ? 25 : 24);
                if (offset > 0) songs.prepend(FakeAppleMusic::song("i.0", "Again"));  // shown already
                return FakeReply::json(FakeAppleMusic::dataReply(songs));
            });
            platform.setDefaultReply(FakeReply::json(R"({"data":[],"results":{}})"));
            return showAndConnect();
        }
        bool openSection() { return AppleMusicSectionOpener::openSignedIn(*this) && waitFor("am-tab-3", 15'000); }
        AppleMusicCollectionController* page(const QString& name) const {
            QQuickItem* p = item(name);
            return p ? qvariant_cast<AppleMusicCollectionController*>(p->property("controller")) : nullptr;
        }
        // The requests of `path` with this limit, their offsets in order.
        QStringList offsets(const QString& path, const QString& limit, const QString& type = {}) const {
            QStringList out;
            for (const RecordedRequest& r : platform.requests(path))
                if (r.queryValue("limit") == limit && (type.isEmpty() || r.queryValue("types") == type))
                    out << (r.queryValue("offset").isEmpty() ? QStringLiteral("0") : r.queryValue("offset"));  // offset 0 goes unsaid
            return out;
        }
        // The list is moved to its end, as a user's flick would.
        bool scrollToEnd(const QString& list) {
            QQuickItem* view = item(list);
            return view && QMetaObject::invokeMethod(view, "positionViewAtEnd");
        }
        bool back(const QString& pageName) { return leaveAtRest("am-collection-back", pageName); }
    };

private slots:
    // A home row's page reads 25 at a time until a shorter page; a genre row pages through its genre.
    void homeRowsPageToTheirEnd_data() { QmlScreenStage::addWindowSizes(); }
    void homeRowsPageToTheirEnd() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        CollectionsStage s;
        QVERIFY(s.start());
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openSection());
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-card-home_hot_song-0"), 15'000);
        QVERIFY(s.openAtRest("am-row-header-home_hot_song", "apple-music-home-collection-page"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-collection-card-0"), 10'000);
        auto* home = s.page("apple-music-home-collection-page");
        QTRY_COMPARE(home->model()->rowCount(), 25);
        QCOMPARE(s.item("am-collection-title")->property("text").toString(), QString("Hot Songs"));
        QCOMPARE(s.item("am-collection-card-0")->width(), home->cardSide(s.item("apple-music-home-collection-page")->width() - 32));
        QVERIFY(!s.shot("apple_music_collection_grid_" + suffix).isEmpty());

        QVERIFY(s.scrollToEnd("am-collection-grid"));
        QTRY_COMPARE_WITH_TIMEOUT(home->model()->rowCount(), 49, 10'000);
        QTRY_VERIFY(!home->loadingMore());
        QVERIFY(!home->hasMore());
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
        QTRY_VERIFY_WITH_TIMEOUT(!s.page("apple-music-ranking-collection-page")->loading(), 10'000);
        QVERIFY(s.item("am-collection-card-0"));
    }

    // A genre page closed while its read is on its way: the late reply lands on nothing.
    void aPageClosedWhileItLoads_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("pageName");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::newRow("genre") << "am-tab-2" << "am-genre-0" << "apple-music-genre-collection-page"
                               << kCollectionsCharts << "am-collection-card-0";
        QTest::newRow("library songs") << "am-tab-3" << "am-library-entry-3" << "apple-music-library-songs-page"
                                       << kCollectionsSongs << "am-song-row-0";
    }
    void aPageClosedWhileItLoads() {
        QFETCH(QString, tab);
        QFETCH(QString, entry);
        QFETCH(QString, pageName);
        QFETCH(QString, path);
        QFETCH(QString, shown);
        const bool genre = path == kCollectionsCharts;
        CollectionsStage s;
        QVERIFY(s.start());
        QVERIFY(s.openSection());
        QVERIFY(s.waitClick(tab));
        (genre ? s.holdGenreCharts : s.holdLibrarySongs) = true;
        QVERIFY(s.openAtRest(entry, pageName));
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.heldCount() > 0, 10'000);
        QVERIFY(s.back(pageName));
        s.holdGenreCharts = s.holdLibrarySongs = false;
        const int reads = s.platform.requestCount(path);
        s.platform.releaseHeld(FakeReply::json(genre ? FakeAppleMusic::chartReply("albums", {FakeAppleMusic::album("ga1", "Genre Album")})
                                                     : FakeAppleMusic::dataReply(collectionsSongs("i.", 0, 25))));
        QTRY_COMPARE(s.platform.heldCount(), 0);
        // The section goes on: the page opens again and shows what it read.
        QVERIFY(s.openAtRest(entry, pageName));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(shown), 10'000);
        QVERIFY(s.platform.requestCount(path) > reads);
    }

    // The library: its songs page by index; a collection without a user token asks to sign in.
    void libraryPages_data() { QmlScreenStage::addWindowSizes(); }
    void libraryPages() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        CollectionsStage s;
        QVERIFY(s.start());
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openSection());
        QVERIFY(s.waitClick("am-tab-3"));
        QVERIFY(s.openAtRest("am-library-entry-3", "apple-music-library-songs-page"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-song-row-0"), 10'000);
        auto* songs = s.page("apple-music-library-songs-page");
        QTRY_COMPARE(songs->model()->rowCount(), 25);
        QVERIFY(!s.shot("apple_music_library_songs_" + suffix).isEmpty());
        QVERIFY(s.scrollToEnd("am-collection-rows"));
        QTRY_COMPARE_WITH_TIMEOUT(songs->model()->rowCount(), 49, 10'000);  // the repeated one left out
        QCOMPARE(s.offsets(kCollectionsSongs, "25"), (QStringList{"0", "25"}));

        // A row plays its song; its more button opens the song sheet.
        QVERIFY(QMetaObject::invokeMethod(s.item("am-collection-rows"), "positionViewAtBeginning"));
        s.player.clearLog();
        QVERIFY(s.waitClick("am-song-row-2"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(FakeAppleMusic::kPlaySingle), 1, 10'000);
        QCOMPARE(s.player.requests(FakeAppleMusic::kPlaySingle).first().queryValue("extra_song_id"), QString("i.2"));
        QVERIFY(s.waitClick("am-song-more-2"));
        QVERIFY(s.waitAtRest("apple-song-option-add_to_queue"));
        QVERIFY(s.pressAtRest("apple-song-option-add_to_queue"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(FakeAppleMusic::kListAdd), 1, 10'000);
        QVERIFY(s.back("apple-music-library-songs-page"));

        // Signed out of the library meanwhile: the page says so; "重试" logs in again.
        s.player.setRoute("GET", FakeAppleMusic::kLogin, FakeReply::json(FakeAppleMusic::loginReply("dev-token", "")));
        s.player.clearLog();
        QVERIFY(s.openAtRest("am-library-entry-2", "apple-music-library-collection-page"));
        auto* albums = s.page("apple-music-library-collection-page");
        QTRY_COMPARE_WITH_TIMEOUT(albums->errorMessage(), QString("加载失败: 缺少 Music-User-Token，请先完成设备登录"), 10'000);
        QTRY_VERIFY(s.item("am-collection-error")->isVisible());
        QCOMPARE(s.player.requestCount(FakeAppleMusic::kLogin), 1);
        QCOMPARE(s.platform.requests("/v1/me/library/albums").size(), 0);
        QVERIFY(!s.shot("apple_music_library_collection_error_" + suffix).isEmpty());
        QVERIFY(s.waitClick("am-collection-retry"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(FakeAppleMusic::kLogin), 2, 10'000);
    }
};

QTEST_MAIN(TestScreenAppleMusicCollections)
#include "tst_screen_apple_music_collections.moc"
