#include "data/services/session/device_session.h"
#include "domain/search/search_hit_rules.h"
#include "fake_device_routes.h"
#include "fake_library_song_routes.h"
#include "fake_music_library.h"
#include "fake_player.h"
#include "fake_search_routes.h"
#include "my_app.h"
#include "presentation/shell/main_tab_controller.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include "search_sources.h"
#include <QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The song actions of the library's songs tab over the real root, whose
// session is connected to a loopback player that declares play next, removal
// and file deletion: each entry of the options sheet and the row's heart are
// pressed as a user presses them and their requests are looked for in the
// player's log. The press helper is this test's own: it waits for a sliding
// sheet to come to rest before pressing. One root and window serve every case:
// each starts from Home, with the player's routes as first served.
using QuickItems::findVisible;

class TestScreenLibrarySongActions : public QObject {
    Q_OBJECT

    struct Stage {
        FakePlayer player;
        FakeMusicLibrary library{3};
        QmlScreenStage screen{QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"}};
        FakeSearchRoutes search;
        QQuickWindow* window = nullptr;

        bool start() {
            if (!player.start()) return false;
            player.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-A","deviceName":"Den"})"));
            player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
            player.setRoute("GET", "/service/capabilities",
                            FakeReply::json(R"({"code":200,"sn":"SN-A","phoneIp":"127.0.0.1","features":)" +
                                            FakeLibrarySongRoutes::features() + "}"));
            player.setRoute("GET", "/music/play_mode", FakeReply::json(R"({"code":200,"playMode":0})"));
            player.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success"})"));
            FakeDeviceRoutes::installCommandRoute(player);
            installLibrary();
            search.install(player);
            screen.setDisplayRate(30);  // sheets and pages slide in every step; no check looks at a single frame
            window = screen.show(QmlScreenStage::kShellWindow, QSize(1180, 820));
            if (!window) return false;
            if (!QCoro::waitFor(screen.app().deviceSession().connectToDeviceByIp(player.host()))) return false;
            return QTest::qWaitFor([&] { return screen.app().deviceSession().isCurrentDeviceHealthy(); }, 5000);
        }
        void installLibrary() {
            library.install(player);
            FakeLibrarySongRoutes::install(player);
        }
        // What is open above Home: sheets, dialogs and pages a case may leave behind.
        QString above() const {
            QStringList open;
            for (const char* name : {"song-option-show_details", "appConfirmationConfirm", "playlist-selection-11",
                                     "music-detail-title", "album-menu-queue", "artist-menu-queue", "album-delete-confirm",
                                     "album-songs-page", "artist-detail-page", "library-overview-tab", "music-management-page", "searchScreen"})
                if (item(name)) open << name;
            return open.join(u' ');
        }
        // Back on Home at `size`, with the routes as first served and a clear log: the
        // desktop back closes what a case left open, one step at a time.
        bool reset(QSize size) {
            auto* tabs = qvariant_cast<MainTabController*>(item("shell")->property("controller"));
            if (tabs->currentIndex() != 0) tabs->tabTap(0);
            for (int step = 0; step < 10 && !(item("home_music_library_card") && above().isEmpty()); ++step) {
                const QString before = above();
                if (!QuickItems::waitAtRest(window)) return false;
                if (item("appConfirmationCancel")) press("appConfirmationCancel");
                else QTest::keyClick(window, Qt::Key_Escape);
                QTest::qWaitFor([&] { return above() != before; }, 3000);
            }
            if (!item("home_music_library_card") || !above().isEmpty()) {
                qWarning().noquote() << "not back on Home; open:" << above();
                return false;
            }
            installLibrary();
            player.clearLog();
            window->resize(size);
            return QTest::qWaitFor([&] { return window->contentItem()->size() == QSizeF(size); }, 5000) &&
                   QuickItems::waitAtRest(window);
        }
        QQuickItem* item(const QString& name) const { return findVisible(window->contentItem(), name); }
        bool waitFor(const QString& name, int ms = 10'000) {
            return QTest::qWaitFor([&] { return item(name) != nullptr; }, ms);
        }
        // Presses `name` (inside the visible `within` when given) once two frames drew it at
        // the same place: a sheet or dialog that slides in is pressed where it comes to rest.
        bool press(const QString& name, const QString& within = {}) {
            const auto find = [&]() -> QQuickItem* {
                QQuickItem* scope = within.isEmpty() ? window->contentItem() : item(within);
                return scope ? findVisible(scope, name) : nullptr;
            };
            const auto refuse = [&](const char* why) {
                qWarning().noquote() << why << name << "| shown:" << QuickItems::shownNames(window->contentItem()).join(u' ');
                return false;
            };
            QPointF last(-1, -1);
            for (int frame = 0; frame < 40; ++frame) {
                if (!QuickItems::waitForFrame(window)) return refuse("no frame drawn before pressing");
                QQuickItem* target = find();
                if (!target) return refuse("not shown:");
                const QPointF at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
                if (at == last) {
                    if (!target->isEnabled()) return refuse("disabled:");
                    QTest::mouseClick(window, Qt::LeftButton, {}, at.toPoint());
                    return true;
                }
                last = at;
            }
            return refuse("never came to rest:");
        }
        // Tab `tab` of the library page opened from Home, once `shown` is.
        bool openTab(int tab, const QString& shown) {
            if (!waitFor("home_music_library_card") || !press("home_music_library_card")) return false;
            if (!waitFor("music-management-page")) return false;
            const QString tabName = "music-library-tab-" + QString::number(tab);
            if (!waitFor(tabName) || !press(tabName)) return false;
            return waitFor(shown);
        }
        bool openSongsTab() { return openTab(1, "song-row-2"); }
        // The options sheet of the song row `row` (named `rowPrefix` + its index), its entries laid out.
        // Pressed once the last sheet has faded out (a press on its overlay is lost), and
        // ready once the new one has come to rest.
        bool openOptions(int row, const QString& rowPrefix = "song-row-") {
            if (!QuickItems::waitAtRest(window)) return false;
            if (!press("song-row-more", rowPrefix + QString::number(row))) return false;
            if (!waitFor("song-option-show_details")) {
                qWarning().noquote() << "no options sheet; shown:" << QuickItems::shownNames(window->contentItem()).join(u' ');
                return false;
            }
            return QuickItems::waitAtRest(window) && QuickItems::waitForFrame(window);
        }
        // The sheet and dialogs closed again and faded out.
        bool settled() {
            return QTest::qWaitFor([&] {
                return !item("song-option-show_details") && !item("appConfirmationConfirm") && !item("music-detail-title");
            }, 10'000) && QuickItems::waitAtRest(window);
        }
        QStringList offered() const {
            QStringList keys;
            for (const char* key : {"play_next", "add_to_playlist", "add_to_custom_playlist", "toggle_favorite",
                                    "remove_from_library", "delete_local_file", "show_details"})
                if (item(QStringLiteral("song-option-") + key)) keys << key;
            return keys;
        }
        QStringList commands(const QString& action) const {
            QStringList out;
            for (const RecordedRequest& r : player.requests("/music/command"))
                if (r.queryValue("action") == action) out << r.queryValue("song_path");
            return out;
        }
        QString shot(const QString& name) { return ScreenCapture::save(window, name, 500); }
    };

    std::unique_ptr<Stage> m_stage;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<Stage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanupTestCase() { m_stage.reset(); }

    void songsTabActionsReachThePlayer_data() { QmlScreenStage::addWindowSizes(); }
    void songsTabActionsReachThePlayer() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.reset(size));
        QVERIFY(s.openSongsTab());
        const QList<QJsonObject> songs = FakeLibrarySongRoutes::songs();
        const QString first = songs.at(0).value("path").toString();

        // A file on the player's own storage: every entry, deletion in red, details last.
        QVERIFY(s.openOptions(0));
        QCOMPARE(s.offered(), (QStringList{"play_next", "add_to_playlist", "add_to_custom_playlist", "toggle_favorite",
                                           "remove_from_library", "delete_local_file", "show_details"}));
        QVERIFY(!s.shot("library_song_options_" + suffix).isEmpty());
        s.player.clearLog();
        QVERIFY(s.press("song-option-play_next"));
        QVERIFY(s.player.waitForRequest("/music/library/play-next", 10'000));
        QCOMPARE(FakeLibrarySongRoutes::actionBodies(s.player, "play-next").first().value("path").toString(), first);
        QVERIFY(s.settled());

        // Add to the play queue.
        QVERIFY(s.openOptions(0));
        s.player.clearLog();
        QVERIFY(s.press("song-option-add_to_playlist"));
        QVERIFY(s.player.waitForRequest("/music/list/add/local", 10'000));
        QCOMPARE(s.player.requests("/music/list/add/local").first().queryValue("song_path"), first);
        QVERIFY(s.settled());

        // The row's heart: the flag turns at once and the command goes out.
        s.player.clearLog();
        QVERIFY(s.press("song-row-favorite", "song-row-0"));
        QTRY_COMPARE_WITH_TIMEOUT(s.commands("collectSong"), QStringList{first}, 10'000);
        QCOMPARE(s.player.requests("/music/command").first().queryValue("song_collect"), QString("1"));
        // The sheet then offers Unfavorite, and choosing it sends the removal.
        QVERIFY(s.openOptions(0));
        s.player.clearLog();
        QVERIFY(s.press("song-option-toggle_favorite"));
        QTRY_COMPARE_WITH_TIMEOUT(s.commands("collectSong"), QStringList{first}, 10'000);
        QCOMPARE(s.player.requests("/music/command").first().queryValue("song_collect"), QString("0"));
        QVERIFY(s.settled());

        // A device playlist, picked in the playlist sheet after the closing one.
        QVERIFY(s.openOptions(0));
        QVERIFY(s.press("song-option-add_to_custom_playlist"));
        QVERIFY(s.waitFor("playlist-selection-11"));
        s.player.clearLog();
        QVERIFY(s.press("playlist-selection-11"));
        QTRY_COMPARE_WITH_TIMEOUT(s.commands("add_playlist"), QStringList{first}, 10'000);
        QCOMPARE(s.player.requests("/music/command").first().queryValue("playlistId"), QString("11"));
        QVERIFY(s.settled() && QTest::qWaitFor([&] { return !s.item("playlist-selection-11"); }, 10'000));

        // Details, after the closing sheet.
        QVERIFY(s.openOptions(0));
        QVERIFY(s.press("song-option-show_details"));
        QVERIFY(s.waitFor("music-detail-title"));
        QCOMPARE(s.item("music-detail-title")->property("text").toString(), QString("Blue in Green"));
        QVERIFY(!s.shot("library_song_details_" + suffix).isEmpty());
        // Escape closes the sheet once it has come to rest.
        QVERIFY(QuickItems::waitAtRest(s.window));
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("music-detail-title"), 10'000);
        QVERIFY(s.settled());

        // A CUE track's file: two confirmations, the second resent with the same command.
        QVERIFY(s.openOptions(1));
        s.player.clearLog();
        QVERIFY(s.press("song-option-delete_local_file"));
        QVERIFY(s.waitFor("appConfirmationConfirm"));
        QVERIFY(s.player.requests("/music/library/remove").isEmpty());
        QVERIFY(!s.shot("library_song_delete_confirmation_" + suffix).isEmpty());
        QVERIFY(s.press("appConfirmationConfirm"));
        QVERIFY(s.player.waitForRequest("/music/library/remove", 10'000));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("appConfirmationConfirm"), 10'000);
        QVERIFY(s.press("appConfirmationConfirm"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/music/library/remove"), 2, 10'000);
        const QList<QJsonObject> removals = FakeLibrarySongRoutes::actionBodies(s.player, "remove");
        QCOMPARE(removals.at(0).value("deletePhysicalFile").toBool(), true);
        QVERIFY(!removals.at(0).contains("confirmContainerDeletion"));
        QCOMPARE(removals.at(1).value("confirmContainerDeletion").toBool(), true);
        QCOMPARE(removals.at(1).value("clientCommandId"), removals.at(0).value("clientCommandId"));
        QCOMPARE(removals.at(1).value("trackId").toInt(), 2);
        // The list reads its first page again.
        QVERIFY(s.player.waitForRequest("/music/music_list", 10'000));
        QVERIFY(s.settled());

        // A file on a share: removal from the library only.
        QVERIFY(s.openOptions(2));
        QVERIFY(!s.offered().contains("delete_local_file"));
        QVERIFY(s.offered().contains("remove_from_library"));
        s.player.clearLog();
        QVERIFY(s.press("song-option-remove_from_library"));
        QVERIFY(s.waitFor("appConfirmationConfirm"));
        QVERIFY(s.press("appConfirmationConfirm"));
        QVERIFY(s.player.waitForRequest("/music/library/remove", 10'000));
        const QJsonObject removal = FakeLibrarySongRoutes::actionBodies(s.player, "remove").first();
        QCOMPARE(removal.value("path").toString(), songs.at(2).value("path").toString());
        QVERIFY(!removal.contains("deletePhysicalFile"));
    }

    // The album and artist pages: a song's options reach the player.
    void albumAndArtistPagesActOnTheirSongs_data() { QmlScreenStage::addWindowSizes(); }
    void albumAndArtistPagesActOnTheirSongs() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.reset(size));
        QVERIFY(s.openTab(2, "albums-row-0"));
        QVERIFY(s.press("albums-row-0"));
        QVERIFY(s.waitFor("album-song-2"));
        const QList<QJsonObject> songs = FakeLibrarySongRoutes::songs();

        QVERIFY(s.openOptions(0, "album-song-"));
        QCOMPARE(s.offered(), (QStringList{"play_next", "add_to_playlist", "add_to_custom_playlist", "toggle_favorite",
                                           "remove_from_library", "delete_local_file", "show_details"}));
        s.player.clearLog();
        QVERIFY(s.press("song-option-play_next"));
        QVERIFY(s.player.waitForRequest("/music/library/play-next", 10'000));
        QCOMPARE(FakeLibrarySongRoutes::actionBodies(s.player, "play-next").first().value("path"), songs.at(0).value("path"));
        QVERIFY(s.settled());

        // The artist page from the artists tab.
        QVERIFY(s.press("album-back"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("album-songs-page"), 10'000);
        QVERIFY(s.waitFor("music-library-tab-3") && s.press("music-library-tab-3"));
        QVERIFY(s.waitFor("artists-row-0"));
        QVERIFY(s.press("artists-row-0"));
        QVERIFY(s.waitFor("artist-song-2"));

        // A song of the artist: removal from the library.
        QVERIFY(s.openOptions(2, "artist-song-"));
        s.player.clearLog();
        QVERIFY(s.press("song-option-remove_from_library"));
        QVERIFY(s.waitFor("appConfirmationConfirm"));
        QVERIFY(s.press("appConfirmationConfirm"));
        QVERIFY(s.player.waitForRequest("/music/library/remove", 10'000));
        QCOMPARE(FakeLibrarySongRoutes::actionBodies(s.player, "remove").first().value("path"), songs.at(2).value("path"));
    }

    // The album and artist menus on a player without the collection routes:
    // each row, pressed, reaches the player song by song; a removal of every
    // song closes the page.
    void albumAndArtistMenusReachThePlayer_data() {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("shot");
        QTest::newRow("album queue, wide") << "album" << "queue" << QSize(1180, 820) << "library_album_menu_1180x820";
        QTest::newRow("album queue, narrow") << "album" << "queue" << QSize(420, 860) << "library_album_menu_420x860";
        QTest::newRow("album favourite") << "album" << "favorite" << QSize(1180, 820) << "";
        QTest::newRow("album delete with files") << "album" << "delete" << QSize(1180, 820) << "";
        QTest::newRow("artist queue") << "artist" << "queue" << QSize(1180, 820) << "library_artist_menu_1180x820";
        QTest::newRow("artist follow") << "artist" << "favorite" << QSize(1180, 820) << "";
        QTest::newRow("artist delete") << "artist" << "delete" << QSize(1180, 820) << "";
    }
    void albumAndArtistMenusReachThePlayer() {
        QFETCH(QString, scope);
        QFETCH(QString, action);
        QFETCH(QSize, size);
        QFETCH(QString, shot);
        Stage& s = *m_stage;
        QVERIFY(s.reset(size));
        for (const char* route : {"/music/library/collection", "/music/library/artist/collection"}) {
            s.player.setRoute("GET", route, FakeReply::withStatus(404));
            s.player.setRoute("POST", QString(route) + "/action", FakeReply::withStatus(404));
        }
        const bool album = scope == "album";
        QVERIFY(album ? s.openTab(2, "albums-row-0") : s.openTab(3, "artists-row-0"));
        QVERIFY(s.press(scope + "s-row-0"));
        QVERIFY(s.waitFor(scope + "-song-2"));
        QVERIFY(QuickItems::waitAtRest(s.window));
        const QList<QJsonObject> songs = FakeLibrarySongRoutes::songs();
        QStringList paths;
        for (const QJsonObject& song : songs) paths << song.value("path").toString();

        s.player.clearLog();
        QVERIFY(s.press(scope + "-menu"));
        const QString row = scope + "-menu-" + action;
        QVERIFY(s.waitFor(row));
        QVERIFY(QuickItems::waitAtRest(s.window) && QuickItems::waitForFrame(s.window));
        if (!shot.isEmpty()) QVERIFY(!s.shot(shot).isEmpty());
        QVERIFY(s.press(row));

        if (action == "queue") {
            // One add per song, in the album's order.
            QTRY_COMPARE_WITH_TIMEOUT(s.player.requests("/music/list/add/local").size(), int(songs.size()), 10'000);
            QStringList added;
            for (const RecordedRequest& r : s.player.requests("/music/list/add/local")) added << r.queryValue("song_path");
            QCOMPARE(added, paths);
        } else if (action == "favorite") {
            const QString command = album ? "addalbum" : "Collecting_artists";
            QTRY_COMPARE_WITH_TIMEOUT(s.commands(command).size(), 1, 10'000);
            const RecordedRequest sent = s.player.requests("/music/command").last();
            QCOMPARE(sent.queryValue(album ? "song_album" : "song_collect"), QString("1"));
            QVERIFY(!sent.queryValue(album ? "song_album_name" : "song_artists").isEmpty());
        } else if (album) {
            // The files too: the CUE source asks once more, then the page closes.
            QVERIFY(s.waitFor("album-delete-files"));
            QVERIFY(QuickItems::waitAtRest(s.window));
            QVERIFY(s.press("album-delete-files"));
            QTRY_VERIFY_WITH_TIMEOUT(s.item("album-delete-files")->property("checked").toBool(), 10'000);
            QVERIFY(s.press("album-delete-confirm"));
            QVERIFY(s.waitFor("appConfirmationConfirm"));
            QVERIFY(s.press("appConfirmationConfirm"));
            QTRY_VERIFY_WITH_TIMEOUT(!s.item("album-songs-page"), 10'000);
            const QList<QJsonObject> removals = FakeLibrarySongRoutes::actionBodies(s.player, "remove");
            QCOMPARE(removals.size(), 4);
            QStringList removed;
            for (const QJsonObject& r : removals) {
                QCOMPARE(r.value("deletePhysicalFile").toBool(), true);
                removed << r.value("path").toString();
            }
            QCOMPARE(removed, (QStringList{paths.at(0), paths.at(1), paths.at(1), paths.at(2)}));
            QCOMPARE(removals.at(2).value("confirmContainerDeletion").toBool(), true);
        } else {
            QVERIFY(s.waitFor("appConfirmationConfirm"));
            QVERIFY(s.press("appConfirmationConfirm"));
            QTRY_VERIFY_WITH_TIMEOUT(!s.item("artist-detail-page"), 10'000);
            QStringList removed;
            for (const QJsonObject& r : FakeLibrarySongRoutes::actionBodies(s.player, "remove")) {
                QVERIFY(!r.contains("deletePhysicalFile"));
                removed << r.value("path").toString();
            }
            QCOMPARE(removed, paths);
        }
        // Nothing asked the collection routes.
        QVERIFY(s.player.requests("/music/library/collection").isEmpty());
        QVERIFY(s.player.requests("/music/library/artist/collection").isEmpty());
    }

    // A hit of the player's library on the search results page: the shared
    // options without Play next (its row has its own), and a removal that
    // searches again.
    void searchHitsActOnTheLibrary() {
        Stage& s = *m_stage;
        QVERIFY(s.reset(QSize(1180, 820)));
        auto* tabs = qvariant_cast<MainTabController*>(s.item("shell")->property("controller"));
        tabs->tabTap(3);
        QVERIFY(s.waitFor("searchScreen"));
        QMetaObject::invokeMethod(s.item("searchScreen"), "openResults", Q_ARG(QVariant, QVariant(QStringLiteral("blue"))));
        const QString hit =
            "searchSongRow_" + SearchHitRules::itemKey(SearchSources::word(SearchSources::Local),
                                                       MusicModel{.name = "Local 0", .path = "/music/local/0.flac"});
        QVERIFY(s.waitFor(hit));
        QVERIFY(s.press("song-row-more", hit));
        QVERIFY(s.waitFor("song-option-show_details"));
        QCOMPARE(s.offered(), (QStringList{"add_to_playlist", "add_to_custom_playlist", "toggle_favorite",
                                           "remove_from_library", "show_details"}));
        QVERIFY(!s.shot("library_search_hit_options_1180x820").isEmpty());
        s.player.clearLog();
        QVERIFY(s.press("song-option-add_to_playlist"));
        QVERIFY(s.player.waitForRequest("/music/list/add/local", 10'000));
        QCOMPARE(s.player.requests("/music/list/add/local").first().queryValue("song_path"), QString("/music/local/0.flac"));
        QVERIFY(s.settled());

        QVERIFY(s.press("song-row-more", hit));
        QVERIFY(s.waitFor("song-option-remove_from_library"));
        s.player.clearLog();
        QVERIFY(s.press("song-option-remove_from_library"));
        QVERIFY(s.waitFor("appConfirmationConfirm"));
        QVERIFY(s.press("appConfirmationConfirm"));
        QVERIFY(s.player.waitForRequest("/music/library/remove", 10'000));
        QTRY_COMPARE_WITH_TIMEOUT(FakeSearchRoutes::localSearches(s.player), QStringList{"blue"}, 10'000);
    }
};

QTEST_MAIN(TestScreenLibrarySongActions)
#include "tst_screen_library_song_actions.moc"
