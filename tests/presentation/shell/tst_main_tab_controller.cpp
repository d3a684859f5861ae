/*
 * Plays the part of the shell's views: calls the tab controller as taps, scrolls, routes and
 * device changes would, then compares its state and the signals caught by QSignalSpy. The
 * controller asks for animations by signal and does not run them, so tests set the chrome value
 * themselves where a view would have finished one. Plain QObjects with dynamic properties serve as
 * routes for the depth observer, and a BottomChromeScope linked by setTabs() shows what a page
 * sees. Device loss and the pull gesture run on a FakeClock moved by advance(), and two tests
 * build small QML objects to check bindings and Back.
 */
#include "fake_clock.h"
#include "presentation/shell/bottom_chrome_scope.h"
#include "presentation/shell/bottom_player_pull.h"
#include "presentation/shell/main_tab_controller.h"
#include "presentation/shell/tab_route_depth_observer.h"
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <memory>
#include <QTest>

// Discover: its root, then a service page (own entry) and one page inside it.
struct DiscoverStack {
    // The observer learns about routes solely through the didPush calls below, so these must come
    // in stack order, each with the route beneath it.
    TabRouteDepthObserver observer;
    QObject root, service, inner;
    explicit DiscoverStack(const QVariant& entry) {
        service.setProperty("isAppPageRoute", true);
        service.setProperty("streamingEntry", entry);
        // The inner page carries no streamingEntry of its own; it belongs to the service because
        // it lies above the service page.
        inner.setProperty("isAppPageRoute", true);
        observer.didPush(&root, nullptr);
        // An invalid entry stands for Discover at its root. An entry of 0 is valid and does push
        // the pages.
        if (!entry.isValid()) return;
        observer.didPush(&service, &root);
        observer.didPush(&inner, &service);
    }
};

// The shell's decisions: tabs, back key, scroll hiding, page bookkeeping,
// device connect/switch/loss and the pull-up gesture.
class TestMainTabController : public QObject {
    Q_OBJECT
    using B = BottomBarBehavior::Value;

    // An empty serial becomes nullopt, meaning not known yet, which is different from a known
    // serial that does not match. The port is the same throughout, so host and serial alone tell
    // players apart.
    static DeviceEndpointIdentity player(const QString& host, const QString& sn = {}) {
        return DeviceEndpointIdentity("mdns", host, 8080, sn.isEmpty() ? std::nullopt : std::optional(sn));
    }

private slots:
    // depthOfStart counts the root as 1. The last column lists the tabs that are told they became
    // visible, in order.
    void tabTaps_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("depthOfStart");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("popsToRoot");
        QTest::addColumn<int>("homeHidden");
        QTest::addColumn<QList<int>>("visibleNotices");
        QTest::newRow("home to device") << 0 << 1 << 2 << 2 << 0 << 1 << QList<int>{2};
        // Tapping the current tab three pages deep asks for one pop to the root and still notifies
        // the page.
        QTest::newRow("re-tap with pages pops to root") << 1 << 3 << 1 << 1 << 1 << 0 << QList<int>{1};
        QTest::newRow("re-tap at root still tells the page") << 3 << 1 << 3 << 3 << 0 << 0 << QList<int>{3};
        // Tab 4 becomes current without a visibility notice, and homeBecameHidden stays silent
        // because the start was not tab 0.
        QTest::newRow("to settings: nobody told") << 2 << 1 << 4 << 4 << 0 << 0 << QList<int>{};
        // Positions run from 0 to 4 while all five tabs are there, so 5 is past the end and must
        // change nothing.
        QTest::newRow("outside the bar ignored") << 0 << 1 << 5 << 0 << 0 << 0 << QList<int>{};
    }
    void tabTaps() {
        QFETCH(int, start);
        QFETCH(int, depthOfStart);
        QFETCH(int, position);
        QFETCH(int, current);
        QFETCH(int, popsToRoot);
        QFETCH(int, homeHidden);
        QFETCH(QList<int>, visibleNotices);
        MainTabController shell;
        shell.setInitialIndex(start);
        // The controller takes a change of depth, not a depth, hence the root is subtracted: a
        // start depth of 3 is reported as +2.
        shell.tabRouteDepthChanged(start, depthOfStart - 1);
        // The spies come after the set-up, so that they count the tap's signals and none from
        // choosing the start tab.
        QSignalSpy pops(&shell, &MainTabController::popTabToRootRequested);
        QSignalSpy hidden(&shell, &MainTabController::homeBecameHidden);
        QSignalSpy visible(&shell, &MainTabController::tabBecameVisible);
        shell.tabTap(position);
        QCOMPARE(shell.currentIndex(), current);
        QVERIFY(shell.visited(current));
        QCOMPARE(pops.size(), popsToRoot);
        QCOMPARE(hidden.size(), homeHidden);
        QList<int> told;
        for (const auto& args : visible) told << args.at(0).toInt();
        QCOMPARE(told, visibleNotices);
    }

    void tabsAreBuiltOnFirstTouchAndKept() {
        MainTabController shell;
        // Choosing the start tab marks that tab as visited and no other, so the pages of the rest
        // need not exist yet.
        shell.setInitialIndex(2);
        QVERIFY(shell.visited(2));
        QVERIFY(!shell.visited(0));
        shell.prepareTab(3);  // tap-down builds before the tap lands
        QVERIFY(shell.visited(3));
        QCOMPARE(shell.currentIndex(), 2);
        shell.tabTap(0);
        shell.tabTap(2);
        // Leaving a tab does not undo its visit, and tab 1, which was never touched, stays
        // unbuilt.
        QVERIFY(shell.visited(0) && shell.visited(2) && shell.visited(3) && !shell.visited(1));
    }

    void searchLeavesWhileOnlyADacIsConnected() {
        MainTabController shell;
        shell.setInitialIndex(3);
        QSignalSpy homeVisible(&shell, &MainTabController::homeBecameVisible);
        // All five tabs are there with nothing connected, so it is the DAC without a network
        // player that removes one, not the missing player.
        QCOMPARE(shell.visibleTabs().size(), 5);
        // The arguments are network player connected, DAC connected, switch in progress, and the
        // player's identity.
        shell.deviceStateChanged(false, true, false, std::nullopt);
        QVERIFY(shell.searchHidden());
        QCOMPARE(shell.visibleTabs(), (QList<int>{0, 1, 2, 4}));
        QCOMPARE(shell.homeVolumeOverlayHeight(), 0.0);
        QCOMPARE(shell.currentIndex(), 3);  // moves after the turn
        // The move away from the vanished tab is queued, so the event loop has to turn once before
        // the index changes.
        QCoreApplication::processEvents();
        QCOMPARE(shell.currentIndex(), 0);
        // This move is the shell's own and raises no homeBecameVisible, unlike the way home by the
        // Back key.
        QCOMPARE(homeVisible.size(), 0);
        // A tap gives the position in the visible list, not the tab's index: {0, 1, 2, 4} at
        // position 3 is 4.
        shell.tabTap(3);  // position 3 is now Settings
        QCOMPARE(shell.currentIndex(), 4);
    }

    // Back has an order of precedence: a page that was popped uses it up, then another tab goes
    // home, then home brings in a hidden bar.
    void backKey_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("nestedPopped");
        QTest::addColumn<bool>("scrolledAway");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("homeVisible");
        QTest::addColumn<int>("drives");
        QTest::newRow("a pushed page pops") << 1 << true << false << 1 << 0 << 0;
        QTest::newRow("other tab goes home") << 1 << false << false << 0 << 1 << 0;
        QTest::newRow("home reveals a hidden bar") << 0 << false << true << 0 << 0 << 1;
        QTest::newRow("home with the bar shown: nothing") << 0 << false << false << 0 << 0 << 0;
    }
    void backKey() {
        QFETCH(int, start);
        QFETCH(bool, nestedPopped);
        QFETCH(bool, scrolledAway);
        QFETCH(int, current);
        QFETCH(int, homeVisible);
        QFETCH(int, drives);
        MainTabController shell;
        shell.setInitialIndex(start);
        shell.deviceStateChanged(true, false, false, player("127.0.0.7"));
        if (scrolledAway) {
            // 200 px are more than the 96 that hide the bar completely, so the end of the scroll
            // settles it as hidden and clears the tab's scroll flag.
            shell.scrollUpdate(start, 200, false);
            shell.scrollEnd(start);
            shell.setChromeValue(0);  // as the view's animation leaves it
        }
        // Created after the scrolling above, so a drive requested during the set-up is not taken
        // for one caused by Back.
        QSignalSpy visible(&shell, &MainTabController::homeBecameVisible);
        QSignalSpy drive(&shell, &MainTabController::chromeDriveRequested);
        // The argument says whether a nested navigator has already popped a page for this key
        // press; if so the shell must not act again.
        shell.systemBack(nestedPopped);
        QCOMPARE(shell.currentIndex(), current);
        QCOMPARE(visible.size(), homeVisible);
        QCOMPARE(drive.size(), drives);
        // The signal's first argument is the target, and 1.0 means fully shown.
        if (drives) QCOMPARE(drive.at(0).at(0).toDouble(), 1.0);
    }

    void scrollHidesAndPagesKeepTheirFlag() {
        MainTabController shell;
        shell.deviceStateChanged(true, false, false, player("127.0.0.7"));
        QSignalSpy drive(&shell, &MainTabController::chromeDriveRequested);
        // The direction has to be known before the scroll ends. The bar stops at 0.5, which
        // settles as shown when idle, and the test expects it to hide.
        shell.userScroll(0, 2);
        shell.scrollUpdate(0, 48, false);
        // 1 - 48 / 96 = 0.5: the value follows the finger directly, without a drive.
        QCOMPARE(shell.chromeValue(), 0.5);
        shell.scrollEnd(0);
        QVERIFY(!shell.scrollVisible(0));
        QCOMPARE(drive.size(), 1);
        QCOMPARE(drive.at(0).at(0).toDouble(), 0.0);
        // Half the way is left to hide, so half of the 280 ms: 140.
        QCOMPARE(drive.at(0).at(1).toInt(), 140);
        shell.setChromeValue(0);

        // A pushed page starts with the bar shown; the return restores the hidden bar.
        shell.tabRouteDepthChanged(0, +1);
        // Depth first, then behaviour, as when a route is pushed. The new page gets a scroll flag
        // of its own and the root's hidden one is put aside.
        shell.tabBottomBarBehaviorChanged(0, B::Fixed);
        QVERIFY(shell.scrollVisible(0));
        shell.scrollUpdate(0, 48, false);  // fixed pages ignore scrolling
        // This drive comes from the pushed page showing the bar; the ignored scroll has added none
        // after it.
        QCOMPARE(drive.last().at(0).toDouble(), 1.0);
        shell.setChromeValue(1);
        QCOMPARE(shell.contentPadding(), shell.reservedHeight());  // portrait fixed page: padded
        shell.tabRouteDepthChanged(0, -1);
        shell.tabBottomBarBehaviorChanged(0, B::HideOnScroll);
        // The root's own flag is back, so the bar is driven out again without a scroll.
        QVERIFY(!shell.scrollVisible(0));
        QCOMPARE(drive.last().at(0).toDouble(), 0.0);

        // A page that cannot scroll brings the bar back.
        shell.setChromeValue(0);
        // false means that the content has nothing to scroll. Without this rule a hidden bar could
        // not be scrolled back in.
        shell.scrollMetrics(0, false);
        QVERIFY(shell.scrollVisible(0));
        QCOMPARE(drive.last().at(0).toDouble(), 1.0);
    }

    void popupsRemoveTheChrome() {
        MainTabController shell;
        shell.deviceStateChanged(true, false, false, player("127.0.0.7"));
        // The tab's popups are reported as changes, while setRootPopupCount() below takes the
        // total.
        shell.tabPopupDepthChanged(0, +1);
        QVERIFY(!shell.chromeMounted());
        shell.tabPopupDepthChanged(0, -1);
        // If the count went to -1 here, the next popup would only bring it back to 0 and the
        // chrome would stay mounted over it.
        shell.tabPopupDepthChanged(0, -1);  // never below 0
        QVERIFY(shell.chromeMounted());
        shell.setRootPopupCount(1);
        QVERIFY(!shell.chromeMounted());
        // The value drops to 0 and returns to 1 at once, without the test setting it: a chrome
        // that is unmounted has no animation to follow.
        QCOMPARE(shell.chromeValue(), 0.0);
        shell.setRootPopupCount(0);
        QCOMPARE(shell.chromeValue(), 1.0);
    }

    // A loss is judged late, because a device switch also passes through a moment with nothing
    // connected. While the switch runs the check repeats; once it ends with no device the user is
    // moved.
    void deviceLossTakesTheUserToTheDeviceTab() {
        FakeClock clock;
        MainTabController shell(clock);
        shell.setInitialIndex(1);
        QSignalSpy redirected(&shell, &MainTabController::redirectedToDeviceTab);
        QSignalSpy closes(&shell, &MainTabController::closeRootOverlaysRequested);
        shell.deviceStateChanged(true, false, false, player("127.0.0.7"));
        shell.deviceStateChanged(false, false, true, std::nullopt);  // lost while a switch runs
        // Advancing by 0 runs what is due in this turn. The check happens and finds the switch
        // still in progress.
        clock.advance(0);
        QCOMPARE(redirected.size(), 0);
        clock.advance(2000);
        QCOMPARE(redirected.size(), 0);  // still waiting in 1 s steps
        // The switch is over and nothing is connected. This call alone does not redirect; the next
        // 1 s step does.
        shell.deviceStateChanged(false, false, false, std::nullopt);
        clock.advance(1000);
        QCOMPARE(redirected.size(), 1);
        QCOMPARE(closes.size(), 1);
        QCOMPARE(shell.currentIndex(), 2);
        QVERIFY(!shell.chromeMounted());  // Device tab, nothing connected

        // The first connection after that re-expands the Device tab's chrome.
        shell.setChromeValue(0);
        shell.deviceStateChanged(true, false, false, player("127.0.0.7"));
        QVERIFY(shell.chromeMounted());
        QVERIFY(shell.scrollVisible(2));
        // Set to 0 just before, the value is back at 1 through the connection itself, not through
        // a drive that a view would have to play.
        QCOMPARE(shell.chromeValue(), 1.0);
    }

    void deviceComingBackOrStayingIsNoLoss_data() {
        QTest::addColumn<bool>("dacStays");
        QTest::addColumn<bool>("comesBack");
        // The network player goes for good in this row, but the DAC still plays, so the user has a
        // device and stays where they are.
        QTest::newRow("DAC still connected") << true << false;
        QTest::newRow("player back within the turn") << false << true;
    }
    void deviceComingBackOrStayingIsNoLoss() {
        QFETCH(bool, dacStays);
        QFETCH(bool, comesBack);
        FakeClock clock;
        MainTabController shell(clock);
        QSignalSpy redirected(&shell, &MainTabController::redirectedToDeviceTab);
        QSignalSpy switched(&shell, &MainTabController::deviceSwitched);
        shell.deviceStateChanged(true, dacStays, false, player("127.0.0.7", "SN1"));
        shell.deviceStateChanged(false, dacStays, false, std::nullopt);
        // The player returns without its serial. A serial missing on one side is no contradiction,
        // so the same address still counts as the same player and no switch is reported.
        if (comesBack) shell.deviceStateChanged(true, false, false, player("127.0.0.7"));
        // 5 s cover several of the 1 s steps, so a check that was merely postponed would show up
        // here.
        clock.advance(5000);
        QCOMPARE(redirected.size(), 0);
        QCOMPARE(switched.size(), 0);
        // No check is left pending that could redirect the user later.
        QCOMPARE(clock.activeTimerCount(), 0);
    }

    // Each row is the third report in a row. Before it the player was seen without a serial and
    // then with SN1, so a row is compared with an identity that has a serial.
    void anotherDeviceIsASwitch_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("sn");
        QTest::addColumn<bool>("isSwitch");
        QTest::newRow("same player, serial learnt") << "127.0.0.7" << "SN1" << false;
        // The empty serial becomes nullopt in player(), so the address alone decides here.
        QTest::newRow("another address") << "127.0.0.8" << "" << true;
        QTest::newRow("same address, other serial") << "127.0.0.7" << "SN2" << true;
    }
    void anotherDeviceIsASwitch() {
        QFETCH(QString, host);
        QFETCH(QString, sn);
        QFETCH(bool, isSwitch);
        MainTabController shell;
        shell.setInitialIndex(3);
        QSignalSpy switched(&shell, &MainTabController::deviceSwitched);
        QSignalSpy popAll(&shell, &MainTabController::popAllTabsToRootRequested);
        shell.deviceStateChanged(true, false, false, player("127.0.0.7"));  // the first connection is no switch
        QCOMPARE(switched.size(), 0);
        shell.deviceStateChanged(true, false, false, player("127.0.0.7", "SN1"));
        shell.deviceStateChanged(true, false, false, player(host, sn));
        // The count also covers the report that added SN1: learning a serial must not count as a
        // switch in any row.
        QCOMPARE(switched.size(), isSwitch ? 1 : 0);
        QCOMPARE(popAll.size(), isSwitch ? 1 : 0);
        QCOMPARE(shell.currentIndex(), 3);  // the tab stays
    }

    void observerReportsPagesPopupsAndEntries() {
        TabRouteDepthObserver observer;
        QSignalSpy depth(&observer, &TabRouteDepthObserver::routeDepthChanged);
        QSignalSpy popups(&observer, &TabRouteDepthObserver::popupDepthChanged);
        QSignalSpy behavior(&observer, &TabRouteDepthObserver::bottomBarBehaviorChanged);
        QSignalSpy entry(&observer, &TabRouteDepthObserver::streamingEntryChanged);
        QSignalSpy popped(&observer, &TabRouteDepthObserver::pagePopped);
        // The root gets no properties at all and still has to be handled; its behaviour falls back
        // to HideOnScroll.
        QObject root, service, inner, dialog, sheet;
        service.setProperty("isAppPageRoute", true);
        service.setProperty("bottomBarBehavior", int(B::Fixed));
        service.setProperty("streamingEntry", "qqmusic");
        inner.setProperty("isAppPageRoute", true);
        inner.setProperty("bottomBarBehavior", int(B::MiniPlayerOnly));
        dialog.setProperty("isPopupRoute", true);
        sheet.setProperty("isPopupRoute", true);
        // This property turns a popup route into one that is counted as a page, because the bar
        // stays visible with it.
        sheet.setProperty("keepsBottomChrome", true);

        observer.didPush(&root, nullptr);
        QCOMPARE(depth.size(), 0);  // the initial route changes no depth
        QCOMPARE(behavior.last().at(0).toInt(), int(B::HideOnScroll));
        observer.didPush(&service, &root);
        observer.didPush(&inner, &service);
        QCOMPARE(entry.last().at(0).toString(), QString("qqmusic"));  // inherited
        QCOMPARE(behavior.last().at(0).toInt(), int(B::MiniPlayerOnly));

        // Remembered so that the dialog's push and pop can be shown to add no behaviour report.
        const int behaviorsBefore = behavior.size();
        observer.didPush(&dialog, &inner);
        observer.didPop(&dialog, &inner);
        // One report for opening and one for closing.
        QCOMPARE(popups.size(), 2);
        QCOMPARE(behavior.size(), behaviorsBefore);  // a dialog changes only the popup depth

        observer.didPush(&sheet, &inner);  // keeps the chrome: a page
        QCOMPARE(depth.last().at(0).toInt(), +1);
        // The sheet names no behaviour and does not take over MiniPlayerOnly from the page below:
        // unlike the streaming entry, behaviour is not inherited.
        QCOMPARE(behavior.last().at(0).toInt(), int(B::HideOnScroll));
        // Listed from the bottom up, without the route asked about. The sheet is included because
        // it counts as a page.
        QCOMPARE(observer.routesAbove(&service), (QList<QObject*>{&inner, &sheet}));
        // The inner page has the same entry by inheritance, yet the answer is the page on which
        // the service began.
        QCOMPARE(observer.streamingHomeRoute("qqmusic"), &service);

        observer.didPop(&sheet, &inner);
        observer.didPop(&inner, &service);
        // The argument tells whether the pop has led back to the root: false with the service page
        // still open, true after the next pop.
        QCOMPARE(popped.last().at(0).toBool(), false);
        observer.didPop(&service, &root);
        QCOMPARE(popped.last().at(0).toBool(), true);
        // The root belongs to no service, so an invalid value is reported and the last service
        // does not linger.
        QVERIFY(!entry.last().at(0).isValid());
        const int depthReports = depth.size();
        observer.didRemove(&root, nullptr);
        QCOMPARE(depth.size(), depthReports);  // the bottom route: no depth change
    }

    // The entry is the service open in Discover, asked the one requested. A page is reused when
    // both are equal and the service page is still open.
    void openServicePageIsReused_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<QVariant>("discoverEntry");
        QTest::addColumn<bool>("discoverBuilt");
        QTest::addColumn<bool>("poppedBack");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("reused");
        // Entries arrive from QML as doubles.
        QTest::newRow("from Home, same service on a sub-page") << 0 << QVariant(2.0) << true << false << 2 << true;
        // Entry 0 is a real service, so the check has to go by validity of the value and not by
        // whether it is zero.
        QTest::newRow("Discover current: stays, chrome shown") << 1 << QVariant(0) << true << false << 0 << true;
        QTest::newRow("another service open") << 0 << QVariant(3) << true << false << 2 << false;
        QTest::newRow("Discover at its root") << 0 << QVariant() << true << false << 2 << false;
        QTest::newRow("Discover never built") << 0 << QVariant() << false << false << 2 << false;
        QTest::newRow("service page closed again") << 0 << QVariant(2) << true << true << 2 << false;
    }
    void openServicePageIsReused() {
        QFETCH(int, start);
        QFETCH(QVariant, discoverEntry);
        QFETCH(bool, discoverBuilt);
        QFETCH(bool, poppedBack);
        QFETCH(int, asked);
        QFETCH(bool, reused);
        MainTabController shell;
        shell.setInitialIndex(start);
        DiscoverStack discover(discoverEntry);
        // Handed over after its pages were pushed, so the lookup has to work from the stack the
        // observer already holds. Without this call tab 1 has no observer, as when Discover was
        // never built.
        if (discoverBuilt) shell.setTabObserver(1, &discover.observer);
        if (poppedBack) {
            // Popped from the top down, as a navigator would do it, until only the root is left.
            discover.observer.didPop(&discover.inner, &discover.service);
            discover.observer.didPop(&discover.service, &discover.root);
        }
        BottomChromeScope scope;
        scope.setTabs(&shell);
        QSignalSpy visible(&shell, &MainTabController::tabBecameVisible);
        QSignalSpy hidden(&shell, &MainTabController::homeBecameHidden);

        // The two lookups come first and change nothing; showExistingStreamingEntryOf() is the
        // call that switches the tab.
        QCOMPARE(shell.existingStreamingEntryTab(asked), reused ? 1 : -1);
        // Asked with a double while some rows hold the entry as an int: both must compare equal,
        // or the service would be opened a second time.
        QCOMPARE(shell.existingStreamingHome(QVariant(double(asked))), reused ? &discover.service : nullptr);
        QCOMPARE(scope.showExistingStreamingEntryOf(asked), reused);
        QCOMPARE(shell.currentIndex(), reused ? 1 : start);
        // A notice is due only when the tab really changes; with Discover already current nothing
        // is told.
        QCOMPARE(visible.size(), reused && start != 1 ? 1 : 0);
        QCOMPARE(hidden.size(), reused && start == 0 ? 1 : 0);
        // A scope without setTabs() has no shell to ask and answers false, so the caller opens the
        // page itself.
        QVERIFY(!BottomChromeScope().showExistingStreamingEntryOf(asked));  // outside the shell
    }

    // A sheet or dialog over a page: the chrome steps away, but the page keeps its rows' lane
    // and the room under its last row until the modal has gone (its rows neither widen nor jump).
    void aModalKeepsThePagesLaneAndEndRoom_data() {
        QTest::addColumn<bool>("root");
        QTest::newRow("the root's dialog") << true;
        QTest::newRow("the tab's sheet") << false;
    }
    void aModalKeepsThePagesLaneAndEndRoom() {
        QFETCH(bool, root);
        MainTabController shell;
        BottomChromeScope scope;
        scope.setTabs(&shell);
        scope.setContentBottomInset(shell.contentBottomInset());
        const double lane = scope.trailingLane(), room = scope.listEndRoom();
        // Guards the comparisons below, which would prove nothing if the lane were 0 from the
        // start.
        QVERIFY(lane > 0);
        // Opens or closes the modal through the counter the row chose: the root takes a total, the
        // tab a change of +1 or -1.
        const auto modal = [&](bool open) {
            if (root) shell.setRootPopupCount(open ? 1 : 0);
            else shell.tabPopupDepthChanged(shell.currentIndex(), open ? 1 : -1);
            scope.setContentBottomInset(shell.contentBottomInset());  // as the shell's binding hands it on
        };
        modal(true);
        QCOMPARE(shell.homeVolumeOverlayHeight(), 0.0);  // the chrome itself is gone
        QCOMPARE(scope.trailingLane(), lane);
        QCOMPARE(scope.listEndRoom(), room);
        modal(false);
        QCOMPARE(scope.trailingLane(), lane);
        QCOMPARE(scope.listEndRoom(), room);
    }

    // What a form that does not scroll leaves above the page's foot: the inset, and the gap the volume
    // button stands above the bar with (its slot's bottom 6 above the bar's top), so it lies over none of it.
    void aFormEndsAboveTheVolumeButton_data() {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("dacOnly");
        QTest::addColumn<double>("footRoom");
        // Landscape: the stack is padded above the bar; the button's band is 58 and its gap 6.
        QTest::newRow("landscape, above the volume button") << true << false << 58.0 + 6.0;
        // Portrait tab root: the chrome floats, 10 + 14 + 64 + 70 = 158 and the button's band and gap over it.
        QTest::newRow("portrait, above the chrome and the button") << false << false << 158.0 + 58.0 + 6.0;
        // Without a network player the volume button is gone, and its gap of 6 goes with it: the
        // bar lies below the padded page, so the form may reach the foot.
        QTest::newRow("only a DAC: no volume button, no gap") << true << true << 0.0;
    }
    void aFormEndsAboveTheVolumeButton() {
        QFETCH(bool, landscape);
        QFETCH(bool, dacOnly);
        QFETCH(double, footRoom);
        MainTabController shell;
        shell.setLandscape(landscape);
        // The other rows need no connection, since the home tab keeps its chrome and volume button
        // with nothing connected.
        if (dacOnly) shell.deviceStateChanged(false, true, false, std::nullopt);
        BottomChromeScope scope;
        scope.setTabs(&shell);
        // No binding exists in this test, so the shell's inset is handed to the scope by hand.
        scope.setContentBottomInset(shell.contentBottomInset());
        QCOMPARE(scope.footRoom(), footRoom);
        QCOMPARE(BottomChromeScope().footRoom(), 0.0);  // outside the shell
    }

    // A service page that sizes the room for its own now-playing bar keeps it only where that bar
    // is drawn; where the shell suppresses it, only what floats over the page and a gap. A page's
    // binding follows the scope as the chrome comes and goes.
    void aPageKeepsItsOwnRoomOnlyWhereItsBarShows_data() {
        // Where the page's bar is drawn, the largest of own room, 80 and inset + 16 applies: 120 +
        // 16 = 136 beats 104. Where it is suppressed, own room is ignored and inset + 16 is the
        // answer: 58 + 16 = 74.
        QTest::addColumn<bool>("suppressed");
        QTest::addColumn<double>("inset");
        QTest::addColumn<double>("ownRoom");
        QTest::addColumn<double>("room");
        QTest::newRow("outside the shell: the page's own room") << false << 0.0 << 104.0 << 104.0;
        QTest::newRow("the chrome stepped away: the page's own room") << false << 0.0 << 150.0 << 150.0;
        QTest::newRow("a small own room still clears the page's bar") << false << 0.0 << 40.0 << 80.0;
        QTest::newRow("own bar shown under a floating button: clears that too") << false << 120.0 << 104.0 << 136.0;
        QTest::newRow("landscape in the shell: the volume button and a gap") << true << 58.0 << 104.0 << 74.0;
        QTest::newRow("portrait tab root: the floating chrome and a gap") << true << 216.0 << 104.0 << 232.0;
    }
    void aPageKeepsItsOwnRoomOnlyWhereItsBarShows() {
        QFETCH(bool, suppressed);
        QFETCH(double, inset);
        QFETCH(double, ownRoom);
        QFETCH(double, room);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(import QtQml
            QtObject {
                property QtObject scope
                property real ownRoom
                readonly property real room: scope ? scope.listEndRoomOr(ownRoom) : -1
            })", QUrl());
        // The object is created without a scope, so its binding first gives -1 and has to be
        // worked out again later.
        std::unique_ptr<QObject> page(component.create());
        QVERIFY2(page, qPrintable(component.errorString()));
        // The page binds first; the shell then hands the scope its state, as it does on a tab change.
        BottomChromeScope scope;
        page->setProperty("ownRoom", ownRoom);
        // Passed as a QObject pointer, the type that the QtObject property takes.
        page->setProperty("scope", QVariant::fromValue<QObject*>(&scope));
        scope.setSuppressInlineMiniPlayers(suppressed);
        scope.setContentBottomInset(inset);
        // Read through the binding, which is right only if both setters above notify QML. The next
        // line asks the same rule directly from C++.
        QCOMPARE(page->property("room").toDouble(), room);
        QCOMPARE(scope.listEndRoomFor(ownRoom), room);
    }

    void homeResetCountersGrowPerServiceInNewMaps() {
        MainTabController shell;
        BottomChromeScope scope;
        scope.setTabs(&shell);
        QSignalSpy changed(&shell, &MainTabController::streamingChanged);
        // A copy from before the first bump; it must stay empty while the counters grow.
        const QVariantMap before = shell.streamingHomeResetVersions();
        shell.bumpStreamingHomeReset(1);
        // 1 and 1.0 name the same service, so its counter reaches 2 and no second one appears
        // beside it.
        shell.bumpStreamingHomeReset(1.0);
        shell.bumpStreamingHomeReset(3);
        shell.bumpStreamingHomeReset(QVariant());  // no entry: nothing
        // Four calls but three signals, as the invalid entry is dropped before anything changes.
        QCOMPARE(changed.size(), 3);
        QVERIFY(before.isEmpty());
        QCOMPARE(scope.streamingHomeResetVersionOf(1), 2);
        QCOMPARE(scope.streamingHomeResetVersionOf(3), 1);
        // A service that was never reset reads as 0, so a page can compare versions without
        // checking first.
        QCOMPARE(scope.streamingHomeResetVersionOf(0), 0);
        QCOMPARE(BottomChromeScope().streamingHomeResetVersionOf(1), 0);
    }

    void playerOverlayClosesOnlyWhileActive() {
        MainTabController shell;
        BottomChromeScope scope;
        scope.setTabs(&shell);
        QSignalSpy close(&shell, &MainTabController::closePlayerStreamingOverlayRequested);
        // With no overlay active the call reports false and sends no signal.
        QVERIFY(!shell.closePlayerStreamingOverlay());
        shell.setPlayerStreamingOverlayActive(true);
        scope.closePlayerStreamingOverlayOrPop(nullptr);
        QCOMPARE(close.size(), 1);
        QSignalSpy overlays(&shell, &MainTabController::closeRootOverlaysRequested);
        shell.tabTap(2);  // a tab closes the player and its pass-through too
        QCOMPARE(overlays.size(), 1);
        shell.setPlayerStreamingOverlayActive(false);
        shell.tabTap(0);
        // Still 1: with the overlay marked inactive, changing the tab has nothing to close.
        QCOMPARE(overlays.size(), 1);
        scope.closePlayerStreamingOverlayOrPop(nullptr);  // no navigator: nothing to pop either
        QCOMPARE(close.size(), 1);
    }

    // Handed over from the player, Back on a page opened inside the service pops
    // back to the page before it; only the service's entry page leaves.
    void backInsideTheHandOverStaysInTheService() {
        QQmlEngine engine;
        QQmlComponent navigatorComponent(&engine);
        navigatorComponent.setData(R"(import QtQuick
            Item {
                property bool isAppNavigator: true
                property int depth: 2
                property int pops: 0
                function popTop(a, b) { pops += 1; depth -= 1; return null }
                Item { objectName: "page" }
            })", QUrl());
        // The pointer owns the whole tree; navigator and page below merely point into it.
        std::unique_ptr<QObject> made(navigatorComponent.create());
        auto* navigator = qobject_cast<QQuickItem*>(made.get());
        QVERIFY(navigator);
        auto* page = navigator->findChild<QQuickItem*>("page");
        page->setParentItem(navigator);
        MainTabController shell;
        BottomChromeScope scope;
        scope.setTabs(&shell);
        QSignalSpy close(&shell, &MainTabController::closePlayerStreamingOverlayRequested);
        // Keeps the depth at the hand-over, 2, as the level of the entry page. It is noted before
        // the depth grows.
        shell.notePlayerStreamingOverlayEntry(navigator);  // the entry page on top, two deep
        shell.setPlayerStreamingOverlayActive(true);
        navigator->setProperty("depth", 4);  // the user walked two pages into the service
        // The first two calls pop, 4 to 3 and 3 to 2. At 2 the entry page is on top again, so the
        // third call closes the overlay and pops nothing.
        scope.closePlayerStreamingOverlayOrPop(page);
        scope.closePlayerStreamingOverlayOrPop(page);
        QCOMPARE(navigator->property("pops").toInt(), 2);
        QCOMPARE(close.size(), 0);
        scope.closePlayerStreamingOverlayOrPop(page);  // back on the entry page: the player returns
        QCOMPARE(close.size(), 1);
        QCOMPARE(navigator->property("pops").toInt(), 2);
    }

    void pullOpensThePlayerOnce_data() {
        QTest::addColumn<QList<double>>("moves");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<int>("opens");
        QTest::addColumn<int>("resets");
        // Moves upwards are negative: 40 + 36 + 4 = 80 is just enough without any speed. Reaching
        // it and then letting go must still open the player once.
        QTest::newRow("slow 80 px up") << QList<double>{-40, -36, -4} << 0.0 << 1 << 0;
        // 30 px are too short by distance, so the speed decides: -400 opens, -399 in the next row
        // springs back.
        QTest::newRow("short fling") << QList<double>{-30} << -400.0 << 1 << 0;
        QTest::newRow("short slow pull springs back") << QList<double>{-30} << -399.0 << 0 << 1;
        // A drag downwards does not stretch anything, so there is neither an opening nor a reset
        // to animate.
        QTest::newRow("downward drag") << QList<double>{40} << 0.0 << 0 << 0;
    }
    void pullOpensThePlayerOnce() {
        QFETCH(QList<double>, moves);
        QFETCH(double, velocity);
        QFETCH(int, opens);
        QFETCH(int, resets);
        FakeClock clock;
        BottomPlayerPull pull(clock);
        QSignalSpy open(&pull, &BottomPlayerPull::openPlayerRequested);
        QSignalSpy reset(&pull, &BottomPlayerPull::resetRequested);
        pull.begin();
        for (double dy : moves) pull.update(dy);
        // The stretch is limited however far the finger went; the distance that opens the player
        // is counted apart from what is drawn.
        QVERIFY(pull.stretch() <= BottomPlayerPull::kMaxStretch);
        pull.end(velocity);
        QCOMPARE(open.size(), opens);
        QCOMPARE(reset.size(), resets);
        // The argument is the length of the spring back in milliseconds, which the view plays.
        if (resets) QCOMPARE(reset.at(0).at(0).toInt(), 180);
        // The snap back after an opening waits on the clock, so time has to pass before the
        // stretch reads 0.
        clock.advance(90);
        if (opens) QCOMPARE(pull.stretch(), 0.0);  // snapped back after the opening
    }
};

// The application object it creates gives the queued tab move its event loop; the QML items are
// made without a window, so no GUI is needed.
QTEST_GUILESS_MAIN(TestMainTabController)
#include "tst_main_tab_controller.moc"
