#include "domain/search/search_hit_rules.h"
#include "library_song_actions_stage.h"
#include "search_sources.h"
#include <QJsonObject>

// The song actions of the library's album and artist pages and of the search
// results over the real root, whose session is connected to a loopback player
// that declares play next, removal and file deletion: options sheet entries
// pressed as a user presses them, their requests looked for in the player's
// log. One root and window serve every case.
class TestScreenLibrarySongActionsPages : public LibrarySongActionsCases {
    Q_OBJECT

    using Stage = LibrarySongActionsStage;

private slots:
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
            "searchSongRow_" + SearchHitRules::itemKey(SearchSources::groupWord(SearchSources::Local),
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

QTEST_MAIN(TestScreenLibrarySongActionsPages)
#include "tst_screen_library_song_actions_pages.moc"
