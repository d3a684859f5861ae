#include "my_app.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "presentation/shell/main_tab_controller.h"
#include "qml_screen_stage.h"
#include "screen_capture.h"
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
};

QTEST_MAIN(TestScreenShell)
#include "tst_screen_shell.moc"
