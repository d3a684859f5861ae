#include "generated/l10n/qml_catalogue.h"
#include "my_app.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "fake_url_launcher.h"
#include "focus_walk.h"
#include "presentation/shell/main_tab_controller.h"
#include "providers/toast_utils.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "providers/locale_provider.h"
#include "screen_capture.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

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
