#include "domain/search/search_hit_rules.h"
#include "library_song_actions_stage.h"
#include "search_sources.h"
#include <QJsonDocument>
#include <QJsonObject>

// The song actions of the library's songs tab, the album and artist pages and
// the search results over the real root, whose session is connected to a
// loopback player that declares play next, removal and file deletion: each
// entry of the options sheet and the row's heart are pressed as a user presses
// them and their requests are looked for in the player's log. One root and
// window serve every case; the album and artist menus have a program of their own.
using QuickItems::findVisible;

class TestScreenLibrarySongActions : public QObject {
    Q_OBJECT

    using Stage = LibrarySongActionsStage;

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
