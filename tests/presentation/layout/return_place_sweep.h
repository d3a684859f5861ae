#pragma once
#include "layout_route_sweep.h"
#include "list_place.h"
#include "screen_probe.h"

// The return check over every route of the route table, on the layout sweep's stage: each page
// (and each tab the sweep opens) whose view scrolls is wheeled down a few notches, a plain page
// is pushed over it through the app's navigator and popped again, and the page must then show
// what it showed: the same first row at the same height, as many rows, on the same tab.
namespace ReturnPlaceSweep {
using LayoutRouteSweep::KnownFault;
using LayoutRouteSweep::Stage;
using LayoutRouteSweep::TabOpening;

// Pages that do not stand where they were left today, each with why: each service part's; the change
// that mends one takes its row out.
inline const std::vector<const KnownFault*>& knownFaults() {
    static const std::vector<const KnownFault*> all = [] {
        std::vector<const KnownFault*> out;
        for (const LayoutRouteSweep::ServicePartKind& part : LayoutRouteSweep::ServiceParts::all())
            for (const KnownFault& k : part.returnFaults) out.push_back(&k);
        return out;
    }();
    return all;
}

// The programs the routes are dealt to.
inline constexpr int kSlices = 4;

// The page pushed over the one left: a plain page that asks the player for nothing.
inline const QString kCoverRoute = QStringLiteral("AboutScreen");

// The tabs a page holds (swipe views, tab bars, stacked layouts) by the index each shows.
inline QString tabsOf(QQuickItem* from) {
    QStringList out;
    const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        for (QQuickItem* child : item->childItems()) {
            if (!child->isVisible()) continue;
            if (child->inherits("QQuickSwipeView") || child->inherits("QQuickTabBar") || child->inherits("QQuickStackLayout"))
                out << QString::number(child->property("currentIndex").toInt());
            walk(child);
        }
    };
    walk(from);
    return out.join(u',');
}

// What the user sees of the page's view: where the view lies, its first row and that row's
// height, the rows it holds and the page's tabs.
inline QString placeOf(QQuickItem* page, QQuickItem* view) {
    if (!page || !view || !view->isVisible()) return QStringLiteral("no view shown");
    const QRectF box = view->mapRectToScene(view->boundingRect());
    const QVariant count = view->property("count");
    return QStringLiteral("view at %1,%2, first %3, %4 rows, tabs %5")
        .arg(qRound(box.x()))
        .arg(qRound(box.y()))
        .arg(ListPlace::ofView(view).text(), count.isValid() ? QString::number(count.toInt()) : QStringLiteral("-"), tabsOf(page));
}

// How far the view stands scrolled, for the log: a row's place alone does not say which of view or rows moved.
inline QString scrollOf(QQuickItem* view) {
    if (!view) return QStringLiteral("no view");
    return QStringLiteral("scrolled %1 from %2 of %3 in %4 px")
        .arg(qRound(view->property("contentY").toReal()))
        .arg(qRound(view->property("originY").toReal()))
        .arg(qRound(view->property("contentHeight").toReal()))
        .arg(qRound(view->height()));
}

// The view the user scrolls on `page`: the largest of its vertical views.
inline QQuickItem* mainView(QQuickItem* page) {
    QQuickItem* best = nullptr;
    for (QQuickItem* view : LayoutCheck::verticalViews(page))
        if (!best || view->width() * view->height() > best->width() * best->height()) best = view;
    return best;
}

// What is wrong with coming back to the open page: wheeled down, covered, popped back to.
inline QStringList leaveAndComeBack(Stage& stage, Stage::OpenPage& open, bool& judged) {
    QQuickWindow* window = stage.window;
    if (!LayoutCheck::restWithin(window, open.page).isEmpty()) return {};  // the layout sweep tells that one
    QPointer<QQuickItem> view = mainView(open.page);
    if (!view) return {};
    // Three notches, as a user turns the wheel to read on; a list that pages may ask for more.
    const qreal start = view->property("contentY").toReal();
    const QRectF shown = view->mapRectToScene(view->boundingRect()).intersected(QRectF(0, 0, window->width(), window->height()));
    ScreenProbe::wheelAt(window, shown.center(), -3);
    (void)QTest::qWaitFor([&] { return !view || !view->property("moving").toBool(); }, 5000);
    (void)LayoutCheck::restWithin(window, open.page);
    if (!view || qFuzzyCompare(start + 1, view->property("contentY").toReal() + 1)) return {};
    judged = true;
    const QString before = placeOf(open.page, view);
    const QString scrolledBefore = scrollOf(view);

    Stage::OpenPage cover;
    cover.pushed = stage.screen.app().appNavigator().push(open.page, kCoverRoute);
    cover.page = qobject_cast<QQuickItem*>(cover.pushed.data());
    cover.from = open.page;
    if (!cover.page) return {QStringLiteral("a page pushed over it is refused")};
    cover.stack = AppNavigator::nearestNavigator(cover.page);
    AppNavigator& navigator = stage.screen.app().appNavigator();
    if (!QTest::qWaitFor([&] { return !cover.page || (cover.page->isVisible() && !navigator.isTransitionLocked(cover.stack)); }, 10'000) ||
        !QuickItems::waitAtRest(window))
        return {QStringLiteral("the page pushed over it does not come to rest")};
    if (const QString why = stage.closePage(cover); !why.isEmpty()) return {QStringLiteral("back from the page over it: ") + why};
    if (!open.page) return {QStringLiteral("the page went away under the page over it")};
    // A page that reloads shows its rows again a moment later: waited for, as the user would.
    QString after;
    (void)QTest::qWaitFor([&] {
        after = placeOf(open.page, view ? view.data() : mainView(open.page));
        return after == before;
    }, 5000);
    if (after != before) {
        QQuickItem* now = view ? view.data() : mainView(open.page);
        return {QStringLiteral("back, it does not stand where it was left: %1, was %2 (%3)").arg(after, before, scrollOf(now) + QStringLiteral(" was ") + scrolledBefore)};
    }
    return {};
}

// `subject`'s page (a route, or a tab the layout sweep opens) pushed from Home as the layout
// sweep pushes it, left and come back to; what is wrong, and whether it was judged at all.
inline QStringList check(Stage& stage, const QString& subject, LayoutRouteSweep::WarningsAsFindings& warnings, bool& judged) {
    judged = false;
    QQuickItem* home = stage.item(QStringLiteral("home-screen"));
    if (!home) return {QStringLiteral("no Home page to open from")};
    const TabOpening* tab = LayoutRouteSweep::tabOpening(subject);
    const QString route = tab ? tab->route : subject;
    if (route.endsWith(QLatin1String("Sheet"))) return {};
    Stage::OpenPage open;
    QStringList found;
    QString refused = stage.openPage(route, home, open);
    if (refused.isEmpty() && tab) refused = stage.openTab(*tab, open);
    // What keeps a page from opening is the layout sweep's finding.
    if (refused.isEmpty() && open.page && open.page->isVisible()) found << leaveAndComeBack(stage, open, judged);
    if (const QString stays = stage.closePage(open); !stays.isEmpty()) found << stays;
    found << warnings.take();
    found.removeDuplicates();
    return found;
}

// One slice of the routes at the current data row's language and size.
inline void run(int slice, int slices) {
    QFETCH(QString, language);
    QFETCH(QSize, size);
    Stage stage;
    QVERIFY(stage.start(language, size));
    LayoutRouteSweep::WarningsAsFindings warnings;
    QStringList unexpected;
    int judgedCount = 0;
    for (const QString& subject : LayoutRouteSweep::routes(slice, slices)) {
        bool judged = false;
        const QStringList found = check(stage, subject, warnings, judged);
        if (judged) ++judgedCount;
        const QStringList fresh =
            LayoutRouteSweep::unexcused(subject, language, LayoutRouteSweep::sizeName(size), found, knownFaults());
        if (!fresh.isEmpty())
            unexpected << QStringLiteral("%1 (%2 %3): %4").arg(subject, language, LayoutRouteSweep::sizeName(size), fresh.join(QLatin1String(" | ")));
    }
    qInfo().noquote() << "[layout] return check:" << judgedCount << "pages scrolled and come back to";
    QVERIFY2(judgedCount > 0, "no page of the slice scrolled");
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
}

// The one window the check runs at, a laptop's at 125 %, in both reading directions.
inline void addRows() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("size");
    QTest::newRow("en_1092x574") << QStringLiteral("en") << QSize(1092, 574);
    QTest::newRow("ar_1092x574") << QStringLiteral("ar") << QSize(1092, 574);
}

}  // namespace ReturnPlaceSweep
