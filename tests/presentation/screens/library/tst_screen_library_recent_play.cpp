#include "connected_shell_stage.h"
#include "fake_device_routes.h"
#include "fake_music_library.h"
#include "fake_player.h"
#include "quick_items.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// A recently added song pressed in QML, on the overview's strip and on the
// recently added list, reaches the loopback player as that song alone: the
// "single" list with its path, then the direct play of the same path.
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
        QList<RecordedRequest> commands(const QString& action) const {
            QList<RecordedRequest> out;
            for (const RecordedRequest& r : player.requests("/music/command"))
                if (r.queryValue("action") == action) out << r;
            return out;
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
};

QTEST_MAIN(TestScreenLibraryRecentPlay)
#include "tst_screen_library_recent_play.moc"
