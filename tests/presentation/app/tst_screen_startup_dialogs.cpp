/*
 * Runs the start-up QML in real windows and follows what is loaded, shown and closed, and when.
 * Two tests load the app's own window; the other two put a single dialog into a small window
 * written inline. Each test builds its own registry, app and engine, with the preferences plugin
 * registered before the app is created and the warning guard installed before any QML is loaded.
 * Much of what they look for happens later in the event loop, so a retrying check waits for a
 * change, while a plain check states what must hold at that very moment.
 */
#include "my_app.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "presentation/app/app_root_state.h"
#include "app_window_stage.h"
#include "qml_warning_guard.h"
#include "screen_capture.h"
#include <QQmlAbstractUrlInterceptor>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>

// The start-up dialogs in a real window over the real root: the first-run
// consent from the window's pages themselves, and each overlay dialog in its
// states; and what the first pages leave for after their first frame.
class TestScreenStartupDialogs : public QObject {
    Q_OBJECT

    // Every file the engine asks for, in order.
    struct RequestLog : QQmlAbstractUrlInterceptor {
        // Kept in full, so a failed check can print the whole list.
        QStringList urls;
        // Hands every address back unchanged: the log watches the loading without redirecting it.
        QUrl intercept(const QUrl& url, DataType) override {
            urls.append(url.toString());
            return url;
        }
        // Compares only the end of the address, so it does not matter which import path served the
        // file. The leading slash in the callers' tails makes the whole file name count.
        bool asked(const QString& tail) const {
            return std::any_of(urls.begin(), urls.end(), [&](const QString& u) { return u.endsWith(tail); });
        }
    };

    // Called before MyApp is built, as the app is handed the registry in its constructor.
    static void registerPreferences(PluginRegistry& registry) {
        registry.registrarFor(QStringLiteral("preferences"))->addPlugin(std::make_unique<PreferencesPlugin>());
    }

    // Finds an item by name whether it is visible or not; null if there is none.
    static QQuickItem* find(QQuickWindow* window, const char* name) {
        return window->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
    // Searches all objects of that name and returns the first visible item, as a popup's parts can
    // exist while it is closed. Returns null until one is shown, so callers can retry it.
    static QQuickItem* findInOverlay(QQuickWindow* window, const char* name) {
        for (QObject* o : window->findChildren<QObject*>(QString::fromLatin1(name)))
            if (auto* item = qobject_cast<QQuickItem*>(o); item && item->isVisible()) return item;
        return nullptr;
    }

private slots:
    // The first pages name the style's own module: the style-selecting
    // Controls module (its plugin and imports) and the tab shell are loaded
    // only after the pages' first frame.
    void firstPagesLeaveTheControlsModuleAndTheTabShellForLater() {
        PluginRegistry registry;
        registerPreferences(registry);
        MyApp app(registry, {"en", "US"});
        QQmlApplicationEngine engine;
        RequestLog requests;
        // Has to be in place before the window is loaded, or the first requests would be missing
        // from the log.
        engine.addUrlInterceptor(&requests);
        QmlWarningGuard::install();
        auto* window = loadAppWindow(engine);
        QVERIFY(window);
        QVERIFY(requests.asked(QStringLiteral("/SplashPage.qml")));
        QVERIFY2(!requests.asked(QStringLiteral("/QtQuick/Controls/qmldir")), qPrintable(requests.urls.join(u'\n')));
        // A plain check on purpose: a retrying one would run the event loop and could let the
        // later loading begin.
        QVERIFY(!requests.asked(QStringLiteral("/MainTabView.qml")));
        // Now the event loop runs, the first frame is drawn and the postponed part gets loaded.
        QTRY_VERIFY(requests.asked(QStringLiteral("/MainTabView.qml")));
        // No waiting here: by the time the tab shell is requested, the Controls module must have
        // been requested as well.
        QVERIFY(requests.asked(QStringLiteral("/QtQuick/Controls/qmldir")));
        // The log is declared after the engine and so is destroyed before it; the engine must not
        // keep a pointer to it.
        engine.removeUrlInterceptor(&requests);
    }

    // Follows the first run from a window without dialogs to the consent dialog, then declines
    // with a real mouse click.
    void firstRunConsentDeclineQuits() {
        PluginRegistry registry;
        registerPreferences(registry);
        MyApp app(registry, {"en", "US"});
        QQmlApplicationEngine engine;
        QmlWarningGuard::install();
        auto* window = loadAppWindow(engine);
        QVERIFY(window);
        QVERIFY(window);
        QVERIFY(find(window, "rootNavigator"));
        // Until one is wanted the root dialogs are not built: the first frame does not wait for them.
        QVERIFY(!app.rootState().isConsentDialogVisible());
        // Searches for plain objects, as a popup is not an item. Finding none proves that the
        // dialogs are not built yet, rather than built and hidden.
        QVERIFY(!window->findChild<QObject*>(QStringLiteral("privacyConsentDialog")));
        QVERIFY(!window->findChild<QObject*>(QStringLiteral("updateDialog")));
        // The state turns first; the dialog must then exist at once, which the next line checks
        // without waiting.
        QTRY_VERIFY(app.rootState().isConsentDialogVisible());
        QVERIFY(window->findChild<QObject*>(QStringLiteral("privacyConsentDialog")));
        QVERIFY(!ScreenCapture::save(window, "startup_consent_default").isEmpty());
        // The decline button is pressed in this smaller window, so the click also proves that it
        // can still be reached there.
        window->resize(720, 520);
        QVERIFY(!ScreenCapture::save(window, "startup_consent_narrow").isEmpty());

        // The decline ends the app through the consent service (QCoreApplication::quit,
        // exit code 0); without a running exec() here the quit itself is a no-op.
        QTest::ignoreMessage(QtInfoMsg, "[VevizOzuvivu] Privacy consent declined, closing the app");
        QQuickItem* decline = nullptr;
        // The assignment sits inside the condition, so each retry searches again and the pointer
        // is set once the button is visible.
        QTRY_VERIFY((decline = findInOverlay(window, "privacyConsentDecline")));
        // The centre is worked out in window coordinates from the button's current place, so the
        // click does not depend on the layout.
        const QPointF centre = decline->mapToScene(QPointF(decline->width() / 2, decline->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
        QTRY_VERIFY(!app.rootState().isConsentDialogVisible());
        // Closing the consent by declining must not count as agreement: the interface stays not
        // ready.
        QVERIFY(!app.rootState().isUiReady());
    }

    // The global dialog's wiring as in the window: a tap on the card does
    // nothing, a tap outside reports a dismissal, and the state shows it again.
    void connectingDialogClosesOnlyOnATapOutside() {
        PluginRegistry registry;
        registerPreferences(registry);
        MyApp app(registry, {"en", "US"});
        QQmlEngine engine;
        QmlWarningGuard::install();
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        // wanted stands for the app's state and dismissals counts only closes that the user
        // caused. onClosed adds one while wanted is still true, then sets it to false. A close
        // that comes from wanted turning false finds it false already and is not counted.
        component.setData(R"(
            import QtQuick
            import QtQuick.Controls
            import Vessany
            ApplicationWindow {
                width: 800; height: 600; visible: true
                property int dismissals: 0
                property bool wanted: true
                property QtObject dialog: DeviceConnectingDialog {
                    visible: wanted
                    closePolicy: Popup.CloseOnPressOutside
                    onClosed: if (wanted) { dismissals++; wanted = false }
                }
            }
        )", QUrl(QStringLiteral("qrc:/Vessany/tst.qml")));
        // Destroyed before the component, engine and app above, which its objects depend on.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto* window = qobject_cast<QQuickWindow*>(root.get());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QObject* dialog = root->property("dialog").value<QObject*>();
        QTRY_VERIFY(dialog->property("opened").toBool());
        // The middle of the 800 by 600 window, where the card lies.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(400, 300));
        QVERIFY(dialog->property("opened").toBool());  // a close would start from the tap itself
        QCOMPARE(root->property("dismissals").toInt(), 0);
        // Near the top left corner, clear of the card, so the popup's close policy applies.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(40, 40));
        // The count changes only in onClosed, after the dialog has fully closed, so it has to be
        // waited for.
        QTRY_COMPARE(root->property("dismissals").toInt(), 1);
        QTRY_VERIFY(!dialog->property("visible").toBool());
        // Works because onClosed had put wanted back to false: setting true over true would be no
        // change, and the dialog would stay closed.
        root->setProperty("wanted", true);
        QTRY_VERIFY(dialog->property("visible").toBool());
        root->setProperty("wanted", false);
        QTRY_VERIFY(!dialog->property("visible").toBool());
        // Still 1: the second close came from the state, not from a tap.
        QCOMPARE(root->property("dismissals").toInt(), 1);
    }

    // The name becomes part of the capture's file name; the qml is the declaration put into the
    // window template below.
    void overlayDialogs_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("qml");
        QTest::newRow("connecting_default") << "connecting_default" << "ConnectingDialog {}";
        QTest::newRow("connecting_long") << "connecting_long"
                                         << "ConnectingDialog { message: 'Connecting to the player in the living "
                                            "room upstairs, next to the record shelf and the window' }";
        QTest::newRow("device_connecting") << "device_connecting" << "DeviceConnectingDialog {}";
        // The parentheses around the object make QML read it as a value; bare braces would be
        // taken for a block of script.
        QTest::newRow("update_optional")
            << "update_optional"
            << "UpdateDialog { versionData: ({version: '2.1.0', notes: ['修复连接问题'], notesEn: "
               "['Faster connection to players', 'Fixes for the library on large disks', 'New equaliser presets']}) }";
        // Brings notes but no notesEn, although the app runs in English, so the dialog has to cope
        // without the English list.
        QTest::newRow("update_forced_no_entry")
            << "update_forced_no_entry" << "UpdateDialog { forced: true; versionData: ({version: '3.0.0', notes: ['必须更新']}) }";
        QTest::newRow("failure_sheet") << "failure_sheet"
                                       << "ConnectionFailureSheet { description: S.deviceConnectionFailed }";
        QTest::newRow("confirmation") << "confirmation"
                                      << "AppConfirmationDialog { title: 'Profile name already exists'; message: "
                                         "'Replace the saved profile \"Living room\"?'; confirmLabel: 'Replace profile'; "
                                         "confirmationKind: AppConfirmationDialog.Destructive }";
    }
    // Shows one dialog per row, captures it at the full size and again after the window has
    // shrunk.
    void overlayDialogs() {
        QFETCH(QString, name);
        QFETCH(QString, qml);
        PluginRegistry registry;
        registerPreferences(registry);
        MyApp app(registry, {"en", "US"});
        QQmlEngine engine;
        QmlWarningGuard::install();
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        // The row's declaration replaces %1, the template's only placeholder. The property is a
        // QtObject because a popup is not an item, and open() waits for completion so that the
        // window and the dialog are both built.
        component.setData(QStringLiteral(R"(
            import QtQuick
            import QtQuick.Controls
            import QtQuick.Controls.Material
            import Vessany
            ApplicationWindow {
                width: 1180; height: 820; visible: true
                color: "#0E0F13"
                Material.theme: Material.Dark
                property QtObject dialog: %1
                Component.onCompleted: dialog.open()
            }
        )").arg(qml).toUtf8(), QUrl(QStringLiteral("qrc:/Vessany/tst.qml")));
        std::unique_ptr<QObject> root(component.create());
        // A mistake in a row's declaration shows up here, with the QML error text as the message.
        QVERIFY2(root, qPrintable(component.errorString()));
        auto* window = qobject_cast<QQuickWindow*>(root.get());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The suffixes keep the two sizes apart: "confirmation" gives confirmation_default and
        // confirmation_narrow.
        QVERIFY(!ScreenCapture::save(window, name + "_default", 600).isEmpty());
        window->resize(720, 520);
        QVERIFY(!ScreenCapture::save(window, name + "_narrow", 400).isEmpty());
        auto* dialog = root->property("dialog").value<QObject*>();
        // Checked last, so the dialog must have stayed open through the resize and both captures.
        QVERIFY(dialog && dialog->property("visible").toBool());
    }
};

QTEST_MAIN(TestScreenStartupDialogs)
#include "tst_screen_startup_dialogs.moc"
