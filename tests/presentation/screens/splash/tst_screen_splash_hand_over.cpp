#include "my_app.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "presentation/app/app_root_state.h"
#include "app_window_stage.h"
#include "qml_warning_guard.h"
#include "screen_capture.h"
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The hand-over from the splash to the tab shell in the app's window over the real
// root, with a saved player: the shell is built while the intro still plays
// and swapped in as it is, and a later replace of the root does not leave it behind.
class TestScreenSplashHandOver : public QObject {
    Q_OBJECT

    static QQuickItem* shellIn(QQuickItem* navigator) {
        for (QQuickItem* child : navigator->findChildren<QQuickItem*>(QStringLiteral("mainTabView")))
            return child;
        return nullptr;
    }

    static QQuickItem* itemNamed(QQuickItem* from, const QString& name) {
        if (from->objectName() == name) return from;
        for (QQuickItem* child : from->childItems())
            if (QQuickItem* found = itemNamed(child, name)) return found;
        return nullptr;
    }

private slots:
    void theShellBuiltDuringTheIntroIsTheOneShown() {
        PluginRegistry registry;
        auto store = std::make_unique<PreferencesPlugin>();
        // Nothing answers at this address: the connect after the hand-over fails quietly.
        store->setValue("recent_devices", R"([{"name":"Den","address":"10.213.9.2","port":80,"sn":"den"}])");
        store->setValue("privacy_policy_accepted_version", 1);
        registry.registrarFor(QStringLiteral("preferences"))->addPlugin(std::move(store));
        MyApp app(registry, {"en", "US"});
        QQmlApplicationEngine engine;
        QmlWarningGuard::install();
        auto* window = loadAppWindow(engine);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* navigator = window->findChild<QQuickItem*>(QStringLiteral("rootNavigator"));
        QVERIFY(navigator);

        // Built while the splash is still the page on top, and hidden under it.
        QPointer<QQuickItem> early;
        QTRY_VERIFY_WITH_TIMEOUT((early = shellIn(navigator)), 15'000);
        auto* current = navigator->property("currentItem").value<QQuickItem*>();
        QVERIFY(current);
        QCOMPARE(current->objectName(), QStringLiteral("splashPage"));
        QVERIFY(!early->isVisible());

        QTRY_VERIFY_WITH_TIMEOUT(app.rootState().isUiReady(), 15'000);
        QCOMPARE(navigator->property("currentItem").value<QQuickItem*>(), early.data());
        QVERIFY(early->isVisible());
        QCOMPARE(early->width(), navigator->width());
        QTRY_VERIFY_WITH_TIMEOUT(itemNamed(early, QStringLiteral("home-screen")), 15'000);
        QVERIFY(!ScreenCapture::save(window, "splash_hand_over_home").isEmpty());

        // A later replace of the whole root (a failed automatic connect) builds a
        // new shell; the one built ahead goes, as one the navigator made would.
        emit app.rootState().deviceTabRequested(2);
        QTRY_VERIFY_WITH_TIMEOUT(early.isNull(), 15'000);
        QVERIFY(shellIn(navigator));
        QCOMPARE(shellIn(navigator)->property("initialIndex").toInt(), 2);
    }
};

QTEST_MAIN(TestScreenSplashHandOver)
#include "tst_screen_splash_hand_over.moc"
