#pragma once
#include "keyboard_reach.h"
#include "layout_route_sweep.h"
#include "presentation/shell/main_tab_controller.h"

// The keyboard walk over the shell's tabs and every route of the route table
// (the library's page once per tab): on each, what a pointer can press that
// Tab never reaches, the shell's bar and mini player included. The pages are
// dealt to several programs, as the layout check's are.
namespace KeyboardReachSweep {

// Each program walks its pages in about a minute and a half.
inline constexpr int kSlices = 4;
// Enough to go once round a page whose lanes and lists hold many stops (the ring scrolls them into
// view as it goes), the shell's bar and the mini player included: a walk cut short misses the page's top.
inline constexpr int kPresses = 400;
// The shell's tabs: Home, Discover, Device, Search, Settings.
inline constexpr int kShellTabs = 5;
// The library's tabs: All, Songs, Albums, Artists, Genres, Sources.
inline constexpr int kLibraryTabs = 6;

// One page to walk: a shell tab, or a route pushed from Home (the library's on one of its tabs).
struct Subject {
    int shellTab = -1;
    QString route;
    int libraryTab = -1;
    QString name() const {
        if (shellTab >= 0) return QStringLiteral("tab %1").arg(shellTab);
        return libraryTab >= 0 ? QStringLiteral("%1 tab %2").arg(route).arg(libraryTab) : route;
    }
};

inline QList<Subject> subjects(int slice, int slices) {
    QList<Subject> all;
    for (int t = 0; t < kShellTabs; ++t) all << Subject{t, {}, -1};
    for (const QString& route : LayoutRouteSweep::routes(0, 1)) {
        // Sheets open over a page and own the keyboard while open: their walk is the dialog keys' test.
        if (route.endsWith(QLatin1String("Sheet"))) continue;
        if (route == QLatin1String("MusicManagementPage"))
            for (int t = 0; t < kLibraryTabs; ++t) all << Subject{-1, route, t};
        else
            all << Subject{-1, route, -1};
    }
    QList<Subject> out;
    for (int i = 0; i < all.size(); ++i)
        if (i % slices == slice) out << all[i];
    return out;
}

// What of `subject` a pointer presses and Tab never reaches; the page is closed again afterwards.
inline QStringList check(LayoutRouteSweep::Stage& stage, const Subject& subject) {
    auto* tabs = qvariant_cast<MainTabController*>(stage.item(QStringLiteral("shell"))->property("controller"));
    if (!tabs) return {QStringLiteral("no shell")};
    QStringList found;
    if (subject.shellTab >= 0) {
        tabs->tabTap(subject.shellTab);
        if (!stage.waitFor(QStringLiteral("tabSlot%1").arg(subject.shellTab))) return {QStringLiteral("tab never shown")};
        if (!QuickItems::waitAtRest(stage.window)) found << QStringLiteral("never comes to rest");
        found << KeyboardReach::unreachedNow(stage.window, kPresses);
        tabs->tabTap(0);
        if (!stage.waitFor(QStringLiteral("home-screen"))) found << QStringLiteral("Home never shown again");
        return found;
    }
    QQuickItem* home = stage.item(QStringLiteral("home-screen"));
    if (!home) return {QStringLiteral("no Home page to open from")};
    LayoutRouteSweep::Stage::OpenPage open;
    QVariantMap extra;
    if (subject.libraryTab >= 0) extra.insert(QStringLiteral("initialTabIndex"), subject.libraryTab);
    const QString refused = stage.openPage(subject.route, home, open, extra);
    if (!refused.isEmpty()) found << refused;
    else if (!QuickItems::waitAtRest(stage.window)) found << QStringLiteral("never comes to rest");
    else {
        // The walk starts in the page it judges (or the popup it opened): focus left in the page
        // closed before would start it there, in a list that ends at the bottom bar.
        const auto startInPage = [&] {
            bool inPageOrPopup = false;
            for (QQuickItem* p = stage.window->activeFocusItem(); p && !inPageOrPopup; p = p->parentItem())
                inPageOrPopup = p == open.page || p->inherits("QQuickPopupItem");
            if (!inPageOrPopup && open.page) open.page->forceActiveFocus(Qt::OtherFocusReason);
        };
        // A section that comes late builds its lane anew, and a walk through it loses its stop:
        // the page is walked once what it offers holds still, and once more if it still moved.
        const auto holdsStill = [&] {
            QStringList last;
            int same = 0;
            (void)QTest::qWaitFor([&] {
                if (!QuickItems::waitForFrame(stage.window)) return true;
                QStringList now;
                for (const KeyboardReach::Pressable& p : KeyboardReach::pressables(stage.window)) now << p.name;
                same = now == last ? same + 1 : 0;
                last = now;
                return same >= 10;
            }, 10'000);
        };
        holdsStill();
        startInPage();
        QStringList missed = KeyboardReach::unreachedNow(stage.window, kPresses);
        if (!missed.isEmpty()) {
            holdsStill();
            startInPage();
            missed = KeyboardReach::unreachedNow(stage.window, kPresses);
        }
        found << missed;
    }
    const QString stays = stage.closePage(open);
    if (!stays.isEmpty()) found << stays;
    return found;
}

// One slice over the language and size of the current data row.
inline void run(int slice, int slices) {
    QFETCH(QString, language);
    QFETCH(QSize, size);
    LayoutRouteSweep::Stage stage;
    QVERIFY(stage.start(language, size));
    QVERIFY(stage.item(QStringLiteral("shell")));
    stage.window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(stage.window));
    LayoutRouteSweep::WarningsAsFindings warnings;
    QStringList unexpected;
    for (const Subject& subject : subjects(slice, slices)) {
        QStringList found = check(stage, subject);
        found << warnings.take();
        const QString where = QStringLiteral("%1 (%2 %3)").arg(subject.name(), language, LayoutRouteSweep::sizeName(size));
        qInfo().noquote() << "[keys]" << where << (found.isEmpty() ? QStringLiteral("every press reached")
                                                                 : QStringLiteral("not reached: ") + found.join(QLatin1String(", ")));
        if (!found.isEmpty()) unexpected << where + QStringLiteral(": ") + found.join(QLatin1String(", "));
    }
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
}

}  // namespace KeyboardReachSweep
