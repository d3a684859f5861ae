#include "../../features/apple_music/apple_music_section_screen_stage.h"
#include "layout_check.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include <QQuickItem>
#include <QtTest>

// The layout check over the Apple Music section's four tabs with their lanes
// and rows, which the route sweep never reaches (it opens the section with no
// catalogue behind it): each tab, signed in over the loopback catalogue, at
// rest in the app's own window, mirrored in Arabic.
class TestScreenLayoutAppleMusicTabs : public QObject {
    Q_OBJECT
private slots:
    void tabsLieClear_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void tabsLieClear() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        AppleMusicSectionScreenStage s;
        s.shellQml = QmlScreenStage::mirroringShellWindow(0);
        s.useLanguage(language);
        QVERIFY(s.start());
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openSignedIn(FakeAppleMusic::loginReply("dev-token", "user-token", "1.0.3")));
        // What shows each tab has drawn its rows, and the list it scrolls (none: it fits).
        const QStringList shownBy{"am-card-home_hot_song-0", "am-rank-tile-0", "am-genre-0", "am-library-entry-0"};
        const QStringList lists{"am-home-list", "am-ranking-list", "am-genres-list", ""};
        QStringList wrong;
        const auto judge = [&](int tab, const QString& where) {
            QQuickItem* page = s.item("apple-music-page");
            const QStringList moved = LayoutCheck::restWithin(s.window, page);
            const QStringList found = moved.isEmpty() ? LayoutRules::findings(LayoutCheck::read(s.window, page))
                                                      : QStringList{QStringLiteral("never comes to rest: ") + moved.mid(0, 3).join("; ")};
            (void)s.shot(QStringLiteral("layout_apple_music_tab_%1_%2_%3").arg(tab).arg(where, suffix));
            for (const QString& f : found) wrong << QStringLiteral("tab %1 (%2): %3").arg(tab).arg(where, f);
        };
        for (int tab = 0; tab < shownBy.size(); ++tab) {
            QVERIFY(s.pressUntil(QStringLiteral("am-tab-%1").arg(tab), [&] {
                return s.section()->currentTab() == tab && QuickItems::findVisible(s.item("apple-music-page"), shownBy[tab]);
            }));
            judge(tab, "top");
            // Its lanes further down, as a flick to its end shows them.
            if (QQuickItem* list = lists[tab].isEmpty() ? nullptr : s.item(lists[tab])) {
                list->setProperty("contentY", qMax(0.0, list->property("contentHeight").toDouble() - list->height()));
                judge(tab, "end");
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }
};

QTEST_MAIN(TestScreenLayoutAppleMusicTabs)
#include "tst_screen_layout_apple_music_tabs.moc"
