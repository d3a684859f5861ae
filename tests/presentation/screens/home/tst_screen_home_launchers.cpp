#include "presentation/screens/home/home_player_display_controller.h"
#include "data/models/playback/vu_display_style.h"
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include "data/services/preferences/preferences_utils.h"
#include "data/services/session/device_session.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "fake_discover_routes.h"
#include "fake_streaming_service.h"
#include "fake_home_shelves.h"
#include "fake_music_library.h"
#include "fake_player.h"
#include "my_app.h"
#include "presentation/shell/main_tab_controller.h"
#include "providers/quick_apps_provider.h"
#include "providers/toast_utils.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <functional>

// Home's quick apps, favourite shelves and player display rail over the real
// root, connected to a loopback player: each is pressed as a user presses it
// and what it sends is looked for in the player's log.
using QuickItems::findVisible;

class TestScreenHomeLaunchers : public QObject {
    Q_OBJECT

    struct Stage {
        FakePlayer player;
        FakeMusicLibrary library{200};
        QmlScreenStage screen{QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"}};
        QQuickWindow* window = nullptr;
        int albums = 12;
        int artists = 3;
        // The player's own music apps in place of the usual ones, when set.
        QByteArray musicApps;

        bool start(QSize size) {
            if (!player.start()) return false;
            player.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-L","deviceName":"Den"})"));
            player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
            player.setRoute("GET", "/service/capabilities",
                            FakeReply::json(R"({"code":200,"sn":"SN-L","phoneIp":"127.0.0.1",)"
                                            R"("features":{"httpMusicHomeSummaryV1":true,"httpPlayerDisplayStylesV1":true,)"
                                            R"("httpVuDisplayStylesV1":true}})"));
            player.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success"})"));
            FakeHomeShelves::installQuickApps(player);
            if (!musicApps.isEmpty())
                FakeDiscoverRoutes::installApps(player, FakeDiscoverRoutes::library(musicApps, "[]", "[]"));
            FakeHomeShelves::installDisplay(player);
            player.setRouteHandler("GET", "/music/home_summary", [this](const RecordedRequest&) {
                return FakeReply::json(FakeHomeShelves::summary(library, 4, albums, artists));
            });
            library.install(player);
            window = screen.show(QmlScreenStage::kShellWindow, size);
            if (!window) return false;
            if (!QCoro::waitFor(screen.app().deviceSession().connectToDeviceByIp(player.host()))) return false;
            return QTest::qWaitFor([&] { return item("home-screen") && screen.app().deviceSession().isCurrentDeviceHealthy(); },
                                   10'000);
        }
        QQuickItem* item(const QString& name) const { return findVisible(window->contentItem(), name); }
        // A visible route of the given name that is not on its way out.
        QQuickItem* page(const QString& route) const { return visibleRoute(window->contentItem(), route); }
        static QQuickItem* visibleRoute(QQuickItem* from, const QString& route) {
            for (QQuickItem* child : from->childItems()) {
                if (!child->isVisible()) continue;
                if (child->property("routeName").toString() == route && !child->property("closing").toBool()) return child;
                if (QQuickItem* hit = visibleRoute(child, route)) return hit;
            }
            return nullptr;
        }
        // Scrolls the page that holds `name` until it is in view.
        bool scrollTo(const QString& name) {
            QQuickItem* target = item(name);
            if (!target) return false;
            for (QQuickItem* p = target->parentItem(); p; p = p->parentItem()) {
                if (!p->inherits("QQuickFlickable") || p->property("contentHeight").toDouble() <= p->height()) continue;
                QQuickItem* inner = p->property("contentItem").value<QQuickItem*>();
                const double top = target->mapToItem(inner, QPointF(0, 0)).y();
                const double maxY = p->property("contentHeight").toDouble() - p->height();
                p->setProperty("contentY", qBound(0.0, top + target->height() / 2 - p->height() / 2, maxY));
                break;
            }
            return true;
        }
        // Presses `name` where it is drawn once it is in view; says why it could not.
        bool press(const QString& name) {
            if (!scrollTo(name)) {
                qWarning().noquote() << "no visible item" << name;
                return false;
            }
            if (!item(name)->isEnabled()) qWarning().noquote() << "disabled:" << name;
            return QuickItems::pressWhereDrawn(window, name);
        }
        // No page is still sliding out over the one it uncovers.
        bool settled() {
            const auto items = window->contentItem()->findChildren<QQuickItem*>();
            return std::none_of(items.cbegin(), items.cend(), [](QQuickItem* i) {
                return i->property("routeName").isValid() && i->property("closing").toBool();
            });
        }
        // Presses the back button `back` until the page named `name` has left and the page
        // under it is back at rest; a press while the page still moves in is refused.
        bool leave(const QString& name, const QString& back) {
            for (int i = 0; i < 5 && item(name); ++i) {
                if (!QTest::qWaitFor([&] { return settled(); }, 5000)) return false;
                if (QQuickItem* button = item(back))
                    QTest::mouseClick(window, Qt::LeftButton, {},
                                      button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
                (void)QTest::qWaitFor([&] { return !item(name); }, 3000);
            }
            return !item(name) && QTest::qWaitFor([&] { return settled(); }, 5000);
        }
        QString shot(const QString& name) { return ScreenCapture::save(window, name, 500); }
        // Picks `key` as the only quick app and comes back to Home once `stored` is saved.
        bool pickOnlyQuickApp(const QString& key, const QString& stored) {
            const QString toggle = "quick-app-toggle-" + key;
            if (!QTest::qWaitFor([&] { return item("home-quick-app-0") != nullptr; }, 10'000) || !press("home-quick-app-0"))
                return false;
            if (!QTest::qWaitFor([&] { return item(toggle) != nullptr; }, 10'000) || !press(toggle)) return false;
            return QTest::qWaitFor([&] { return screen.app().preferences().getHomeQuickAppsSelection() == QStringList{stored}; },
                                   10'000) &&
                   leave("quick-apps-management", "backButton");
        }
    };

private slots:
    void quickAppsArePickedAndLaunched_data() { QmlScreenStage::addWindowSizes(); }
    void quickAppsArePickedAndLaunched() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY2(s.start(size), qPrintable(s.screen.errorString()));
        // Nothing picked yet: only the add tile.
        QTRY_VERIFY_WITH_TIMEOUT(s.item("home-quick-app-0"), 10'000);
        QVERIFY(!s.item("home-quick-app-1"));
        QCOMPARE(s.item("home-quick-app-0")->property("objectName").toString(), QString("home-quick-app-0"));
        QVERIFY(s.press("home-quick-app-0"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("quick-app-toggle-apps:tidal"), 10'000);
        QVERIFY(s.item("quick-app-toggle-streaming:applemusic"));
        QVERIFY(s.item("quick-app-toggle-cloud:velink"));
        QVERIFY(s.item("quick-app-toggle-streaming:qq音乐"));  // offered although the player lists none
        QVERIFY(s.press("quick-app-toggle-apps:tidal"));
        QVERIFY(s.press("quick-app-toggle-cloud:velink"));
        QTRY_COMPARE(s.screen.app().preferences().getHomeQuickAppsSelection(),
                     (QStringList{R"({"category":"apps","appName":"Tidal"})", R"({"category":"cloud","appName":"Ve-Link"})"}));
        QTRY_COMPARE(s.item("quick-app-toggle-apps:tidal")->property("value").toBool(), true);
        QVERIFY(!s.shot("home_quick_apps_management_" + suffix).isEmpty());
        QVERIFY(s.leave("quick-apps-management", "backButton"));

        // The picks show in the order picked, then the add tile.
        QTRY_VERIFY(s.item("home-quick-app-2"));
        QVERIFY(!s.shot("home_quick_apps_" + suffix).isEmpty());

        // Tidal is launched on the player and mirrored.
        s.player.clearLog();
        QVERIFY(s.press("home-quick-app-0"));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/music/command") > 0, 10'000);
        const RecordedRequest launch = s.player.requests("/music/command").last();
        QCOMPARE(launch.queryValue("action"), QString("streaming_media_app"));
        QCOMPARE(launch.queryValue("streaming_media_type"), QString("Tidal"));
        // The mirroring page loads its library with its first opening: seconds on a loaded machine.
        QTRY_VERIFY_WITH_TIMEOUT(s.item("remote-control-screen"), 30'000);
        QVERIFY(!s.item("home-launch-dialog"));
        // Escape leaves the mirroring page while it still connects; a key that
        // lands before the page has focus is pressed again.
        QVERIFY(QTest::qWaitFor([&] {
            if (!s.item("remote-control-screen")) return true;
            QTest::keyClick(s.window, Qt::Key_Escape);
            return QTest::qWaitFor([&] { return !s.item("remote-control-screen"); }, 2000);
        }, 15'000));
        QTRY_VERIFY(s.settled());

        // The storage link opens its browser in this app, with nothing launched.
        s.player.clearLog();
        // The mirroring page's failure dialog may still be fading out over Home: press until it is through.
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/server/velink/storages") > 0 || (s.press("home-quick-app-1") && false),
                                 10'000);
        QCOMPARE(s.player.requestCount("/music/command"), 0);
        // This player's storage link answers as one that must be updated: the
        // browser closes and the player's own screen opens for the update.
        QTRY_VERIFY_WITH_TIMEOUT(s.item("remote-control-screen"), 30'000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("veLinkBrowseScreen"), 10'000);
    }

    // Kugou opens its sign-in first; closing it opens nothing further.
    void kugouAsksForItsSignInFirst() {
        Stage s;
        s.musicApps = R"([{"app_name":"Apple Music","install":"true"},{"app_name":"Kugou Music HiFi","install":"true"}])";
        QVERIFY2(s.start(QSize(420, 860)), qPrintable(s.screen.errorString()));
        QVERIFY(s.pickOnlyQuickApp("streaming:kugou_hifi", R"({"category":"streaming","appName":"Kugou Music HiFi"})"));
        QTRY_VERIFY(s.item("home-quick-app-1"));
        // A push refused while Home still settles ends the flow: pressed until the sign-in shows.
        QVERIFY(QTest::qWaitFor([&] {
            if (s.settled() && !s.page("KugouLoginPage")) (void)s.press("home-quick-app-0");
            return QTest::qWaitFor([&] { return s.page("KugouLoginPage") != nullptr; }, 2000);
        }, 15'000));
        QVERIFY(!s.page("KugouMusicPage"));
        QVERIFY(!s.shot("home_kugou_sign_in_420x860").isEmpty());
        QVERIFY(QTest::qWaitFor([&] {
            if (!s.page("KugouLoginPage")) return true;
            if (s.settled() && s.item("kugou-login-back")) (void)s.press("kugou-login-back");
            return QTest::qWaitFor([&] { return !s.page("KugouLoginPage"); }, 2000);
        }, 15'000));
        QTRY_VERIFY(s.settled());
        QVERIFY(s.item("home-screen"));
        QVERIFY(!s.page("KugouMusicPage"));
    }

    // A registered service's quick app opens the page its entry names, with nothing launched on the player.
    void aServiceQuickAppOpensItsPage() {
        Stage s;
        auto service = std::make_unique<FakeStreamingService>();
        FakeStreamingEntry& fake = service->fakeEntry;
        QVERIFY(s.screen.app().streamingServices().add(std::move(service)));
        s.musicApps = R"([{"app_name":"Apple Music","install":"true"},{"app_name":"Fake Music","install":"true"}])";
        QVERIFY2(s.start(QSize(420, 860)), qPrintable(s.screen.errorString()));
        QVERIFY(s.pickOnlyQuickApp("streaming:fakemusic", R"({"category":"streaming","appName":"Fake Music"})"));
        QTRY_VERIFY(s.item("home-quick-app-1"));
        s.player.clearLog();
        fake.calls.clear();
        // A push refused while Home still settles opens nothing: pressed until the page shows.
        QVERIFY(QTest::qWaitFor([&] {
            if (s.settled() && !s.page("KugouLoginPage")) (void)s.press("home-quick-app-0");
            return QTest::qWaitFor([&] { return s.page("KugouLoginPage") != nullptr; }, 2000);
        }, 15'000));
        QVERIFY(fake.calls.contains("page"));
        QCOMPARE(s.player.requestCount("/music/command"), 0);
        QVERIFY(!s.shot("home_service_page_420x860").isEmpty());
    }

    // A service whose page Discover already shows is switched to from Home,
    // not opened a second time.
    void aServiceOpenInDiscoverIsShownThere() {
        Stage s;
        s.musicApps = R"([{"app_name":"Apple Music","install":"true"}])";
        QVERIFY2(s.start(QSize(420, 860)), qPrintable(s.screen.errorString()));
        QVERIFY(s.pickOnlyQuickApp("streaming:applemusic", R"({"category":"streaming","appName":"Apple Music"})"));
        QTRY_VERIFY(s.item("home-quick-app-1"));
        auto* shell = s.item("shell");
        QVERIFY(shell);
        auto* tabs = qvariant_cast<MainTabController*>(shell->property("controller"));
        QVERIFY(tabs);

        // Discover opens Apple Music from its Stream row.
        // Presses that land while a page still moves are repeated until they take.
        auto pressUntil = [&](const QString& name, const std::function<bool()>& done) {
            return QTest::qWaitFor([&] {
                if (done()) return true;
                if (s.settled() && s.item(name)) (void)s.press(name);
                return QTest::qWaitFor(done, 2000);
            }, 15'000);
        };
        QVERIFY(pressUntil("bottom-chrome-tab-1", [&] { return tabs->currentIndex() == 1; }));
        QVERIFY(pressUntil("discoverApp-Apple Music", [&] { return s.page("AppleMusicPage") != nullptr; }));
        QCOMPARE(tabs->routeDepth(1), 2);

        QVERIFY(pressUntil("bottom-chrome-tab-0", [&] { return tabs->currentIndex() == 0; }));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("home-quick-app-0"), 10'000);
        QVERIFY(pressUntil("home-quick-app-0", [&] { return tabs->currentIndex() == 1; }));
        QVERIFY(s.page("AppleMusicPage"));
        QCOMPARE(tabs->routeDepth(0), 1);  // nothing pushed on Home
        QCOMPARE(tabs->routeDepth(1), 2);  // nor a second copy in Discover

        // Closing the service page frees its row: a busy row would ignore the press.
        QVERIFY(pressUntil("am-back", [&] { return !s.page("AppleMusicPage"); }));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("discoverApp-Apple Music"), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("streaming_entry_loading_Apple Music"), 10'000);
        QVERIFY(pressUntil("discoverApp-Apple Music", [&] { return s.page("AppleMusicPage") != nullptr; }));
    }

    void favouriteShelvesOpenTheirPages_data() {
        QmlScreenStage::addWindowSizes();
        QTest::newRow("wide") << QSize(2000, 1200) << QString("2000x1200");
    }
    void favouriteShelvesOpenTheirPages() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY2(s.start(size), qPrintable(s.screen.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("home-favorite-albums-list"), 10'000);
        QTRY_COMPARE(s.item("home-favorite-albums-list")->property("count").toInt(), 10);  // of 12
        QCOMPARE(s.item("home-favorite-artists-list")->property("count").toInt(), 3);
        QVERIFY(s.scrollTo("home-section-artists"));
        QVERIFY(!s.shot("home_favourite_shelves_" + suffix).isEmpty());

        s.player.clearLog();
        QVERIFY(s.scrollTo("home-favorite-albums-0"));
        QQuickItem* scroller = s.item("home-scroll");
        const double offset = scroller->property("contentY").toDouble();
        if (scroller->property("contentHeight").toDouble() > scroller->height()) QVERIFY(offset > 0);
        QVERIFY(s.press("home-favorite-albums-0"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("album-songs-page"), 10'000);
        // The album's songs are read from the player's favourites.
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/music/collect_list") > 0, 10'000);
        QCOMPARE(s.player.requests("/music/collect_list").first().queryValue("detailInfo"), QString("Album 1"));
        // Home is moved meanwhile (a reload that changed the heights would do it): the return restores the offset.
        scroller->setProperty("contentY", 0.0);
        QVERIFY(s.leave("album-songs-page", "album-back"));
        QTRY_COMPARE_WITH_TIMEOUT(scroller->property("contentY").toDouble(), offset, 10'000);
    }

    void anArtistOpensItsPage_data() { QmlScreenStage::addWindowSizes(); }
    void anArtistOpensItsPage() {
        QFETCH(QSize, size);
        Stage s;
        QVERIFY2(s.start(size), qPrintable(s.screen.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("home-favorite-artists-2"), 10'000);
        s.player.clearLog();
        QVERIFY(s.press("home-favorite-artists-2"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("artist-detail-page"), 10'000);
        QVERIFY(s.leave("artist-detail-page", "artist-back"));
    }

    void emptyShelvesSayWhatWillAppear() {
        Stage s;
        s.albums = 0;
        s.artists = 0;
        QVERIFY2(s.start(QSize(420, 860)), qPrintable(s.screen.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("home-section-albums") && s.item("home-section-albums")->property("state_") == "empty",
                                 10'000);
        QCOMPARE(s.item("home-section-artists")->property("state_").toString(), QString("empty"));
        QVERIFY(!s.item("home-favorite-albums-list"));
    }

    // Escape closes the artistic lyrics sheet and sends nothing; the very next
    // click, once the sheet has gone, does what it presses.
    void theFirstClickAfterEscapeOnTheLyricsSheetCounts() {
        Stage s;
        QVERIFY2(s.start(QSize(1180, 820)), qPrintable(s.screen.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("home-player-display-rail"), 10'000);
        const int before = s.player.requestCount("/player/display");
        QVERIFY(s.press("home-player-display-artLyrics"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("art-lyrics-style-spatial"), 10'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("art-lyrics-style-spatial"), 10'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QCOMPARE(s.player.requestCount("/player/display"), before);
        QVERIFY(s.press("home-player-display-spectrum"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/player/display"), before + 1, 5000);
        QCOMPARE(QJsonDocument::fromJson(s.player.requests("/player/display").last().body).object().value("target").toString(),
                 QString("spectrum"));
    }

    void displayRailSendsEachPage_data() { QmlScreenStage::addWindowSizes(); }
    void displayRailSendsEachPage() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY2(s.start(size), qPrintable(s.screen.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("home-player-display-rail"), 10'000);
        QVERIFY(!s.shot("home_display_rail_" + suffix).isEmpty());
        struct Case {
            const char* pill;
            const char* target;
        };
        for (const Case& c : {Case{"home-player-display-spectrum", "spectrum"}, Case{"home-player-display-lyrics", "lyrics"}}) {
            const int before = s.player.requestCount("/player/display");
            QVERIFY2(s.press(c.pill), c.pill);
            QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/player/display") > before, 10'000);
            const QJsonObject sent = QJsonDocument::fromJson(s.player.requests("/player/display").last().body).object();
            if (c.target) QCOMPARE(sent.value("target").toString(), QString(c.target));
        }
        QTRY_VERIFY_WITH_TIMEOUT(s.screen.app().toasts().messages().contains("Device is now displaying spectrum"), 10'000);
        // The artistic lyrics pill asks for a style first; a dismissed sheet sends nothing.
        const int beforeArt = s.player.requestCount("/player/display");
        QVERIFY(s.press("home-player-display-artLyrics"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("art-lyrics-style-spatial"), 10'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QTest::mouseClick(s.window, Qt::LeftButton, {}, QPoint(s.window->width() / 2, 20));  // outside the sheet
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("art-lyrics-style-spatial"), 10'000);
        QCOMPARE(s.player.requestCount("/player/display"), beforeArt);
        // Once, after the dismissed sheet has gone: a press while it fades out is lost,
        // a second one while the new sheet slides in lands on its overlay and closes it.
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(s.press("home-player-display-artLyrics"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("art-lyrics-style-spatial"), 10'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QTRY_VERIFY(s.item("art-lyrics-style-floating") && s.item("art-lyrics-style-floating")->width() > 0);
        QVERIFY(!s.shot("home_art_lyrics_styles_" + suffix).isEmpty());
        QVERIFY(s.press("art-lyrics-style-spatial"));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/player/display") > beforeArt, 10'000);
        QCOMPARE(QJsonDocument::fromJson(s.player.requests("/player/display").last().body).object().value("target").toString(),
                 QString("art_lyrics_spatial"));
        QTRY_VERIFY_WITH_TIMEOUT(s.screen.app().toasts().messages().contains("Device is now displaying Spatial Lyrics"), 10'000);
        QCOMPARE(s.player.requestCount("/player/display"), beforeArt + 1);
        // The playback pill opens the playback styles alone; a style goes to the player.
        QVERIFY(QuickItems::waitAtRest(s.window));  // the art lyrics sheet has gone
        QVERIFY(s.press("home-player-display-player"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("playback-display-style-1"), 10'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(s.item("home-playback-styles-header"));
        QVERIFY(!s.item("vu-display-style-classic"));
        QVERIFY(!s.item("player-display-page-0"));
        QVERIFY(!s.shot("home_display_styles_" + suffix).isEmpty());
        const int before = s.player.requestCount("/player/display");
        QVERIFY(s.press("playback-display-style-1"));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/player/display") > before, 10'000);
        QCOMPARE(QJsonDocument::fromJson(s.player.requests("/player/display").last().body).object().value("target").toString(),
                 QString("player_album"));
        QTest::mouseClick(s.window, Qt::LeftButton, {}, QPoint(s.window->width() / 2, 20));  // outside the sheet
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("playback-display-style-1"), 10'000);
        // The VU pill opens the VU styles alone: the ones the player offers. Pressed once the
        // other sheet has faded out: a press while it still fades out is lost.
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(s.press("home-player-display-vuMeter"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("vu-display-style-classic"), 10'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(s.item("home-vu-styles-header"));
        QVERIFY(s.item("vu-display-style-twin"));
        QVERIFY(!s.item("playback-display-style-1"));
        QVERIFY(!s.shot("home_vu_styles_" + suffix).isEmpty());
        const int beforeVu = s.player.requestCount("/player/display");
        QVERIFY(s.press("vu-display-style-classic"));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/player/display") > beforeVu, 10'000);
        QCOMPARE(QJsonDocument::fromJson(s.player.requests("/player/display").last().body).object().value("styleId").toString(),
                 QString("classic"));
    }

    // Once Home shows, every VU preview is decoded into the image cache at the sheet's
    // width: an Image the sheet would make is ready at once, before any decoding could run.
    void vuPreviewsAreWarmedWhileHomeShows() {
        Stage s;
        QVERIFY2(s.start(QSize(420, 860)), qPrintable(s.screen.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("home-screen"), 10'000);
        QObject* display = s.item("home-screen")->findChild<QObject*>("home-player-display-controller");
        QVERIFY(display);
        QTRY_VERIFY_WITH_TIMEOUT(display->property("vuPreviewsWarmed").toBool(), 15'000);
        QVERIFY(!display->property("isWarmingVuPreviews").toBool());
        const auto styles = VuDisplayStyle::load();
        QVERIFY(styles && !styles->isEmpty());
        QCOMPARE(display->property("warmedPreviewSources").toStringList().size(), styles->size());
        const int width = display->property("vuPreviewDecodeWidth").toInt();
        QCOMPARE(width, HomePlayerDisplayController::previewDecodeWidth(420, s.window->devicePixelRatio()));
        QQmlComponent probe(qmlEngine(s.item("home-screen")));
        probe.setData("import QtQuick\nImage { asynchronous: true; cache: true; fillMode: Image.PreserveAspectFit }", {});
        for (const VuDisplayStyle& style : *styles) {
            std::unique_ptr<QObject> image(probe.beginCreate(qmlContext(s.item("home-screen"))));
            QVERIFY2(image, qPrintable(probe.errorString()));
            image->setProperty("sourceSize", QSize(width, 0));
            image->setProperty("source", QUrl(QStringLiteral("qrc:/") + style.assetPath));
            probe.completeCreate();
            QCOMPARE(image->property("status").toInt(), 1 /* Image.Ready */);
        }
        // The VU sheet still opens, at the same decode width.
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(s.press("home-player-display-vuMeter"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("vu-display-style-classic"), 10'000);
        QVERIFY(!display->property("isWarmingVuPreviews").toBool());
        auto* tileImage = s.item("vu-display-style-classic")->property("contentItem").value<QQuickItem*>();
        QVERIFY(tileImage);
        QCOMPARE(tileImage->property("sourceSize").toSize().width(), width);
        QTRY_COMPARE_WITH_TIMEOUT(tileImage->property("status").toInt(), 1, 10'000);
    }
};

QTEST_MAIN(TestScreenHomeLaunchers)
#include "tst_screen_home_launchers.moc"
