#include "connected_shell_stage.h"
#include "fake_current_device.h"
#include "data/repositories/search_history_repository.h"
#include "data/services/device_api/api_service.h"
#include "fake_player.h"
#include "layout_check.h"
#include "my_app.h"
#include "presentation/screens/search/search_screen_controller.h"
#include "presentation/shell/main_tab_controller.h"
#include "providers/theme_provider.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
void clickTabItem(QQuickWindow* window, QQuickItem* item) {
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

QQuickItem* findTabItem(QQuickItem* root, const QString& name) {
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findTabItem(child, name)) return found;
    return nullptr;
}

void type(QQuickWindow* window, const QString& text) {
    for (const QChar c : text) QTest::keyClick(window, c.toLatin1());
}

// What runs in a tab's page at the moment its slot has built it.
class AnimationsAtLoad : public QObject {
    Q_OBJECT
public:
    explicit AnimationsAtLoad(QObject* slot) : m_slot(slot) { connect(slot, SIGNAL(loaded()), this, SLOT(record())); }
    bool loaded = false;
    QStringList running;
public slots:
    void record() {
        loaded = true;
        running = QuickItems::runningAnimations(m_slot->property("item").value<QObject*>());
    }

private:
    QObject* m_slot;
};
}  // namespace

// The Search tab in the real shell over a loopback player: typing a keyword
// and pressing Enter opens the results and sends the player's song search;
// pictures of the tab empty, with history and while typing.
class TestScreenSearchTab : public QObject {
    Q_OBJECT
private slots:
    void searchFromTheTab_data() {
        QmlScreenStage::addWindowSizes();
    }
    void searchFromTheTab() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        FakePlayer player;
        QVERIFY(player.start());  // a free address: tests run side by side
        player.setDefaultReply(FakeReply::json(R"({"code":200,"data":[]})"));

        FakeCurrentDevice device;  // outlives the app, whose transport reads it
        QmlScreenStage stage;
        MyApp& app = stage.app();
        app.themeProvider().setTheme(ThemeProvider::AppTheme::Blue);
        app.searchHistoryRepository().initialize();
        app.searchHistoryRepository().clearAllSearchHistory();  // the test home outlives a run
        // The transport reads the current player from a stand-in session.
        app.api().setCurrentDeviceSource(&device);
        device.setPlayer(QStringLiteral("Den"), player.host(), FakePlayer::kHttpPort, QStringLiteral("SN-S"));
        auto* window = stage.show(QmlScreenStage::kShellWindow, size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QObject* object = stage.window();
        auto* shell = findTabItem(window->contentItem(), "shell");
        auto* tabs = qvariant_cast<MainTabController*>(shell->property("controller"));
        tabs->deviceStateChanged(true, false, false, DeviceEndpointIdentity("mdns", player.host(), 5000, "SN-S"));
        tabs->tabTap(3);

        QQuickItem* screen = nullptr;
        QTRY_VERIFY((screen = findTabItem(window->contentItem(), "searchScreen")));
        auto* controller = qvariant_cast<SearchScreenController*>(screen->property("controller"));
        QVERIFY(controller);
        QTRY_VERIFY(findTabItem(window->contentItem(), "searchEmptyView")->isVisible());
        // Shown, the tab puts its field in focus and stays out of search mode.
        auto* field = findTabItem(window->contentItem(), "searchField");
        QTRY_VERIFY(field->hasActiveFocus());
        QVERIFY(!controller->isSearchMode());
        QVERIFY(findTabItem(window->contentItem(), "searchHint")->isVisible());
        QVERIFY(!ScreenCapture::save(window, "search_tab_empty_" + suffix).isEmpty());

        clickTabItem(window, findTabItem(window->contentItem(), "searchBoxTapArea"));
        QVERIFY(controller->isSearchMode());
        QTRY_VERIFY(field->hasActiveFocus());
        type(window, "C++ & R&B");
        QCOMPARE(field->property("text").toString(), QString("C++ & R&B"));
        QVERIFY(!ScreenCapture::save(window, "search_tab_searching_" + suffix).isEmpty());

        QTest::keyClick(window, Qt::Key_Return);
        QVERIFY(player.waitForRequest("/search/music/single"));
        // The same route also carries the player's streaming lane (source=spotify).
        const auto localSearches = [&] {
            QList<RecordedRequest> local;
            for (const RecordedRequest& r : player.requests("/search/music/single"))
                if (r.queryValue("source") == QLatin1String("local")) local << r;
            return local;
        };
        QTRY_COMPARE(localSearches().size(), 1);
        const RecordedRequest request = localSearches().first();
        QVERIFY2(request.rawTarget.contains("keyword=C%2B%2B%20%26%20R%26B"), request.rawTarget.constData());
        QCOMPARE(request.queryValue("source"), QString("local"));
        QCOMPARE(request.queryValue("offset"), QString("0"));
        QCOMPARE(request.queryValue("limit"), QString("10"));
        QVERIFY(!controller->isSearchMode());
        QQuickItem* results = nullptr;
        QTRY_VERIFY((results = findTabItem(window->contentItem(), "searchResultsPage")));
        QTRY_VERIFY(results->isVisible());
        QCOMPARE(findTabItem(window->contentItem(), "searchResultsField")->property("text").toString(), QString("C++ & R&B"));

        // Back to the tab: the keyword tops the history.
        app.searchHistoryRepository().addSearchHistory("Kind of Blue");
        clickTabItem(window, findTabItem(window->contentItem(), "searchResultsBack"));
        QTRY_VERIFY(!findTabItem(window->contentItem(), "searchResultsPage"));
        QTRY_COMPARE(controller->history().value(0), QString("Kind of Blue"));
        QVERIFY(controller->history().contains("C++ & R&B"));
        QTRY_VERIFY(findTabItem(window->contentItem(), "searchHistoryList")->isVisible());
        // Back from a submitted search the field has the focus again, still out of search mode.
        QTRY_VERIFY(field->hasActiveFocus());
        QVERIFY(!controller->isSearchMode());
        if (suffix.startsWith("420")) app.themeProvider().setTheme(ThemeProvider::AppTheme::White);
        QVERIFY(!ScreenCapture::save(window, "search_tab_history_" + suffix).isEmpty());

        // A key typed into the focused field enters search mode with it.
        type(window, "J");
        QTRY_VERIFY(controller->isSearchMode());
        QCOMPARE(field->property("text").toString(), QString("J"));
        QTRY_VERIFY(findTabItem(window->contentItem(), "searchCancel")->isVisible());
        clickTabItem(window, findTabItem(window->contentItem(), "searchCancel"));
        QTRY_VERIFY(!controller->isSearchMode());

        // A blank submit stays in search mode and sends nothing more.
        clickTabItem(window, findTabItem(window->contentItem(), "searchBoxTapArea"));
        QTRY_VERIFY(field->hasActiveFocus());
        type(window, "   ");
        QTest::keyClick(window, Qt::Key_Return);
        QVERIFY(controller->isSearchMode());
        QCOMPARE(localSearches().size(), 1);
    }

    // The tab's history is read from local storage at once: opening the tab for the first
    // time from its button animates nothing on the page (a spinner shown and hidden in the
    // same turn faded for a quarter of a second, the window drawing frames of nothing),
    // and once the bar's highlight has settled only the field's cursor blinks.
    void theTabOpensWithNothingMoving() {
        ConnectedShellStage s;
        QVERIFY(s.serveHandshake(QStringLiteral("SN-SEARCH-REST")));
        QVERIFY(s.showAndConnect());
        QQuickItem* slot = QuickItems::findAny(s.window->contentItem(), QStringLiteral("tabSlot3"));
        QVERIFY(slot);
        AnimationsAtLoad atLoad(slot);
        QVERIFY(s.click(QStringLiteral("bottom-chrome-tab-3")));
        QTRY_VERIFY(atLoad.loaded);
        QVERIFY2(atLoad.running.isEmpty(), qPrintable(atLoad.running.join(u", ")));
        QTRY_VERIFY(s.item(QStringLiteral("searchField"))->hasActiveFocus());
        QTRY_VERIFY2(QuickItems::runningAnimations(s.window).isEmpty(),
                     qPrintable(QuickItems::runningAnimations(s.window).join(u", ")));
    }

    // From the keyboard: the field is the box's Tab stop, and Enter in it starts
    // search mode as a press on the box does, with the field kept in focus.
    void enterInTheFieldStartsSearchMode() {
        ConnectedShellStage s;
        QVERIFY(s.serveHandshake(QStringLiteral("SN-SEARCH-KEYS")));
        QVERIFY(s.showAndConnect());
        s.window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(s.window));
        QVERIFY(s.click(QStringLiteral("bottom-chrome-tab-3")));
        QTRY_VERIFY(s.item(QStringLiteral("searchField")));
        QQuickItem* field = s.item(QStringLiteral("searchField"));
        auto* controller = qvariant_cast<SearchScreenController*>(s.item(QStringLiteral("searchScreen"))->property("controller"));
        QVERIFY(controller);
        QTRY_VERIFY(field->hasActiveFocus());
        // Round the page's stops and back to the field.
        bool away = false;
        for (int press = 0; press < 80 && !(away && field->hasActiveFocus()); ++press) {
            QTest::keyClick(s.window, Qt::Key_Tab);
            away = away || !field->hasActiveFocus();
        }
        QVERIFY2(away && field->hasActiveFocus(), "Tab never comes back to the search field");
        QVERIFY(!controller->isSearchMode());
        QTest::keyClick(s.window, Qt::Key_Return);
        QTRY_VERIFY(controller->isSearchMode());
        QTRY_VERIFY(s.item(QStringLiteral("searchCancel"))->isVisible());
        QVERIFY(field->hasActiveFocus());
    }

    // The tab reads from the page's reading side: in Arabic its title stands at the
    // right, and a Latin keyword of the history starts beside its clock at the right,
    // not across its row; in English both start at the left.
    void theTabReadsFromItsReadingSide_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void theTabReadsFromItsReadingSide() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        ConnectedShellStage s;
        s.shellQml = QmlScreenStage::mirroringShellWindow(0);
        s.useLanguage(language);
        QVERIFY(s.serveHandshake(QStringLiteral("SN-SEARCH-SIDE")));
        MyApp& app = s.screen.app();
        app.searchHistoryRepository().initialize();
        app.searchHistoryRepository().clearAllSearchHistory();
        app.searchHistoryRepository().addSearchHistory("Kind of Blue");
        QVERIFY(s.showAndConnect());
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.click(QStringLiteral("bottom-chrome-tab-3")));
        QVERIFY(s.waitFor(QStringLiteral("searchHistoryRow0")));
        QQuickItem* screen = s.item(QStringLiteral("searchScreen"));
        QVERIFY(screen);
        const QStringList moved = LayoutCheck::restWithin(s.window, screen);
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join(u'\n')));
        QVERIFY(!s.shot("search_tab_reading_side_" + suffix).isEmpty());
        const bool rightToLeft = language == u"ar";
        // Where the letters of `name` start, and the edge they should start at.
        const auto letters = [&](const QString& name) {
            QQuickItem* text = s.item(name);
            return text ? text->mapRectToScene(text->boundingRect()) : QRectF();
        };
        QQuickItem* field = s.item(QStringLiteral("searchBox"));
        QVERIFY(field);
        const QRectF column = field->mapRectToScene(QRectF(0, 0, field->width(), field->height()));
        const QRectF title = letters(QStringLiteral("searchTitle"));
        QVERIFY(!title.isEmpty());
        QVERIFY2(rightToLeft ? qAbs(title.right() - column.right()) <= 1 : qAbs(title.left() - column.left()) <= 1,
                 qPrintable(QStringLiteral("title %1..%2, field %3..%4").arg(title.left()).arg(title.right())
                                .arg(column.left()).arg(column.right())));
        QQuickItem* row = s.item(QStringLiteral("searchHistoryRow0"));
        QQuickItem* keywordText = QuickItems::findVisible(row, QStringLiteral("searchHistoryKeyword"));
        QVERIFY(keywordText);
        const QRectF keyword = keywordText->mapRectToScene(keywordText->boundingRect());
        const QRectF cell = keywordText->mapRectToScene(QRectF(0, 0, keywordText->width(), keywordText->height()));
        QVERIFY2(rightToLeft ? qAbs(keyword.right() - cell.right()) <= 1 : qAbs(keyword.left() - cell.left()) <= 1,
                 qPrintable(QStringLiteral("keyword %1..%2 in its cell %3..%4").arg(keyword.left()).arg(keyword.right())
                                .arg(cell.left()).arg(cell.right())));
        const QStringList found = LayoutRules::findings(LayoutCheck::read(s.window, screen));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

QTEST_MAIN(TestScreenSearchTab)
#include "tst_screen_search_tab.moc"
