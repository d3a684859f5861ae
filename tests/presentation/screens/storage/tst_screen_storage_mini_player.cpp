/*
 * Pushes nine storage routes onto a real connected app in three ways and checks which now-playing
 * bar is visible each time. One stage is built in initTestCase and shared by the rows, so each row
 * ends on Home with the app playing again, ready for the next. The track lives in two places that
 * have to agree: the app's music provider, set once after connecting, and the loopback player's
 * answer to its polls. A data row supplies the route, the page properties and the object names to
 * look for, and the test body runs the same steps for each.
 */
#include "connected_shell_stage.h"
#include "data/models/library/music_model.h"
#include "fake_discover_routes.h"
#include "fake_player_cd.h"
#include "fake_player_file_favorites.h"
#include "my_app.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/navigation/bottom_bar_behavior.h"
#include "providers/music_provider.h"
#include "quick_items.h"
#include <QQuickItem>
#include <QTest>

// The storage pages pushed above the tab shell bring their own now-playing
// bar, which drives the player; inside the shell they leave it to the shell's
// bar, and take it back while the shell hides its chrome over them.
class TestScreenStorageMiniPlayer : public QObject {
    Q_OBJECT

    struct Stage : ConnectedShellStage {
        // The fakes are members because they are installed on the player and have to last as long
        // as it serves requests.
        FakePlayerCd cd;
        FakePlayerFileFavorites favorites;

        // This body runs before cd and favorites are destroyed, so the player stops while the
        // fakes installed on it still exist.
        ~Stage() { player.stop(); }
        bool start() {
            // The handshake announces file favourites because two of the rows open favourites
            // pages. The routes that follow are installed before showAndConnect, so the app's
            // first requests already find them.
            if (!serveHandshake("SN-M", R"({"httpFileFavoritesV1":true})")) return false;
            // One state is enough: the CD row checks the page and its bar, not a track list, so
            // the drive can report that it has no disc.
            cd.states = {R"({"state":"no_disc"})"};
            cd.install(player);
            favorites.listReply = R"({"isSuccess":true,"browseSupported":true,"playSupported":true,"items":[]})";
            favorites.tree[""] = {{}, {"a.flac"}};
            favorites.install(player);
            FakeDiscoverRoutes::installStorageLink(player);
            // The player says it plays the track the test hands the app: its polls then keep the
            // bar's track instead of clearing it while a slow machine takes the screenshots.
            player.setRoute("GET", "/music/current_playlist/current_playing",
                            FakeReply::json(R"({"code":200,"total":1,"currentIndex":0,"data":[{"id":3,)"
                                            R"("title":"Blue in Green","artist":"Miles Davis",)"
                                            R"("path":"/music/kind_of_blue/03.flac","musicPath":"/music/kind_of_blue/03.flac",)"
                                            R"("playOrder":0,"isCurrentPlaying":true}]})"));
            return showAndConnect();
        }
        // Pushes from Home: onto the tab's navigator, or onto the root above the shell.
        bool push(const QString& route, const QVariantMap& properties, bool aboveTheShell, QVariantMap options = {}) {
            options.insert("properties", properties);
            if (aboveTheShell) options.insert("rootNavigator", true);
            // Home may not be back yet after the previous page was left, so the push is retried
            // for up to 10 seconds. Nothing is pushed while the Home item is missing, and the
            // first push that returns a page ends the wait, so a page is pushed once.
            return QTest::qWaitFor(
                [&] {
                    QQuickItem* home = item("home-feature-files");
                    return home && screen.app().appNavigator().push(home, route, options) != nullptr;
                },
                10'000);
        }
    };

    // Built once for all rows, because connecting is the slow part; whatever a row changes on it
    // is seen by the next row.
    std::unique_ptr<Stage> m_stage;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<Stage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
        MusicModel track;
        track.title = "Blue in Green";
        track.artist = "Miles Davis";
        track.path = "/music/kind_of_blue/03.flac";
        // Title, artist and path match the current_playing reply set up in start(). If they
        // differed, a poll could replace the title the bars are checked for.
        m_stage->screen.app().musicProvider().setCurrentPlayingMusic(track);
        m_stage->screen.app().musicProvider().updateRealTimeProgress(60'000, 200'000, true, {}, {}, {}, {});
        // The bar's button has to start out as pause: the test counts "pause" commands after one
        // click.
        m_stage->screen.app().musicProvider().setPlayingState(true);
    }
    void cleanupTestCase() { m_stage.reset(); }

    // The route and properties go to push(), page and bar are the object names waited for, back is
    // the control that leaves the page, and shot starts the screenshot names. A new storage page
    // needs one new row here.
    void ownBarOnlyAboveTheShell_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QString>("back");
        QTest::addColumn<QString>("shot");
        QTest::newRow("hub") << "FileStorageListScreen" << QVariantMap{} << "file-storage-page"
                             << "file-storage-mini-player" << "file-storage-back" << "file_storage";
        QTest::newRow("USB disk")
            << "LocalStorageBrowseScreen" << QVariantMap{{"storageName", "USB"}, {"storagePath", "/storage/ABCD-1234"}}
            << "local-storage-page" << "local-storage-mini-player" << "local-storage-back" << "local_storage";
        QTest::newRow("servers") << "ServerListScreen" << QVariantMap{} << "server-list-page"
                                 << "server-list-mini-player" << "server-list-back" << "server_list";
        QTest::newRow("server folder")
            << "ServerFileBrowserScreen"
            << QVariantMap{{"serverIp", "10.0.0.5"}, {"serverName", "NAS"}, {"serverType", "smb"}}
            << "server-browser-page" << "server-browser-mini-player" << "server-browser-back" << "server_browser";
        QTest::newRow("cloud drive") << "CloudStorageBrowseScreen" << QVariantMap{{"source", "webdav"}}
                                     << "cloud-storage-page" << "cloud-storage-mini-player" << "cloud-storage-back"
                                     << "cloud_storage";
        QTest::newRow("CD") << "CdTrackListScreen" << QVariantMap{} << "cd-track-list-page" << "cd-mini-player"
                            << "cd-track-list-back" << "cd";
        QTest::newRow("favourites") << "FileFavoritesScreen" << QVariantMap{} << "file-favorites-page"
                                    << "file-favorites-mini-player" << "file-favorites-back" << "file_favorites";
        QTest::newRow("favourite folder")
            << "FileFavoriteBrowseScreen"
            << QVariantMap{{"favoriteId", 5}, {"favoriteName", "Jazz"}, {"playSupported", true}}
            << "file-favorite-browse-page" << "file-favorite-mini-player" << "file-favorite-browse-back"
            << "file_favorite_browse";
        QTest::newRow("storage link") << "VeLinkBrowseScreen" << QVariantMap{} << "veLinkBrowseScreen"
                                      << "veLinkMiniPlayer" << "veLinkBack" << "velink";
    }
    // Each of the three parts pushes the page and leaves it again. The leave matters, since the
    // next push waits for an item on Home.
    void ownBarOnlyAboveTheShell() {
        QFETCH(QString, route);
        QFETCH(QVariantMap, properties);
        QFETCH(QString, page);
        QFETCH(QString, bar);
        QFETCH(QString, back);
        QFETCH(QString, shot);
        Stage& s = *m_stage;

        // Above the shell: the page's own bar with the playing track, and its pause reaches the player.
        QVERIFY(s.push(route, properties, true));
        // Waiting for the page to settle comes first, so that the later check for a missing shell
        // bar does not run in the middle of the push.
        QTRY_VERIFY_WITH_TIMEOUT(s.item(page) && s.settled(page), 15'000);
        QTRY_VERIFY_WITH_TIMEOUT(s.item(bar), 15'000);
        QVERIFY(!s.item("shellMiniPlayer"));
        // The title is searched for inside the named bar, so a title in some other bar cannot
        // satisfy the check.
        QTRY_COMPARE(QuickItems::findVisible(s.item(bar), "miniPlayerTitle")->property("text").toString(),
                     QString("Blue in Green"));
        // For the hub row this writes file_storage_own_mini_player_1180x820 and
        // file_storage_own_mini_player_420x860. The 420x860 window stays in use for the rest of
        // the row.
        for (const QSize size : {QSize(1180, 820), QSize(420, 860)}) {
            QVERIFY(s.resizeTo(size));
            QVERIFY(!s.shot(QStringLiteral("%1_own_mini_player_%2x%3").arg(shot).arg(size.width()).arg(size.height()))
                         .isEmpty());
        }
        // Clearing the log makes the pause count below cover this click alone, not the commands of
        // earlier rows.
        s.player.clearLog();
        // The click is tried again until it lands once; a successful click ends the wait, so it
        // cannot send a second command.
        QVERIFY(QTest::qWaitFor([&] { return s.clickIn(bar, "miniPlayerPlayPause"); }, 30'000));
        QTRY_COMPARE_WITH_TIMEOUT(s.commands("pause").size(), 1, 15'000);
        // Wait for the app to show the pause before setting it playing again. In the other order a
        // late pause would overwrite the restored state, and the next row's click would no longer
        // mean pause.
        QTRY_VERIFY_WITH_TIMEOUT(!s.screen.app().musicProvider().isPlaying(), 15'000);
        s.screen.app().musicProvider().setPlayingState(true);
        QVERIFY(s.leave(back, page));

        // Inside the shell: only the shell's bar.
        QVERIFY(s.push(route, properties, false));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(page) && s.settled(page), 15'000);
        QTRY_VERIFY_WITH_TIMEOUT(s.item("shellMiniPlayer"), 15'000);
        // Checked without waiting, which is sound only because the page has settled and the
        // shell's bar is already there.
        QVERIFY(!s.item(bar));
        QVERIFY(s.leave(back, page));

        // Inside the shell with its chrome hidden over the page: the page's own bar again, the only one.
        QVERIFY(s.push(route, properties, false, {{"bottomBarBehavior", int(BottomBarBehavior::Hidden)}}));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(page) && s.settled(page), 15'000);
        QTRY_VERIFY_WITH_TIMEOUT(s.item(bar), 15'000);
        QVERIFY(!s.item("shellMiniPlayer"));
        QTRY_COMPARE(QuickItems::findVisible(s.item(bar), "miniPlayerTitle")->property("text").toString(),
                     QString("Blue in Green"));
        QVERIFY(!s.shot(shot + QStringLiteral("_own_mini_player_in_shell_without_chrome")).isEmpty());
        QVERIFY(s.leave(back, page));
    }
};

QTEST_MAIN(TestScreenStorageMiniPlayer)
#include "tst_screen_storage_mini_player.moc"
