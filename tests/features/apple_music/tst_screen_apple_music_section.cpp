#include "apple_music_section_screen_stage.h"
#include "data/services/session/device_session.h"
#include "my_app.h"
#include <QCoroTask>
#include "features/apple_music/presentation/apple_music_section_controller.h"
#include "presentation/shell/main_tab_controller.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// The Apple Music section in the real shell over a loopback player and a
// loopback catalogue: its sign-in, the player's hand-over and the missing
// developer token; its tabs' presses have a program of their own.
class TestScreenAppleMusicSection : public QObject {
    Q_OBJECT
private slots:
    // Signed out on the player: the hub's button opens the section, which says where to sign in.
    void signInOnThePlayer_data() { QmlScreenStage::addWindowSizes(); }
    void signInOnThePlayer() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        AppleMusicSectionScreenStage s;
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

    // Entered again after the player was disconnected and connected again:
    // every row builds its cards anew (a row left half made fails the test).
    void enteredAgainAfterAReconnect() {
        AppleMusicSectionScreenStage s;
        QVERIFY(s.start());
        QVERIFY(s.openSignedIn(FakeAppleMusic::loginReply("dev-token", "user-token", "1.0.3")));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-card-home_hot_song-0"), 15'000);
        QVERIFY(s.pressUntil("am-back", [&] { return !s.item("apple-music-page"); }));

        QCoro::waitFor(s.screen.app().deviceSession().disconnectDevice());
        QTRY_VERIFY_WITH_TIMEOUT(!s.screen.app().deviceSession().currentDevice(), 10'000);
        // A connection the loaded machine lets time out is tried again, as a user would.
        QVERIFY(QTest::qWaitFor([&] { return s.connectPlayer(); }, 60'000));
        // Losing the player showed the Device tab; Home is one press away.
        QVERIFY(s.pressUntil("bottom-chrome-tab-0", [&] { return s.item("home-feature-favorite") != nullptr; }));
        QVERIFY(s.openSignedIn(FakeAppleMusic::loginReply("dev-token", "user-token", "1.0.3")));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-card-home_hot_song-0"), 15'000);
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-card-home_new_publish-0"), 10'000);
        QVERIFY(!s.shot("apple_music_section_after_reconnect_1180x820").isEmpty());
    }

    // Handed over from the player: back closes the overlay; a second hand-over starts the view over on home.
    void handedOverFromThePlayer() {
        AppleMusicSectionScreenStage s;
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
        QTRY_VERIFY_WITH_TIMEOUT(!s.section()->rankingLoad()->loading(), 15'000);
        const int charts = s.platform.requestCount(kAppleMusicScreenCharts);
        QVERIFY(handOver());
        QTRY_VERIFY_WITH_TIMEOUT(tabs->playerStreamingOverlayActive(), 10'000);
        QTRY_COMPARE_WITH_TIMEOUT(s.section()->currentTab(), 0, 10'000);
        QVERIFY(s.item("am-home-tab"));
        QCOMPARE(s.platform.requestCount(kAppleMusicScreenCharts), charts);  // nothing loaded again
        QVERIFY(s.pressUntil("am-back", [&] { return !tabs->playerStreamingOverlayActive(); }));
    }

    // No developer token from the player: the tabs show the configuration text; its retry asks again.
    void configurationError_data() { QmlScreenStage::addWindowSizes(); }
    void configurationError() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        AppleMusicSectionScreenStage s;
        QVERIFY(s.start());
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openSignedIn(R"({"code":200,"data":{"musicUserToken":"u&&&1.0.3"}})"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-config-retry"), 20'000);
        QCOMPARE(s.platform.requestCount(kAppleMusicScreenCharts), 0);
        QVERIFY(!s.shot("apple_music_config_error_" + suffix).isEmpty());
        s.player.clearLog();
        QVERIFY(s.pressUntil("am-config-retry", [&] { return s.player.requestCount(FakeAppleMusic::kLogin) > 0; }));
    }
};

QTEST_MAIN(TestScreenAppleMusicSection)
#include "tst_screen_apple_music_section.moc"
