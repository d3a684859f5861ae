#pragma once
#include "focus_walk.h"
#include "layout_route_sweep.h"
#include "presentation/shell/main_tab_controller.h"
#include <memory>

namespace FocusWalkPages {
// A main page: a tab of the shell, or a route pushed from Home as its openers push it.
struct MainPage {
    const char* name;
    int shellTab;          // the shell's tab showing it, or -1 for a route
    const char* shows;     // the shell tab's page, or the route
    int libraryTab;        // the library's tab it opens on, or -1
};
inline const MainPage kPages[] = {
    {"Home", 0, "home-screen", -1},
    {"Library All", -1, "MusicManagementPage", 0},
    {"Library Songs", -1, "MusicManagementPage", 1},
    {"Library Albums", -1, "MusicManagementPage", 2},
    {"Library Artists", -1, "MusicManagementPage", 3},
    {"Library Genres", -1, "MusicManagementPage", 4},
    {"Library Sources", -1, "MusicManagementPage", 5},
    {"Album", -1, "AlbumSongsScreen", -1},
    {"Artist", -1, "ArtistDetailScreen", -1},
    {"Search", 3, "searchScreen", -1},
    {"Settings", 4, "settingsScreen", -1},
    {"Apple Music", -1, "AppleMusicPage", -1},
    {"Kugou", -1, "KugouMusicPage", -1},
    {"NetEase", -1, "NetEaseMusicPage", -1},
    {"QQ Music", -1, "QqMusicPage", -1},
};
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
        for (int p = 0; p < int(std::size(FocusWalkPages::kPages)); ++p) QTest::addRow("%s", FocusWalkPages::kPages[p].name) << p;
    }
    void eachTabRingsTheNextControl() {
        QFETCH(int, page);
        const QString language = this->language();
        const QSize size = this->size();
        const FocusWalkPages::MainPage& row = FocusWalkPages::kPages[page];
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
            QVERIFY(stage->waitFor(QString::fromLatin1(row.shows)));
            walked = stage->item(QString::fromLatin1(row.shows));
        } else {
            QVariantMap properties = LayoutRouteSweep::pageProperties(QString::fromLatin1(row.shows), stage->library);
            if (row.libraryTab >= 0) properties.insert(QStringLiteral("initialTabIndex"), row.libraryTab);
            AppNavigator& navigator = stage->screen.app().appNavigator();
            QQuickItem* home = stage->item(QStringLiteral("home-screen"));
            QVERIFY(QTest::qWaitFor([&] {
                return (open.pushed = navigator.push(home, QString::fromLatin1(row.shows), {{"properties", properties}})) != nullptr;
            }, 5000));
            open.page = qobject_cast<QQuickItem*>(open.pushed.data());
            open.stack = AppNavigator::nearestNavigator(open.page);
            walked = open.page;
        }
        QVERIFY(walked);
        QVERIFY(QuickItems::waitAtRest(stage->window));
        const FocusWalk::Walk walk = FocusWalk::walk(stage->window, walked, FocusWalkPages::kPresses, language == u"ar");
        const QString shot = QStringLiteral("focus_walk_%1_%2_%3").arg(QString::fromLatin1(row.name).replace(u' ', u'_'), language,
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

