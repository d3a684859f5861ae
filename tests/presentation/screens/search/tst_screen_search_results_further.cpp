#include "data/services/session/device_session.h"
#include "counting_picture_host.h"
#include "fake_library_song_routes.h"
#include "fake_player.h"
#include "fake_search_routes.h"
#include "my_app.h"
#include "presentation/screens/search/search_more_results_controller.h"
#include "providers/theme_provider.h"
#include "qml_item_search.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include "search_results_screen.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>

using QmlItemSearch::awaitTask;

namespace {
using namespace search_results_screen;
}  // namespace

// The further results of the library lane in the real shell over a loopback
// player: a hit's song sheet and what its entries send, and a library album.
class TestScreenSearchResultsFurther : public QObject {
    Q_OBJECT
private slots:
    // Covers a search reply names on this machine or on the player's address
    // (past its picture routes) are never fetched, on the results page nor on its
    // "View More" page: every row shows the failed cover and no host saw a connection.
    void coversOnLoopbackOrThePlayersAddressAreNeverFetched_data() { QmlScreenStage::addWindowSizes(); }
    void coversOnLoopbackOrThePlayersAddressAreNeverFetched() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        FakePlayer player;
        QVERIFY(player.start());
        FakePlayer spare;  // holds a loopback address of this test's own
        QVERIFY(spare.start());
        CountingPictureHost onPlayer;
        QVERIFY(onPlayer.listen(player.address(), 9998));
        CountingPictureHost onLoopback;
        QVERIFY(onLoopback.listen(spare.address(), 9999));
        FakeSearchRoutes routes;
        routes.localSongs = 15;
        // The player's own address and port too, naming its buttons as covers: a cover there is
        // fetched only from its picture routes, or a search would skip the track and start playback.
        routes.localCovers = {"http://" + spare.host() + ":9999/cover.png", "http://" + player.host() + ":9998/cover.png",
                              player.baseUrl().toString() + "/music/command?action=next",
                              player.baseUrl().toString() + "/music/command?action=play",
                              player.baseUrl().toString() + "/music/list/add/local?path=%2Fa.flac"};
        servePlayer(player, routes);

        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        QCOMPARE(awaitTask(stage.app().deviceSession().connectToDeviceByIp(player.host())), std::optional<bool>(true));
        QQuickWindow* window = nullptr;
        QQuickItem* page = showResultsPage(stage, size, &window);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QVERIFY(page);
        // Each shown row whose hit names a cover on the web has given it up for
        // its default picture (a row of another lane names none), both
        // addresses among them.
        const auto rowsOf = [](QQuickItem* scope) {
            QList<QQuickItem*> covers = QuickItems::findAllVisible(scope, "song-row-cover");
            covers.removeIf([](QQuickItem* cover) {
                return !cover->parentItem()->property("coverSource").toString().startsWith("http");
            });
            return covers;
        };
        const auto coversFailed = [&rowsOf](QQuickItem* scope) {
            const QList<QQuickItem*> covers = rowsOf(scope);
            return covers.size() >= 2 && std::all_of(covers.cbegin(), covers.cend(), [](QQuickItem* cover) {
                return cover->property("source").toString().contains("qrc%3A") && cover->property("status").toInt() == 1;
            });
        };
        const auto describe = [](QQuickItem* scope) {
            QStringList out;
            for (QQuickItem* cover : QuickItems::findAllVisible(scope, "song-row-cover"))
                out << cover->parentItem()->property("coverSource").toString() + " -> " + cover->property("source").toString() +
                           "=" + cover->property("status").toString();
            return out.join(", ");
        };
        QTRY_VERIFY2_WITH_TIMEOUT(coversFailed(page), qPrintable(describe(page)), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(find(page, "searchResultsMore0"), 10'000);
        QQuickItem* more = openFurtherPage(stage.app(), window, page, "searchResultsMore0");
        QVERIFY(more);
        QTRY_VERIFY2_WITH_TIMEOUT(coversFailed(more), qPrintable(describe(more)), 10'000);
        QVERIFY(!ScreenCapture::save(window, "search_more_refused_covers_" + suffix).isEmpty());
        QCOMPARE(onLoopback.connections(), 0);
        QCOMPARE(onPlayer.connections(), 0);
        QCOMPARE(player.requestCount("/music/command"), 0);
        QCOMPARE(player.requestCount("/music/list/add/local"), 0);
    }

    // A library hit of the further results, over the loopback player: its more
    // button opens the library's song sheet for that hit, whose entries reach
    // the player; a removal takes the row off the page.
    void aFurtherLibraryHitsMoreActsOnIt_data() { QmlScreenStage::addWindowSizes(); }
    void aFurtherLibraryHitsMoreActsOnIt() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        FakePlayer player;
        QVERIFY(player.start());
        FakeSearchRoutes routes;
        routes.localSongs = 15;
        routes.albums = 3;
        servePlayer(player, routes);
        FakeLibrarySongRoutes::install(player);
        // A player that declares the library actions, so the sheet offers removal.
        player.setRoute("GET", "/service/capabilities",
                        FakeReply::json(R"({"code":200,"sn":"SN-R","phoneIp":"127.0.0.1","features":{"httpLocalLibraryPlayNextV1":true,"httpLocalLibraryRemoveV1":true}})"));

        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        MyApp& app = stage.app();
        QCOMPARE(awaitTask(app.deviceSession().connectToDeviceByIp(player.host())), std::optional<bool>(true));
        QTRY_VERIFY_WITH_TIMEOUT(app.deviceSession().serviceCapabilities().has_value(), 10'000);
        QQuickWindow* window = nullptr;
        QQuickItem* page = showResultsPage(stage, size, &window);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QVERIFY(page);
        QQuickItem* content = window->contentItem();
        QTRY_VERIFY_WITH_TIMEOUT(find(page, "searchResultsMore0"), 10'000);
        QQuickItem* more = openFurtherPage(stage.app(), window, page, "searchResultsMore0");
        QVERIFY(more);
        auto* moreController = qvariant_cast<SearchMoreResultsController*>(more->property("controller"));
        QVERIFY(moreController);
        // The ten held, then the fifteen after them (the screen is not full).
        QTRY_COMPARE_WITH_TIMEOUT(moreController->model()->rowCount(), 25, 10'000);
        QVERIFY(QTest::qWaitFor([&] { return qAbs(more->mapToScene(QPointF(0, 0)).x()) < 0.5; }, 10'000));
        // The row under the floating volume button keeps its buttons clear of it; its more button is the one pressed.
        const QRectF button = QuickItems::volumeButtonAtRest(window);
        QVERIFY(!button.isEmpty());
        QStringList rowNames;
        for (int i = 0; i < moreController->model()->rowCount(); ++i)
            rowNames << "searchMoreSongRow_" + moreController->model()->rowAt(i).value("key").toString();
        QQuickItem* laneRow = QuickItems::rowAcross(window, button, rowNames);
        QVERIFY2(laneRow, "no row lies under the volume button");
        const QVariantMap laneHit = moreController->model()->rowAt(int(rowNames.indexOf(laneRow->objectName())));
        const QString key = laneHit.value("key").toString();
        for (const QString& name : {QString("song-row-more"), "searchMoreSongNext_" + key}) {
            QQuickItem* control = QuickItems::findVisible(laneRow, name);
            QVERIFY2(control, qPrintable(name));
            QTRY_VERIFY2(QuickItems::clearOfAndPressable(window, control, button), qPrintable(name));
        }
        QVERIFY(!ScreenCapture::save(window, "search_more_results_lane_" + suffix).isEmpty());
        const QString lanePath = moreController->localSongRecord(key).value("path").toString();
        QVERIFY(!lanePath.isEmpty());
        // Pressed once the last sheet has faded out (a press on its overlay is lost), ready once at rest.
        const auto openSheet = [&] {
            if (!QuickItems::waitAtRest(window)) return false;
            QQuickItem* row = find(more, "searchMoreSongRow_" + key);
            if (!row) return false;
            click(window, find(row, "song-row-more"));
            return QTest::qWaitFor([&] { return QuickItems::findVisible(content, "song-option-add_to_playlist") != nullptr; }, 10'000) &&
                   QuickItems::waitAtRest(window);
        };
        QVERIFY(openSheet());
        QCOMPARE(QuickItems::findVisible(content, "music-options-title")->property("text").toString(),
                 laneHit.value("title").toString());
        QVERIFY(QuickItems::findVisible(content, "song-option-remove_from_library"));
        QVERIFY(!QuickItems::findVisible(content, "song-option-play_next"));  // the row has its own
        QVERIFY(!ScreenCapture::save(window, "search_more_results_song_sheet_" + suffix).isEmpty());
        player.clearLog();
        QVERIFY(QuickItems::pressWhereDrawn(window, "song-option-add_to_playlist"));
        QTRY_VERIFY_WITH_TIMEOUT(!player.requests("/music/list/add/local").isEmpty(), 10'000);
        QCOMPARE(player.requests("/music/list/add/local").last().queryValue("song_path"), lanePath);

        QTRY_VERIFY_WITH_TIMEOUT(!QuickItems::findVisible(content, "song-option-add_to_playlist"), 10'000);
        QVERIFY(openSheet());
        player.clearLog();
        QVERIFY(QuickItems::pressWhereDrawn(window, "song-option-remove_from_library"));
        QTRY_VERIFY_WITH_TIMEOUT(QuickItems::findVisible(content, "appConfirmationConfirm"), 10'000);
        QVERIFY(QuickItems::waitAtRest(window));  // the dialog has come in
        QVERIFY(QuickItems::pressWhereDrawn(window, "appConfirmationConfirm"));
        QTRY_VERIFY_WITH_TIMEOUT(!player.requests("/music/library/remove").isEmpty(), 10'000);
        QCOMPARE(FakeLibrarySongRoutes::actionBodies(player, "remove").first().value("path").toString(), lanePath);
        QTRY_COMPARE_WITH_TIMEOUT(moreController->model()->rowCount(), 24, 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(!find(more, "searchMoreSongRow_" + key), 10'000);
        // The results page searched again.
        QTRY_VERIFY_WITH_TIMEOUT(FakeSearchRoutes::localSearches(player).size() >= 1, 10'000);

        // A library album of the further results opens the library's album page.
        click(window, find(more, "searchMoreBack"));
        QTRY_VERIFY_WITH_TIMEOUT(!find(content, "searchMoreResultsPage"), 10'000);
        click(window, find(page, "searchResultsTab1"));
        more = openFurtherPage(stage.app(), window, find(page, "searchResultsAlbums"), "searchResultsMore0");
        QVERIFY(more);
        const QString album = "searchMoreCollectionRow_album_Album 2_Miles Davis";
        QTRY_VERIFY_WITH_TIMEOUT(find(more, album), 10'000);
        player.clearLog();
        QVERIFY(QTest::qWaitFor([&] {
            if (QuickItems::findVisible(content, "album-songs-page")) return true;
            if (!QTest::qWaitFor([&] { return takesPresses(stage.app().appNavigator(), window, find(more, album)); }, 3000)) return false;
            if (QQuickItem* row = find(more, album)) click(window, row);
            return QTest::qWaitFor([&] { return QuickItems::findVisible(content, "album-songs-page") != nullptr; }, 3000);
        }, 15'000));
        QTRY_VERIFY_WITH_TIMEOUT(player.requestCount("/music/artistsagg/album") >= 1, 10'000);
        QCOMPARE(player.requests("/music/artistsagg/album").first().queryValue("albumname"), QString("Album 2"));
    }
};

QTEST_MAIN(TestScreenSearchResultsFurther)
#include "tst_screen_search_results_further.moc"
