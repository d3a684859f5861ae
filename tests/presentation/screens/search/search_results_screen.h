#pragma once
#include "data/services/session/device_session.h"
#include "fake_player.h"
#include "fake_search_routes.h"
#include "my_app.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/shell/main_tab_controller.h"
#include "presentation/widgets/app_clock.h"
#include "providers/theme_provider.h"
#include "qml_item_search.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <optional>

// The results page in the real shell, as its screen tests reach and press it.
namespace search_results_screen {
using QmlItemSearch::pointIn;

inline QQuickItem* find(QQuickItem* from, const QString& name) { return QmlItemSearch::find(from, name); }

inline void click(QQuickWindow* window, QQuickItem* item) {
    QVERIFY2(item, "no such control");
    QTest::mouseClick(window, Qt::LeftButton, {}, pointIn(item, 0.5));
}

// The Search tab's results page for "blue", once it has slid in; none when it never came.
inline QQuickItem* openResultsPage(QQuickItem* content) {
    auto* tabs = qvariant_cast<MainTabController*>(find(content, "shell")->property("controller"));
    tabs->tabTap(3);
    QQuickItem* screen = nullptr;
    if (!QTest::qWaitFor([&] { return (screen = find(content, "searchScreen")) != nullptr; }, 10'000)) return nullptr;
    QMetaObject::invokeMethod(screen, "openResults", Q_ARG(QVariant, QVariant(QStringLiteral("blue"))));
    QQuickItem* page = nullptr;
    if (!QTest::qWaitFor([&] { return (page = find(content, "searchResultsPage")) != nullptr; }, 10'000)) return nullptr;
    const bool pushedIn = QTest::qWaitFor([&] { return qAbs(page->mapToScene(QPointF(0, 0)).x()) < 0.5; }, 10'000);
    return pushedIn ? page : nullptr;
}

// The shell of `stage` at `size` (`shell` when given), in the blue theme, on the
// results page for "blue"; none when the window did not build (the stage says
// why) or the page never came. With `served`, the pages from Search on (the results page and
// its rows) are built on the test's clock it serves, for as long as it lives.
inline QQuickItem* showResultsPage(QmlScreenStage& stage, QSize size, QQuickWindow** window,
                                   const QByteArray& shell = QmlScreenStage::kShellWindow,
                                   std::optional<AppClock>* served = nullptr, Clock* clock = nullptr) {
    stage.app().themeProvider().setTheme(ThemeProvider::AppTheme::Blue);
    *window = stage.show(shell, size);
    if (served && clock) served->emplace(*clock);
    return *window ? openResultsPage((*window)->contentItem()) : nullptr;
}

// Whether `item`'s page takes a press: its navigator takes pushes, the page
// has come in and nothing in the window slides or fades.
inline bool takesPresses(const AppNavigator& navigation, QQuickWindow* window, QQuickItem* item) {
    QQuickItem* navigator = item ? AppNavigator::nearestNavigator(item) : nullptr;
    if (!navigator || navigation.isTransitionLocked(navigator)) return false;
    for (QQuickItem* p = item; p; p = p->parentItem())
        if (p->property("isAppPageRoute").toBool() && (p->property("opening").toBool() || p->opacity() != 1.0)) return false;
    return QuickItems::moving(window).isEmpty();
}

// Presses `button` (looked up inside `scope` each time: rows rebuild) until
// the further results page is there and has slid in; none when it never came.
// Each press waits until the page can take it.
inline QQuickItem* openFurtherPage(MyApp& app, QQuickWindow* window, QQuickItem* scope, const QString& button) {
    QQuickItem* content = window->contentItem();
    QQuickItem* more = nullptr;
    const bool opened = QTest::qWaitFor([&] {
        if ((more = find(content, "searchMoreResultsPage"))) return true;
        if (!QTest::qWaitFor([&] { return takesPresses(app.appNavigator(), window, find(scope, button)); }, 3000)) return false;
        if (QQuickItem* b = find(scope, button)) QTest::mouseClick(window, Qt::LeftButton, {}, pointIn(b, 0.5));
        return QTest::qWaitFor([&] { return (more = find(content, "searchMoreResultsPage")) != nullptr; }, 3000);
    }, 20'000);
    if (!opened) return nullptr;
    return QTest::qWaitFor([&] { return qAbs(more->mapToScene(QPointF(0, 0)).x()) < 0.5; }, 10'000) ? more : nullptr;
}

// A loopback player that is connected to and answers the search routes.
inline void servePlayer(FakePlayer& player, FakeSearchRoutes& routes) {
    player.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-R","deviceName":"Den"})"));
    player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
    player.setRoute("GET", "/service/capabilities",
                    FakeReply::json(R"({"code":200,"sn":"SN-R","phoneIp":"127.0.0.1","features":{}})"));
    player.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success"})"));
    routes.install(player);
}

}  // namespace search_results_screen
