#include "drawn_pixels.h"
#include "generated/l10n/message_catalogue.h"
#include "layout_route_sweep.h"
#include "presentation/shell/main_tab_controller.h"
#include "providers/locale_provider.h"
#include <QHash>
#include <memory>

namespace {
// A main page, the tab it shows, and the items each of its tabs shows its content in.
struct OpenPage {
    const char* name;
    int shellTab;          // the shell's tab it is in
    const char* route;     // pushed from Home, or empty for the shell tab's own page
    const char* page;      // the page's item, for a shell tab's page
    int tab;               // the page's tab shown, or -1 for a page without tabs
    const char* contents;  // the items its tabs show, in the tabs' order, space-separated
};
const char kLibraryTabs[] =
    "library-overview-tab library-songs-tab library-albums-tab library-artists-tab library-genres-tab library-sources-tab";
const OpenPage kPages[] = {
    {"Library All", 0, "MusicManagementPage", "", 0, kLibraryTabs},
    {"Library Songs", 0, "MusicManagementPage", "", 1, kLibraryTabs},
    {"Library Albums", 0, "MusicManagementPage", "", 2, kLibraryTabs},
    {"Library Artists", 0, "MusicManagementPage", "", 3, kLibraryTabs},
    {"Library Genres", 0, "MusicManagementPage", "", 4, kLibraryTabs},
    {"Library Sources", 0, "MusicManagementPage", "", 5, kLibraryTabs},
    {"Search results Albums", 3, "", "searchResultsPage", 1, "searchResultsSongs searchResultsAlbums searchResultsArtists"},
    {"Settings", 4, "", "settingsScreen", -1, ""},
    {"NetEase Ranking", 0, "NetEaseMusicPage", "", 2, ""},
};
const char* const kSwitches[][2] = {{"en", "ar"}, {"ar", "en"}};

// The texts the app shows below `from`, through visible items; what the user typed in a field is theirs.
QStringList shownTexts(QQuickItem* from) {
    QStringList out;
    if (!from || !from->isVisible() || from->opacity() == 0) return out;
    const bool typed = (from->inherits("QQuickTextInput") || from->inherits("QQuickTextEdit")) && !from->property("readOnly").toBool();
    const QVariant text = from->property("text");
    if (!typed && text.typeId() == QMetaType::QString && !text.toString().trimmed().isEmpty()) out << text.toString();
    for (QQuickItem* child : from->childItems()) out << shownTexts(child);
    return out;
}

// The shown texts that are the old language's catalogue text of a key the new language words otherwise.
QStringList leftInOldLanguage(const QStringList& texts, const QString& from, const QString& to) {
    QHash<QString, int> keys;
    for (int key = 0; key < MessageCatalogue::keyCount(); ++key) {
        const QString text = MessageCatalogue::ownText(from, key);
        if (!text.isEmpty() && !keys.contains(text)) keys.insert(text, key);
    }
    QStringList out;
    for (const QString& text : texts) {
        const auto key = keys.constFind(text);
        if (key == keys.constEnd()) continue;
        const QString now = MessageCatalogue::ownText(to, key.value());
        if (!now.isEmpty() && now != text) out << text;
    }
    return out;
}

QList<QQuickItem*> tabBars(QQuickItem* from) {
    QList<QQuickItem*> out;
    if (!from || !from->isVisible()) return out;
    if (from->inherits("QQuickTabBar")) return {from};
    for (QQuickItem* child : from->childItems()) out << tabBars(child);
    return out;
}

QList<QQuickItem*> buttonsOf(QQuickItem* bar) {
    QList<QQuickItem*> out;
    const int count = bar->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        QQuickItem* button = nullptr;
        QMetaObject::invokeMethod(bar, "itemAt", Q_RETURN_ARG(QQuickItem*, button), Q_ARG(int, i));
        out << button;
    }
    return out;
}
}  // namespace

// A language switched live, with a main page open in another tab of the shell,
// redraws the page as a fresh start in that language draws it: its tabs there,
// mirrored with the page, the selected one the one whose content shows, and no
// text left in the old language.
class TestScreenLiveLanguage : public QObject {
    Q_OBJECT
    std::unique_ptr<LayoutRouteSweep::Stage> m_stage;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<LayoutRouteSweep::Stage>();
        QVERIFY(m_stage->start(QStringLiteral("en"), QSize(720, 900)));
    }
    void cleanupTestCase() { m_stage.reset(); }

    void thePageRedrawsInTheNewLanguage_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(720, 900), QSize(1440, 900)})
            for (const auto& languages : kSwitches)
                for (int p = 0; p < int(std::size(kPages)); ++p)
                    QTest::addRow("%s, %s to %s, %dx%d", kPages[p].name, languages[0], languages[1], size.width(), size.height())
                        << p << QString::fromLatin1(languages[0]) << QString::fromLatin1(languages[1]) << size;
    }
    void thePageRedrawsInTheNewLanguage() {
        QFETCH(int, page);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QSize, size);
        const OpenPage& row = kPages[page];
        LayoutRouteSweep::Stage& s = *m_stage;
        QVERIFY(s.resizeTo(size));
        LocaleProvider& locale = s.screen.app().localeProvider();
        auto* tabs = qvariant_cast<MainTabController*>(s.item(QStringLiteral("shell"))->property("controller"));
        QVERIFY(tabs);
        locale.setLanguageTag(from);
        tabs->tabTap(0);
        QVERIFY(s.waitFor(QStringLiteral("home-screen")));

        // Opened in the first language, as a user opens it.
        LayoutRouteSweep::Stage::OpenPage open;
        QQuickItem* shown = nullptr;
        if (*row.route) {
            QVariantMap properties;
            if (row.tab >= 0 && QLatin1String(row.route) == QLatin1String("MusicManagementPage"))
                properties.insert(QStringLiteral("initialTabIndex"), row.tab);
            AppNavigator& navigator = s.screen.app().appNavigator();
            QVERIFY(QTest::qWaitFor([&] {
                return (open.pushed = navigator.push(s.item(QStringLiteral("home-screen")), QString::fromLatin1(row.route),
                                                     {{"properties", properties}})) != nullptr;
            }, 5000));
            open.page = qobject_cast<QQuickItem*>(open.pushed.data());
            open.stack = AppNavigator::nearestNavigator(open.page);
            shown = open.page;
        } else if (row.shellTab == 3) {
            shown = s.ConnectedShellStage::searchResults(QStringLiteral("Blue"));
        } else {
            tabs->tabTap(row.shellTab);
            QVERIFY(s.waitFor(QString::fromLatin1(row.page)));
            shown = s.item(QString::fromLatin1(row.page));
        }
        QVERIFY(shown);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QList<QQuickItem*> bars = tabBars(shown);
        if (row.tab >= 0) {
            // A page whose sections come from a reply draws its tabs once they are in: on a busy machine after its rest.
            QTRY_VERIFY2_WITH_TIMEOUT(!(bars = tabBars(shown)).isEmpty(), "the page shows no tabs to begin with", 20'000);
            QQuickItem* button = buttonsOf(bars.first()).value(row.tab);
            QVERIFY(button);
            QVERIFY(s.click(button->objectName()) || bars.first()->property("currentIndex").toInt() == row.tab);
            QTRY_COMPARE(bars.first()->property("currentIndex").toInt(), row.tab);
            QVERIFY(QuickItems::waitAtRest(s.window));
        }
        QStringList labelsBefore;
        for (QQuickItem* bar : bars)
            for (QQuickItem* button : buttonsOf(bar)) labelsBefore << button->property("text").toString();

        // Switched in Settings, as the user switches it, then back to the page.
        tabs->tabTap(4);
        QVERIFY(s.waitFor(QStringLiteral("settingsScreen")));
        locale.setLanguageTag(to);
        tabs->tabTap(row.shellTab);
        QVERIFY(QTest::qWaitFor([&] { return shown->isVisible(); }, 5000));
        QVERIFY(QuickItems::waitAtRest(s.window));
        const bool rtl = locale.isRightToLeft();
        const QString shot = QStringLiteral("live_language_%1_%2_to_%3_%4")
                                 .arg(QString::fromLatin1(row.name).replace(u' ', u'_'), from, to, LayoutRouteSweep::sizeName(size));
        ScreenCapture::save(s.window, shot, 0);

        QStringList faults;
        const QStringList stale = leftInOldLanguage(shownTexts(shown), from, to);
        if (!stale.isEmpty()) faults << QStringLiteral("still in the old language: ") + stale.join(QStringLiteral(" | "));
        const QList<QQuickItem*> barsAfter = tabBars(shown);
        if (row.tab >= 0 && barsAfter.isEmpty()) faults << QStringLiteral("no tabs shown");
        const QImage drawn = s.window->grabWindow();
        const QRectF windowArea(QPointF(0, 0), s.window->size());
        QStringList labelsAfter;
        for (QQuickItem* bar : barsAfter) {
            const QList<QQuickItem*> buttons = buttonsOf(bar);
            int checked = -1;
            for (int i = 0; i < buttons.size(); ++i) {
                QQuickItem* button = buttons.at(i);
                if (!button) continue;
                labelsAfter << button->property("text").toString();
                if (button->property("checked").toBool()) checked = i;
                const QRectF area = DrawnPixels::areaOf(s.window, button);
                // The first tab at least is drawn: a narrow window scrolls the others in.
                if (i == 0 && (area.isEmpty() || !windowArea.contains(area.center()) || DrawnPixels::blank(drawn, area)))
                    faults << QStringLiteral("tab %1 (%2) is not drawn").arg(i).arg(button->property("text").toString());
            }
            if (buttons.size() > 1 && buttons.at(0) && buttons.at(1)) {
                const double x0 = QuickItems::sceneCentre(buttons.at(0)).x(), x1 = QuickItems::sceneCentre(buttons.at(1)).x();
                if ((x0 > x1) != rtl) faults << QStringLiteral("the tabs do not read from the page's leading edge");
            }
            if (bar == barsAfter.first() && row.tab >= 0) {
                if (checked != row.tab) faults << QStringLiteral("tab %1 is the selected one, tab %2 shows").arg(checked).arg(row.tab);
                const QStringList contents = QString::fromLatin1(row.contents).split(u' ', Qt::SkipEmptyParts);
                for (int i = 0; i < contents.size(); ++i)
                    if ((QuickItems::findVisible(shown, contents.at(i)) != nullptr) != (i == row.tab))
                        faults << QStringLiteral("%1 is %2").arg(contents.at(i), i == row.tab ? "not shown" : "shown");
            }
        }
        if (labelsAfter.size() != labelsBefore.size())
            faults << QStringLiteral("%1 tabs before, %2 after").arg(labelsBefore.size()).arg(labelsAfter.size());

        if (open.pushed) (void)s.closePage(open);
        if (row.shellTab == 3) {
            QQuickItem* results = s.item(QStringLiteral("searchResultsPage"));
            if (results) (void)AppNavigator::maybePopNestedNavigator(AppNavigator::nearestNavigator(results));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_MAIN(TestScreenLiveLanguage)
#include "tst_screen_live_language.moc"
