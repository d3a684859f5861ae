/*
 * Tests the privacy notice in a real window, with the app's providers behind it and a launcher
 * that records addresses instead of opening them. One test maps language tags to policy addresses
 * without any window; the other walks a single notice through its labels, a picture, the Tab
 * order, and opening and leaving the policy page. The steps of that walk share one window, so each
 * relies on the state the one before left behind. `Stage` builds everything in the order the QML
 * needs and finds items by name.
 */
#include "domain/settings/privacy_policy_localization.h"
#include "focus_walk.h"
#include "my_app.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "platform/url_launcher_plugin.h"
#include "providers/locale_provider.h"
#include "qml_warning_guard.h"
#include "screen_capture.h"
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
// Records what would open in the browser.
class RecordingUrlLauncher : public UrlLauncherPlugin {
public:
    using UrlLauncherPlugin::UrlLauncherPlugin;
    QList<QUrl> opened;

protected:
    bool openExternally(const QUrl& url) override {
        // Reports success without calling the base class, so no browser starts during the test.
        opened << url;
        return true;
    }
};

const char kConsentWindow[] = R"(
    import QtQuick
    import QtQuick.Controls
    import QtQuick.Controls.Material
    import Vessany
    ApplicationWindow {
        visible: true
        locale: Qt.locale(LocaleProvider.localeName)
        LayoutMirroring.enabled: LocaleProvider.rightToLeft
        LayoutMirroring.childrenInherit: true
        Material.theme: Material.Dark
        color: ThemeProvider.pageBackgroundColor
        property QtObject dialog: PrivacyConsentDialog {}
        Component.onCompleted: dialog.open()
    }
)";

// Depth-first search through the visual tree, which also reaches popups, since they are drawn
// under the window's overlay. A hidden item is skipped with everything below it, so null means
// "not on screen" as well as "no such name"; the checks that the policy page is gone rest on that.
QQuickItem* visibleItem(QQuickItem* from, const QString& name) {
    for (auto* child : from->childItems()) {
        if (!child->isVisible()) continue;
        if (child->objectName() == name) return child;
        if (auto* found = visibleItem(child, name)) return found;
    }
    return nullptr;
}
}  // namespace

// The privacy notice: its buttons keep their whole words in every language
// and window, Tab rings each of them whole, and "View Privacy Policy" opens
// the policy page over it.
class TestScreenConsentDialog : public QObject {
    Q_OBJECT

    struct Stage {
        // Members are destroyed in reverse order: the QML root goes first, then the engine, then
        // the app, and the registry last. Keep this order, so that the QML objects go while their
        // engine and the app still exist.
        PluginRegistry registry;
        RecordingUrlLauncher* launcher = nullptr;
        std::unique_ptr<MyApp> app;
        QQmlEngine engine;
        std::unique_ptr<QObject> root;
        QQuickWindow* window = nullptr;

        bool show(const QString& language, QSize size) {
            registry.registrarFor(QStringLiteral("preferences"))->addPlugin(std::make_unique<PreferencesPlugin>());
            auto recording = std::make_unique<RecordingUrlLauncher>();
            // The registrar takes ownership in the next step, so the plain pointer is taken before
            // the move. It is only for reading `opened` and must not be deleted.
            launcher = recording.get();
            registry.registrarFor(QStringLiteral("url_launcher"))->addPlugin(std::move(recording));
            app = std::make_unique<MyApp>(registry, LocaleProvider::Locale{"en", "US"});
            // The language is set before any QML is created, so the window's locale and mirroring
            // bindings start with it. The app itself is built with en_US, whatever the row asks
            // for.
            app->localeProvider().setLanguageTag(language);
            engine.addImportPath(QStringLiteral("qrc:/"));
            QmlWarningGuard::install();
            QQmlComponent component(&engine);
            component.setData(kConsentWindow, QUrl());
            root.reset(component.create());
            window = qobject_cast<QQuickWindow*>(root.get());
            // Null when the QML fails to compile as well as when its root is not a window; the
            // component's errors are printed because the caller only sees false.
            if (!window) {
                qWarning() << component.errorString();
                return false;
            }
            window->resize(size);
            return QTest::qWaitForWindowExposed(window);
        }
        QQuickItem* item(const char* name) const { return visibleItem(window->contentItem(), name); }
    };

private slots:
    void policyLanguageAndAddress_data() {
        QTest::addColumn<QString>("languageCode");
        QTest::addColumn<QString>("address");
        QTest::newRow("German reads English") << "de" << "https://www.vessany.com?lang=en";
        QTest::newRow("Japanese reads English") << "ja" << "https://www.vessany.com?lang=en";
        QTest::newRow("Taiwan reads Chinese") << "zh_TW" << "https://www.vessany.com?lang=zh";
        QTest::newRow("Hong Kong tag") << "zh-Hant-HK" << "https://www.vessany.com?lang=zh";
    }
    void policyLanguageAndAddress() {
        QFETCH(QString, languageCode);
        QFETCH(QString, address);
        using namespace PrivacyPolicyLocalization;
        // Goes through both functions in turn: "zh_TW" is first reduced to a policy language, and
        // the address built from that ends in `lang=zh`. The second check passes a root of its
        // own, whose `/site` path is absent from the expected result.
        QCOMPARE(localizedPrivacyPolicyUri(privacyPolicyLanguage(languageCode)).toString(), address);
        // The root's own query stays; an old lang is replaced.
        QCOMPARE(localizedPrivacyPolicyUri("zh", QUrl("https://example.org/site?ref=app&lang=en")).toString(),
                 QString("https://example.org?ref=app&lang=zh"));
    }

    void buttonsKeepTheirWords_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        // Three languages by three sizes make nine rows, with Arabic covering the mirrored layout.
        for (const char* language : {"de", "en", "ar"})
            for (const QSize size : {QSize(1180, 820), QSize(420, 860), QSize(720, 520)})
                QTest::addRow("%s %dx%d", language, size.width(), size.height()) << language << size;
    }
    void buttonsKeepTheirWords() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        Stage stage;
        QVERIFY(stage.show(language, size));
        // The dialog is held in a property of the window, so it is read from there and not
        // searched for among the visual items.
        auto* dialog = stage.root->property("dialog").value<QObject*>();
        QTRY_VERIFY(dialog->property("opened").toBool());
        for (const char* name : {"privacyConsentViewPolicy", "privacyConsentDecline", "privacyConsentAgree"}) {
            QQuickItem* button = stage.item(name);
            QVERIFY2(button, name);
            auto* label = button->property("contentItem").value<QQuickItem*>();
            // Half a point is allowed for rounding: a label wanting 80.4 in a width of 80 passes,
            // one wanting 81 fails.
            QVERIFY(label);
            // Elided text is wider than the room it is given.
            QVERIFY2(label->implicitWidth() <= label->width() + 0.5,
                     qPrintable(QStringLiteral("%1: %2 > %3").arg(name).arg(label->implicitWidth()).arg(label->width())));
        }
        const QString file = QStringLiteral("consent_%1_%2x%3").arg(language).arg(size.width()).arg(size.height());
        QVERIFY(!ScreenCapture::save(stage.window, file, 400).isEmpty());

        // Tab rings each button whole, all four sides drawn, in reading order: the
        // scrolling card that holds them cuts none of it.
        auto* content = dialog->property("contentItem").value<QQuickItem*>();
        // The walk below starts from the content's parent item, so that item has to exist as well.
        QVERIFY(content && content->parentItem());
        const FocusWalk::Walk walk = FocusWalk::walk(stage.window, content->parentItem(), 8, language == u"ar");
        QStringList stops;
        for (const FocusWalk::Stop& stop : walk.stops) stops << stop.name;
        QVERIFY2(walk.faults.isEmpty(), qPrintable(walk.faults.join(u'\n')));
        // An empty fault list could also come from a walk that never reached the buttons, so the
        // two answers must be among its stops.
        QVERIFY2(stops.contains("privacyConsentDecline") && stops.contains("privacyConsentAgree"), qPrintable(stops.join(u' ')));

        // The policy page opens over the notice, in the official language nearest
        // the app's and without the withdraw action; the notice stays up, unanswered.
        QQuickItem* view = stage.item("privacyConsentViewPolicy");
        // The click goes to the button's centre in window coordinates, since the button's own
        // coordinates start at its top left corner.
        QTest::mouseClick(stage.window, Qt::LeftButton, {},
                          view->mapToScene(QPointF(view->width() / 2, view->height() / 2)).toPoint());
        QTRY_VERIFY(stage.item("privacyPolicyScreen"));
        QQuickItem* policy = stage.item("privacyPolicyScreen");
        auto* controller = policy->property("controller").value<QObject*>();
        QVERIFY(controller);
        // The page must agree with the same function the address test uses, so a German app is
        // expected to get whatever language that function gives for "de".
        QCOMPARE(controller->property("language").toString(), PrivacyPolicyLocalization::privacyPolicyLanguage(language));
        QVERIFY(!stage.item("privacyPolicyWithdraw"));
        // The page is shown inside the app: an address recorded here would mean the button had
        // gone to the browser instead.
        QVERIFY(stage.launcher->opened.isEmpty());
        QVERIFY(dialog->property("opened").toBool());
        // Back returns to the notice.
        QTest::mouseClick(stage.window, Qt::LeftButton, {},
                          stage.item("backButton")->mapToScene(QPointF(10, 10)).toPoint());
        // Leaving may take some frames, so this waits for the page to go before looking at the
        // notice again.
        QTRY_VERIFY(!stage.item("privacyPolicyScreen"));
        QVERIFY(dialog->property("opened").toBool());
    }
};

QTEST_MAIN(TestScreenConsentDialog)
#include "tst_screen_consent_dialog.moc"
