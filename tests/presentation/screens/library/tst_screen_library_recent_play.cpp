#include "connected_shell_stage.h"
#include "shown_text.h"
#include "fake_device_routes.h"
#include "fake_music_library.h"
#include "fake_player.h"
#include "presentation/widgets/library/library_sheet_rules.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include <functional>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// A recently added song pressed in QML, on the overview's strip and on the
// recently added list, reaches the loopback player as that song alone: the
// "single" list with its path, then the direct play of the same path. Its
// more button opens the library's song options: the favourite reaches the
// player and the details sheet shows the song.
class TestScreenLibraryRecentPlay : public QObject {
    Q_OBJECT

    struct Stage : ConnectedShellStage {
        FakeMusicLibrary library{35};

        ~Stage() { player.stop(); }
        bool start() {
            if (!serveHandshake("SN-RP", R"({"httpMusicCategoryPagingV1":true})")) return false;
            FakeDeviceRoutes::installCommandRoute(player);
            library.install(player);
            return showAndConnect();
        }
        // The music library page at `size`, once its recently added strip shows.
        bool openLibrary(QSize size) {
            return resizeTo(size) && waitFor("home_music_library_card") && click("home_music_library_card") &&
                   waitFor("music-management-page") && waitFor("library-recent-song-0");
        }
        QList<RecordedRequest> commands(const QString& action) const {
            QList<RecordedRequest> out;
            for (const RecordedRequest& r : player.requests("/music/command"))
                if (r.queryValue("action") == action) out << r;
            return out;
        }
        // Chooses `option` in the options sheet of `row`'s song until `done`: a
        // press that lands on a sliding sheet or a fading overlay is made again.
        bool choose(const QString& row, const QString& option, const std::function<bool()>& done,
                    const QString& shotName = {}) {
            const QString entry = "song-option-" + option;
            return QTest::qWaitFor([&] {
                if (done()) return true;
                if (!item(entry)) {
                    clickIn(row, "song-row-more");
                    if (!waitFor(entry, 5000)) return false;
                }
                if (!shotName.isEmpty() && (!waitAtRest(entry) || shot(shotName).isEmpty())) return false;
                pressAtRest(entry);
                return QTest::qWaitFor(done, 5000);
            }, 40'000);
        }
        bool detailsClosed() {
            return QTest::qWaitFor([&] {
                if (!item("music-detail-title")) return true;
                QTest::keyClick(window, Qt::Key_Escape);
                return QTest::qWaitFor([&] { return !item("music-detail-title"); }, 2000);
            }, 20'000);
        }
        // The value of the details row `key` ("music-detail-" + key).
        QString detail(const QString& key) const {
            QQuickItem* row = item("music-detail-" + key);
            QQuickItem* value = row ? QuickItems::findVisible(row, "music-detail-value") : nullptr;
            return value ? shownText(value->property("text").toString()) : QString();
        }
        // The song plays alone: its one-song list, then the song itself.
        bool playedAlone(const FakeMusicLibrary::Song& song) const {
            if (!QTest::qWaitFor([&] { return !commands("play").isEmpty(); }, 10'000)) return false;
            const QList<RecordedRequest> lists = commands("play_music_all");
            const QList<RecordedRequest> plays = commands("play");
            return lists.size() == 1 && lists.first().queryValue("music_all_type") == u"single" &&
                   lists.first().queryValue("music_path") == song.path && plays.size() == 1 &&
                   plays.first().queryValue("song_path") == song.path;
        }
    };

private slots:
    void recentSongsPlayAlone() {
        Stage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.waitFor("home_music_library_card") && s.click("home_music_library_card"));
        QVERIFY(s.waitFor("music-management-page"));
        QVERIFY(s.waitFor("library-recent-song-1"));
        const QList<FakeMusicLibrary::Song> recent = s.library.recentSongs(20);

        // The overview's second tile.
        s.player.clearLog();
        QVERIFY(s.click("library-recent-song-1"));
        QVERIFY(s.playedAlone(recent.at(1)));

        // The third row of the recently added list.
        QVERIFY(s.open("library-section-recent-songs", "recently-added-list"));
        QVERIFY(s.waitFor("recently-added-row-2"));
        s.player.clearLog();
        QVERIFY(s.click("recently-added-row-2"));
        QVERIFY(s.playedAlone(recent.at(2)));
    }

    void recentSongOptions_data() { QmlScreenStage::addWindowSizes(); }
    void recentSongOptions() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.openLibrary(size));
        const QList<FakeMusicLibrary::Song> recent = s.library.recentSongs(20);
        const auto tileHeart = [&](const QString& name) {
            QQuickItem* tile = s.item(name);
            return tile ? tile->property("isFavorite").toInt() : -1;
        };

        // The overview's first tile: Favorite, at once on the tile and then on the player.
        s.player.clearLog();
        QVERIFY(s.choose("library-recent-song-0", "toggle_favorite",
                         [&] { return !s.commands("collectSong").isEmpty(); }, "library_recent_song_options_" + suffix));
        QCOMPARE(s.commands("collectSong").size(), 1);
        QCOMPARE(s.commands("collectSong").first().queryValue("song_path"), recent.at(0).path);
        QCOMPARE(s.commands("collectSong").first().queryValue("song_collect"), QString("1"));
        QTRY_COMPARE(tileHeart("library-recent-song-0"), 1);

        // Its details: the song's own fields, the duration as minutes and seconds.
        QVERIFY(s.choose("library-recent-song-0", "show_details", [&] { return s.item("music-detail-title") != nullptr; }));
        QCOMPARE(s.item("music-detail-title")->property("text").toString(), recent.at(0).title);
        QCOMPARE(s.detail("duration"), LibrarySheetRules::formatDuration(recent.at(0).durationMs));
        QCOMPARE(s.detail("path"), recent.at(0).path);
        QVERIFY(s.waitAtRest("music-detail-title"));
        QVERIFY(!s.shot("library_recent_song_details_" + suffix).isEmpty());
        QVERIFY(s.detailsClosed());

        // The recently added list's third row: Favorite reaches the player for that song.
        QVERIFY(s.open("library-section-recent-songs", "recently-added-list"));
        QVERIFY(s.waitFor("recently-added-row-2"));
        s.player.clearLog();
        QVERIFY(s.choose("recently-added-row-2", "toggle_favorite", [&] { return !s.commands("collectSong").isEmpty(); }));
        QCOMPARE(s.commands("collectSong").size(), 1);
        QCOMPARE(s.commands("collectSong").first().queryValue("song_path"), recent.at(2).path);
        QCOMPARE(s.commands("collectSong").first().queryValue("song_collect"), QString("1"));
    }

    // Mid-list, the row under the floating volume button keeps its more
    // button clear of it: its Favorite reaches the player for that song.
    void aRowUnderTheVolumeButtonKeepsItsButtons_data() { QmlScreenStage::addWindowSizes(); }
    void aRowUnderTheVolumeButtonKeepsItsButtons() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.openLibrary(size));
        QVERIFY(s.open("library-section-recent-songs", "recently-added-list"));
        QVERIFY(s.waitFor("recently-added-row-2"));
        const QRectF button = QuickItems::volumeButtonAtRest(s.window);
        QVERIFY(!button.isEmpty());
        QQuickItem* row = QuickItems::rowAcross(s.window, button, "recently-added-row-");
        QVERIFY2(row, "no row lies under the volume button");
        QQuickItem* more = QuickItems::findVisible(row, "song-row-more");
        QVERIFY(more);
        QTRY_VERIFY(QuickItems::clearOfAndPressable(s.window, more, button));
        QVERIFY(!s.shot("recently_added_lane_" + suffix).isEmpty());
        const int index = row->objectName().section(u'-', -1).toInt();
        s.player.clearLog();
        QVERIFY(s.choose(row->objectName(), "toggle_favorite", [&] { return !s.commands("collectSong").isEmpty(); }));
        QCOMPARE(s.commands("collectSong").size(), 1);
        QCOMPARE(s.commands("collectSong").first().queryValue("song_path"), s.library.recentSongs(20).at(index).path);
    }
};

QTEST_MAIN(TestScreenLibraryRecentPlay)
#include "tst_screen_library_recent_play.moc"
