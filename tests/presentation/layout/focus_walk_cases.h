#pragma once
#include "app_streaming_services.h"
#include "focus_walk.h"
#include "layout_route_sweep.h"
#include "presentation/shell/main_tab_controller.h"
#include <algorithm>
#include <memory>

namespace FocusWalkPages {
// A main page: a tab of the shell, or a route pushed from Home as its openers push it.
struct MainPage {
    QString name;
    int shellTab;   // the shell's tab showing it, or -1 for a route
    QString shows;  // the shell tab's page, or the route
    int libraryTab; // the library's tab it opens on, or -1
};
// The shell's own pages, then each streaming service's page its entry opens, by route.
inline QList<MainPage> pages() {
    QList<MainPage> out{
        {u"Home"_qs, 0, u"home-screen"_qs, -1},
        {u"Library All"_qs, -1, u"MusicManagementPage"_qs, 0},
        {u"Library Songs"_qs, -1, u"MusicManagementPage"_qs, 1},
        {u"Library Albums"_qs, -1, u"MusicManagementPage"_qs, 2},
        {u"Library Artists"_qs, -1, u"MusicManagementPage"_qs, 3},
        {u"Library Genres"_qs, -1, u"MusicManagementPage"_qs, 4},
        {u"Library Sources"_qs, -1, u"MusicManagementPage"_qs, 5},
        {u"Album"_qs, -1, u"AlbumSongsScreen"_qs, -1},
        {u"Artist"_qs, -1, u"ArtistDetailScreen"_qs, -1},
        {u"Search"_qs, 3, u"searchScreen"_qs, -1},
        {u"Settings"_qs, 4, u"settingsScreen"_qs, -1},
    };
    QList<MainPage> services;
    for (const StreamingServiceProfile& profile : appStreamingServices().registry.profiles())
        if (!profile.entry.pageRoute.isEmpty())
            services.append({profile.entry.pageRoute, -1, profile.entry.pageRoute, -1});
    std::sort(services.begin(), services.end(), [](const MainPage& a, const MainPage& b) { return a.shows < b.shows; });
    return out << services;
}
// Enough presses for the bar, the tabs and the first rows of a long list.
inline constexpr int kPresses = 24;

}  // namespace FocusWalkPages

// Tab through each main page: every press rings the next control where it
// stands, in reading order, until Tab comes round or leaves the page.
class FocusWalkCases : public QObject {
    Q_OBJECT

protected:
    // The language and window all its rows walk in.
    virtual QString language() const = 0;
    virtual QSize size() const = 0;

private:
    std::unique_ptr<LayoutRouteSweep::Stage> m_stage;
    QString m_language;

    LayoutRouteSweep::Stage* stageFor(const QString& language, QSize size) {
        if (m_stage && m_language == language) return m_stage.get();
        m_stage.reset();
        auto stage = std::make_unique<LayoutRouteSweep::Stage>();
        if (!stage->start(language, size)) return nullptr;
        m_stage = std::move(stage);
        m_language = language;
        return m_stage.get();
    }

private slots:
    void cleanupTestCase() { m_stage.reset(); }

    void eachTabRingsTheNextControl_data() {
        QTest::addColumn<int>("page");
        const QList<FocusWalkPages::MainPage> pages = FocusWalkPages::pages();
        for (int p = 0; p < int(pages.size()); ++p) QTest::addRow("%s", qPrintable(pages[p].name)) << p;
    }
    void eachTabRingsTheNextControl() {
        QFETCH(int, page);
        const QString language = this->language();
        const QSize size = this->size();
        const FocusWalkPages::MainPage row = FocusWalkPages::pages().at(page);
        LayoutRouteSweep::Stage* stage = stageFor(language, size);
        QVERIFY(stage);
        QVERIFY(stage->item(QStringLiteral("shell")));
        auto* tabs = qvariant_cast<MainTabController*>(stage->item(QStringLiteral("shell"))->property("controller"));
        QVERIFY(tabs);
        tabs->tabTap(row.shellTab >= 0 ? row.shellTab : 0);
        QVERIFY(stage->waitFor(QStringLiteral("home-screen")) || row.shellTab > 0);

        LayoutRouteSweep::Stage::OpenPage open;
        QQuickItem* walked = nullptr;
        if (row.shellTab >= 0) {
            QVERIFY(stage->waitFor(row.shows));
            walked = stage->item(row.shows);
        } else {
            QVariantMap properties = LayoutRouteSweep::pageProperties(row.shows, stage->library);
            if (row.libraryTab >= 0) properties.insert(QStringLiteral("initialTabIndex"), row.libraryTab);
            AppNavigator& navigator = stage->screen.app().appNavigator();
            QQuickItem* home = stage->item(QStringLiteral("home-screen"));
            QVERIFY(QTest::qWaitFor([&] {
                return (open.pushed = navigator.push(home, row.shows, {{"properties", properties}})) != nullptr;
            }, 5000));
            open.page = qobject_cast<QQuickItem*>(open.pushed.data());
            open.stack = AppNavigator::nearestNavigator(open.page);
            walked = open.page;
        }
        QVERIFY(walked);
        QVERIFY(QuickItems::waitAtRest(stage->window));
        const FocusWalk::Walk walk = FocusWalk::walk(stage->window, walked, FocusWalkPages::kPresses, language == u"ar");
        const QString shot = QStringLiteral("focus_walk_%1_%2_%3").arg(QString(row.name).replace(u' ', u'_'), language,
                                                                      LayoutRouteSweep::sizeName(size));
        ScreenCapture::save(stage->window, shot, 0);
        QStringList stops;
        for (const FocusWalk::Stop& s : walk.stops) stops << s.name;
        qInfo().noquote() << "[focus walk]" << row.name << language << "stops:" << stops.join(QStringLiteral(", "));
        if (open.pushed) {
            const QString stays = stage->closePage(open);
            QVERIFY2(stays.isEmpty(), qPrintable(stays));
        }
        QVERIFY2(!walk.stops.isEmpty(), "Tab reaches nothing on the page");
        QVERIFY2(walk.faults.isEmpty(), qPrintable(walk.faults.join(u'\n')));
    }
};

