/*
 * Shows one window holding the shared header and three state views, and saves a picture of it in
 * each state, once per data row of window size and suffix. The three views fill the same area, and
 * the window's `state` property decides which is visible, so a single window serves all three
 * pictures. What is checked is that the window loads and that each save returns something
 * non-empty; the pixels themselves are not compared here.
 */
#include "my_app.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "qml_screen_stage.h"
#include "screen_capture.h"
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

// Pictures of the shared header and the empty, loading and error views.
class TestScreenCommonWidgets : public QObject {
    Q_OBJECT
private slots:
    void states_data() {
        QmlScreenStage::addWindowSizes();
    }
    void states() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        QmlScreenStage stage;
        auto* window = stage.show(R"(
            import QtQuick
            import QtQuick.Controls
            import QtQuick.Controls.Material
            import Vessany
            ApplicationWindow {
                id: window
                visible: true
                Material.theme: Material.Dark
                color: ThemeProvider.pageBackgroundColor
                property string state: "empty"
                CommonAppBar { x: 16; y: 12; width: parent.width - 32 }
                Item {
                    anchors.fill: parent
                    anchors.topMargin: 64
                    EmptyStateView { anchors.fill: parent; preset: "music"; visible: window.state === "empty" }
                    LoadingStateView { anchors.fill: parent; message: "正在加载专辑列表..."; visible: window.state === "loading" }
                    ErrorStateView { anchors.fill: parent; title: "加载失败"; message: "The player did not answer."; visible: window.state === "error" }
                }
            }
        )", size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QObject* object = stage.window();
        for (const char* state : {"empty", "loading", "error"}) {
            // The `visible` bindings in the QML compare against these exact words. A state with no
            // matching view would still be saved, as a picture of the header alone.
            object->setProperty("state", QString::fromLatin1(state));
            QVERIFY(!ScreenCapture::save(window, QString("common_%1_%2").arg(state, suffix)).isEmpty());
        }
    }
};

QTEST_MAIN(TestScreenCommonWidgets)
#include "tst_screen_common_widgets.moc"
