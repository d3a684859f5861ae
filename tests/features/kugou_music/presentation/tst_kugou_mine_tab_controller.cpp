#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/presentation/kugou_account_links.h"
#include "features/kugou_music/presentation/kugou_mine_tab_controller.h"
#include "kugou_stage.h"
#include <QSignalSpy>
#include <QTest>

// The mine tab: the cover fan's geometry and the login flows it starts.
class TestKugouMineTabController : public QObject {
    Q_OBJECT
    using C = KugouMineTabController;
    using Overview = KugouMusicHomeProvider::MineOverview;

    // A section state whose account reads answer `expired` (a login no longer valid) or a small account.
    struct MineBench {
        KugouStage stage;
        std::unique_ptr<KugouAccountLinks> links;
        std::unique_ptr<KugouMusicHomeProvider> provider;
        C controller;
        bool expired = false;
        int reads = 0;
        bool start() {
            if (!stage.start()) return false;
            // The player's device id is known: a logout goes to the player.
            const auto identity = stage.finish(stage.service->auth()->ensureSharedDeviceIdentity());
            if (!identity || !identity->ok()) return false;
            links = std::make_unique<KugouAccountLinks>(stage.service.get(), stage.preferences);
            provider = stage.service->createHomeProvider(
                [this](bool, std::function<void(const Overview&)>) -> QCoro::Task<KugouPlatformClient::Result<Overview>> {
                    ++reads;
                    if (expired) co_return KugouPlatformClient::Result<Overview>(Failure{OutcomeKind::LoginExpired, QString()});
                    Overview o{QStringLiteral("Ann")};
                    o.loggedIn = true;
                    o.selfPlaylists = {2, {KugouMinePlaylistDto{QString(), QStringLiteral("Road Trip")},
                                           KugouMinePlaylistDto{QStringLiteral("p7"), QStringLiteral("Night"), QString(), 4}}};
                    co_return KugouPlatformClient::Result<Overview>::success(o);
                });
            controller.setLinks(links.get());
            controller.setProvider(provider.get());
            return true;
        }
    };

private slots:
    void fanShowsAtMostFiveOfTheCovers_data() {
        QTest::addColumn<int>("songs");
        QTest::addColumn<int>("covers");
        QTest::addColumn<int>("shown");
        QTest::newRow("3 songs") << 3 << 5 << 3;
        QTest::newRow("12 songs") << 12 << 5 << 5;
        QTest::newRow("12 songs, 2 covers") << 12 << 2 << 2;
        QTest::newRow("none") << 0 << 5 << 0;
    }
    void fanShowsAtMostFiveOfTheCovers() {
        QFETCH(int, songs);
        QFETCH(int, covers);
        QFETCH(int, shown);
        const double h = C::cardHeight(660, songs);
        QCOMPARE(h, songs < 1 ? 160.0 : 320.0);
        QCOMPARE(C::fanCovers(songs, covers, 660, h).size(), shown);
    }

    void fanGeometry() {
        // Five covers: from 12 at equal steps to the right edge less 12.
        const QList<C::FanCover> five = C::fanCovers(12, 5, 660, 320);
        const double d = 0.54 * 320;
        QCOMPARE(five.first().x, 12.0);
        QCOMPARE(five.last().x + d, 660.0 - 12);
        QCOMPARE(five.first().y, 320 * 1.05 - d);
        QCOMPARE(five.at(1).rotation, 0.08);
        // Two covers: stepped by 0.56 d, ending 8 % from the right.
        const QList<C::FanCover> two = C::fanCovers(12, 2, 660, 320);
        QCOMPARE(two.at(1).x - two.at(0).x, 0.56 * d);
        QCOMPARE(two.at(1).x + d, 660 - 0.08 * 660);
        // One narrow card: never left of 34 %.
        QCOMPARE(C::fanCovers(3, 5, 200, 320).first().x, 0.34 * 200);
    }

    // Two quick taps: one logout, one login page; backing out of it leaves the section.
    void switchAccountLogsOutOnce() {
        MineBench b;
        QVERIFY(b.start());
        QSignalSpy login(&b.controller, &C::loginRequested);
        QSignalSpy leave(&b.controller, &C::leaveSectionRequested);
        b.controller.switchAccount();
        b.controller.switchAccount();
        QTRY_COMPARE_WITH_TIMEOUT(login.count(), 1, 10'000);
        QCOMPARE(login.first().first().toBool(), false);  // a switch: no word of an expired login
        QCOMPARE(b.stage.player.requests("/kugou/music/logout").size(), 1);
        b.controller.switchAccount();  // the login page is open
        QCOMPARE(b.stage.player.requests("/kugou/music/logout").size(), 1);
        b.controller.loginFinished(false);
        QCOMPARE(leave.count(), 1);
        QVERIFY(!b.controller.loginFlow());
    }

    // An expired login opens one login page per raise; a raise met while that page was open
    // is settled when its login succeeds, and opens the page again when it was cancelled.
    void expiredLoginOpensOneLoginPage() {
        MineBench b;
        QVERIFY(b.start());
        b.expired = true;
        QSignalSpy login(&b.controller, &C::loginRequested);
        b.controller.showTab();
        QTRY_COMPARE_WITH_TIMEOUT(login.count(), 1, 10'000);
        QCOMPARE(login.first().first().toBool(), true);  // the login page says the login expired
        QCOMPARE(b.provider->state().mineAuthExpiredCount, 1);
        // Raised again while the page is open.
        b.controller.retry();
        QTRY_COMPARE_WITH_TIMEOUT(b.provider->state().mineAuthExpiredCount, 2, 10'000);
        QCoreApplication::processEvents();
        QCOMPARE(login.count(), 1);
        b.expired = false;
        b.controller.loginFinished(true);
        QTRY_COMPARE_WITH_TIMEOUT(b.controller.userName(), QStringLiteral("Ann"), 10'000);
        QCoreApplication::processEvents();
        QCOMPARE(login.count(), 1);
        // Expired again, the raise during the open page, then cancelled: the page comes back once.
        b.expired = true;
        b.controller.retry();
        QTRY_COMPARE_WITH_TIMEOUT(login.count(), 2, 10'000);
        b.controller.retry();
        QTRY_COMPARE_WITH_TIMEOUT(b.provider->state().mineAuthExpiredCount, 4, 10'000);
        b.controller.loginFinished(false);
        QTRY_COMPARE_WITH_TIMEOUT(login.count(), 3, 10'000);
    }

    void playlistWithoutIdIsNotOpened() {
        MineBench b;
        QVERIFY(b.start());
        QSignalSpy toasts(&b.controller, &C::toast);
        QSignalSpy routes(&b.controller, &C::openRouteRequested);
        b.controller.showTab();
        QTRY_COMPARE_WITH_TIMEOUT(b.controller.playlists()->rowCount(), 2, 10'000);
        b.controller.openPlaylist(0);
        QCOMPARE(toasts.count(), 1);
        QCOMPARE(toasts.first().first().toString(), QStringLiteral("Road Trip 待接入"));
        QCOMPARE(routes.count(), 0);
        b.controller.openPlaylist(1);
        QCOMPARE(routes.count(), 1);
        QCOMPARE(routes.first().at(0).toString(), QStringLiteral("KugouPlaylistDetailPage"));
        QCOMPARE(routes.first().at(1).toMap().value("source").toString(), QStringLiteral("selfBuilt"));
        // The second card has songs: its generated cover; the first shows the default one.
        QCOMPARE(b.controller.playlists()->recordAt(0).toMap().value("generated").toBool(), false);
        QCOMPARE(b.controller.playlists()->recordAt(1).toMap().value("generated").toBool(), true);
    }
};

QTEST_MAIN(TestKugouMineTabController)
#include "tst_kugou_mine_tab_controller.moc"
