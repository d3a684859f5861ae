/*
 * Drives the Apple Music song sheet through the real window, and checks both what the user sees
 * and what the app sent. One stage lives for the whole run: its fakes are filled first, the shell
 * then connects to them, and each test presses items by object name and reads the requests back
 * from the logs of the player or the platform. Qt runs the slots in the order they are declared,
 * and they share the window, the open page and the platform's request log. A test therefore has to
 * leave the window as the next one expects it, and the last test starts on the hub tab opened by
 * the one before it.
 */
#include "apple_music_stage.h"
#include "connected_shell_stage.h"
#include "domain/search/search_hit_rules.h"
#include "fake_favorites_routes.h"
#include "fake_player_apple_music.h"
#include "fake_search_routes.h"
#include "fake_tls_platform.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "features/apple_music/apple_music_service.h"
#include "features/apple_music/presentation/apple_music_song_actions_controller.h"
#include "my_app.h"
#include "presentation/screens/search/search_results_controller.h"
#include "presentation/shell/main_tab_controller.h"
#include "presentation/shell/shell_services.h"
#include "providers/device_settings_provider.h"
#include "providers/toast_utils.h"
#include "quick_items.h"
#include "screen_capture.h"
#include "fake_apple_music_search.h"
#include "search_sources.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// The window's Apple Music song sheet and playlist picker, opened from a
// recent play, a search hit and a hub favourite over a loopback player and a
// loopback catalogue: each entry pressed shows its request in a fake's log.
namespace apple_sheet_screen {
// Builds library row n with three different numbers, so that a test can tell which one the app
// used. For n = 1 the library id is i.1, the catalogue id is 500 + 1 = 501, and the link's album
// number is 551, the text 55 followed by n. Both %1 marks in the link are filled by the single arg
// call.
QJsonObject sheetLibrarySong(int n) {
    const QString id = QStringLiteral("i.%1").arg(n);
    const QJsonObject attributes{{"name", QStringLiteral("Library Song %1").arg(n)},
                                 {"artistName", "Ann"},
                                 {"url", QStringLiteral("https://music.example/cn/album/quiet-river/55%1?i=%1").arg(n)},
                                 {"playParams", QJsonObject{{"id", id}, {"kind", "song"}, {"catalogId", QString::number(500 + n)}}}};
    return {{"id", id}, {"type", "library-songs"}, {"attributes", attributes}};
}

struct SheetStage : ConnectedShellStage {
    FakeTlsPlatform platform;
    FakeSearchRoutes search;
    FakeFavoritesRoutes favorites;
    // The player is inherited, while the three fakes are members of this struct, and C++ destroys
    // members before the base. Stopping the player in the destructor's body ends it while the
    // fakes it was given are still alive.
    ~SheetStage() { player.stop(); }

    // Stops at the first step that fails and returns false. All replies are put in place before
    // the window is shown.
    bool start() {
        if (!platform.start() || !serveHandshake("SN-AMS")) return false;
        search.keepsQueue = false;
        search.install(player);
        favorites.apps = QJsonArray{QJsonObject{{"app_name", "Apple Music"}, {"install", "true"}}};
        favorites.timeZoneId = QStringLiteral("Europe/Berlin");
        // This is row 0 of the recent list. Its source id 701 is the number the library request
        // must carry later.
        favorites.recent.append({.recordId = 1, .name = QStringLiteral("Streamed Blue"), .sourcePlatform = QStringLiteral("apple_music"), .sourceId = QStringLiteral("701")});
        favorites.recent.append({2, QStringLiteral("Played 1"), QString()});
        favorites.install(player);
        FakeAppleMusic::installRoutes(player);
        // Needs the platform to be running already, which the first line of this method ensures.
        if (!pointAppleMusicAt(screen.app(), platform)) return false;
        QJsonArray songs;
        // Gives ids 101 to 103, titled Blue 1 to Blue 3. The hit at index 1 is therefore song 102,
        // the id expected in the playlist request.
        for (int i = 1; i <= 3; ++i) songs.append(FakeAppleMusic::song(QString::number(100 + i), QStringLiteral("Blue %1").arg(i)));
        const QJsonArray albums{FakeAppleMusic::album("al7", "Blue Album", "Ann")};
        platform.setRoute("GET", FakeAppleMusic::kSearchPath, FakeReply::json(FakeAppleMusic::searchReply(songs, albums)));
        platform.setRoute("GET", "/v1/catalog/cn/albums/al7/tracks",
                          FakeReply::json(FakeAppleMusic::dataReply({FakeAppleMusic::song("t7", "Blue Track", "Ann")})));
        QJsonArray library;
        for (int i = 0; i < 3; ++i) library.append(sheetLibrarySong(i));
        platform.setRoute("GET", "/v1/me/library/songs", FakeReply::json(FakeAppleMusic::dataReply(library)));
        // Only p.1 and p.3 can be edited, so the picker must leave out p.2. As the first in the
        // list, p.1 is also the hub's playlist card 0.
        const QJsonArray playlists{FakeAppleMusic::resource("p.1", "library-playlists", "Road Trip", {{"canEdit", true}}),
                                   FakeAppleMusic::resource("p.2", "library-playlists", "Theirs", {{"canEdit", false}}),
                                   FakeAppleMusic::resource("p.3", "library-playlists", "Quiet", {{"canEdit", true}})};
        platform.setRoute("GET", "/v1/me/library/playlists", FakeReply::json(FakeAppleMusic::dataReply(playlists)));
        // Answers the paths that no route above names, such as the tracks of album 551, with an
        // empty list.
        platform.setDefaultReply(FakeReply::json(R"({"data":[]})"));
        // Comes last, so that whatever the shell asks for on connecting already finds its reply.
        return showAndConnect();
    }
    // Call this only once the shell is shown: the item is used without a null check.
    MainTabController* tabs() const { return qvariant_cast<MainTabController*>(item("shell")->property("controller")); }
    QQuickItem* resultsPage(const QString& keyword) {
        return searchResults(keyword);
    }
    // Succeeds at once when no results page is open, so it can be called in either state.
    bool closeResults() {
        if (!item("searchResultsPage")) return true;
        QTest::keyClick(window, Qt::Key_Escape);
        return QTest::qWaitFor([&] { return !item("searchResultsPage"); }, 10'000);
    }
    // Waits for the item to exist, then for the window to stand still, then for the item itself,
    // so a press that follows does not aim at a moving target.
    bool shown(const QString& name) { return waitFor(name) && QuickItems::waitAtRest(window) && waitAtRest(name); }
    // The key of the global search's album row titled `title`, empty until it is shown.
    static QString albumRowKey(const SearchResultsController& results, const QString& title) {
        for (const QVariant& group : results.albumGroups())
            for (const QVariant& row : group.toMap().value("rows").toList())
                if (row.toMap().value("title").toString() == title) return row.toMap().value("key").toString();
        return {};
    }
    // An item that was destroyed and one that is merely hidden both count as gone.
    bool gone(const QString& name) {
        return QTest::qWaitFor([&] { return !item(name) || !item(name)->isVisible(); }, 10'000) &&
               QuickItems::waitAtRest(window);
    }
    // Presses the entry `key` of the sheet once it stands still.
    bool chooseEntry(const QString& key) {
        // True only after the sheet has closed again, so the caller can go straight on to the
        // picker or page that follows.
        return shown("apple-song-sheet") && pressAtRest("apple-song-option-" + key) && gone("apple-song-sheet");
    }
    QString uiText(const QString& text) { return screen.app().shellServices().uiText(text); }
    // The window's sheet the service owns, read only.
    AppleMusicSongActionsController* windowSheet() {
        // The cast gives null when the registry holds no such service, and the caller must check
        // for that.
        auto* apple = dynamic_cast<AppleMusicService*>(
            screen.app().streamingServices().byPackage(QStringLiteral("com.vessany.vsnapplemusic")));
        return apple ? apple->songSheet() : nullptr;
    }
    // Returns an empty string while the snack bar does not exist, which lets callers poll it.
    QString snack() const {
        QQuickItem* text = item("apple-music-snack-text");
        return text ? text->property("text").toString() : QString();
    }
    // The expected text goes through the same lookup as the app's own, so callers pass the source
    // string. It may stand anywhere in the message list, not just last.
    bool toasted(const QString& text) {
        return QTest::qWaitFor([&] { return screen.app().toasts().messages().contains(uiText(text)); }, 10'000);
    }
    bool openHubTab() {
        tabs()->tabTap(0);
        DeviceSettingsProvider& settings = screen.app().deviceSettingsProvider();
        settings.refreshSettings();
        // The zone that the favourites fake was given in start() serves as the sign that the
        // refreshed settings have arrived; an unset zone reads as empty and keeps the wait going.
        if (!QTest::qWaitFor([&] { return settings.deviceTimeZoneId().value_or(QString()) == u"Europe/Berlin"; }, 10'000))
            return false;
        return open("home-feature-favorite", "favorites-screen") && waitAndClick("favorites-tab-appleMusic");
    }
};
}  // namespace apple_sheet_screen

class TestScreenAppleMusicSongSheet : public QObject {
    Q_OBJECT
    std::unique_ptr<apple_sheet_screen::SheetStage> m_stage;

private slots:
    // When this fails, Qt Test skips the test functions, so they can use the stage without
    // checking it.
    void initTestCase() {
        m_stage = std::make_unique<apple_sheet_screen::SheetStage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanupTestCase() { m_stage.reset(); }

    // A recent play opens the Apple Music sheet in place of the page's menu; its library entry
    // reaches the catalogue with the record's song id, and Remove stays the list's.
    void recentPlayAddsToTheLibrary() {
        apple_sheet_screen::SheetStage& s = *m_stage;
        QVERIFY(s.waitFor("home-screen"));
        QMetaObject::invokeMethod(s.item("home-screen"), "openRecentList");
        QVERIFY(s.waitFor("recent-row-0"));
        QVERIFY(s.clickIn("recent-row-0", "song-row-more"));
        QVERIFY(s.shown("apple-song-sheet"));
        QVERIFY(!s.item("recent-option-album"));  // not the page's own menu
        QCOMPARE(s.item("apple-song-sheet-title")->property("text").toString(), QString("Streamed Blue"));
        QVERIFY(!s.shot("apple_music_sheet_recent_1180x820").isEmpty());
        // Clears the player's log only, so the login counted below must come after this point. The
        // platform's log keeps growing through the run.
        s.player.clearLog();
        QVERIFY(s.chooseEntry("add_to_library"));
        QTRY_COMPARE_WITH_TIMEOUT(s.platform.requests("/v1/me/library").size(), 1, 10'000);
        const RecordedRequest added = s.platform.requests("/v1/me/library").first();
        QCOMPARE(added.method, QByteArray("POST"));
        QCOMPARE(added.queryValue("ids[songs]"), QString("701"));
        QCOMPARE(added.header("music-user-token"), QByteArray("user-token"));
        QVERIFY(s.player.requestCount(FakeAppleMusic::kLogin) >= 1);  // fresh tokens first
        QVERIFY(s.toasted(QStringLiteral("已添加到资料库")));
        // Leaves the page, because the next test goes on in the same window.
        QVERIFY(s.leave("recent-back", "recent-played-page"));
    }

    // A search hit's sheet lets the user pick one of their editable playlists; the song goes
    // there once. Pictured at both sizes, the second pick dismissed.
    void searchHitAddsToAPickedPlaylist() {
        apple_sheet_screen::SheetStage& s = *m_stage;
        QVERIFY(s.resultsPage("blue"));
        auto* controller = qvariant_cast<SearchResultsController*>(s.item("searchResultsPage")->property("controller"));
        QTRY_COMPARE_WITH_TIMEOUT(controller->songsOf(SearchSources::AppleMusic).size(), 3, 15'000);
        const MusicModel second = controller->songsOf(SearchSources::AppleMusic).at(1);
        const QString row = "searchSongRow_" + SearchHitRules::itemKey(SearchSources::word<AppleMusicService>(), second);
        const QString tracks = QStringLiteral("/v1/me/library/playlists/p.1/tracks");
        // The wide pass picks p.1 and sends one request; the narrow pass closes the picker. The
        // count after the loop must therefore still be 1, not 2.
        for (const QSize size : {QSize(1180, 820), QSize(420, 860)}) {
            const QString suffix = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            QVERIFY(s.resizeTo(size));
            QVERIFY(s.waitFor(row));
            QVERIFY(QuickItems::waitAtRest(s.window));
            QVERIFY(s.clickIn(row, "song-row-more"));
            QVERIFY(s.shown("apple-song-sheet"));
            QVERIFY(s.item("apple-song-option-album"));
            QVERIFY(!s.shot("apple_music_sheet_search_" + suffix).isEmpty());
            QVERIFY(s.chooseEntry("add_to_playlist"));
            QVERIFY(s.shown("apple-playlist-picker"));
            QVERIFY(s.waitFor("apple-playlist-row-p.3"));
            QVERIFY(!s.item("apple-playlist-row-p.2"));  // not the user's to change
            QVERIFY(!s.shot("apple_music_picker_search_" + suffix).isEmpty());
            if (size.width() == 1180) {
                QVERIFY(s.pressAtRest("apple-playlist-row-p.1"));
                QTRY_COMPARE_WITH_TIMEOUT(s.platform.requests(tracks).size(), 1, 10'000);
                // Compares the whole body byte for byte, so an extra field or a second song would
                // fail here.
                QCOMPARE(s.platform.requests(tracks).first().body, QByteArray(R"({"data":[{"id":"102","type":"songs"}]})"));
                QVERIFY(s.toasted(QStringLiteral("已添加到我的歌单")));
            } else {
                QVERIFY(s.pressAtRest("apple-playlist-picker-close"));  // dismissed: nothing more is sent
            }
            QVERIFY(s.gone("apple-playlist-picker"));
        }
        QCOMPARE(s.platform.requests(tracks).size(), 1);
        // Restores the size for the tests that follow, whose pictures are named after 1180x820.
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.closeResults());
    }

    // An Apple Music album row of the global search opens the service's album page, which reads its tracks.
    void searchAlbumRowOpensTheAlbumPage() {
        apple_sheet_screen::SheetStage& s = *m_stage;
        QVERIFY(s.resultsPage("blue"));
        auto* controller = qvariant_cast<SearchResultsController*>(s.item("searchResultsPage")->property("controller"));
        QVERIFY(s.waitAndClick("searchResultsTab1"));
        QString key;
        // The assignment sits inside the polled condition, so the key is looked up again on each
        // try and keeps the value that ended the wait.
        QTRY_VERIFY_WITH_TIMEOUT(!(key = s.albumRowKey(*controller, "Blue Album")).isEmpty(), 15'000);
        QVERIFY(s.waitFor("searchCollectionRow_" + key));
        QVERIFY(s.open("searchCollectionRow_" + key, "am-album-page"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-detail-row-0"), 10'000);
        QCOMPARE(s.item("am-detail-title")->property("text").toString(), QString("Blue Album"));
        QVERIFY(s.platform.requestCount("/v1/catalog/cn/albums/al7/tracks") >= 1);
        QVERIFY(s.leave("am-detail-back", "am-album-page"));
        QVERIFY(s.closeResults());
    }

    // A hub favourite's sheet runs its entries itself: the queue addition reaches the player and
    // its outcome (the player's own words) shows in the sheet's green snack bar.
    void hubFavouriteAddsToTheQueue() {
        apple_sheet_screen::SheetStage& s = *m_stage;
        QVERIFY(s.openHubTab());
        QVERIFY(s.waitFor("favorites-song-apple_songs-1", 15'000));
        // Earlier requests are dropped, so the count of 1 below belongs to this press alone.
        s.player.clearLog();
        QVERIFY(s.clickIn("favorites-song-apple_songs-1", "favorites-song-more"));
        QVERIFY(s.shown("apple-song-sheet"));
        QCOMPARE(s.item("apple-song-sheet-title")->property("text").toString(), QString("Library Song 1"));
        QVERIFY(s.chooseEntry("add_to_queue"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(FakeAppleMusic::kListAdd), 1, 10'000);
        // The player gets the catalogue id 501 rather than the library id i.1, wrapped in a JSON
        // array even for a single song.
        QCOMPARE(s.player.requests(FakeAppleMusic::kListAdd).first().queryValue("extra_song_ids"), QString(R"(["501"])"));
        AppleMusicSongActionsController* sheet = s.windowSheet();
        QVERIFY(sheet);
        // Checks the controller first and the visible text afterwards, which separates a missing
        // outcome from one that is not drawn.
        QTRY_COMPARE_WITH_TIMEOUT(sheet->snackText(), QString("ok"), 10'000);  // the player's own words
        QVERIFY(sheet->snackSuccess());
        QTRY_COMPARE_WITH_TIMEOUT(s.snack(), QString("ok"), 10'000);
        QCOMPARE(s.item("apple-music-snack-bar")->property("color").value<QColor>(), QColor("#1F7A45"));
        QVERIFY(!s.shot("apple_music_sheet_snack_1180x820").isEmpty());
    }

    // The hub's sheet opens the song's album by the link's digits, and a playlist card opens
    // its page, both on the hub's tab.
    void hubOpensTheServicesPages() {
        apple_sheet_screen::SheetStage& s = *m_stage;
        QVERIFY(s.waitFor("favorites-song-apple_songs-1"));  // the hub's tab the test before left open
        QVERIFY(s.clickIn("favorites-song-apple_songs-1", "favorites-song-more"));
        QVERIFY(s.chooseEntry("album"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-album-page"), 10'000);
        // The title matches the link's quiet-river part with the hyphen turned into a space.
        QTRY_COMPARE_WITH_TIMEOUT(s.item("am-detail-title")->property("text").toString(), QString("quiet river"), 10'000);
        // 551 comes from the song's link; the catalogue id 501 would lead to another path.
        QVERIFY(s.platform.requestCount("/v1/catalog/cn/albums/551/tracks") >= 1);
        QVERIFY(s.leave("am-detail-back", "am-album-page"));
        QVERIFY(s.waitFor("favorites-card-apple_playlists-0"));
        QVERIFY(s.open("favorites-card-apple_playlists-0", "am-playlist-page"));
        // Waits for the request rather than for a row, since the tracks of p.1 have no route in
        // start() that would supply one.
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.requestCount("/v1/catalog/cn/playlists/p.1/tracks") >= 1, 10'000);
        QVERIFY(s.leave("am-detail-back", "am-playlist-page"));
    }
};

// Supplies main with the application object, which has to exist before initTestCase builds the
// stage and its window.
QTEST_MAIN(TestScreenAppleMusicSongSheet)
#include "tst_screen_apple_music_song_sheet.moc"
