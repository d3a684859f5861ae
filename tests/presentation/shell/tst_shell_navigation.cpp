/*
 * Runs the QML shell in a real window and checks it from two sides: the state its controller
 * reports and the items found on screen. Each test makes its own Stage and must call load() before
 * any other helper, because load() fills in the pointers those helpers use. Input goes in as
 * controller calls or as mouse and key events, and the effects are read back from navigator
 * depths, chrome state and item visibility. Effects that need the event loop are polled with the
 * QTRY macros, while plain comparisons check what must hold at that moment.
 */
#include "core/net/network_utils.h"
#include "data/services/device_api/api_service.h"
#include "data/services/discovery/dual_mdns_scanner.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/services/realtime/web_socket_service.h"
#include "loopback_session.h"
#include "fake_clock.h"
#include "fake_current_device.h"
#include "fake_datagram_transport.h"
#include "fake_player.h"
#include "fake_service_discovery_plugin.h"
#include "my_app.h"
#include "domain/playback/playback_rules.h"
#include "providers/music_provider.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/navigation/bottom_bar_behavior.h"
#include "presentation/shell/main_tab_controller.h"
#include "data/services/session/device_session.h"
#include "quick_items.h"
#include <QNetworkAccessManager>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

// A window holding the root navigator with the shell as its only route.
static const char kShellScene[] = R"(
                import QtQuick
                import QtQuick.Controls
                import Vessany
                Window {
                    width: 420; height: 860; visible: true
                    property Component scrollPage: Item {
                        ListView {
                            id: list
                            objectName: "longList"
                            anchors.fill: parent
                            model: 200
                            delegate: Rectangle { width: ListView.view.width; height: 60; color: index % 2 ? "#222" : "#333" }
                        }
                        BottomChromeScrollTracker { flickable: list }
                    }
                    AppStackView {
                        objectName: "rootNavigator"
                        isRoot: true
                        anchors.fill: parent
                        initialItem: MainTabView { objectName: "shell"; initialIndex: %1 }
                    }
                    AppConfirmationDialog { objectName: "confirmation"; title: "Replace?"; confirmLabel: "Replace"; confirmationKind: AppConfirmationDialog.Destructive }
                    AppPopup {
                        objectName: "sheet"
                        modal: true
                        width: parent.width; height: 320
                        y: parent.height - height
                        closePolicy: Popup.CloseOnEscape
                    }
                    AppPopup {
                        objectName: "menu"
                        width: 160; height: 120
                        y: 200
                        closePolicy: Popup.CloseOnEscape
                    }
                }
)";

// The real shell QML over the real root: tab stacks, re-tap, the Search tab
// under a DAC, scroll hiding, the chrome coming back when a fake player
// connects, and the pull-up handle.
class TestShellNavigation : public QObject {
    Q_OBJECT

    struct Stage {
        // Members are destroyed in reverse order, so the window goes first, then the engine, the
        // app and the registry. Keep that order: the scene needs its engine, and the app was built
        // on the registry. The raw pointers below own nothing and hold only as long as the window
        // lives.
        PluginRegistry registry;
        std::unique_ptr<MyApp> app;
        QQmlEngine engine;
        std::unique_ptr<QObject> window;
        QQuickWindow* quickWindow = nullptr;
        QQuickItem* shell = nullptr;
        QQuickItem* root = nullptr;
        MainTabController* controller = nullptr;

        // Builds the app, then the scene, then looks up the items by objectName. Returns false if
        // the window, shell, root navigator or controller is absent, so a test wraps it in QVERIFY
        // and stops before it uses a null pointer.
        bool load(int initialIndex) {
            // The plugin has to be in the registry before MyApp is constructed from it on the next
            // line.
            registry.registrarFor(QStringLiteral("preferences"))->addPlugin(std::make_unique<PreferencesPlugin>());
            app = std::make_unique<MyApp>(registry, LocaleProvider::Locale{"en", "US"});
            engine.addImportPath(QStringLiteral("qrc:/"));
            QQmlComponent component(&engine);
            // arg() fills the %1 after initialIndex in the scene text. The "index % 2" in the list
            // delegate is left alone because a space separates the sign from the digit.
            component.setData(QString::fromUtf8(kShellScene).arg(initialIndex).toUtf8(), QUrl());
            window.reset(component.create());
            // A QML error leaves the window null. It is printed here, and the cast below then
            // yields null too, so load() ends with false instead of crashing.
            if (!window) qWarning() << component.errorString();
            quickWindow = qobject_cast<QQuickWindow*>(window.get());
            // Mouse events and visibility checks need a window that is really on screen, hence the
            // wait before anything is looked up.
            if (!quickWindow || !QTest::qWaitForWindowExposed(quickWindow)) return false;
            shell = window->findChild<QQuickItem*>("shell");
            root = window->findChild<QQuickItem*>("rootNavigator");
            controller = shell ? qvariant_cast<MainTabController*>(shell->property("controller")) : nullptr;
            return shell && root && controller;
        }
        // Asks the shell's QML function navigatorAt for the stack of one tab. The result is null
        // when the function returns no item, which is how a test sees that a tab has not been
        // built yet.
        QQuickItem* tab(int page) {
            QVariant nav;
            QMetaObject::invokeMethod(shell, "navigatorAt", Q_RETURN_ARG(QVariant, nav), Q_ARG(QVariant, page));
            return qvariant_cast<QQuickItem*>(nav);
        }
        // Gives -1 for a missing navigator, a value no real stack has, so a comparison fails with
        // a readable number rather than a crash.
        int depth(QQuickItem* navigator) { return navigator ? navigator->property("depth").toInt() : -1; }
        // Pushes from the page now on top of the given tab and returns what the app navigator
        // returns. A null result means that no page was pushed, so callers check it.
        QObject* pushInto(int page, const QVariant& what, const QVariantMap& options = {}) {
            QQuickItem* nav = tab(page);
            auto* top = nav ? qvariant_cast<QQuickItem*>(nav->property("currentItem")) : nullptr;
            return app->appNavigator().push(top, what, options);
        }
        // Items made by repeaters and loaders hang in the item tree only.
        static void collect(QQuickItem* item, QList<QQuickItem*>& out) {
            // Adds the parent before its children, depth first, so the order of the list follows
            // the item tree.
            out << item;
            for (QQuickItem* child : item->childItems()) collect(child, out);
        }
        // Walks the tree afresh on every call, since delegates and loaded pages come and go. Keep
        // no result across a step that may rebuild items.
        QList<QQuickItem*> items() {
            QList<QQuickItem*> out;
            collect(quickWindow->contentItem(), out);
            return out;
        }
        // Returns the first match in tree order, or null when nothing bears the name at this
        // moment. Wait for an item that is created late before using the result.
        QQuickItem* item(const QString& name) {
            for (QQuickItem* it : items())
                if (it->objectName() == name) return it;
            return nullptr;
        }
        // Lists only the buttons that are visible, so a tab that is hidden but still in the tree
        // drops out. Sorting makes the result independent of tree order, and with a single digit
        // at the end the text order is also the tab order.
        QStringList tabButtons() {
            static const QRegularExpression button(QStringLiteral("^bottom-chrome-tab-\\d$"));
            QStringList out;
            for (QQuickItem* it : items())
                if (button.match(it->objectName()).hasMatch() && it->isVisible()) out << it->objectName();
            out.sort();
            return out;
        }
        // Returns scene coordinates to click on: an item of 40 by 20 placed at (100, 800) gives
        // (120, 810). A missing item gives (-1, -1), which lies outside the window, so a click
        // there hits nothing.
        QPointF centreOf(const char* name) {
            QQuickItem* item = this->item(name);
            return item ? item->mapToScene(QPointF(item->width() / 2, item->height() / 2)) : QPointF(-1, -1);
        }
    };

    // A player that registers us and answers the session's checks.
    static bool startConnectable(FakePlayer& player) {
        // The routes are set before the caller connects a session, so its first requests already
        // find an answer. The connection and capabilities replies carry the same sn and must stay
        // in step if one of them is edited.
        if (!player.start()) return false;
        player.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-S","deviceName":"Den"})"));
        player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
        player.setRoute("GET", "/service/capabilities",
                        FakeReply::json(R"({"code":200,"sn":"SN-S","phoneIp":"127.0.0.1"})"));
        return true;
    }

private slots:
    // Qt Test runs init() before every test function and every data row. The reset keeps HTTP
    // client state, which is shared by the whole process, from passing from one test to the next.
    void init() { NetworkUtils::resetDeviceHttpHealthClients(); }

    // Visits two tabs, pushes a page into each and switches between them. The controller's
    // routeDepth is compared along with the depth of the QML stack, since the two are kept
    // separately and must agree.
    void tabsKeepTheirStacksAndReTapPopsToRoot() {
        Stage stage;
        QVERIFY(stage.load(0));
        stage.controller->tabTap(1);
        QVERIFY(stage.pushInto(1, QStringLiteral("AlbumSongsScreen")));
        // Two entries: the tab's root page and the album page just pushed.
        QCOMPARE(stage.depth(stage.tab(1)), 2);
        QCOMPARE(stage.controller->routeDepth(1), 2);
        stage.controller->tabTap(0);
        QVERIFY(stage.pushInto(0, QStringLiteral("ArtistDetailScreen")));
        stage.controller->tabTap(1);
        QCOMPARE(stage.depth(stage.tab(1)), 2);  // kept while Home was shown
        QCOMPARE(stage.depth(stage.tab(0)), 2);
        QVERIFY(!stage.tab(2));  // never visited, never built
        stage.controller->tabTap(1);  // re-tap
        QCOMPARE(stage.depth(stage.tab(1)), 1);
        QCOMPARE(stage.controller->routeDepth(1), 1);
        // The re-tap empties only the tab that was tapped; Home keeps its pushed page.
        QCOMPARE(stage.depth(stage.tab(0)), 2);
    }

    // Starts on tab 3, the very one that disappears, so the test covers both the missing button
    // and the move away from a page that can no longer be reached.
    void searchTabHidesWhileOnlyADacIsConnected() {
        Stage stage;
        QVERIFY(stage.load(3));
        QCOMPARE(stage.tabButtons(), (QStringList{"bottom-chrome-tab-0", "bottom-chrome-tab-1", "bottom-chrome-tab-2",
                                                  "bottom-chrome-tab-3", "bottom-chrome-tab-4"}));
        stage.controller->setDacConnected(true);
        QTRY_COMPARE(stage.tabButtons(), (QStringList{"bottom-chrome-tab-0", "bottom-chrome-tab-1",
                                                      "bottom-chrome-tab-2", "bottom-chrome-tab-4"}));
        // The selection falls back to tab 0 and not to a neighbour of the hidden tab. The other
        // buttons keep their numbers, so tab 4 is still 4.
        QTRY_COMPARE(stage.controller->currentIndex(), 0);
    }

    // Follows the chrome through three states: not mounted without a player, mounted and fully
    // shown once connected, then scrolled away while still connected.
    void chromeHidesOnScrollAndComesBackWhenAPlayerConnects() {
        FakePlayer player;
        QVERIFY(startConnectable(player));
        // The player and the session are declared before the stage and so outlive it; the
        // controller never holds a session that is already destroyed.
        LoopbackSession loopback;
        Stage stage;
        QVERIFY(stage.load(2));
        // The session is handed over while still unconnected, so that the later connect() reaches
        // the controller as a change.
        stage.controller->setSessionObject(loopback.session.get());
        QVERIFY(!stage.controller->chromeMounted());  // Device tab, nothing connected
        QVERIFY(!stage.item("bottomChrome")->isVisible());

        QVERIFY(loopback.connect(player));
        QTRY_VERIFY(stage.controller->chromeMounted());
        QVERIFY(stage.item("bottomChrome")->isVisible());
        // The value runs from 1.0, fully shown, to 0.0, fully hidden.
        QCOMPARE(stage.controller->chromeValue(), 1.0);

        // A long list on a hide-on-scroll page: dragging towards its end hides the bar.
        QVERIFY(stage.pushInto(2, stage.window->property("scrollPage"),
                               {{"bottomBarBehavior", int(BottomBarBehavior::HideOnScroll)}}));
        // The list is looked up again by name because it exists only after the push has created
        // the page.
        QTRY_VERIFY(stage.item("longList"));
        QVERIFY(QuickItems::waitAtRest(stage.quickWindow));  // the page has slid in before the drag
        QPoint at(210, 600);
        QTest::mousePress(stage.quickWindow, Qt::LeftButton, {}, at);
        // Twenty steps of 12 px move the pointer from y 600 up to y 360. Many small moves with 16
        // ms between them make a drag, where one jump could be taken for something else.
        for (int i = 0; i < 20; ++i) {
            at.ry() -= 12;
            QTest::mouseMove(stage.quickWindow, at, 16);
        }
        // Checked with the button still down: the bar follows the finger and is already more than
        // half gone before the release.
        QVERIFY(stage.controller->chromeValue() < 0.5);
        // The pointer rests for 400 ms before the release, so the drag ends without the speed of a
        // flick.
        QTest::mouseRelease(stage.quickWindow, Qt::LeftButton, {}, at, 400);
        // After the release the bar settles at one end. The visibility flag is kept per tab, so
        // the tab that was scrolled is the one asked.
        QTRY_VERIFY(!stage.controller->scrollVisible(2));
        QTRY_COMPARE(stage.controller->chromeValue(), 0.0);
    }

    // A dialog in the window's middle leaves the chrome in place under its veil; a sheet
    // rising over the chrome's place, or a menu with no veil, takes it away until Escape
    // closes it. Escape goes to the popup, not to the tabs.
    void chromeUnderADialogAndASheet_data() {
        // The first column is the objectName of a popup in the scene; the second says whether the
        // chrome remains mounted while that popup is open.
        QTest::addColumn<QString>("popup");
        QTest::addColumn<bool>("chromeStays");
        QTest::newRow("dialog") << "confirmation" << true;
        QTest::newRow("sheet") << "sheet" << false;
        QTest::newRow("menu") << "menu" << false;
    }
    void chromeUnderADialogAndASheet() {
        QFETCH(QString, popup);
        QFETCH(bool, chromeStays);
        // Declared before the stage for the same reason as a real session would be: the controller
        // keeps using it until the stage is gone.
        FakeCurrentDevice device;
        device.link = DeviceLinkState::none;
        Stage stage;
        QVERIFY(stage.load(2));
        stage.controller->setSessionObject(&device);
        QVERIFY(!stage.controller->chromeMounted());
        // The player's details are set before the link goes online, so the controller never sees
        // an online device without a player.
        device.setPlayer(QStringLiteral("Living room"), QStringLiteral("127.0.0.1"), 5000, QStringLiteral("SN1"));
        device.move(DeviceLinkState::online, 1);
        QTRY_VERIFY(stage.controller->chromeMounted());

        auto* dialog = stage.window->findChild<QObject*>(popup);
        QVERIFY(dialog);
        QMetaObject::invokeMethod(dialog, "open");

        QTRY_VERIFY(dialog->property("opened").toBool());
        // Only popups that displace the chrome are counted, so the open dialog leaves the count at
        // 0 while the sheet or menu makes it 1.
        QCOMPARE(stage.controller->rootPopupCount(), chromeStays ? 0 : 1);
        QTRY_COMPARE(stage.controller->chromeMounted(), chromeStays);
        QCOMPARE(stage.item("bottomChrome")->isVisible(), chromeStays);

        QTest::keyClick(stage.quickWindow, Qt::Key_Escape);
        QTRY_VERIFY(!dialog->property("visible").toBool());
        // The count has to return to 0 on closing; one left behind would keep the chrome away.
        QCOMPARE(stage.controller->rootPopupCount(), 0);
        QTRY_VERIFY(stage.controller->chromeMounted());
        QVERIFY(stage.item("bottomChrome")->isVisible());
        // Still the Device tab: had Escape gone on to the shell, the selection could have changed.
        QCOMPARE(stage.controller->currentIndex(), 2);
    }

    void pullUpHandleOpensTheNowPlayingRoute() {
        Stage stage;
        QVERIFY(stage.load(0));
        const QPointF handle = stage.centreOf("bottom-chrome-handle");
        // centreOf() gives x -1 for a missing handle, so this stops the test before a click that
        // would hit nothing.
        QVERIFY(handle.x() > 0);
        QTest::mouseClick(stage.quickWindow, Qt::LeftButton, {}, handle.toPoint());
        // The player is pushed on the root navigator, above the whole shell, which takes the depth
        // from 1 to 2. No tab stack is involved.
        QTRY_COMPARE(stage.depth(stage.root), 2);
        auto* route = qvariant_cast<QObject*>(stage.root->property("currentItem"));
        QCOMPARE(route->property("routeName").toString(), QString("MusicScreen"));
        // The route can be on the stack before its content is loaded, so the screen itself is
        // waited for separately.
        QTRY_VERIFY(route->findChild<QObject*>("music-screen"));
    }
    // The player's streaming source opens its service page in Discover and
    // steps aside; back returns to it, a second hand-over reuses the page.
    void playerHandsOverToTheServicePageInDiscover() {
        Stage stage;
        QVERIFY(stage.load(0));
        // Puts a third-party track into the playback state without any player. The package name
        // given here decides the source entry that is shown, and it comes back below as the page's
        // streamingEntry.
        stage.app->musicProvider().apply([](PlaybackRules& r) {
            return r.syncThirdPartyPlaybackSnapshotFromHttp(QStringLiteral("Album"), QStringLiteral("Singer"), std::nullopt,
                                                            180'000, QStringLiteral("12345"), {},
                                                            QStringLiteral("com.vessany.vsncloudmusic"), QStringLiteral("Song"));
        });
        QTest::mouseClick(stage.quickWindow, Qt::LeftButton, {}, stage.centreOf("bottom-chrome-handle").toPoint());
        QTRY_COMPARE_WITH_TIMEOUT(stage.depth(stage.root), 2, 15'000);
        // Runs inside a QTRY macro, which evaluates its expression many times. The entry is
        // therefore looked up on each run and clicked only when it is visible, and the return
        // value tells whether the hand-over has happened.
        auto pressEntry = [&] {
            QQuickItem* entry = stage.item(QStringLiteral("player-source-entry-netease"));
            if (entry && entry->isVisible())
                QTest::mouseClick(stage.quickWindow, Qt::LeftButton, {}, stage.centreOf("player-source-entry-netease").toPoint());
            return stage.controller->playerStreamingOverlayActive();
        };
        // Reads the top page of Discover anew at each call, since pushes and pops replace it. Tab
        // 1 must have been built by then, as the result of tab() is used unchecked.
        auto discoverTop = [&] { return qvariant_cast<QObject*>(stage.tab(1)->property("currentItem")); };

        QTRY_VERIFY_WITH_TIMEOUT(pressEntry(), 15'000);
        QCOMPARE(stage.controller->currentIndex(), 1);
        QCOMPARE(stage.depth(stage.root), 3);  // shell, player, pass-through
        QCOMPARE(stage.depth(stage.tab(1)), 2);
        QCOMPARE(discoverTop()->property("routeName").toString(), QString("NetEaseMusicPage"));
        QCOMPARE(discoverTop()->property("streamingEntry").toString(), QString("com.vessany.vsncloudmusic"));

        QTest::keyClick(stage.quickWindow, Qt::Key_Escape);  // back: the player returns
        QTRY_COMPARE_WITH_TIMEOUT(stage.depth(stage.root), 2, 15'000);
        QTRY_VERIFY(!stage.controller->playerStreamingOverlayActive());
        QCOMPARE(stage.depth(stage.tab(1)), 2);  // the service page stays

        // A push while the navigator still settles is refused: pushed once, when taken.
        QVERIFY(QTest::qWaitFor([&] { return stage.pushInto(1, QStringLiteral("AlbumSongsScreen")) != nullptr; }, 15'000));
        // The stack now holds the tab's root, the service page and the album page, which gives the
        // next hand-over something to clear away.
        QCOMPARE(stage.depth(stage.tab(1)), 3);
        QTRY_VERIFY_WITH_TIMEOUT(pressEntry(), 15'000);
        QCOMPARE(stage.depth(stage.tab(1)), 2);  // back on the service's home, no second copy
        QCOMPARE(discoverTop()->property("routeName").toString(), QString("NetEaseMusicPage"));
        // Only the second hand-over found a page to reuse, so the reset count is 1 and not 2.
        QCOMPARE(stage.controller->streamingHomeResetVersion(QStringLiteral("com.vessany.vsncloudmusic")), 1);

        // The page's own back closes the pass-through as well; the page stays under it.
        QTRY_VERIFY_WITH_TIMEOUT(stage.item(QStringLiteral("netease-back")) &&
                                     stage.item(QStringLiteral("netease-back"))->isVisible(), 15'000);
        // Pressed again only when a press found the page still moving in: a second press would leave the page.
        for (int press = 0; press < 5 && stage.controller->playerStreamingOverlayActive(); ++press) {
            // Up to five presses, each followed by a wait of at most 3 seconds that ends as soon
            // as the overlay closes. The loop condition is tested before every press, so no press
            // follows a successful one.
            QTest::mouseClick(stage.quickWindow, Qt::LeftButton, {}, stage.centreOf("netease-back").toPoint());
            (void)QTest::qWaitFor([&] { return !stage.controller->playerStreamingOverlayActive(); }, 3'000);
        }
        // The loop also ends when its five presses are used up, so the result is checked once more
        // here.
        QVERIFY(!stage.controller->playerStreamingOverlayActive());
        QTRY_COMPARE_WITH_TIMEOUT(stage.depth(stage.root), 2, 15'000);
        // Tab root and service page: back removed the pass-through from the root navigator and
        // nothing from Discover.
        QCOMPARE(stage.depth(stage.tab(1)), 2);
        QTRY_VERIFY_WITH_TIMEOUT(pressEntry(), 15'000);

        // A tab tap closes the pass-through and the player together.
        QTRY_VERIFY_WITH_TIMEOUT((QTest::mouseClick(stage.quickWindow, Qt::LeftButton, {},
                                                    stage.centreOf("bottom-chrome-tab-0").toPoint()),
                                  stage.depth(stage.root) == 1),
                                 15'000);
        // The wait above clicks and then reads the depth in one expression, so the tap is repeated
        // until the root is down to the shell alone. By then the tapped tab must be the selected
        // one.
        QCOMPARE(stage.controller->currentIndex(), 0);
        QTRY_VERIFY(!stage.controller->playerStreamingOverlayActive());
    }
};

QTEST_MAIN(TestShellNavigation)
#include "tst_shell_navigation.moc"
