#include "connected_shell_stage.h"
#include "fake_device_routes.h"
#include "fake_music_library.h"
#include "fake_player.h"
#include "qml_screen_stage.h"
#include <QColor>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

// The library's song rows over the real root and a loopback player that
// reports through its now-playing route what plays: the row of that song
// takes the accent, and the mark moves with the player's next song.
class TestScreenLibraryPlayingRow : public QObject {
    Q_OBJECT

    struct Stage : ConnectedShellStage {
        FakeMusicLibrary library{40};
        QJsonObject playing;  // the track the player reports; none while empty
        int revision = 1;

        ~Stage() { player.stop(); }
        bool start() {
            if (!serveHandshake("SN-P", R"({"httpNowPlayingV2":true})")) return false;
            FakeDeviceRoutes::installCommandRoute(player);
            library.install(player);
            player.setRouteHandler("GET", "/music/now_playing/v2", [this](const RecordedRequest&) {
                QJsonObject snapshot{{"code", 1},
                                     {"serviceInstanceId", "svc"},
                                     {"snapshotRevision", revision},
                                     {"controlContextId", "ctx-1"},
                                     {"source", QJsonObject{{"packageName", "com.vessany.vsnplayer"}, {"kind", "local"}}},
                                     {"active", !playing.isEmpty()},
                                     {"playback", QJsonObject{{"isPlaying", !playing.isEmpty()},
                                                              {"positionMs", 1000},
                                                              {"durationMs", 200000}}}};
                if (!playing.isEmpty()) snapshot.insert("track", playing);
                return FakeReply::json(QJsonDocument(snapshot).toJson(QJsonDocument::Compact));
            });
            return showAndConnect();
        }
        // The player reports the song of the row `name` as the one playing.
        void play(const QString& name) {
            const QVariantMap song = item(name)->property("music").toMap();
            playing = {{"title", song.value("title").toString()},
                       {"artist", song.value("artist").toString()},
                       {"songPath", song.value("path").toString()}};
            ++revision;
        }
        // The rows among `names` whose title is drawn in the accent.
        QStringList marked(const QStringList& names) const {
            QStringList out;
            for (const QString& name : names)
                if (QQuickItem* row = item(name); row && row->property("accented").toBool()) out << name;
            return out;
        }
    };

private slots:
    void theRowOfThePlayingSongIsMarked() {
        Stage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(QSize(420, 860)));
        QVERIFY(s.waitFor("home_music_library_card", 15'000));
        QVERIFY(s.open("home_music_library_card", "music-management-page"));
        QVERIFY(s.waitFor("music-library-tab-1"));
        QVERIFY(s.click("music-library-tab-1"));

        // Two shown rows of whole files (a CUE sheet's track is told apart by its number too).
        QStringList rows, files;
        for (int i = 0; i < 8; ++i) rows << "song-row-" + QString::number(i);
        QVERIFY(s.waitFor(rows.last(), 15'000));
        for (const QString& name : rows)
            if (!s.item(name)->property("music").toMap().value("path").toString().endsWith(".cue")) files << name;
        QVERIFY(files.size() >= 2);
        QCOMPARE(s.marked(rows), QStringList());

        s.play(files.at(0));
        QTRY_COMPARE_WITH_TIMEOUT(s.marked(rows), QStringList{files.at(0)}, 15'000);
        QCOMPARE(s.item(files.at(0))->property("titleColor").value<QColor>(), QColor(0x52, 0xC8, 0xFF));
        QVERIFY(!s.shot("music_library_songs_playing_420x860").isEmpty());

        // The player moves on: the mark follows it.
        s.play(files.at(1));
        QTRY_COMPARE_WITH_TIMEOUT(s.marked(rows), QStringList{files.at(1)}, 15'000);
        QVERIFY(s.item(files.at(0))->property("titleColor").value<QColor>() != QColor(0x52, 0xC8, 0xFF));
    }
};

QTEST_MAIN(TestScreenLibraryPlayingRow)
#include "tst_screen_library_playing_row.moc"
