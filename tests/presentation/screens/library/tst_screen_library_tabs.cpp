#include "data/services/session/device_session.h"
#include "connected_shell_stage.h"
#include "fake_device_routes.h"
#include "fake_genre_library.h"
#include "fake_music_library.h"
#include "fake_player.h"
#include "fake_scan_sources.h"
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
// song's queue entry; the scan folders with a live progress strip, their
// options sheet's commands and a failed refresh, as the player receives them.
using QuickItems::findVisible;

class TestScreenLibraryTabs : public QObject {
    Q_OBJECT

    struct Stage : ConnectedShellStage {
        FakeMusicLibrary library{60};
        FakeGenreLibrary genres{library};
        FakeScanSources sources;

        ~Stage() { player.stop(); }
        bool start() {
            if (!serveHandshake("SN-G")) return false;
            FakeDeviceRoutes::installCommandRoute(player);
            library.sourceCount = int(sources.folders.size());  // the overview and the sources tab agree
            library.install(player);
            genres.install(player);
            sources.install(player);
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
        bool leaveLibrary() { return leave("music-library-back", "music-management-page"); }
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
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.waitFor("home_music_library_card"));
        QVERIFY(s.open("home_music_library_card", "music-management-page"));
        QVERIFY(s.openTab(4, "genre-card-0"));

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
        QVERIFY(s.open("genre-card-1", "genre-songs-page"));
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
        QVERIFY(s.waitFor("genre-song-2"));
        QQuickItem* more = findVisible(s.item("genre-song-2"), "song-row-more");
        QVERIFY(more);
        QVERIFY(QuickItems::waitForFrame(s.window));
        QTest::mouseClick(s.window, Qt::LeftButton, {}, more->mapToScene(QPointF(more->width() / 2, more->height() / 2)).toPoint());
        QVERIFY(s.waitFor("song-option-add_to_playlist"));
        QVERIFY(!s.shot("genre_song_options_" + suffix).isEmpty());
        QVERIFY(QuickItems::pressWhereDrawn(s.window, "song-option-add_to_playlist"));
        QTRY_VERIFY(!s.player.requests("/music/list/add/local").isEmpty());
        QCOMPARE(s.player.requests("/music/list/add/local").last().queryValue("song_path"), rock.at(2).path);

        QVERIFY(s.leave("genre-back", "genre-songs-page"));
        QVERIFY(s.item("library-genres-tab"));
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
        QVERIFY(s.open("home_music_library_card", "music-management-page"));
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
};

QTEST_MAIN(TestScreenLibraryTabs)
#include "tst_screen_library_tabs.moc"
