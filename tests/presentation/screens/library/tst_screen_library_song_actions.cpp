#include "drawn_pixels.h"
#include "library_song_actions_stage.h"
#include <QJsonDocument>
#include <QJsonObject>

// The song actions of the library's songs tab over the real root, whose session
// is connected to a loopback player that declares play next, removal and file
// deletion: each entry of the options sheet and the row's heart are pressed as
// a user presses them and their requests are looked for in the player's log.
// One root and window serve every case; the album and artist pages and the
// search results have a program of their own, and so do the album and artist menus.
using QuickItems::findVisible;

class TestScreenLibrarySongActions : public LibrarySongActionsCases {
    Q_OBJECT

    using Stage = LibrarySongActionsStage;

private slots:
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

    // The sheet's header shows the song's own cover as the player serves it (blue here),
    // not the picture made from its title.
    void theOptionsHeaderShowsTheSongsCover() {
        Stage& s = *m_stage;
        QVERIFY(s.reset(QSize(1180, 820)));
        const QColor blue = Stage::kCoverBlue;
        QVERIFY(s.openSongsTab());
        QVERIFY(s.openOptions(0));
        QQuickItem* cover = s.item("music-options-cover");
        QVERIFY(cover);
        const auto off = [&] {
            const QColor c = DrawnPixels::read(s.window->grabWindow(), DrawnPixels::areaOf(s.window, cover)).ground;
            return qAbs(c.red() - blue.red()) + qAbs(c.green() - blue.green()) + qAbs(c.blue() - blue.blue());
        };
        QTRY_VERIFY2_WITH_TIMEOUT(off() < 24, qPrintable(QString::number(off())), 10'000);
        QVERIFY(!s.shot("library_song_options_cover").isEmpty());
    }
};

QTEST_MAIN(TestScreenLibrarySongActions)
#include "moc_library_song_actions_stage.cpp"
#include "tst_screen_library_song_actions.moc"
