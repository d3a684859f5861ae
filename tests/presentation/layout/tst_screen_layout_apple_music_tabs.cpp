#include "../../features/apple_music/apple_music_section_screen_stage.h"
#include "apple_music_section_opener.h"
#include "drawn_pixels.h"
#include "layout_check.h"
#include "layout_route_sweep.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include <QQuickItem>
#include <QtTest>

// The layout check over the Apple Music section's four tabs with their lanes
// and rows, which the route sweep never reaches (it opens the section with no
// catalogue behind it): the hub's panel that asks to sign in, each tab signed
// in over the loopback catalogue, then the hub's tab signed in, at rest in the
// app's own window, mirrored in Arabic.
class TestScreenLayoutAppleMusicTabs : public QObject {
    Q_OBJECT
private slots:
    void tabsLieClear_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void tabsLieClear() { judgeTabs(); }
    // The laptop's screen at 125 % to 200 % the route sweep is judged on, each ratio in a program at that ratio.
    void tabsLieClearScaled_data() { LayoutRouteSweep::addLaptopScaleRows(); }
    void tabsLieClearScaled() {
        QFETCH(qreal, ratio);
        // At 100 % the desktop rows above judge it: the time goes to the scales they do not reach.
        if (qFuzzyCompare(ratio, 1.0)) QSKIP("judged at 100 % by tabsLieClear");
        RUN_AT_RATIO(ratio);
        judgeTabs();
    }

private:
    // Each tab in the language and window of the current row, at its top, wheeled to its end and flicked there.
    static void judgeTabs() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        AppleMusicSectionScreenStage s;
        s.shellQml = QmlScreenStage::mirroringShellWindow(0);
        s.useLanguage(language);
        QVERIFY(s.start());
        QVERIFY(s.resizeTo(size));
        QStringList wrong;
        const auto judgePage = [&](const QString& pageName, const QString& where, const QString& shot) {
            QQuickItem* page = s.item(pageName);
            const QStringList moved = LayoutCheck::restWithin(s.window, page);
            const QStringList found = moved.isEmpty() ? LayoutRules::findings(LayoutCheck::read(s.window, page))
                                                      : QStringList{QStringLiteral("never comes to rest: ") + moved.mid(0, 3).join("; ")};
            (void)s.shot(QStringLiteral("layout_apple_music_%1_%2").arg(shot, suffix));
            for (const QString& f : found) wrong << QStringLiteral("%1: %2").arg(where, f);
        };
        // First the hub's panel that asks to sign in, as the user meets it: its button whole at rest,
        // above the shell's mini player, not only once a scroll has slid the chrome away.
        QVERIFY(AppleMusicSectionOpener::openSignInPanel(s));
        judgePage("favorites-screen", "the hub's sign-in panel", "sign_in");
        if (const QString cut = LayoutCheck::notWhole(s.window, s.item("favorites-panel-retry")); !cut.isEmpty())
            wrong << QStringLiteral("the hub's sign-in panel: its button at rest %1").arg(cut);
        QVERIFY(AppleMusicSectionOpener::signInFromPanel(s, FakeAppleMusic::loginReply("dev-token", "user-token", "1.0.3")));
        // What shows each tab has drawn its rows, and the list it scrolls.
        const QStringList shownBy{"am-card-home_hot_song-0", "am-rank-tile-0", "am-genre-0", "am-library-entry-0"};
        const QStringList lists{"am-home-list", "am-ranking-list", "am-genres-list", "am-library-tab"};
        const auto judge = [&](int tab, const QString& where) {
            judgePage("apple-music-page", QStringLiteral("tab %1 (%2)").arg(tab).arg(where), QStringLiteral("tab_%1_%2").arg(tab).arg(where));
        };
        // Its lists wheeled to their ends as a user scrolls them, as the route sweep wheels every page's;
        // the tab's own, not those of the tabs beside it out of sight.
        const QStringList tabItems{"am-home-tab", "am-ranking-tab", "am-genres-tab", "am-library-tab"};
        const auto wheeled = [&](int tab) {
            for (const QString& f : LayoutCheck::scrolledToEnd(s.window, s.item(tabItems[tab])))
                wrong << QStringLiteral("tab %1 (wheeled): %2").arg(tab).arg(f);
        };
        for (int tab = 0; tab < shownBy.size(); ++tab) {
            QVERIFY(s.pressUntil(QStringLiteral("am-tab-%1").arg(tab), [&] {
                return s.section()->currentTab() == tab && QuickItems::findVisible(s.item("apple-music-page"), shownBy[tab]);
            }));
            judge(tab, "top");
            wheeled(tab);
            // Its lanes further down, as a flick to its end shows them (a list that fits has no end of its own).
            QQuickItem* list = s.item(lists[tab]);
            if (list && list->property("contentHeight").toDouble() > list->height() + 1) {
                list->setProperty("contentY", list->property("contentHeight").toDouble() - list->height());
                judge(tab, "end");
            }
        }
        // Back on the hub, whose Apple Music tab now leads into the section over its sections.
        QVERIFY(s.pressUntil("am-back", [&] {
            const QQuickItem* entry = s.item("favorites-entry-card");
            return entry && entry->isVisible() && !s.item("apple-music-page");
        }));
        judgePage("favorites-screen", "the hub's Apple Music tab", "hub_tab");
        for (const QString& f : LayoutCheck::scrolledToEnd(s.window, s.item("favorites-screen")))
            wrong << QStringLiteral("the hub's Apple Music tab (wheeled): %1").arg(f);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }
};

QTEST_MAIN(TestScreenLayoutAppleMusicTabs)
#include "tst_screen_layout_apple_music_tabs.moc"
