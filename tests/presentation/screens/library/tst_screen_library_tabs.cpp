#include "data/services/session/device_session.h"
#include "connected_shell_stage.h"
#include "fake_device_routes.h"
#include "fake_genre_library.h"
#include "fake_library_song_routes.h"
#include "fake_music_library.h"
#include "fake_player.h"
#include "fake_player_storage.h"
#include "fake_scan_music_list.h"
#include "fake_scan_sources.h"
#include "platform/preferences_plugin.h"
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include "my_app.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QCoroTask>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The library's genre and scan-source tabs over the real root and a loopback
// player: the genre cards as the player lists them, a card opening its genre,
// its songs paged in the background, a row tap, the pinned Play All bar and a
// song's shared actions (queue, play next, favourite, removal); the scan folders with a live progress strip, their
// options sheet's commands and a failed refresh, as the player receives them;
// adding a folder of the player's storage through the add-folder screen and
// its picker, down to the scan command and the tab's reload; a scan folder's
// songs in both displays, paged, sorted by the player and played in scope.
using QuickItems::findVisible;

class TestScreenLibraryTabs : public QObject {
    Q_OBJECT

    struct Stage : ConnectedShellStage {
        FakeMusicLibrary library{60};
        FakeGenreLibrary genres{library};
        FakeScanSources sources;
        FakePlayerStorage storage;
        FakeScanMusicList folderSongs;

        ~Stage() { player.stop(); }
        bool start() {
            // A player that declares play next and removal, so the song sheets offer them.
            if (!serveHandshake("SN-G", R"({"httpLocalLibraryPlayNextV1":true,"httpLocalLibraryRemoveV1":true})"))
                return false;
            FakeDeviceRoutes::installCommandRoute(player);
            FakeLibrarySongRoutes::install(player);  // the action routes; the library's own lists replace its songs
            library.sourceCount = int(sources.folders.size());  // the overview and the sources tab agree
            library.install(player);
            genres.install(player);
            sources.install(player);
            storage.addVolume({"emulated", "/storage/emulated/0", "", ""});
            storage.addVolume({"USB", "/mnt/usb", "", ""});
            storage.folder("/mnt/usb").folders = {"Music", "New Rips"};
            storage.folder("/mnt/usb").files = {"readme.txt"};
            storage.folder("/mnt/usb/New Rips").folders = {"Disc 1"};
            storage.install(player);
            folderSongs.folders.insert("/mnt/usb/Music", {450, {"Live", "Studio"}});
            folderSongs.folders.insert("/mnt/usb/Music/Live", {3, {}});
            folderSongs.install(player);
            screen.setDisplayRate(30);  // pages slide in every step; no check looks at a single frame
            return showAndConnect();
        }
        QString text(const QString& name) const {
            QQuickItem* found = item(name);
            return found ? found->property("text").toString() : QString();
        }
        // A tab beyond a narrow window's edge is brought in as the tab bar would scroll to it.
        bool openTab(int index, const QString& shown) {
            const QString name = "music-library-tab-" + QString::number(index);
            QQuickItem* tabButton = item(name);
            if (!tabButton) return false;
            if (tabButton->mapToScene(QPointF(tabButton->width(), 0)).x() > window->width())
                QMetaObject::invokeMethod(item("music-management-page")->property("pageState").value<QObject*>(), "selectTab",
                                          Q_ARG(int, index));
            else if (!QuickItems::pressWhereDrawn(window, name))
                return false;
            return waitFor(shown);
        }
        bool pressIn(const QString& parent, const QString& child) { return item(parent) && click(child, item(parent)); }
        // The options sheet of `row`, once the previous sheet and dialog closed.
        bool openOptions(const QString& row) {
            if (!QTest::qWaitFor([&] { return !item("song-option-show_details") && !item("appConfirmationConfirm"); }, 10'000))
                return false;
            return waitFor(row) && pressIn(row, "song-row-more") && waitFor("song-option-show_details");
        }
        // Presses `press` once its page stands still, until `page` shows: a press while
        // the navigator still moves a page in is refused, and a retry would wait for nothing.
        bool openSettled(const QString& press, const QString& page) {
            return QTest::qWaitFor([&] { return settled(press); }, 10'000) && open(press, page);
        }
        // Back on a tab shows the overview first; back there leaves the page.
        bool leaveLibrary() {
            for (int attempt = 0; attempt < 6 && item("music-management-page"); ++attempt) {
                const bool onOverview = item("library-overview-tab") != nullptr;
                if (!QTest::qWaitFor([&] { return settled("music-library-back"); }, 10'000) || !click("music-library-back"))
                    return false;
                (void)QTest::qWaitFor([&] { return !item("music-management-page") || (!onOverview && item("library-overview-tab")); },
                                3000);
            }
            return item("music-management-page") == nullptr;
        }
        // The library page from Home at `size`, on tab `index` once `shown` is.
        bool openLibraryTab(QSize size, int index, const QString& shown) {
            return resizeTo(size) && waitFor("home_music_library_card") &&
                   openSettled("home_music_library_card", "music-management-page") && openTab(index, shown);
        }
    };

    std::unique_ptr<Stage> m_stage;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<Stage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanupTestCase() { m_stage.reset(); }

    void genreTabOpensAGenreThatPlays_data() { QmlScreenStage::addWindowSizes(); }
    void genreTabOpensAGenreThatPlays() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.openLibraryTab(size, 4, "genre-card-0"));

        // The player's order; built-in genres by the catalogue, others by their own name.
        QStringList names;
        for (int i = 0; i < s.genres.genres.size(); ++i) {
            QVERIFY(s.waitFor("genre-card-" + QString::number(i)));
            names << findVisible(s.item("genre-card-" + QString::number(i)), "genre-card-name")->property("text").toString();
        }
        QCOMPARE(names, (QStringList{"Pop", "Rock", "Jazz", "Rap", "Unknown Genre", "Shoegaze"}));
        QTRY_VERIFY(s.text("music-library-title").endsWith("(6)"));
        QCOMPARE(findVisible(s.item("genre-card-1"), "genre-card-count")->property("text").toString(), QString("450 songs"));
        QVERIFY(!s.shot("library_genres_" + suffix).isEmpty());

        // Rock: 450 songs, all three pages read without scrolling.
        s.player.clearLog();
        QVERIFY(s.openSettled("genre-card-1", "genre-songs-page"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/music/genrecategory/categorymusiclist"), 3, 15'000);
        const auto pages = s.player.requests("/music/genrecategory/categorymusiclist");
        for (int i = 0; i < pages.size(); ++i) {
            QCOMPARE(pages.at(i).queryValue("jsonKey"), QString("Rock"));
            QCOMPARE(pages.at(i).queryValue("page"), QString::number(i));
            QCOMPARE(pages.at(i).queryValue("pageSize"), QString("200"));
        }
        QVERIFY(s.waitFor("genre-song-1"));
        QCOMPARE(s.text("genre-title"), QString("Rock"));
        QCOMPARE(s.text("genre-song-count"), QString("450 songs"));

        // A row plays in the genre's list.
        const auto rock = s.genres.songs("Rock");
        QVERIFY(QuickItems::pressWhereDrawn(s.window, "genre-song-1"));
        QTRY_VERIFY(!s.commands("play_music_all").isEmpty());
        RecordedRequest list = s.commands("play_music_all").last();
        QCOMPARE(list.queryValue("music_all_type"), QString("genre"));
        QCOMPARE(list.queryValue("music_all"), QString("Rock"));
        QCOMPARE(list.queryValue("music_path"), rock.at(1).path);

        // Scrolled down, the Play All bar stays under the app bar and plays from the first song.
        QQuickItem* songs = s.item("genre-songs-list");
        songs->setProperty("contentY", songs->property("originY").toReal() + 600);
        QVERIFY(s.waitFor("genre-play-all-pinned"));
        QVERIFY(!s.shot("genre_page_pinned_" + suffix).isEmpty());
        s.player.clearLog();
        QVERIFY(QuickItems::pressWhereDrawn(s.window, "genre-play-all-pinned"));
        QTRY_VERIFY(!s.commands("play_music_all").isEmpty());
        list = s.commands("play_music_all").last();
        QCOMPARE(list.queryValue("music_all"), QString("Rock"));
        QCOMPARE(list.queryValue("music_path"), rock.at(0).path);

        // A song's sheet adds it to the player's queue.
        songs->setProperty("contentY", songs->property("originY").toReal());
        QVERIFY(s.openOptions("genre-song-2"));
        QVERIFY(!s.shot("genre_song_options_" + suffix).isEmpty());
        QVERIFY(QuickItems::pressWhereDrawn(s.window, "song-option-add_to_playlist"));
        QTRY_VERIFY(!s.player.requests("/music/list/add/local").isEmpty());
        QCOMPARE(s.player.requests("/music/list/add/local").last().queryValue("song_path"), rock.at(2).path);

        // Play next, through the library's action.
        QVERIFY(s.openOptions("genre-song-2"));
        s.player.clearLog();
        QVERIFY(QuickItems::pressWhereDrawn(s.window, "song-option-play_next"));
        QVERIFY(s.player.waitForRequest("/music/library/play-next", 10'000));
        QCOMPARE(FakeLibrarySongRoutes::actionBodies(s.player, "play-next").first().value("path").toString(), rock.at(2).path);

        // Favourite, then the sheet offers the reverse.
        QVERIFY(s.openOptions("genre-song-2"));
        s.player.clearLog();
        QVERIFY(QuickItems::pressWhereDrawn(s.window, "song-option-toggle_favorite"));
        QTRY_COMPARE_WITH_TIMEOUT(s.commands("collectSong").size(), 1, 10'000);
        QCOMPARE(s.commands("collectSong").first().queryValue("song_path"), rock.at(2).path);
        QCOMPARE(s.commands("collectSong").first().queryValue("song_collect"), QString("1"));
        QVERIFY(s.openOptions("genre-song-2"));
        s.player.clearLog();
        QVERIFY(QuickItems::pressWhereDrawn(s.window, "song-option-toggle_favorite"));
        QTRY_COMPARE_WITH_TIMEOUT(s.commands("collectSong").size(), 1, 10'000);
        QCOMPARE(s.commands("collectSong").first().queryValue("song_collect"), QString("0"));

        // Removal from the library: confirmed, sent, and the genre read again.
        QVERIFY(s.openOptions("genre-song-2"));
        s.player.clearLog();
        QVERIFY(QuickItems::pressWhereDrawn(s.window, "song-option-remove_from_library"));
        QVERIFY(s.waitFor("appConfirmationConfirm"));
        QVERIFY(s.player.requests("/music/library/remove").isEmpty());
        QVERIFY(s.waitAndClick("appConfirmationConfirm"));
        QVERIFY(s.player.waitForRequest("/music/library/remove", 10'000));
        QCOMPARE(FakeLibrarySongRoutes::actionBodies(s.player, "remove").first().value("path").toString(), rock.at(2).path);
        QVERIFY(s.player.waitForRequest("/music/genrecategory/categorymusiclist", 10'000));
        QTRY_VERIFY(!s.item("appConfirmationConfirm"));

        QVERIFY(s.leave("genre-back", "genre-songs-page"));
        QVERIFY(s.item("library-genres-tab"));
        QVERIFY(s.leaveLibrary());
    }

    void aScanFolderListsItsSongs_data() { QmlScreenStage::addWindowSizes(); }
    void aScanFolderListsItsSongs() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        // Each run starts flat and unsorted, as a first visit does.
        s.screen.app().preferenceStore().remove("scan_music_browse_folders");
        s.screen.app().preferenceStore().remove("scan_music_file_sort");
        QVERIFY(s.openLibraryTab(size, 5, "scan-folder-2"));
        // A folder opens once it no longer scans: this runs before the rescan below, which
        // holds its folder as scanning for 15 s of real time.
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(s.item("scan-folder-0"), "scan-folder-status")->property("text").toString() !=
                                     QString("Scanning"),
                                 20'000);
        s.player.clearLog();
        s.folderSongs.failingPagesOnce = {2};
        QVERIFY(s.openSettled("scan-folder-0", "folder-music-page"));
        QCOMPARE(s.text("folder-music-title"), QString("Music"));

        // Flat: 450 songs, all three pages read by number without scrolling.
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/scan/music/list"), 3, 15'000);
        const auto pages = s.player.requests("/scan/music/list");
        for (int i = 0; i < pages.size(); ++i) {
            QCOMPARE(pages.at(i).queryValue("scan_path"), QString("/mnt/usb/Music"));
            QCOMPARE(pages.at(i).queryValue("page"), QString::number(i));
            QCOMPARE(pages.at(i).queryValue("pageSize"), QString("200"));
        }
        const QString requestId = pages.first().queryValue("requestId");
        QVERIFY2(QRegularExpression("^scan_music_\\d+_0_200$").match(requestId).hasMatch(), qPrintable(requestId));
        QCOMPARE(pages.first().header("X-VSN-Request-Id"), requestId.toUtf8());
        QCOMPARE(pages.first().header("Accept-Encoding"), QByteArray("identity"));
        QVERIFY(s.waitFor("folder-song-2"));
        QVERIFY(!s.shot("library_folder_songs_flat_" + suffix).isEmpty());
        // The third page failed once: its footer retry asks for it again.
        QQuickItem* songList = s.item("folder-music-list");
        QVERIFY(songList);
        songList->setProperty("contentY", songList->property("originY").toReal() + songList->property("contentHeight").toReal() +
                                              songList->property("bottomMargin").toReal() - songList->height());
        QTRY_VERIFY(s.item("folder-music-load-more-retry"));
        QVERIFY(!s.shot("library_folder_songs_retry_" + suffix).isEmpty());
        QVERIFY(s.click("folder-music-load-more-retry"));
        QTRY_COMPARE(s.player.requestCount("/scan/music/list"), 4);
        QCOMPARE(s.player.requests("/scan/music/list").last().queryValue("page"), QString("2"));
        QTRY_COMPARE(songList->property("count").toInt(), 450);
        // The jump strip: a press half-way down its height jumps half-way down the list.
        const qreal atEnd = songList->property("contentY").toReal();
        QVERIFY(s.click("folder-music-jump-strip"));
        QTRY_VERIFY(songList->property("contentY").toReal() < atEnd - 100);
        QVERIFY(QMetaObject::invokeMethod(songList, "positionViewAtBeginning"));

        // A row plays within the scan folder.
        QVERIFY(QuickItems::pressWhereDrawn(s.window, "folder-song-1"));
        QTRY_VERIFY(!s.commands("play_music_all").isEmpty());
        RecordedRequest play = s.commands("play_music_all").last();
        QCOMPARE(play.queryValue("music_all_type"), QString("scanLibrary"));
        QCOMPARE(play.queryValue("music_path"), QString("/mnt/usb/Music/Track 0002.flac"));
        QCOMPARE(play.queryValue("playback_scope"), QString("LIBRARY"));
        QCOMPARE(play.queryValue("auto_advance_policy"), QString("WITHIN_SCOPE"));

        // Name Z-A: the player sorts, and is asked in the scan folder's JSON.
        s.player.clearLog();
        QVERIFY(s.click("folder-music-sort"));
        QVERIFY(s.waitAndClick("sort-option-nameZA"));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/scan/music/list") > 0, 10'000);
        const QJsonObject sorted =
            QJsonDocument::fromJson(s.player.requests("/scan/music/list").first().queryValue("scan_folder").toUtf8()).object();
        QCOMPARE(sorted.value("sortType").toString(), QString("NAME_DESC"));
        QObject* folderList = s.item("folder-music-page")->property("folders").value<QObject*>();
        const auto firstTitle = [&] {
            QVariantMap record;
            QMetaObject::invokeMethod(folderList, "songRecord", Q_RETURN_ARG(QVariantMap, record), Q_ARG(int, 0));
            return record.value("title").toString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(firstTitle(), QString("Track 0450"), 10'000);

        // By folder: the sub-folders first; one opened, a song played within it, and back up.
        s.player.clearLog();
        QVERIFY(s.click("folder-music-display"));
        QVERIFY(s.waitFor("folder-music-child-1"));
        QCOMPARE(s.player.requests("/scan/music/list").last().queryValue("browseMode"), QString("hierarchy"));
        QVERIFY(!s.item("folder-music-sort"));
        QVERIFY(!s.shot("library_folder_songs_folders_" + suffix).isEmpty());
        QVERIFY(QuickItems::pressWhereDrawn(s.window, "folder-music-child-0"));
        QTRY_COMPARE(s.text("folder-music-title"), QString("Live"));
        QVERIFY(s.waitFor("folder-song-2"));
        s.player.clearLog();
        QVERIFY(QuickItems::pressWhereDrawn(s.window, "folder-song-0"));
        QTRY_VERIFY(!s.commands("play_music_all").isEmpty());
        play = s.commands("play_music_all").last();
        QCOMPARE(play.queryValue("playback_scope"), QString("DIRECTORY"));
        QCOMPARE(play.queryValue("playback_scope_root"), QString("/mnt/usb/Music/Live"));
        QVERIFY(s.click("folder-music-back"));
        QTRY_COMPARE(s.text("folder-music-title"), QString("Music"));
        QVERIFY(s.item("folder-music-page"));
        QVERIFY(s.leave("folder-music-back", "folder-music-page"));
        QVERIFY(s.leaveLibrary());
    }

    void scanSourcesShowProgressAndSendTheirOptions_data() { QmlScreenStage::addWindowSizes(); }
    void scanSourcesShowProgressAndSendTheirOptions() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        s.sources.listFailureStatus = 0;
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.waitFor("home_music_library_card"));
        QVERIFY(s.openSettled("home_music_library_card", "music-management-page"));
        s.player.clearLog();
        QVERIFY(s.openTab(5, "scan-folder-2"));
        QTRY_VERIFY(s.text("music-library-title").endsWith("(3)"));

        // Jazz scans: its progress is polled and drawn along the card's bottom edge.
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/scan/progress") > 0, 10'000);
        QCOMPARE(s.player.requests("/scan/progress").first().queryValue("path"), QString("/mnt/usb/Jazz"));
        QTRY_VERIFY(findVisible(s.item("scan-folder-1"), "scan-folder-progress"));
        QVERIFY(!findVisible(s.item("scan-folder-0"), "scan-folder-progress"));
        QVERIFY(!s.shot("library_scan_sources_" + suffix).isEmpty());

        // Play all songs of Music, within the folder.
        QVERIFY(s.pressIn("scan-folder-0", "scan-folder-more"));
        QVERIFY(s.waitFor("scan-folder-option-play_all"));
        QVERIFY(!s.shot("library_scan_folder_options_" + suffix).isEmpty());
        QVERIFY(QuickItems::pressWhereDrawn(s.window, "scan-folder-option-play_all"));
        QTRY_VERIFY(!s.commands("play_music_all").isEmpty());
        const RecordedRequest play = s.commands("play_music_all").last();
        QCOMPARE(play.queryValue("music_all_type"), QString("scanLibrary"));
        QCOMPARE(play.queryValue("music_path"), QString("/mnt/usb/Music"));
        QCOMPARE(play.queryValue("playback_scope"), QString("LIBRARY"));
        QCOMPARE(play.queryValue("auto_advance_policy"), QString("WITHIN_SCOPE"));
        QTRY_VERIFY(s.text("scan-sources-snack-text").contains("Start playing all songs"));

        // Rescan Music: it shows as scanning at once.
        QTRY_VERIFY(!s.item("scan-folder-option-play_all"));
        QVERIFY(s.pressIn("scan-folder-0", "scan-folder-more"));
        QVERIFY(s.waitFor("scan-folder-option-scan"));
        QVERIFY(QuickItems::pressWhereDrawn(s.window, "scan-folder-option-scan"));
        QTRY_VERIFY(!s.commands("scan_folder").isEmpty());
        QCOMPARE(s.commands("scan_folder").last().queryValue("path"), QString("/mnt/usb/Music"));
        QTRY_COMPARE(findVisible(s.item("scan-folder-0"), "scan-folder-status")->property("text").toString(), QString("Scanning"));
        QTRY_VERIFY(s.text("scan-sources-snack-text").contains("Start scanning: Music"));

        // A refresh the player refuses keeps the rows and says so in red.
        s.sources.listFailureStatus = 500;
        QObject* tab = s.item("library-sources-tab")->property("sources").value<QObject*>();
        QMetaObject::invokeMethod(tab, "refresh");
        QTRY_VERIFY(s.text("scan-sources-snack-text").contains("Refresh failed, showing cached data"));
        QVERIFY(s.item("scan-folder-2"));
        QVERIFY(!s.shot("library_scan_sources_failed_" + suffix).isEmpty());
        s.sources.listFailureStatus = 0;
        QVERIFY(s.leaveLibrary());
    }

    void addingAFolderFromThePlayersStorage_data() { QmlScreenStage::addWindowSizes(); }
    void addingAFolderFromThePlayersStorage() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        s.sources.folders = FakeScanSources().folders;  // the folder added below is not a source yet
        QVERIFY(s.openLibraryTab(size, 5, "scan-folder-2"));

        // Backing out of both pages adds nothing and reads nothing again.
        QVERIFY(s.openSettled("music-library-add-source", "add-folder-page"));
        QCOMPARE(s.text("add-folder-root"), QString("Root Directory"));
        QVERIFY(!s.shot("library_add_folder_" + suffix).isEmpty());
        QVERIFY(s.openSettled("add-folder-type-0", "scan-picker-page"));
        QVERIFY(s.waitFor("scan-picker-row-1"));
        QCOMPARE(findVisible(s.item("scan-picker-row-0"), "scan-picker-row-title")->property("text").toString(),
                 QString("Internal Shared Storage"));
        QCOMPARE(s.player.requests("/server/list/folder").last().queryValue("serverType"), QString("local"));
        s.player.clearLog();
        QElapsedTimer backingOut;
        backingOut.start();
        QVERIFY(s.leave("scan-picker-back", "scan-picker-page"));
        QVERIFY(s.item("add-folder-page"));
        QVERIFY(s.leave("add-folder-back", "add-folder-page"));
        QVERIFY(QuickItems::waitForFrame(s.window));
        // Only the tab's own 5 s reconcile may read the list meanwhile (a loaded machine is slow).
        QVERIFY(s.player.requestCount("/scan/list") <= backingOut.elapsed() / 5000);

        // Into the USB disk, one folder marked and added.
        QVERIFY(s.openSettled("music-library-add-source", "add-folder-page"));
        QVERIFY(s.openSettled("add-folder-type-0", "scan-picker-page"));
        QVERIFY(s.waitFor("scan-picker-row-1"));
        QVERIFY(QuickItems::pressWhereDrawn(s.window, "scan-picker-row-1"));
        QTRY_VERIFY(s.item("scan-picker-crumb-2"));
        QCOMPARE(s.player.requests("/server/list/folder").last().queryValue("folder"), QString("/mnt/usb"));
        QCOMPARE(s.player.requests("/server/list/folder").last().queryValue("serverType"), QString("local_twe"));
        QVERIFY(s.waitFor("scan-picker-row-2"));
        QVERIFY(!findVisible(s.item("scan-picker-row-2"), "scan-picker-mark"));  // a file has no mark
        QVERIFY(!s.item("scan-picker-add"));
        QVERIFY(s.pressIn("scan-picker-row-1", "scan-picker-mark"));
        QVERIFY(s.waitFor("scan-picker-add"));
        QVERIFY(!s.shot("library_scan_folder_picker_" + suffix).isEmpty());
        s.player.clearLog();
        // The player lists the folder it was asked to scan (one it does not list is read for again).
        s.sources.folders.append({"New Rips", "/mnt/usb/New Rips", "已扫描", 0, 0});
        QElapsedTimer adding;
        adding.start();
        QVERIFY(s.click("scan-picker-add"));
        QTRY_VERIFY(!s.commands("scan_folder").isEmpty());
        QCOMPARE(s.commands("scan_folder").size(), 1);
        QCOMPARE(s.commands("scan_folder").first().queryValue("path"), QString("/mnt/usb/New Rips"));
        // Both pages close with the folder and the tab reads its list again, once.
        QTRY_VERIFY2_WITH_TIMEOUT(!s.item("scan-picker-page") && !s.item("add-folder-page"),
                                  qPrintable(QStringLiteral("picker %1, add-folder %2, snack %3")
                                                 .arg(s.item("scan-picker-page") != nullptr)
                                                 .arg(s.item("add-folder-page") != nullptr)
                                                 .arg(s.text("scan-picker-snack-text"))),
                                  10'000);
        QTRY_VERIFY(s.player.requestCount("/scan/list") >= 1);
        // Beside the one read after adding, only the tab's own 5 s reconcile.
        QVERIFY(s.player.requestCount("/scan/list") <= 1 + adding.elapsed() / 5000);
        QVERIFY(s.item("library-sources-tab"));
        QVERIFY(s.leaveLibrary());
    }

};

QTEST_MAIN(TestScreenLibraryTabs)
#include "tst_screen_library_tabs.moc"
