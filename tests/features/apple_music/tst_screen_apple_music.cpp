/*
 * Drives Apple Music through the whole application window, with a faked player and a faked
 * catalogue behind it. Stage installs the routes, points the app at the catalogue and connects;
 * the tests then click as a user would and read the requests that reached either side. They follow
 * songs from the search, the favourites hub and the player's queue to the player, look at the
 * quality word on the now playing page, and check the hub when the login fails. Screenshots are
 * taken along the way, at several window sizes.
 */
#include "apple_music_stage.h"
#include "connected_shell_stage.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "domain/search/search_hit_rules.h"
#include "fake_favorites_routes.h"
#include "fake_player_apple_music.h"
#include "fake_search_routes.h"
#include "fake_tls_platform.h"
#include "features/apple_music/apple_music_service.h"
#include "features/apple_music/data/apple_music_settings.h"
#include "my_app.h"
#include "platform/preferences_plugin.h"
#include "presentation/screens/search/search_results_controller.h"
#include "presentation/navigation/player_navigator.h"
#include "presentation/shell/main_tab_controller.h"
#include "providers/device_settings_provider.h"
#include "providers/music_provider.h"
#include "qml_item_search.h"
#include "quick_items.h"
#include "screen_capture.h"
#include "fake_apple_music_search.h"
#include "search_sources.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {
// Gives a song two different ids: its library id "i.1" and, in playParams, the catalogue id 500 +
// n. For n = 1 that is 501, which lets a test tell which of them was sent to the player.
QJsonObject appleLibrarySong(int n) {
    const QString id = QStringLiteral("i.%1").arg(n);
    const QJsonObject attributes{{"name", QStringLiteral("Library Song %1").arg(n)},
                                 {"artistName", "Ann"},
                                 {"durationInMillis", 245000},
                                 {"playParams", QJsonObject{{"id", id}, {"kind", "song"}, {"catalogId", QString::number(500 + n)}}}};
    return {{"id", id}, {"type", "library-songs"}, {"attributes", attributes}};
}
}  // namespace

// Apple Music in the real shell over a loopback player and a loopback
// catalogue: search hits that play on the player, the hub's library tab.
class TestScreenAppleMusic : public QObject {
    Q_OBJECT

    struct Stage : ConnectedShellStage {
        FakeTlsPlatform platform;
        FakeSearchRoutes search;
        FakeFavoritesRoutes favorites;
        // Stops the player before the members are destroyed, so that it no longer answers while
        // the search and favourites fakes go away. The player belongs to the base and would
        // otherwise outlive them.
        ~Stage() { player.stop(); }

        // Everything is in place before showAndConnect, since the shell starts asking as soon as
        // it is connected. Returns false at the first step that fails.
        bool start() {
            if (!platform.start() || !serveHandshake("SN-AM")) return false;
            search.keepsQueue = false;  // the hits go to the service's own queue
            search.install(player);
            // Lists Apple Music as an installed app on the player; set before install, like
            // keepsQueue above.
            favorites.apps = QJsonArray{QJsonObject{{"app_name", "Apple Music"}, {"install", "true"}}};
            favorites.install(player);
            FakeAppleMusic::installRoutes(player);
            MyApp& app = screen.app();
            if (!pointAppleMusicAt(app, platform)) return false;
            QJsonArray songs;
            // Ids 101 to 103, titled Blue 1 to Blue 3.
            for (int i = 1; i <= 3; ++i) songs.append(FakeAppleMusic::song(QString::number(100 + i), QStringLiteral("Blue %1").arg(i)));
            platform.setRoute("GET", FakeAppleMusic::kSearchPath, FakeReply::json(FakeAppleMusic::searchReply(songs)));
            QJsonArray library;
            for (int i = 0; i < 3; ++i) library.append(appleLibrarySong(i));
            platform.setRoute("GET", "/v1/me/library/songs",
                              FakeReply::json(QJsonDocument(QJsonObject{{"data", library}}).toJson()));
            // Catalogue paths without a route of their own answer an empty list, so other parts of
            // the app find nothing instead of an error.
            platform.setDefaultReply(FakeReply::json(R"({"data":[]})"));
            // The player's queue: a library song, then an Apple Music song it plays from its own queue.
            const QJsonArray queue{QJsonObject{{"id", 1}, {"musicPath", "/music/a.flac"}, {"title", "Local"}, {"playOrder", 1}},
                                   QJsonObject{{"id", 2}, {"musicPath", "applemusic:song:4711"}, {"title", "Streamed"},
                                               {"sourcePlatform", "com.vessany.vsnapplemusic"}, {"playOrder", 2}}};
            player.setRoute("GET", "/music/current_playlist",
                            FakeReply::json(QJsonDocument(QJsonObject{{"code", 200}, {"total", 2}, {"currentIndex", 0}, {"data", queue}})
                                                .toJson(QJsonDocument::Compact)));
            return showAndConnect();
        }
        QQuickItem* resultsPage(const QString& keyword) {
            return searchResults(keyword);
        }
        // Changes the zone on the fake player, then waits until the settings have read it back.
        // Looking at isLoading alone could succeed before the refresh had begun, so the value is
        // compared too.
        bool useZone(const QString& zoneId) {
            favorites.timeZoneId = zoneId;
            DeviceSettingsProvider& settings = screen.app().deviceSettingsProvider();
            settings.refreshSettings();
            return QTest::qWaitFor([&] {
                return !settings.isLoading() && settings.deviceTimeZoneId().value_or(QString()) == zoneId;
            }, 5000);
        }
    };

private slots:
    // One row for each window size, with the suffix that keeps the screenshots apart.
    void searchHitsAndTheHubPlayOnThePlayer_data() { QmlScreenStage::addWindowSizes(); }
    void searchHitsAndTheHubPlayOnThePlayer() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY(s.start());
        QVERIFY(s.resizeTo(size));

        // The global search shows the catalogue's songs as the Apple Music group.
        QQuickItem* page = s.resultsPage("blue");
        QVERIFY(page);
        auto* controller = qvariant_cast<SearchResultsController*>(page->property("controller"));
        QVERIFY(controller);
        QTRY_COMPARE_WITH_TIMEOUT(controller->songsOf(SearchSources::AppleMusic).size(), 3, 15'000);
        // value(0) gives an empty request when the log has none, so the checks below fail with a
        // message instead of reading past the end.
        const RecordedRequest searched = s.platform.requests(FakeAppleMusic::kSearchPath).value(0);
        QCOMPARE(searched.queryValue("term"), QString("blue"));
        QCOMPARE(searched.header("authorization"), QByteArray("Bearer dev-token"));
        // The second hit is chosen on purpose: a start index of 1 cannot be mistaken for a default
        // of 0.
        const MusicModel second = controller->songsOf(SearchSources::AppleMusic).at(1);
        const QString key = SearchHitRules::itemKey(SearchSources::word<AppleMusicService>(), second);
        QTRY_VERIFY_WITH_TIMEOUT(s.item("searchSongRow_" + key), 10'000);

        // A tap: the player cannot keep its queue, so the hits go as the service's own list.
        s.player.clearLog();
        // A click can miss while the list is still moving or being rebuilt, so it is repeated:
        // each try gets 3 s to produce the request, 20 s in all. The log is looked at before each
        // click, so a request that came late is not followed by another tap.
        QVERIFY(QTest::qWaitFor([&] {
            if (s.player.requestCount(FakeAppleMusic::kPlaylist) > 0) return true;
            if (!s.item("searchSongRow_" + key)) return false;
            s.click("searchSongRow_" + key);
            return QTest::qWaitFor([&] { return s.player.requestCount(FakeAppleMusic::kPlaylist) > 0; }, 3000);
        }, 20'000));
        const RecordedRequest play = s.player.requests(FakeAppleMusic::kPlaylist).first();
        // All three hits are sent in their order on the page, not just the tapped one; the index
        // picks the second, song 102.
        QCOMPARE(play.query.allQueryItemValues("extra_song_ids"), (QStringList{"101", "102", "103"}));
        QCOMPARE(play.queryValue("extra_start_index"), QString("1"));
        QVERIFY(play.queryValue("extra_request_id").startsWith("am-"));
        QCOMPARE(s.player.requestCount(FakeAppleMusic::kLogin), 1);  // the login check before it
        // The row shows preparing as a result of the tap; no playback frame is sent in this test.
        QTRY_VERIFY_WITH_TIMEOUT(s.item("searchSongRow_" + key)->property("isPreparing").toBool(), 10'000);
        QVERIFY(!s.shot("apple_music_search_preparing_" + suffix).isEmpty());

        // The hub's Apple Music tab lists the library's songs; a tap plays one.
        QTest::keyClick(s.window, Qt::Key_Escape);
        // The results page has to be gone before the tab is changed, or it would still lie over
        // the home screen.
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("searchResultsPage"), 10'000);
        auto* tabs = qvariant_cast<MainTabController*>(s.item("shell")->property("controller"));
        tabs->tabTap(0);
        QVERIFY(s.useZone("Europe/Berlin"));
        QVERIFY(s.open("home-feature-favorite", "favorites-screen"));
        QVERIFY(s.waitAndClick("favorites-tab-appleMusic"));
        QVERIFY(s.waitFor("favorites-song-apple_songs-1", 15'000));
        // The library belongs to a user, so its request must carry the user token from the
        // player's login; the search above was checked for the developer token.
        QCOMPARE(s.platform.requests("/v1/me/library/songs").value(0).header("music-user-token"), QByteArray("user-token"));
        QVERIFY(!s.shot("apple_music_hub_loaded_" + suffix).isEmpty());
        // Cleared so that the wait below sees only a request caused by this tap.
        s.player.clearLog();
        QVERIFY(QTest::qWaitFor([&] {
            if (s.player.requestCount(FakeAppleMusic::kPlaySingle) > 0) return true;
            s.click("favorites-song-apple_songs-1");
            return QTest::qWaitFor([&] { return s.player.requestCount(FakeAppleMusic::kPlaySingle) > 0; }, 3000);
        }, 20'000));
        const RecordedRequest single = s.player.requests(FakeAppleMusic::kPlaySingle).first();
        // The row is found by its position 1, and what is sent is the catalogue id 500 + 1, not
        // the library id "i.1".
        QCOMPARE(single.queryValue("extra_song_id"), QString("501"));
        QCOMPARE(single.queryValue("extra_source"), QString("收藏"));

        // The staged song opens the player; its queue's Apple Music entry jumps within the player's queue.
        QVERIFY(s.open("miniPlayerTapArea", "music-screen"));
        QVERIFY(s.open("player-queue-button", "play-queue-list"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("play-queue-row-1"), 10'000);
        // The same repeated click as above, this time on the text inside the queue row.
        QVERIFY(QTest::qWaitFor([&] {
            if (s.player.requestCount(FakeAppleMusic::kQueueSelect) > 0) return true;
            s.clickIn("play-queue-row-1", "play-queue-row-text");
            return QTest::qWaitFor([&] { return s.player.requestCount(FakeAppleMusic::kQueueSelect) > 0; }, 3000);
        }, 20'000));
        const RecordedRequest select = s.player.requests(FakeAppleMusic::kQueueSelect).first();
        // Comes from the entry's path, applemusic:song:4711.
        QCOMPARE(select.queryValue("extra_song_id"), QString("4711"));
        // The index counts from 0: the streamed song is second in the queue, so it is 1, although
        // its id and playOrder are both 2.
        QCOMPARE(select.queryValue("extra_queue_index"), QString("1"));
    }

    // An Apple Music song has no service badge: the page shows the player's quality picture and
    // word in the UI's language, and a press on the word opens no sheet and asks the player nothing.
    void nowPlayingQualityWordOpensNothing() {
        Stage s;
        QVERIFY(s.start());
        QVERIFY(s.resizeTo(QSize(1440, 900)));
        s.screen.app().playerNavigator().openNowPlaying(s.item("shell"));
        QVERIFY(s.waitFor("music-screen"));
        // Hands the report straight to the provider instead of sending it over the socket. The
        // format in it, alac at 96 and 24 bits, is what the page turns into "Master" and the
        // matching icon.
        s.screen.app().musicProvider().handleRealtimeMessage(QStringLiteral(
            R"({"type":"hirdPartyMusicType","metadata_key_source":"com.vessany.vsnapplemusic","title":"Blue 1","artist":"Ann",)"
            R"("songPath":"external_com.vessany.vsnapplemusic:101","format":"alac","sampleRate":96,"bitDepth":24,"channels":2})"));
        // The word exists only once the report has been taken in, so the lookup has to allow for a
        // missing item on each try.
        QTRY_COMPARE_WITH_TIMEOUT(s.item("player-format-word") ? s.item("player-format-word")->property("text").toString() : QString(),
                                  QStringLiteral("Master"), 15'000);
        QVERIFY(s.item("player-third-party-quality-icon"));
        QVERIFY(s.item("player-third-party-quality-icon")->property("source").toString().endsWith("icon_master.svg"));
        QVERIFY(s.waitAtRest("player-format-word"));
        QVERIFY(!s.shot("apple_music_now_playing_quality_1440x900").isEmpty());
        // The narrower window lays the page out anew, so the word must come to rest again before
        // the picture is taken.
        QVERIFY(s.resizeTo(QSize(720, 900)));
        QVERIFY(s.waitAtRest("player-format-word"));
        QVERIFY(!s.shot("apple_music_now_playing_quality_720x900").isEmpty());
        // From here on the log holds only what the press on the word may cause.
        s.player.clearLog();
        QVERIFY(s.click("player-format-word"));
        // Gives a sheet the time to appear: checked straight after the click, its absence would
        // prove nothing.
        QVERIFY(QuickItems::waitForFrame(s.window));
        QVERIFY(QuickItems::waitAtRest(s.window));
        for (const char* sheet : {"netease-quality-sheet", "qq-player-quality-sheet", "kugou-music-player-quality-sheet"})
            QVERIFY2(!s.item(sheet), sheet);
        // Other requests may go on in the background, so only paths that mention quality count as
        // a failure.
        for (const RecordedRequest& r : s.player.requests()) QVERIFY2(!r.path.contains("quality"), qPrintable(r.path));
    }

    // The hub's tab when the player is not signed in, and when its login check timed out.
    void hubTellsTheSignIn_data() {
        // The login body is the player's raw answer; the state serves only to name the screenshot.
        QTest::addColumn<QByteArray>("login");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("suffix");
        // Two window sizes with two login answers each make four rows.
        for (const QSize size : {QSize(1180, 820), QSize(420, 860)}) {
            const QString suffix = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            QTest::addRow("logged out %s", qPrintable(suffix))
                << QByteArray(R"({"code":200,"data":{"isLogin":false}})") << "logged_out" << size << suffix;
            // Here data is a plain false and not an object, so the tab has to cope with an answer
            // that has no isLogin field.
            QTest::addRow("timed out %s", qPrintable(suffix))
                << QByteArray(R"({"code":408,"message":"登录超时","data":false})") << "timed_out" << size << suffix;
        }
    }
    void hubTellsTheSignIn() {
        QFETCH(QByteArray, login);
        QFETCH(QString, state);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY(s.start());
        // start has installed the login of a signed-in player, so this replacement must come after
        // it and before the hub's tab is opened.
        s.player.setRoute("GET", FakeAppleMusic::kLogin, FakeReply::json(login));
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.useZone("Europe/Berlin"));
        QVERIFY(s.open("home-feature-favorite", "favorites-screen"));
        QVERIFY(s.waitAndClick("favorites-tab-appleMusic"));
        // Both answers lead to a panel that offers a retry.
        QVERIFY(s.waitFor("favorites-panel-retry", 15'000));
        QTRY_VERIFY(s.player.requestCount(FakeAppleMusic::kLogin) >= 1);
        // Checked only after the login was asked and the panel is up: without a sign-in the
        // library is not requested at all.
        QCOMPARE(s.platform.requests("/v1/me/library/songs").size(), 0);
        QVERIFY(!s.shot("apple_music_hub_" + state + "_" + suffix).isEmpty());
    }
};

// Unlike the tests of the states alone, this one opens real windows and needs the full application
// object.
QTEST_MAIN(TestScreenAppleMusic)
#include "tst_screen_apple_music.moc"
