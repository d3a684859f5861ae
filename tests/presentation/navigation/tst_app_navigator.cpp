#include "my_app.h"
#include "platform/memory_release.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/navigation/app_route_chrome.h"
#include "presentation/navigation/app_route_motion.h"
#include "presentation/navigation/app_route_table.h"
#include "presentation/navigation/bottom_bar_behavior.h"
#include "presentation/navigation/player_navigator.h"
#include "presentation/navigation/root_popup_route_provider.h"
#include <QQmlComponent>
#include <QQmlEngine>
#include <QPointer>
#include <QRegularExpression>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
// Counts what it is asked for: a picture Qt Quick still holds is not asked for again.
class CountingPictures : public QQuickImageProvider {
public:
    CountingPictures() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString&, QSize* size, const QSize&) override {
        ++requests;
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        if (size) *size = picture.size();
        return picture;
    }
    std::atomic<int> requests{0};
};
}  // namespace

// The navigator over real QML stacks: a root navigator holding one tab
// navigator, as the shell does.
class TestAppNavigator : public QObject {
    Q_OBJECT

    struct Stage {
        PluginRegistry registry;
        std::unique_ptr<MyApp> app;
        QQmlEngine engine;
        std::unique_ptr<QObject> scene;
        QQuickItem* root = nullptr;
        QQuickItem* tab = nullptr;
        QQuickItem* tabRoot = nullptr;
        QQuickItem* shell = nullptr;

        Stage() {
            registry.registrarFor(QStringLiteral("preferences"))->addPlugin(std::make_unique<PreferencesPlugin>());
            app = std::make_unique<MyApp>(registry, LocaleProvider::Locale{"en", "US"});
            engine.addImportPath(QStringLiteral("qrc:/"));
        }
        bool load() {
            QQmlComponent component(&engine);
            component.setData(R"(
                import QtQuick
                import Vessany
                Item {
                    width: 400; height: 600
                    property Item rootNavigator: rootNav
                    property Item tabNavigator: tabNav
                    property Item tabRoot: tabHome
                    property Item shellPage: shell
                    AppStackView {
                        id: rootNav
                        isRoot: true
                        anchors.fill: parent
                        initialItem: Item {
                            id: shell
                            AppStackView {
                                id: tabNav
                                anchors.fill: parent
                                initialItem: Item { id: tabHome }
                            }
                        }
                    }
                    AppPopup { objectName: "keepsChrome"; keepsBottomChrome: true }
                    AppPopup { objectName: "plain" }
                }
            )", QUrl());
            scene.reset(component.create());
            if (!scene) qWarning() << component.errorString();
            if (!scene) return false;
            root = qvariant_cast<QQuickItem*>(scene->property("rootNavigator"));
            tab = qvariant_cast<QQuickItem*>(scene->property("tabNavigator"));
            tabRoot = qvariant_cast<QQuickItem*>(scene->property("tabRoot"));
            shell = qvariant_cast<QQuickItem*>(scene->property("shellPage"));
            return root && tab && tabRoot && shell;
        }
        AppNavigator& navigator() { return app->appNavigator(); }
        // Setup pushes that neither take nor respect the lock.
        QObject* pushUnlocked(QQuickItem* stack, const QString& name, bool opaque = true, QObject* component = nullptr) {
            QVariant route;
            const QVariant spec = QVariantMap{{"motion", int(AppRouteMotion::None)},
                                              {"component", QVariant::fromValue(component)},
                                              {"chrome", int(AppRouteChrome::Standard)},
                                              {"bottomBarBehavior", int(BottomBarBehavior::Fixed)},
                                              {"forwardMs", 0},
                                              {"reverseMs", 0},
                                              {"opaque", opaque},
                                              {"wrapsBackground", opaque},
                                              {"routeName", name}};
            QMetaObject::invokeMethod(stack, "pushRoute", Q_RETURN_ARG(QVariant, route), Q_ARG(QVariant, spec),
                                      Q_ARG(QVariant, QVariant()));
            return qvariant_cast<QObject*>(route);
        }
        // Closes the stack's top page and waits until it is gone.
        bool closeTop(QQuickItem* stack) {
            QPointer<QObject> top = stack->property("currentItem").value<QObject*>();
            QMetaObject::invokeMethod(stack, "popTop", Q_ARG(QVariant, QVariant()), Q_ARG(QVariant, QVariant()));
            return QTest::qWaitFor([&] { return top.isNull(); }, 10'000);
        }
        // The library open with a page over it; that page closed while the library stays.
        bool closeAPageOverTheLibrary() {
            return pushUnlocked(tab, "library") && pushUnlocked(root, "search") && closeTop(root) &&
                   QTest::qWaitFor([] { return !freedMemoryReleasePending(); }, 10'000);
        }
        int depth(QQuickItem* stack) const { return stack->property("depth").toInt(); }
    };

private slots:
    // The app runs the Material style, whose stack slides and fades the page it covers.
    void initTestCase() { qputenv("QT_QUICK_CONTROLS_STYLE", "Material"); }

    void doubleTapOpensOnePage() {
        Stage stage;
        QVERIFY(stage.load());
        QCOMPARE(stage.navigator().rootNavigator(), stage.root);
        const QVariantMap inTheTab{{"chrome", int(AppRouteChrome::Immersive)}, {"rootNavigator", false}};
        QObject* first = stage.navigator().push(stage.tabRoot, QStringLiteral("FullscreenPlayerScreen"), inTheTab);
        QVERIFY(first);
        // A second tap while the first page slides in opens nothing.
        QVERIFY(!stage.navigator().push(stage.tabRoot, QStringLiteral("ArtistDetailScreen")));
        QCOMPARE(stage.depth(stage.tab), 2);
        QCOMPARE(stage.depth(stage.root), 1);
        QCOMPARE(first->property("routeName").toString(), QStringLiteral("FullscreenPlayerScreen"));
        // Another navigator is not held by the tab's lock.
        QVERIFY(stage.navigator().push(stage.tabRoot, QStringLiteral("SearchScreen"),
                                       {{"chrome", int(AppRouteChrome::Immersive)}}));
    }

    void immersiveGoesAboveTheShellUnlessKeptInTheTab_data() {
        QTest::addColumn<QVariant>("rootNavigator");
        QTest::addColumn<int>("rootDepth");
        QTest::addColumn<int>("tabDepth");
        QTest::newRow("default: root") << QVariant() << 2 << 1;
        QTest::newRow("kept in the tab") << QVariant(false) << 1 << 2;
    }
    void immersiveGoesAboveTheShellUnlessKeptInTheTab() {
        QFETCH(QVariant, rootNavigator);
        QFETCH(int, rootDepth);
        QFETCH(int, tabDepth);
        Stage stage;
        QVERIFY(stage.load());
        QVariantMap options{{"chrome", int(AppRouteChrome::Immersive)}};
        if (rootNavigator.isValid()) options.insert("rootNavigator", rootNavigator);
        QObject* route = stage.navigator().push(stage.tabRoot, QStringLiteral("FullscreenPlayerScreen"), options);
        QVERIFY(route);
        QCOMPARE(stage.depth(stage.root), rootDepth);
        QCOMPARE(stage.depth(stage.tab), tabDepth);
        QCOMPARE(route->property("bottomBarBehavior").toInt(), int(BottomBarBehavior::Hidden));
    }

    // An enum option must name one of its values: a text (as a page once
    // wrote "hidden") or a number past the enum is refused, with its reason
    // in the log, instead of opening the page with the enum's first value.
    void enumOptionsNameTheirValues_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("pushed");
        QTest::addColumn<int>("bottomBar");  // of the page pushed
        QTest::newRow("bar as a number") << "bottomBarBehavior" << QVariant(int(BottomBarBehavior::Hidden)) << true
                                         << int(BottomBarBehavior::Hidden);
        QTest::newRow("bar as a script's number") << "bottomBarBehavior" << QVariant(3.0) << true << int(BottomBarBehavior::Hidden);
        QTest::newRow("bar as a text") << "bottomBarBehavior" << QVariant("hidden") << false << -1;
        QTest::newRow("bar as another text") << "bottomBarBehavior" << QVariant("hideOnScroll") << false << -1;
        QTest::newRow("bar past the enum") << "bottomBarBehavior" << QVariant(7) << false << -1;
        QTest::newRow("bar as a fraction") << "bottomBarBehavior" << QVariant(1.5) << false << -1;
        QTest::newRow("bar as a huge number") << "bottomBarBehavior" << QVariant(1e300) << false << -1;
        QTest::newRow("bar as its enum") << "bottomBarBehavior" << QVariant::fromValue(BottomBarBehavior::HideOnScroll) << true
                                         << int(BottomBarBehavior::HideOnScroll);
        QTest::newRow("motion as a text") << "motion" << QVariant("fade") << false << -1;
        QTest::newRow("chrome as a text") << "chrome" << QVariant("modal") << false << -1;
        QTest::newRow("chrome as a bool") << "chrome" << QVariant(true) << false << -1;
    }
    void enumOptionsNameTheirValues() {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(bool, pushed);
        QFETCH(int, bottomBar);
        Stage stage;
        QVERIFY(stage.load());
        if (!pushed)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[AppNavigator\\] push of SearchScreen refused: %1 ")
                                                                  .arg(key)));
        QObject* route = stage.navigator().push(stage.tabRoot, QStringLiteral("SearchScreen"), {{key, value}});
        QCOMPARE(route != nullptr, pushed);
        QCOMPARE(stage.depth(stage.tab), pushed ? 2 : 1);
        QCOMPARE(stage.depth(stage.root), 1);
        if (route) QCOMPARE(route->property("bottomBarBehavior").toInt(), bottomBar);
        // A refused push holds no lock: the next, well-formed one goes through.
        if (!pushed) QVERIFY(stage.navigator().push(stage.tabRoot, QStringLiteral("SearchScreen")));
    }

    void nowPlayingOpensAsPlayerRouteOverEverything() {
        Stage stage;
        QVERIFY(stage.load());
        QObject* route = stage.app->playerNavigator().openNowPlaying(stage.tabRoot);
        QVERIFY(route);
        QCOMPARE(stage.depth(stage.root), 2);
        QCOMPARE(route->property("motion").toInt(), int(AppRouteMotion::Player));
        QCOMPARE(route->property("opaque").toBool(), false);
        QCOMPARE(route->property("wrapsBackground").toBool(), false);
    }

    // Under a route that lets it show through, a page stays where it is and fully drawn:
    // the shell under the opening player, the player under the route holding its place.
    void pagesShowThroughSeeThroughRoutesInPlace() {
        Stage stage;
        QVERIFY(stage.load());
        auto* player = qobject_cast<QQuickItem*>(stage.app->playerNavigator().openNowPlaying(stage.tabRoot));
        QVERIFY(player);
        const auto inPlace = [](QQuickItem* page) {
            return page->isVisible() && page->opacity() == 1 && page->position() == QPointF(0, 0);
        };
        QVERIFY(inPlace(stage.shell));
        QVERIFY(stage.pushUnlocked(stage.root, "placeHolder", false));
        QCOMPARE(stage.depth(stage.root), 3);
        QVERIFY(inPlace(player));
        QVERIFY(inPlace(stage.shell));
        // The place holder gone, the player is on top where it was.
        QMetaObject::invokeMethod(stage.root, "popTop", Q_ARG(QVariant, QVariant()), Q_ARG(QVariant, QVariant()));
        QTRY_COMPARE(stage.depth(stage.root), 2);
        QVERIFY(inPlace(player));
        QVERIFY(inPlace(stage.shell));
    }

    // The player at rest covers the shell whole, so the shell is not drawn under it; it is back
    // whenever the player moves, steps aside for the page under it, or closes.
    void thePlayerAtRestHidesTheShellUntilItMoves() {
        Stage stage;
        QVERIFY(stage.load());
        auto* player = qobject_cast<QQuickItem*>(stage.app->playerNavigator().openNowPlaying(stage.tabRoot));
        QVERIFY(player);
        QVERIFY(stage.shell->isVisible());  // seen while the player comes up
        QTRY_VERIFY_WITH_TIMEOUT(!player->property("opening").toBool(), 10'000);
        QTRY_VERIFY(!stage.shell->isVisible());

        // A drag down: the shell is there before the player moves, and gone again once it springs back.
        QVERIFY(QMetaObject::invokeMethod(player, "beginPlayerDismissGesture"));
        QVERIFY(stage.shell->isVisible());
        QVERIFY(QMetaObject::invokeMethod(player, "updatePlayerDismissGesture", Q_ARG(QVariant, 0.1)));
        QVERIFY(QMetaObject::invokeMethod(player, "endPlayerDismissGesture", Q_ARG(QVariant, false)));
        QTRY_VERIFY_WITH_TIMEOUT(!stage.shell->isVisible(), 10'000);
        QCOMPARE(player->property("value").toReal(), 1.0);

        // Stepped aside for the streaming page under it, and back.
        QVERIFY(QMetaObject::invokeMethod(player, "setPlayerPointerPassthrough", Q_ARG(QVariant, true)));
        QVERIFY(stage.shell->isVisible());
        QVERIFY(QMetaObject::invokeMethod(player, "setPlayerPointerPassthrough", Q_ARG(QVariant, false)));
        QVERIFY(!stage.shell->isVisible());

        // Closing: the shell shows at once and stays once the player is gone.
        QMetaObject::invokeMethod(stage.root, "popTop", Q_ARG(QVariant, QVariant()), Q_ARG(QVariant, QVariant()));
        QVERIFY(stage.shell->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(stage.depth(stage.root), 1, 10'000);
        QVERIFY(stage.shell->isVisible());
    }

    void dismissRouteExactlyClosesOnlyItsRoute() {
        Stage stage;
        QVERIFY(stage.load());
        QObject* dialogLike = stage.pushUnlocked(stage.tab, "connecting");
        QObject* page = stage.pushUnlocked(stage.tab, "page");
        QVERIFY(dialogLike && page);
        connect(dialogLike, SIGNAL(finished(QVariant)), this, SLOT(noteFinished(QVariant)));
        m_finished = {};
        QVERIFY(stage.navigator().dismissRouteExactly(stage.tab, dialogLike, QStringLiteral("closed")));
        QCOMPARE(m_finished, QVariant(QStringLiteral("closed")));
        QCOMPARE(stage.depth(stage.tab), 2);
        QCOMPARE(stage.tab->property("currentItem").value<QObject*>(), page);
        // Already gone: nothing else is popped.
        QVERIFY(!stage.navigator().dismissRouteExactly(stage.tab, dialogLike));
        QCOMPARE(stage.depth(stage.tab), 2);
        // The current route is popped.
        QVERIFY(stage.navigator().dismissRouteExactly(stage.tab, page));
        QCOMPARE(stage.depth(stage.tab), 1);
        QVERIFY(!stage.navigator().maybePopNestedNavigator(stage.tab));
    }

    // Back, then at once a press on the page below that opens another: the page sliding away
    // goes for good, the new one stands over the page below, and its back returns there.
    void aPageOpenedWhileAnotherSlidesAwayLeavesNoneBehind() {
        Stage stage;
        QVERIFY(stage.load());
        const auto push = [&](const QString& name) {
            QVariant route;
            const QVariant spec = QVariantMap{{"motion", int(AppRouteMotion::Standard)}, {"chrome", int(AppRouteChrome::Standard)},
                                              {"bottomBarBehavior", int(BottomBarBehavior::Fixed)}, {"forwardMs", 0},
                                              {"reverseMs", 400}, {"opaque", true}, {"wrapsBackground", true},
                                              {"routeName", name}};
            QMetaObject::invokeMethod(stage.tab, "pushRoute", Q_RETURN_ARG(QVariant, route), Q_ARG(QVariant, spec),
                                      Q_ARG(QVariant, QVariant()));
            return QPointer<QObject>(qvariant_cast<QObject*>(route));
        };
        const QPointer<QObject> library = push(QStringLiteral("library"));
        QVERIFY(library);
        QMetaObject::invokeMethod(stage.tab, "popTop", Q_ARG(QVariant, QVariant()), Q_ARG(QVariant, QVariant()));
        QVERIFY(library && library->property("closing").toBool());
        const QPointer<QObject> again = push(QStringLiteral("library again"));
        QVERIFY(again);
        QTRY_VERIFY(library.isNull());
        QCOMPARE(stage.depth(stage.tab), 2);
        QCOMPARE(stage.tab->property("currentItem").value<QObject*>(), again.data());
        QVERIFY(stage.closeTop(stage.tab));
        QCOMPARE(stage.depth(stage.tab), 1);
        QCOMPARE(stage.tab->property("currentItem").value<QObject*>(), stage.tabRoot);
    }

    // What closed pages leave in the engine is dropped once, after the last open page has closed:
    // never while one is still open, where it would stall that page.
    void closedPagesTrimTheEngineOnceNoPageIsOpen() {
        Stage stage;
        QVERIFY(stage.load());
        QTRY_VERIFY_WITH_TIMEOUT(!freedMemoryReleasePending(), 10'000);
        const int before = closedPageTrims();
        QVERIFY(stage.closeAPageOverTheLibrary());
        QCOMPARE(closedPageTrims(), before);  // the library is still open

        QVERIFY(stage.closeTop(stage.tab));
        QTRY_COMPARE_WITH_TIMEOUT(closedPageTrims(), before + 1, 10'000);

        // Two pages closed at once: one trim for both.
        QPointer<QObject> album = stage.pushUnlocked(stage.tab, "album");
        QPointer<QObject> artist = stage.pushUnlocked(stage.tab, "artist");
        QVERIFY(album && artist);
        QMetaObject::invokeMethod(stage.tab, "popToRoot");
        QVERIFY(QTest::qWaitFor([&] { return album.isNull() && artist.isNull(); }, 10'000));
        QTRY_VERIFY_WITH_TIMEOUT(!freedMemoryReleasePending(), 10'000);
        QCOMPARE(closedPageTrims(), before + 2);
    }

    // What a cache keeps for pages no longer shown goes with the same hand-back: once, when the
    // last page has closed, never while one is open, and no more once its owner has gone.
    void closedPagesEmptyTheCachesKeptForThem() {
        Stage stage;
        QVERIFY(stage.load());
        QTRY_VERIFY_WITH_TIMEOUT(!freedMemoryReleasePending(), 10'000);
        auto owner = std::make_unique<QObject>();
        int emptied = 0;
        releaseWithClosedPages(owner.get(), [&] { ++emptied; });
        QVERIFY(stage.closeAPageOverTheLibrary());
        QCOMPARE(emptied, 0);  // the library is still open
        const int trims = closedPageTrims();
        QVERIFY(stage.closeTop(stage.tab));
        QTRY_COMPARE_WITH_TIMEOUT(closedPageTrims(), trims + 1, 10'000);
        QCOMPARE(emptied, 1);

        owner.reset();
        QVERIFY(stage.pushUnlocked(stage.tab, "library"));
        QVERIFY(stage.closeTop(stage.tab));
        QTRY_COMPARE_WITH_TIMEOUT(closedPageTrims(), trims + 2, 10'000);
        QCOMPARE(emptied, 1);
    }

    // Back on the tab's root, the pictures only the closed page drew are given back: its
    // next visit reads them again. While a page stays open they are kept.
    void closedPagesGiveBackTheirPictures() {
        Stage stage;
        auto* pictures = new CountingPictures;
        stage.engine.addImageProvider(QStringLiteral("counted"), pictures);
        QVERIFY(stage.load());
        QQuickWindow window;
        qobject_cast<QQuickItem*>(stage.scene.get())->setParentItem(window.contentItem());
        QQmlComponent page(&stage.engine);
        page.setData("import QtQuick\nImage { objectName: \"cover\"; source: \"image://counted/cover\" }", QUrl());
        QTRY_VERIFY_WITH_TIMEOUT(!freedMemoryReleasePending(), 10'000);
        const int trims = closedPageTrims();
        const auto visit = [&](QQuickItem* stack) {
            QPointer<QObject> route = stage.pushUnlocked(stack, "album", true, &page);
            QObject* cover = route ? route->findChild<QObject*>(QStringLiteral("cover")) : nullptr;
            if (!cover || !QTest::qWaitFor([&] { return cover->property("status").toInt() == 1; }, 10'000)) return false;
            QMetaObject::invokeMethod(stack, "popTop", Q_ARG(QVariant, QVariant()), Q_ARG(QVariant, QVariant()));
            return QTest::qWaitFor([&] { return route.isNull(); }, 10'000);
        };

        QVERIFY(stage.pushUnlocked(stage.tab, "library"));
        QVERIFY(visit(stage.root));
        QTRY_VERIFY_WITH_TIMEOUT(!freedMemoryReleasePending(), 10'000);
        QVERIFY(visit(stage.root));
        QCOMPARE(pictures->requests.load(), 1);  // the library stayed open: the picture was kept

        QMetaObject::invokeMethod(stage.tab, "popTop", Q_ARG(QVariant, QVariant()), Q_ARG(QVariant, QVariant()));
        QTRY_COMPARE_WITH_TIMEOUT(closedPageTrims(), trims + 1, 10'000);
        QVERIFY(visit(stage.tab));
        QCOMPARE(pictures->requests.load(), 2);
    }

    void popupsCountUnlessTheyKeepTheChrome() {
        Stage stage;
        QVERIFY(stage.load());
        RootPopupRouteProvider& popups = stage.app->rootPopupRoutes();
        auto* keeps = stage.scene->findChild<QObject*>(QStringLiteral("keepsChrome"));
        auto* plain = stage.scene->findChild<QObject*>(QStringLiteral("plain"));
        QVERIFY(keeps && plain);
        popups.didPush(keeps);
        QCOMPARE(popups.count(), 0);
        popups.didPush(plain);
        QCOMPARE(popups.count(), 1);
        popups.didReplace(plain, keeps);
        QCOMPARE(popups.count(), 0);
        popups.didPop(plain);  // unmatched: stays at 0
        QCOMPARE(popups.count(), 0);
    }

public slots:
    void noteFinished(const QVariant& result) { m_finished = result; }

private:
    QVariant m_finished;
};

QTEST_MAIN(TestAppNavigator)
#include "tst_app_navigator.moc"
