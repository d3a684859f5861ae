#include "apple_music_stage.h"
#include "connected_shell_stage.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "fake_favorites_routes.h"
#include "fake_player_apple_music.h"
#include "fake_tls_platform.h"
#include "features/apple_music/apple_music_service.h"
#include "features/apple_music/data/apple_music_settings.h"
#include "features/apple_music/presentation/apple_music_section_controller.h"
#include "my_app.h"
#include "platform/preferences_plugin.h"
#include "presentation/shell/main_tab_controller.h"
#include "quick_items.h"
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

namespace {
const QString kScreenCharts = QStringLiteral("/v1/catalog/cn/charts");
const QString kScreenGenres = QStringLiteral("/v1/catalog/cn/genres");

QByteArray amScreenFrame(const QString& state, const QString& songId, const QString& requestId) {
    const QJsonObject o{{"type", "appleMusicPlaybackState"}, {"state", state}, {"songId", songId}, {"requestId", requestId}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}
}  // namespace

// The Apple Music section in the real shell over a loopback player and a
// loopback catalogue: its sign-in, its four tabs and what their presses send.
class TestScreenAppleMusicSection : public QObject {
    Q_OBJECT

    struct Stage : ConnectedShellStage {
        FakeTlsPlatform platform;
        FakeFavoritesRoutes favorites;
        bool holdCityCharts = false;
        ~Stage() { player.stop(); }

        bool start() {
            if (!platform.start() || !serveHandshake("SN-AMS")) return false;
            favorites.apps = QJsonArray{QJsonObject{{"app_name", "Apple Music"}, {"install", "true"}}};
            favorites.timeZoneId = QStringLiteral("Europe/Berlin");
            favorites.install(player);
            FakeAppleMusic::installRoutes(player);
            if (!pointAppleMusicAt(screen.app(), platform)) return false;
            serveCatalogue();
            return showAndConnect();
        }
        // Ten hot songs (the third without play parameters), seven genres, the user's name.
        void serveCatalogue() {
            platform.setRouteHandler("GET", kScreenCharts, [this](const RecordedRequest& r) {
                // Only the first probe is held: nothing may be left hanging when the app goes.
                if (r.queryValue("with") == "cityCharts" && holdCityCharts) {
                    holdCityCharts = false;
                    return FakeReply::hang();
                }
                const QString type = r.queryValue("types");
                QJsonArray data;
                if (type == "songs") {
                    for (int i = 0; i < 10; ++i)
                        data.append(i == 2 ? FakeAppleMusic::resource("s2", "songs", "Locked Song", {{"artistName", "Nobody"}})
                                           : FakeAppleMusic::song(QStringLiteral("s%1").arg(i), QStringLiteral("Song %1").arg(i),
                                                                  QStringLiteral("Singer %1").arg(i)));
                } else if (type == "albums") {
                    data = {FakeAppleMusic::album("al1", "First Album"), FakeAppleMusic::album("al2", "Second Album")};
                } else {
                    data = {FakeAppleMusic::playlist("pl1", "Morning List"), FakeAppleMusic::playlist("pl2", "Evening List")};
                }
                return FakeReply::json(FakeAppleMusic::chartReply(type, data));
            });
            QJsonArray genres;
            const QStringList names{"Pop", "Rock", "Jazz", "Classical", "Electronic", "Hip-Hop", "Folk"};
            for (int i = 0; i < names.size(); ++i) genres.append(FakeAppleMusic::resource(QString::number(10 + i), "genres", names[i]));
            platform.setRoute("GET", kScreenGenres, FakeReply::json(FakeAppleMusic::dataReply(genres)));
            platform.setRoute("GET", "/v1/me/social-profile",
                              FakeReply::json(FakeAppleMusic::dataReply({FakeAppleMusic::resource("me", "social-profiles", "  Ann ")})));
            platform.setDefaultReply(FakeReply::json(R"({"data":[],"results":{}})"));
        }
        AppleMusicSectionController* section() const {
            QQuickItem* page = item("apple-music-page");
            return page ? qvariant_cast<AppleMusicSectionController*>(page->property("controller")) : nullptr;
        }
        // Presses `name` until `done` holds: a press while a page still moves in is refused by design.
        // Each press waits until it can take.
        template <class Done>
        bool pressUntil(const QString& name, Done done, int ms = 20'000) {
            return QTest::qWaitFor([&] {
                if (done()) return true;
                if (!readyForPress(name) || done()) return done();
                (void)click(name);
                return QTest::qWaitFor(done, 2000);
            }, ms);
        }
        // The hub's sign-in button opens the section on a signed-out player; once the
        // player answers `login`, the section's refresh shows the tabs.
        bool openSignedIn(const FakeReply& login) {
            player.setRoute("GET", FakeAppleMusic::kLogin, FakeReply::json(R"({"code":200,"isLogin":"false","data":{}})"));
            if (!openAtRest("home-feature-favorite", "favorites-screen") || !waitAndClick("favorites-tab-appleMusic") ||
                !waitFor("favorites-panel-retry", 15'000))
                return false;
            if (!pressUntil("favorites-panel-retry", [&] { return item("am-refresh") != nullptr; })) return false;
            player.setRoute("GET", FakeAppleMusic::kLogin, login);
            return pressUntil("am-refresh", [&] { return item("am-tabs-view") != nullptr; });
        }
        QString needLoginText() const {
            QQuickItem* text = item("am-need-login-text");
            return text ? text->property("text").toString() : QString();
        }
        // Drawn items under `scope` whose name begins with `prefix`.
        int visibleIn(const QString& scope, const QString& prefix) const {
            QQuickItem* within = item(scope);
            return within ? countDrawn(within, prefix) : -1;
        }
        static int countDrawn(QQuickItem* from, const QString& prefix) {
            int n = 0;
            for (QQuickItem* child : from->childItems()) {
                if (!child->isVisible()) continue;
                if (child->objectName().startsWith(prefix)) ++n;
                n += countDrawn(child, prefix);
            }
            return n;
        }
    };

private slots:
    // Signed out on the player: the hub's button opens the section, which says where to sign in.
    void signInOnThePlayer_data() { QmlScreenStage::addWindowSizes(); }
    void signInOnThePlayer() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY(s.start());
        QVERIFY(s.resizeTo(size));
        FakeReply loggedOut = FakeReply::json(R"({"code":200,"isLogin":"false","data":{}})");
        s.player.setRoute("GET", FakeAppleMusic::kLogin, loggedOut);
        QVERIFY(s.openAtRest("home-feature-favorite", "favorites-screen"));
        QVERIFY(s.waitAndClick("favorites-tab-appleMusic"));
        QVERIFY(s.waitFor("favorites-panel-retry", 15'000));

        // The section checks the login itself: loading until the player answers.
        s.player.setRoute("GET", FakeAppleMusic::kLogin, FakeReply::hold());
        s.player.clearLog();
        QVERIFY(s.pressUntil("favorites-panel-retry", [&] { return s.item("apple-music-page") != nullptr; }));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-loading"), 5000);
        QVERIFY(!s.shot("apple_music_section_loading_" + suffix).isEmpty());
        QVERIFY(s.item("am-loading"));
        s.player.setRoute("GET", FakeAppleMusic::kLogin, loggedOut);
        s.player.releaseHeld(loggedOut);
        QTRY_COMPARE_WITH_TIMEOUT(s.needLoginText(), QString("Please authorize login on the device"), 10'000);
        QCOMPARE(s.section()->needLoginKey(), QString("neteaseAuthorizeOnDevice"));
        QCOMPARE(s.player.requestCount(FakeAppleMusic::kLogin), 1);
        QVERIFY(!s.shot("apple_music_section_need_login_" + suffix).isEmpty());

        // Refresh pressed twice while one check runs: one login; the player's login timed out.
        const FakeReply timedOut = FakeReply::json(R"({"code":408,"message":"登录超时","data":false})");
        s.player.setRoute("GET", FakeAppleMusic::kLogin, FakeReply::hold());
        s.player.clearLog();
        QVERIFY(s.waitClick("am-refresh"));
        QTRY_VERIFY(s.item("am-loading"));
        QVERIFY(!s.item("am-refresh"));  // no refresh button while checking
        QTRY_COMPARE(s.player.heldCount(), 1);
        s.player.setRoute("GET", FakeAppleMusic::kLogin, timedOut);
        s.player.releaseHeld(timedOut);
        QTRY_COMPARE_WITH_TIMEOUT(s.needLoginText(), QString("Please check device side"), 10'000);
        QCOMPARE(s.player.requestCount(FakeAppleMusic::kLogin), 1);
        QVERIFY(!s.shot("apple_music_section_timed_out_" + suffix).isEmpty());

        // Signed in now: the tabs.
        FakeAppleMusic::installRoutes(s.player);
        QVERIFY(s.waitClick("am-refresh"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-tab-3"), 10'000);
        for (const QString& label : {"主页", "排行榜", "音乐类型", "资料库"})
            QVERIFY(s.section()->tabLabels().contains(label));

        // Back leaves the section for the hub, which checks again.
        s.player.clearLog();
        QVERIFY(s.pressUntil("am-back", [&] { return !s.item("apple-music-page"); }));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount(FakeAppleMusic::kLogin) >= 1, 10'000);
    }

    // Signed in: the tabs over the catalogue, each press reaching the player or a page.
    void tabsPlayOnThePlayer_data() { QmlScreenStage::addWindowSizes(); }
    void tabsPlayOnThePlayer() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        s.holdCityCharts = true;
        QVERIFY(s.start());
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openSignedIn(FakeReply::json(FakeAppleMusic::loginReply("dev-token", "user-token", "1.0.3"))));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-card-home_hot_song-0"), 15'000);

        // Home and ranking load together; the genres wait for both.
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-card-home_new_publish-0"), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-row-home_style_10"), 10'000);
        QVERIFY(s.platform.heldCount() > 0);
        QCOMPARE(s.platform.requestCount(kScreenGenres), 1);
        s.platform.releaseHeld(FakeReply::json(R"({"results":{}})"));
        QTRY_COMPARE_WITH_TIMEOUT(s.platform.requestCount(kScreenGenres), 2, 10'000);

        // A song without play parameters is dimmed and inert.
        QQuickItem* locked = s.item("am-card-home_hot_song-2");
        QVERIFY(locked);
        QCOMPARE(locked->opacity(), 0.42);
        s.player.clearLog();
        QVERIFY(s.click("am-card-home_hot_song-2"));
        // A playable song goes to the player at once.
        QVERIFY(s.pressUntil("am-card-home_hot_song-1",
                             [&] { return s.player.requestCount(FakeAppleMusic::kPlaySingle) > 0; }));
        const auto plays = s.player.requests(FakeAppleMusic::kPlaySingle);
        QCOMPARE(plays.size(), 1);  // the locked one sent nothing
        QCOMPARE(plays.first().queryValue("extra_song_id"), QString("s1"));
        const QString requestId = plays.first().queryValue("extra_request_id");
        QVERIFY(requestId.startsWith("am-"));

        // The player's reports: preparing, then playing, on every tile of that song.
        QVERIFY(s.player.waitForWebSocketClient());
        s.player.pushFrame(QString::fromUtf8(amScreenFrame("preparing", "s1", requestId)));
        QTRY_VERIFY_WITH_TIMEOUT(QuickItems::findVisible(s.item("am-card-home_hot_song-1"), "am-preparing-overlay"), 10'000);
        QVERIFY(!QuickItems::findVisible(s.item("am-card-home_hot_song-0"), "am-preparing-overlay"));
        QVERIFY(!s.shot("apple_music_home_preparing_" + suffix).isEmpty());
        s.player.pushFrame(QString::fromUtf8(amScreenFrame("playing", "s1", requestId)));
        QTRY_VERIFY_WITH_TIMEOUT(QuickItems::findVisible(s.item("am-card-home_hot_song-1"), "am-playing-overlay"), 10'000);

        // Badges: an album reads "专辑" (in English here).
        QQuickItem* badge = QuickItems::findVisible(s.item("am-card-home_new_publish-0"), "am-badge");
        QVERIFY(badge);

        // Ranking: ten hot songs in pages of 4, 4 and 2; a tile plays its song.
        QVERIFY(s.waitClick("am-tab-1"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-rank-tile-0"), 10'000);
        QCOMPARE(s.visibleIn("am-rank-page-0", "am-rank-tile-"), 4);
        QCOMPARE(s.section()->rankPages().size(), 3);
        QCOMPARE(s.visibleIn("am-rank-page-1", "am-rank-tile-"), 4);
        QCOMPARE(s.section()->rankPages().at(2).toList().size(), 2);
        QTRY_VERIFY(QuickItems::findVisible(s.item("am-rank-tile-1"), "am-playing-overlay"));
        const qreal pageWidth = s.item("am-rank-page-0")->width();
        QVERIFY(qAbs(pageWidth - s.item("am-rank-pager")->width() * 0.82) < 1);
        QCOMPARE(s.item("am-rank-tile-0")->height(), 58.0);
        s.player.clearLog();
        QVERIFY(s.pressUntil("am-rank-tile-3", [&] { return s.player.requestCount(FakeAppleMusic::kPlaySingle) > 0; }));
        QCOMPARE(s.player.requests(FakeAppleMusic::kPlaySingle).first().queryValue("extra_song_id"), QString("s3"));
        QVERIFY(!s.shot("apple_music_ranking_" + suffix).isEmpty());
        // The header asks for the song list page.
        QSignalSpy routes(s.section(), &AppleMusicSectionController::openRoute);
        QVERIFY(s.pressUntil("am-rank-songs-header", [&] { return !routes.isEmpty(); }));
        QCOMPARE(routes.last().at(0).toString(), QString("AppleMusicRankingSongListPage"));
        QCOMPARE(routes.last().at(1).toMap().value("songs").toList().size(), 10);
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-ranking-song-9"), 10'000);
        QVERIFY(s.pressUntil("am-ranking-songs-back", [&] { return !s.item("am-ranking-songs-page"); }));

        // Genres: a grid of two columns, cards of at most 140.
        QVERIFY(s.pressUntil("am-tab-2", [&] { return s.section()->currentTab() == 2 && s.item("am-genre-6"); }));
        QCOMPARE(s.item("am-genre-0")->width(), s.section()->genreSide(s.item("am-genre-grid")->parentItem()->width()));
        QVERIFY(!s.shot("apple_music_genres_" + suffix).isEmpty());
        routes.clear();
        QVERIFY(s.pressUntil("am-genre-0", [&] { return !routes.isEmpty(); }));
        QCOMPARE(routes.last().at(0).toString(), QString("AppleMusicGenreCollectionPage"));
        QCOMPARE(routes.last().at(1).toMap().value("genreId").toString(), QString("10"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("apple-music-genre-collection-page"), 10'000);
        QVERIFY(s.pressUntil("am-collection-back", [&] { return !s.item("apple-music-genre-collection-page"); }));

        // Library: the profile's name, trimmed; "歌曲" opens the library songs page.
        QVERIFY(s.pressUntil("am-tab-3", [&] { return s.section()->currentTab() == 3 && s.item("am-library-entry-4"); }));
        QTRY_COMPARE_WITH_TIMEOUT(s.item("am-profile-name") ? s.item("am-profile-name")->property("text").toString() : QString(),
                                  QString("Ann"), 10'000);
        QVERIFY(s.platform.requests("/v1/me/social-profile").value(0).header("music-user-token") == "user-token");
        QVERIFY(!s.shot("apple_music_library_" + suffix).isEmpty());
        routes.clear();
        QVERIFY(s.pressUntil("am-library-entry-3", [&] { return !routes.isEmpty(); }));
        QCOMPARE(routes.last().at(0).toString(), QString("AppleMusicLibrarySongsPage"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("apple-music-library-songs-page"), 10'000);
    }

    // Handed over from the player: back closes the overlay; a second hand-over starts the view over on home.
    void handedOverFromThePlayer() {
        Stage s;
        QVERIFY(s.start());
        auto* tabs = qvariant_cast<MainTabController*>(s.item("shell")->property("controller"));
        QVERIFY(tabs);
        auto handOver = [&] {
            return QMetaObject::invokeMethod(s.item("shell"), "openStreamingEntryFromPlayer", Q_ARG(QVariant, QVariant("appleMusic")),
                                             Q_ARG(QVariant, QVariant("AppleMusicPage")), Q_ARG(QVariant, QVariant()),
                                             Q_ARG(QVariant, QVariant()));
        };
        QVERIFY(handOver());
        QTRY_VERIFY_WITH_TIMEOUT(tabs->playerStreamingOverlayActive(), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-tab-2"), 15'000);
        QVERIFY(s.pressUntil("am-back", [&] { return !tabs->playerStreamingOverlayActive(); }));
        QVERIFY(s.item("apple-music-page"));  // the section stays in Discover

        QVERIFY(s.pressUntil("am-tab-2", [&] { return s.section()->currentTab() == 2; }));
        QTRY_VERIFY_WITH_TIMEOUT(!s.section()->rankingLoading(), 15'000);
        const int charts = s.platform.requestCount(kScreenCharts);
        QVERIFY(handOver());
        QTRY_VERIFY_WITH_TIMEOUT(tabs->playerStreamingOverlayActive(), 10'000);
        QTRY_COMPARE_WITH_TIMEOUT(s.section()->currentTab(), 0, 10'000);
        QVERIFY(s.item("am-home-tab"));
        QCOMPARE(s.platform.requestCount(kScreenCharts), charts);  // nothing loaded again
        QVERIFY(s.pressUntil("am-back", [&] { return !tabs->playerStreamingOverlayActive(); }));
    }

    // No developer token from the player: the tabs show the configuration text; its retry asks again.
    void configurationError_data() { QmlScreenStage::addWindowSizes(); }
    void configurationError() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY(s.start());
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openSignedIn(FakeReply::json(R"({"code":200,"data":{"musicUserToken":"u&&&1.0.3"}})")));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-config-retry"), 20'000);
        QCOMPARE(s.platform.requestCount(kScreenCharts), 0);
        QVERIFY(!s.shot("apple_music_config_error_" + suffix).isEmpty());
        s.player.clearLog();
        QVERIFY(s.pressUntil("am-config-retry", [&] { return s.player.requestCount(FakeAppleMusic::kLogin) > 0; }));
    }
};

QTEST_MAIN(TestScreenAppleMusicSection)
#include "tst_screen_apple_music_section.moc"
