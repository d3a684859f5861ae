/*
 * Pins down, by worked values, how a pushed page behaves: its motion, bottom bar, root or tab
 * placement, lock time, dismiss drag and route lookup. Most checks are data-driven: Qt Test runs a
 * slot's _data partner first, then the slot once per row, with QFETCH reading the columns by name.
 * The pure rules are called directly, while the navigator runs on a fake clock and the drag
 * gesture is watched through signal spies. The fake service's routes are added during static
 * initialisation, before main, so the route table already holds them when the first slot runs.
 */
#include "fake_clock.h"
#include "data/services/streaming/streaming_service_routes.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/navigation/app_route_rules.h"
#include "presentation/navigation/app_route_table.h"
#include "presentation/navigation/player_dismiss_gesture.h"
#include "presentation/widgets/streaming/streaming_list_route.h"
#include <QSignalSpy>
#include <QTest>

namespace {
// A service the app does not know lists its pages in its own folder, as every service does.
[[maybe_unused]] const bool kFakeMusicRoutes = StreamingServiceRoutes::add(
    "com.example.fakemusic", {{"FakeMusicPage", "qrc:/fake/FakeMusicPage.qml"},
                              {"FakeMusicWholeWindowPage", "qrc:/fake/FakeMusicWholeWindowPage.qml", {},
                               StreamingRoute::BottomChrome::None},
                              {"FakeMusicWindowLayer", "qrc:/fake/FakeMusicWindowLayer.qml"}});
}  // namespace

// Route defaults, motion durations, the push lock and the player drag.
class TestAppRouteRules : public QObject {
    Q_OBJECT
private slots:
    // The lock outlasts the forward motion by 80 ms in every row, for example 220 + 80 = 300 for
    // standard and 530 + 80 = 610 for player. A change to a forward time therefore needs its lock
    // column changed too.
    void motionDurationsAndLock_data() {
        QTest::addColumn<int>("motion");
        QTest::addColumn<int>("forward");
        QTest::addColumn<int>("reverse");
        QTest::addColumn<int>("lock");
        QTest::newRow("standard") << int(AppRouteMotion::Standard) << 220 << 190 << 300;
        QTest::newRow("fade") << int(AppRouteMotion::Fade) << 180 << 160 << 260;
        QTest::newRow("modal") << int(AppRouteMotion::Modal) << 260 << 220 << 340;
        QTest::newRow("fullscreen") << int(AppRouteMotion::Fullscreen) << 260 << 220 << 340;
        QTest::newRow("player") << int(AppRouteMotion::Player) << 530 << 260 << 610;
        // With nothing to animate the lock is still 80 ms, so a second push right behind the first
        // is refused here as well.
        QTest::newRow("none") << int(AppRouteMotion::None) << 0 << 0 << 80;
    }
    void motionDurationsAndLock() {
        QFETCH(int, motion);
        QFETCH(int, forward);
        QFETCH(int, reverse);
        QFETCH(int, lock);
        const auto m = AppRouteMotion::Value(motion);
        QCOMPARE(AppRouteRules::forwardMs(m), forward);
        QCOMPARE(AppRouteRules::reverseMs(m), reverse);
        QCOMPARE(AppRouteRules::lockMs(m), lock);
    }

    // Each row gives a chrome with an optional motion and root argument, then the five results
    // expected. -1 stands for an argument left out, which is not the same as 0: a root argument of
    // 0 is an explicit "stay in the tab".
    void chromeDecidesDefaults_data() {
        QTest::addColumn<int>("chrome");
        QTest::addColumn<int>("givenMotion");  // -1: none given
        QTest::addColumn<int>("rootArg");      // -1: none given
        QTest::addColumn<int>("motion");
        QTest::addColumn<int>("behavior");
        QTest::addColumn<bool>("root");
        QTest::addColumn<bool>("opaque");
        QTest::addColumn<bool>("background");
        QTest::newRow("standard") << int(AppRouteChrome::Standard) << -1 << -1 << int(AppRouteMotion::Standard)
                                  << int(BottomBarBehavior::Fixed) << false << true << true;
        QTest::newRow("immersive goes to the root") << int(AppRouteChrome::Immersive) << -1 << -1
                                                    << int(AppRouteMotion::Fullscreen) << int(BottomBarBehavior::Hidden)
                                                    << true << true << true;
        // Only the root argument differs from the row above, and only the root result changes;
        // motion, bar and opacity still follow the chrome.
        QTest::newRow("immersive kept in the tab") << int(AppRouteChrome::Immersive) << -1 << 0
                                                   << int(AppRouteMotion::Fullscreen) << int(BottomBarBehavior::Hidden)
                                                   << false << true << true;
        // A modal stays in the tab's navigator by default and is not opaque, yet it is still
        // wrapped in the app background.
        QTest::newRow("modal is see-through") << int(AppRouteChrome::Modal) << -1 << -1 << int(AppRouteMotion::Modal)
                                              << int(BottomBarBehavior::Hidden) << false << false << true;
        // Here the given motion overrides the chrome: the page is neither opaque nor wrapped,
        // though immersive chrome alone gives both. Root and bar still come from the chrome.
        QTest::newRow("player brings its own background")
            << int(AppRouteChrome::Immersive) << int(AppRouteMotion::Player) << -1 << int(AppRouteMotion::Player)
            << int(BottomBarBehavior::Hidden) << true << false << false;
        // Being pushed to the root does not hide the bar by itself: standard chrome keeps it
        // fixed.
        QTest::newRow("standard pushed to the root with a fade")
            << int(AppRouteChrome::Standard) << int(AppRouteMotion::Fade) << 1 << int(AppRouteMotion::Fade)
            << int(BottomBarBehavior::Fixed) << true << true << true;
    }
    void chromeDecidesDefaults() {
        QFETCH(int, chrome);
        QFETCH(int, givenMotion);
        QFETCH(int, rootArg);
        QFETCH(int, motion);
        QFETCH(int, behavior);
        QFETCH(bool, root);
        QFETCH(bool, opaque);
        QFETCH(bool, background);
        const auto c = AppRouteChrome::Value(chrome);
        const auto given = givenMotion < 0 ? std::nullopt : std::optional(AppRouteMotion::Value(givenMotion));
        // Three states come out of one int: -1 becomes no value, 0 becomes false and 1 becomes
        // true. Immersive chrome shows why they must stay apart, as no value gives the root and
        // false gives the tab.
        const auto rootGiven = rootArg < 0 ? std::nullopt : std::optional(rootArg == 1);
        QCOMPARE(int(AppRouteRules::effectiveMotion(c, given)), motion);
        QCOMPARE(int(AppRouteRules::effectiveBottomBarBehavior(c, std::nullopt)), behavior);
        QCOMPARE(AppRouteRules::usesRootNavigator(c, rootGiven), root);
        QCOMPARE(AppRouteRules::opaque(c, given), opaque);
        QCOMPARE(AppRouteRules::wrapsInBackground(given), background);
        // Checked on each row: a behavior that is named outright beats the default of whatever
        // chrome the row has.
        QCOMPARE(int(AppRouteRules::effectiveBottomBarBehavior(c, BottomBarBehavior::MiniPlayerOnly)),
                 int(BottomBarBehavior::MiniPlayerOnly));
    }

    // A page's bottom bar by what its route is. The app's screens take what
    // their opener names, else their chrome's default (fixed in a tab). A
    // service's page takes the same bar whoever opens it and whatever the opener
    // asks: its route's word (a chart's bar hides as it scrolls, a page that
    // takes the whole window has none), else the bar kept with the mini player;
    // over the whole shell or as a modal its chrome's own rule holds.
    void aPagesBottomBarComesFromItsRoute_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("chrome");
        QTest::addColumn<int>("given");  // -1: none given
        QTest::addColumn<int>("bar");
        // Held as ints because Qt Test rejects a cell whose type differs from its column's, and
        // these columns are int.
        const int standard = AppRouteChrome::Standard;
        const int fixed = BottomBarBehavior::Fixed;
        const int hideOnScroll = BottomBarBehavior::HideOnScroll;
        const int hidden = BottomBarBehavior::Hidden;
        QTest::newRow("a screen with no word from its opener") << "PrivacyPolicyScreen" << standard << -1 << fixed;
        QTest::newRow("a screen its opener hides the bar under") << "MobileFeedbackScreen" << standard << hidden << hidden;
        QTest::newRow("a screen kept to the mini player")
            << "AddFolderScreen" << standard << int(BottomBarBehavior::MiniPlayerOnly) << int(BottomBarBehavior::MiniPlayerOnly);
        // An unknown name is not an error here; it falls under the same rule as one of the app's
        // own screens.
        QTest::newRow("a route the table does not hold") << "NoSuchScreen" << standard << -1 << fixed;
        QTest::newRow("a service's page with no word") << "KugouAlbumDetailPage" << standard << -1 << fixed;
        // This row tells the two kinds of page apart. Asking for hidden gives an app screen
        // hidden, as with MobileFeedbackScreen above, but leaves a service's page fixed; with
        // nothing asked both come out fixed.
        QTest::newRow("a service's page its opener would hide the bar under")
            << "KugouAlbumDetailPage" << standard << hidden << fixed;
        QTest::newRow("a service's page its opener would hide the bar on scroll under")
            << "NetEaseArtistDetailPage" << standard << hideOnScroll << fixed;
        QTest::newRow("a service's search") << "AppleMusicSearchPage" << standard << hidden << fixed;
        QTest::newRow("a service's entry page") << "QqMusicPage" << standard << hideOnScroll << fixed;
        QTest::newRow("a service the app does not know") << "FakeMusicPage" << standard << hidden << fixed;
        // The opener asks for fixed and the route's own word still wins, so the override works in
        // both directions.
        QTest::newRow("a chart whose bar hides as it scrolls") << "NetEaseToplistDetailPage" << standard << fixed << hideOnScroll;
        QTest::newRow("a service's page over the whole window")
            << "FakeMusicWholeWindowPage" << standard << hideOnScroll << hidden;
        QTest::newRow("Kugou's activity web page") << "KugouActivityWebPage" << standard << -1 << hidden;
        // The same route gives fixed under standard chrome, so the hidden bar here and in the
        // modal row below comes from the chrome alone.
        QTest::newRow("a service's page over the whole shell")
            << "KugouAlbumDetailPage" << int(AppRouteChrome::Immersive) << -1 << hidden;
        QTest::newRow("a service's page as a modal") << "KugouAlbumDetailPage" << int(AppRouteChrome::Modal) << -1 << hidden;
    }
    void aPagesBottomBarComesFromItsRoute() {
        QFETCH(QString, route);
        QFETCH(int, chrome);
        QFETCH(int, given);
        QFETCH(int, bar);
        const auto asked = given < 0 ? std::nullopt : std::optional(BottomBarBehavior::Value(given));
        // The route name only picks the page kind; the rule then weighs that kind, the chrome and
        // what the opener asked.
        QCOMPARE(int(AppRouteRules::bottomBarBehaviorOf(AppRouteTable::pageKind(route), AppRouteChrome::Value(chrome), asked)),
                 bar);
    }

    // The times match the lock column of motionDurationsAndLock for the same motions, so the two
    // tables have to change together.
    void pushLockIsPerNavigatorAndTimed_data() {
        QTest::addColumn<int>("motion");
        QTest::addColumn<int>("lockMs");
        QTest::newRow("standard: a double tap opens one page") << int(AppRouteMotion::Standard) << 300;
        QTest::newRow("none is still locked") << int(AppRouteMotion::None) << 80;
        QTest::newRow("player") << int(AppRouteMotion::Player) << 610;
    }
    void pushLockIsPerNavigatorAndTimed() {
        QFETCH(int, motion);
        QFETCH(int, lockMs);
        // Declared before the navigator, which is built on it, so that it is also destroyed after
        // it.
        FakeClock clock;
        AppNavigator navigator(clock);
        // Plain QObjects will do as navigators, because the lock is kept by object identity.
        QObject tab, otherTab;
        QVERIFY(navigator.tryLockTransition(&tab, AppRouteMotion::Value(motion)));
        // The lock runs for the motion that took it, not for the one now asking: after a player
        // push, even a standard push waits the full 610 ms.
        QVERIFY(!navigator.tryLockTransition(&tab, AppRouteMotion::Standard));
        QVERIFY(navigator.tryLockTransition(&otherTab, AppRouteMotion::Standard));
        // Both sides of the boundary are checked: for standard the lock holds at 299 ms and is
        // gone at 300. The refused attempts before that must not renew it, or it would still be
        // held at 300.
        clock.advance(lockMs - 1);
        QVERIFY(!navigator.tryLockTransition(&tab, AppRouteMotion::Standard));
        clock.advance(1);
        QVERIFY(!navigator.isTransitionLocked(&tab));
        QVERIFY(navigator.tryLockTransition(&tab, AppRouteMotion::Standard));
    }

    void lockEntryGoesWithItsNavigator() {
        FakeClock clock;
        AppNavigator navigator(clock);
        auto tab = std::make_unique<QObject>();
        // Kept only as a key to ask about. The object behind it is gone by then, so it must not be
        // dereferenced.
        const QObject* address = tab.get();
        QVERIFY(navigator.tryLockTransition(tab.get(), AppRouteMotion::Player));
        // The clock has not moved, so the 610 ms lock cannot have run out; only the object's
        // destruction can clear it. Otherwise a new navigator allocated at the same address could
        // start out locked.
        tab.reset();
        QVERIFY(!navigator.isTransitionLocked(address));
        // The pending timer has to go with the entry, not just the lock flag.
        QCOMPARE(clock.activeTimerCount(), 0);
    }

    // The settle time is 260 ms times the distance left to travel, and never under 90 ms. Released
    // at 0.5 the page has half the way to go, so 130 ms; at 0.05 the product is 13 ms, raised to
    // 90.
    void dragSettles_data() {
        QTest::addColumn<double>("progress");  // how far the page was dragged down
        QTest::addColumn<bool>("dismiss");
        QTest::addColumn<bool>("current");
        QTest::addColumn<double>("target");
        QTest::addColumn<int>("durationMs");
        QTest::newRow("released at 0.5 springs back") << 0.5 << false << true << 1.0 << 130;
        QTest::newRow("released at 0.05 springs back fast") << 0.05 << false << true << 1.0 << 90;
        QTest::newRow("dismissed at 0.5 closes") << 0.5 << true << true << 0.0 << 130;
        // A dismiss is honoured only while the route is still current; otherwise the target is
        // 1.0, fully in place, as if the drag had just been let go.
        QTest::newRow("dismissed after the route lost the top springs back") << 0.5 << true << false << 1.0 << 130;
        // Closing from 0.9 leaves 0.1 of the way, 26 ms by the product, so the 90 ms floor
        // applies.
        QTest::newRow("dismissed at 0.9 closes quickly") << 0.9 << true << true << 0.0 << 90;
        QTest::newRow("dragged all the way then released") << 1.0 << false << true << 1.0 << 260;
    }
    void dragSettles() {
        QFETCH(double, progress);
        QFETCH(bool, dismiss);
        QFETCH(bool, current);
        QFETCH(double, target);
        QFETCH(int, durationMs);
        PlayerDismissGesture gesture;
        // Has to come before the drag begins: a gesture not marked as a player route refuses to
        // start.
        gesture.setPlayerRoute(true);
        // The spies are attached before the begin so that the first userGestureChanged is counted
        // too.
        QSignalSpy settle(&gesture, &PlayerDismissGesture::settleRequested);
        QSignalSpy userGesture(&gesture, &PlayerDismissGesture::userGestureChanged);
        QVERIFY(gesture.beginPlayerDismissGesture(true));
        gesture.updatePlayerDismissGesture(progress);
        // The value runs the other way from the progress: 1.0 is in place and 0.0 fully dragged
        // down. QCOMPARE compares doubles with a small tolerance, which absorbs the rounding of
        // that subtraction.
        QCOMPARE(gesture.playerDismissProgress(), progress);
        gesture.endPlayerDismissGesture(dismiss, current);
        QCOMPARE(settle.size(), 1);
        QCOMPARE(settle.at(0).at(0).toDouble(), target);
        QCOMPARE(settle.at(0).at(1).toInt(), durationMs);
        // Ending the drag only asks for the settle animation. The gesture stays active until
        // whoever runs that animation calls finishSettle.
        QVERIFY(gesture.active());
        gesture.finishSettle();
        QVERIFY(!gesture.active());
        // One change for the start of the drag and one for its end, the last carrying false.
        QCOMPARE(userGesture.size(), 2);
        QCOMPARE(userGesture.at(1).at(0).toBool(), false);
    }

    void dragOnlyOnCurrentPlayerRoute() {
        // Never marked as a player route, so both the drag and the pointer passthrough are refused
        // and the progress stays at 0.
        PlayerDismissGesture fullscreen;
        QVERIFY(!fullscreen.beginPlayerDismissGesture(true));
        QCOMPARE(fullscreen.playerDismissProgress(), 0.0);
        fullscreen.setPlayerPointerPassthrough(true);
        QVERIFY(!fullscreen.pointerPassthrough());

        PlayerDismissGesture player;
        player.setPlayerRoute(true);
        // The argument says whether the route is current; a player page that is covered cannot be
        // dragged.
        QVERIFY(!player.beginPlayerDismissGesture(false));
        QSignalSpy stop(&player, &PlayerDismissGesture::stopAnimationRequested);
        QVERIFY(player.beginPlayerDismissGesture(true));
        QVERIFY(!player.beginPlayerDismissGesture(true));  // a second begin during a drag does nothing
        // An accepted begin stops a running animation so that it does not fight the finger. The
        // refused second begin must not send the signal again.
        QCOMPARE(stop.size(), 1);
        player.updatePlayerDismissGesture(1.7);  // clamped
        QCOMPARE(player.value(), 0.0);
        // Updates are steps added to the drag, not absolute positions. 1.0 - 1.7 is held at 0.0,
        // and a step of -0.25 then lifts the value to 0.25 at once, because the overshoot is not
        // remembered.
        player.updatePlayerDismissGesture(-0.25);
        QCOMPARE(player.value(), 0.25);
    }

    // Without a begin, update and end do nothing, even when the end asks to dismiss a current
    // route: the page stays in place and no settle is requested.
    void idleGestureIgnoresUpdateAndEnd() {
        PlayerDismissGesture player;
        player.setPlayerRoute(true);
        QSignalSpy settle(&player, &PlayerDismissGesture::settleRequested);
        player.updatePlayerDismissGesture(0.4);
        player.endPlayerDismissGesture(true, true);
        QCOMPARE(player.value(), 1.0);
        QCOMPARE(settle.size(), 0);
    }

    // While opening, the radius stays at 28 until the last tenth, then falls evenly to 0: at 0.95
    // half of that tenth is left, so 28 * 0.5 = 14.
    void openingCornersSquareOffAtTheEnd_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<double>("radius");
        QTest::newRow("rising") << 0.5 << true << 28.0;
        QTest::newRow("last tenth halfway") << 0.95 << true << 14.0;
        QTest::newRow("in place") << 1.0 << true << 0.0;
        QTest::newRow("closing is never clipped") << 0.5 << false << 0.0;
    }
    void openingCornersSquareOffAtTheEnd() {
        QFETCH(double, value);
        QFETCH(bool, forward);
        QFETCH(double, radius);
        // An absolute tolerance, because QCOMPARE's is relative and would reject a tiny rounding
        // error against an expected 0.
        QVERIFY(qAbs(AppRouteRules::openingRadius(value, forward) - radius) < 1e-9);
    }

    // The shown name drops the Screen or Page ending and puts a space before each inner capital,
    // so NetEase becomes two words.
    void everyScreenHasARouteNamingIt_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("shown");
        QTest::newRow("screen") << "AlbumSongsScreen" << "Album Songs";
        QTest::newRow("page") << "NetEasePlaylistDetailPage" << "Net Ease Playlist Detail";
        QTest::newRow("acronym") << "DacPlayerScreen" << "Dac Player";
        QTest::newRow("now playing") << "MusicScreen" << "Music";
    }
    void everyScreenHasARouteNamingIt() {
        QFETCH(QString, route);
        QFETCH(QString, shown);
        QVERIFY(AppRouteTable::contains(route));
        QCOMPARE(AppRouteTable::displayName(route), shown);
        // The match must be exact: a longer name that merely starts with a known route is not
        // found.
        QVERIFY(!AppRouteTable::contains(route + "X"));
        const QStringList names = AppRouteTable::names();
        QVERIFY(std::is_sorted(names.begin(), names.end()));  // the lookup is a binary search
    }

    // A service's pages are routes of the app with no line in the app's table.
    void aServicesOwnRoutesAreTheAppsRoutes() {
        QVERIFY(AppRouteTable::contains(QStringLiteral("FakeMusicPage")));
        QCOMPARE(AppRouteTable::pageUrl(QStringLiteral("FakeMusicPage")), QUrl(QStringLiteral("qrc:/fake/FakeMusicPage.qml")));
        // The fake layer is registered just like the fake page, apart from its name and URL, yet
        // only the layer may be listed here.
        QVERIFY(AppRouteTable::windowLayerUrls().contains(QUrl(QStringLiteral("qrc:/fake/FakeMusicWindowLayer.qml"))));
        QVERIFY(!AppRouteTable::windowLayerUrls().contains(QUrl(QStringLiteral("qrc:/fake/FakeMusicPage.qml"))));
        const QStringList names = AppRouteTable::names();
        QVERIFY(std::is_sorted(names.begin(), names.end()));
        // Sorted order alone would let a duplicate through, so the name is counted as well.
        QCOMPARE(names.count(QStringLiteral("FakeMusicPage")), 1);
        // The app's own screens stay beside them.
        QVERIFY(names.contains(QStringLiteral("AlbumSongsScreen")));
    }

    // One page stands under two names, told apart by what each route hands it;
    // what the caller passes is kept, and wins where both name a property.
    void aRouteHandsItsPageItsOwnPropertiesUnderTheCallers_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QVariantMap>("given");
        QTest::addColumn<QVariantMap>("expected");
        const QVariantMap singer{{"singerId", "s1"}, {"singerName", "Ann"}};
        QTest::newRow("songs") << "KugouSingerSongsPage" << singer
                               << QVariantMap{{"singerId", "s1"}, {"singerName", "Ann"}, {"listRoute", "KugouSingerSongsPage"}};
        QTest::newRow("albums") << "KugouSingerAlbumsPage" << singer
                                << QVariantMap{{"singerId", "s1"}, {"singerName", "Ann"}, {"listRoute", "KugouSingerAlbumsPage"}};
        // The route would hand over its own name as listRoute, but the caller's different value
        // has to survive.
        QTest::newRow("the caller's wins") << "KugouCategoryAlbumsPage" << QVariantMap{{"listRoute", "KugouCategorySongsPage"}}
                                           << QVariantMap{{"listRoute", "KugouCategorySongsPage"}};
        QTest::newRow("a route of its own page") << "AlbumSongsScreen" << QVariantMap{{"albumId", 7}}
                                                 << QVariantMap{{"albumId", 7}};
        // An unknown route adds nothing and hands the caller's properties back unchanged.
        QTest::newRow("no route") << "NoSuchScreen" << QVariantMap{{"x", 1}} << QVariantMap{{"x", 1}};
    }
    void aRouteHandsItsPageItsOwnPropertiesUnderTheCallers() {
        QFETCH(QString, route);
        QFETCH(QVariantMap, given);
        QFETCH(QVariantMap, expected);
        QCOMPARE(AppRouteTable::properties(route, given), expected);
    }
    void routesOfOneListPageShareItsPage() {
        QCOMPARE(AppRouteTable::pageUrl("KugouSingerSongsPage"), AppRouteTable::pageUrl("KugouSingerAlbumsPage"));
        QCOMPARE(AppRouteTable::pageUrl("KugouCategorySongsPage"), AppRouteTable::pageUrl("KugouCategoryAlbumsPage"));
        // The account's lists: each route hands the page only the name of its list route.
        const QUrl mine = AppRouteTable::pageUrl("KugouMineFavoriteSongsPage");
        for (const QString route : {u"KugouMineFavoriteSongsPage"_qs, u"KugouMineFavoriteAlbumsPage"_qs, u"KugouMineFavoriteSingersPage"_qs,
                                    u"KugouMinePlaylistsPage"_qs, u"KugouRecentPlaybackPage"_qs}) {
            QCOMPARE(AppRouteTable::pageUrl(route), mine);
            // The whole map is compared, so any extra property would fail. The page's address is
            // shared, which leaves listRoute as the one thing that tells these routes apart.
            QCOMPARE(AppRouteTable::properties(route), (QVariantMap{{u"listRoute"_qs, route}}));
            // The name handed to the page must also be known to the list routes, since it is all
            // the page gets to identify its list.
            QVERIFY(StreamingListRoutes::find(route));
        }
    }

};

// Runs on a QCoreApplication without a GUI, which is enough because nothing here opens a window.
// The moc include below is needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestAppRouteRules)
#include "tst_app_route_rules.moc"
