#include "generated/l10n/qml_catalogue.h"
#include "my_app.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "fake_url_launcher.h"
#include "focus_walk.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/navigation/bottom_bar_behavior.h"
#include "presentation/shell/main_tab_controller.h"
#include "providers/toast_utils.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "providers/locale_provider.h"
#include "screen_capture.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

// Pictures of the tab shell on each tab and with the chrome hidden, at the
// default window size and a narrow one.
class TestScreenShell : public QObject {
    Q_OBJECT
private slots:
    void shellStates_data() {
        QmlScreenStage::addWindowSizes();
    }
    void shellStates() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        QmlScreenStage stage;
        auto* window = stage.show(QmlScreenStage::kShellWindow, size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QObject* object = stage.window();
        auto* shell = object->findChild<QQuickItem*>("shell");
        QVERIFY(shell);
        auto* controller = qvariant_cast<MainTabController*>(shell->property("controller"));
        QVERIFY(controller);
        // A network player in use, so the Device tab keeps its chrome.
        controller->deviceStateChanged(true, false, false, DeviceEndpointIdentity("mdns", "127.0.0.7", 8080, "SN1"));

        const QStringList names{"home", "discover", "device", "search", "settings"};
        for (int page = 0; page < 5; ++page) {
            controller->tabTap(page);
            QCOMPARE(controller->currentIndex(), page);
            QVERIFY(!ScreenCapture::save(window, "shell_" + names[page] + "_" + suffix).isEmpty());
        }
        controller->tabTap(0);
        controller->setChromeValue(0);  // as after scrolling down a long list
        QVERIFY(!ScreenCapture::save(window, "shell_chrome_hidden_" + suffix).isEmpty());
    }

    // The panel of mini player and tabs floats over the page: what scrolls
    // beneath it never shows through, down to the narrowest window.
    void chromeHidesWhatScrollsBeneath_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void chromeHidesWhatScrollsBeneath() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        QmlScreenStage stage;
        stage.app().localeProvider().setLanguageTag(language);
        QQuickWindow* window = stage.show(QmlScreenStage::mirroringShellWindow(4), size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QQuickItem* content = window->contentItem();
        QQuickItem* scroller = nullptr;
        QTRY_VERIFY((scroller = QuickItems::findVisible(content, "settingsScroller")));
        QQuickItem* panel = QuickItems::findVisible(content, "bottom-chrome-combined-shell");
        QVERIFY(panel && panel->isVisible());
        auto* controller = qvariant_cast<MainTabController*>(QuickItems::findVisible(content, "shell")->property("controller"));
        QVERIFY(controller);
        QVERIFY(QuickItems::waitAtRest(window));

        // The settings rows pushed down under the panel, by two amounts: the panel's pixels stay the same.
        const QRect box = panel->mapRectToScene(panel->boundingRect()).toAlignedRect().adjusted(36, 2, -36, -2);
        const auto panelAt = [&](double contentY) {
            scroller->setProperty("contentY", contentY);
            QuickItems::waitForFrame(window);
            return window->grabWindow().copy(box);
        };
        const double under = -(box.top() - 120.0);  // the first rows reach the panel's top
        const QImage first = panelAt(under);
        const QImage second = panelAt(under - 37);
        QVERIFY(!ScreenCapture::save(window, "shell_chrome_over_rows_" + suffix).isEmpty());
        QVERIFY(!first.isNull());
        QCOMPARE(first, second);
        // An empty spot of the grab handle's strip is the surface colour itself.
        const QColor spot = first.pixelColor(QPoint(24, 4));
        const QColor surface = controller->surfaceColor();
        QVERIFY2(qAbs(spot.red() - surface.red()) <= 2 && qAbs(spot.green() - surface.green()) <= 2 &&
                     qAbs(spot.blue() - surface.blue()) <= 2,
                 qPrintable(spot.name() + " over " + surface.name()));
    }

    // A page pushed over Home that asks the chrome for less (the mini player only, or nothing) gives
    // the room to itself: Home under it keeps its size and its scroll place, and takes the room
    // there is once it is on top again.
    void aCoveredPageKeepsItsSize_data() {
        QTest::addColumn<int>("behavior");
        QTest::newRow("mini player only") << int(BottomBarBehavior::MiniPlayerOnly);
        QTest::newRow("no chrome") << int(BottomBarBehavior::Hidden);
    }
    void aCoveredPageKeepsItsSize() {
        QFETCH(int, behavior);
        QmlScreenStage stage;
        QQuickWindow* window = stage.show(QmlScreenStage::kShellWindow, QSize(1180, 728));
        QVERIFY2(window, qPrintable(stage.errorString()));
        QQuickItem* content = window->contentItem();
        QQuickItem* home = nullptr;
        QTRY_VERIFY((home = QuickItems::findVisible(content, "home-screen")));
        auto* controller = qvariant_cast<MainTabController*>(QuickItems::findVisible(content, "shell")->property("controller"));
        QVERIFY(controller);
        QVERIFY(QuickItems::waitAtRest(window));
        const double before = home->height();
        // Landscape: Home ends above the chrome.
        QCOMPARE(before, 728.0 - controller->contentPadding());

        QPointer<QObject> pushed = stage.app().appNavigator().push(home, QStringLiteral("ThemeSettingsScreen"),
                                                                   {{QStringLiteral("bottomBarBehavior"), behavior}});
        QVERIFY(pushed);
        auto* page = qobject_cast<QQuickItem*>(pushed.data());
        QTRY_VERIFY(page && page->isVisible() && !home->isVisible());
        QTRY_COMPARE(controller->contentPadding(), 0.0);
        // The page on top has the room the chrome no longer takes; Home has what it had.
        QTRY_COMPARE(page->height(), 728.0);
        QCOMPARE(home->height(), before);

        QVERIFY(stage.app().appNavigator().dismissRouteExactly(AppNavigator::nearestNavigator(page), pushed.data()));
        QTRY_VERIFY(home->isVisible());
        // On top again with the chrome back, it has the room above it.
        QTRY_COMPARE(controller->contentPadding(), 728.0 - before);
        QTRY_COMPARE(home->height(), before);
    }

    // 344 px high a tab shows less than the least height its pages are laid out at: a page with no
    // view of its own moves up in the tab's frame under the wheel, to its lowest row, which then
    // shows whole above the bar.
    void aLowTabScrollsToThePagesFoot() {
        QmlScreenStage stage;
        QQuickWindow* window = stage.show(QmlScreenStage::mirroringShellWindow(4), QSize(683, 344));
        QVERIFY2(window, qPrintable(stage.errorString()));
        QQuickItem* content = window->contentItem();
        QQuickItem* settings = nullptr;
        QTRY_VERIFY((settings = QuickItems::findVisible(content, "settingsScreen")));
        QVERIFY(stage.app().appNavigator().push(settings, QStringLiteral("AppVersionScreen")));
        QQuickItem* lowest = nullptr;
        QTRY_VERIFY((lowest = QuickItems::findVisible(content, "appVersionUpdate")));
        QQuickItem* frame = QuickItems::findVisible(content, "tabFrame4");
        QVERIFY(frame);
        QVERIFY(QuickItems::waitAtRest(window));
        const QRectF shown = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
        const auto whole = [&] { return shown.contains(lowest->mapRectToScene(QRectF(0, 0, lowest->width(), lowest->height()))); };
        QVERIFY2(!whole(), "the row shows whole already: the window is not low enough to need the frame");
        const QPointF at = shown.center();
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QGuiApplication::sendEvent(window, &wheel);
            return whole();
        }()), 20'000);
        // Above the bar.
        const QRectF row = lowest->mapRectToScene(QRectF(0, 0, lowest->width(), lowest->height()));
        QQuickItem* bar = QuickItems::findVisible(content, "bottom-chrome-combined-shell");
        QVERIFY(bar);
        QVERIFY(row.bottom() <= bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height())).top() + 1);
        QVERIFY(!ScreenCapture::save(window, QStringLiteral("shell_low_tab_at_its_foot")).isEmpty());
    }

    // From Home, Tab reaches the bottom bar's tabs one by one in reading order
    // (right to left in Arabic), each with the ring; Space on Search opens it.
    void tabAndSpaceOpenASearchTab_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void tabAndSpaceOpenASearchTab() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QmlScreenStage stage;
        stage.app().localeProvider().setLanguageTag(language);
        QQuickWindow* window = stage.show(QmlScreenStage::mirroringShellWindow(0), size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QQuickItem* content = window->contentItem();
        QTRY_VERIFY(QuickItems::findVisible(content, "home-screen"));
        auto* controller = qvariant_cast<MainTabController*>(QuickItems::findVisible(content, "shell")->property("controller"));
        QVERIFY(controller);
        QVERIFY(QuickItems::waitAtRest(window));

        QStringList passed;
        QQuickItem* search = FocusWalk::tabTo(window, QStringLiteral("bottom-chrome-tab-3"), 200, &passed);
        QVERIFY2(search, qPrintable(QStringLiteral("Tab never rings the Search tab; it passed: ") + passed.join(u' ')));
        // The tabs before it came in their order, each further along the reading direction.
        const QStringList tabs = passed.filter(QStringLiteral("bottom-chrome-tab-"));
        QCOMPARE(tabs, (QStringList{"bottom-chrome-tab-0", "bottom-chrome-tab-1", "bottom-chrome-tab-2"}));
        const double previous = QuickItems::sceneCentre(QuickItems::findVisible(content, "bottom-chrome-tab-2")).x();
        const double at = QuickItems::sceneCentre(search).x();
        QVERIFY2(language == u"ar" ? at < previous : at > previous, qPrintable(QStringLiteral("%1 after %2").arg(at).arg(previous)));
        QVERIFY(!ScreenCapture::save(window, "shell_search_tab_ringed_" + QString::fromLatin1(QTest::currentDataTag())).isEmpty());

        QTest::keyClick(window, Qt::Key_Space);
        QTRY_COMPARE(controller->currentIndex(), 3);
        QTRY_VERIFY(QuickItems::findVisible(content, "searchScreen"));
    }

    // The user manual, from Home's header and from the Settings row, when no
    // browser starts: a dialog says the page could not be opened, shows its
    // address and copies it.
    void aManualNoBrowserOpensOffersItsAddress_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        QTest::newRow("home header") << 0 << "commonAppBarManual" << "en" << QSize(1440, 900);
        QTest::newRow("home header, narrow") << 0 << "commonAppBarManual" << "en" << QSize(720, 900);
        QTest::newRow("settings row") << 4 << "settings-manual" << "en" << QSize(1440, 900);
        QTest::newRow("settings row, Arabic, narrow") << 4 << "settings-manual" << "ar" << QSize(720, 900);
    }
    void aManualNoBrowserOpensOffersItsAddress() {
        QFETCH(int, tab);
        QFETCH(QString, entry);
        QFETCH(QString, language);
        QFETCH(QSize, size);
        FakeUrlLauncher* launcher = nullptr;
        QmlScreenStage stage({}, LocaleProvider::Locale{"en", "US"}, [&](PluginRegistry& registry) {
            auto fake = std::make_unique<FakeUrlLauncher>(false);  // no browser starts
            launcher = fake.get();
            registry.registrarFor(QStringLiteral("url_launcher"))->addPlugin(std::move(fake));
        });
        stage.app().localeProvider().setLanguageTag(language);
        QQuickWindow* window = stage.show(QmlScreenStage::mirroringShellWindow(tab), size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        const auto item = [&](const QString& name) { return QuickItems::findVisible(window->contentItem(), name); };
        QTRY_VERIFY(item(entry));
        QuickItems::scrollIntoView(item(entry));
        QVERIFY(QuickItems::pressWhereDrawn(window, entry));
        QTRY_COMPARE(launcher->asked.size(), 1);
        const QString address = launcher->asked.first().toString();

        QmlCatalogue& s = stage.app().catalogue();
        QTRY_VERIFY(item("appConfirmationTitle"));
        QCOMPARE(item("appConfirmationTitle")->property("text").toString(), s.message("pageOpenFailedTitle"));
        QCOMPARE(item("appConfirmationMessage")->property("text").toString(), address);
        QCOMPARE(item("appConfirmationConfirm")->property("text").toString(), s.message("copyPageAddress"));
        QVERIFY(QuickItems::waitAtRest(window));
        QVERIFY(!ScreenCapture::save(window, QStringLiteral("link_open_failed_%1_%2_%3x%4")
                                                 .arg(entry, language).arg(size.width()).arg(size.height()))
                     .isEmpty());
        QVERIFY(QuickItems::pressWhereDrawn(window, QStringLiteral("appConfirmationConfirm")));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), address);
        QTRY_VERIFY(stage.app().toasts().messages().contains(s.message("pageAddressCopied")));
        QTRY_VERIFY(!item("appConfirmationTitle"));
    }
};

QTEST_MAIN(TestScreenShell)
#include "tst_screen_shell.moc"
