#include "my_app.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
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
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("default") << QSize(1180, 820) << "1180x820";
        QTest::newRow("narrow") << QSize(420, 860) << "420x860";
    }
    void states() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        PluginRegistry registry;
        registry.registrarFor(QStringLiteral("preferences"))->addPlugin(std::make_unique<PreferencesPlugin>());
        MyApp app(registry, {"en", "US"});
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(R"(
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
        )", QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto* window = qobject_cast<QQuickWindow*>(object.get());
        window->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        for (const char* state : {"empty", "loading", "error"}) {
            object->setProperty("state", QString::fromLatin1(state));
            QVERIFY(!ScreenCapture::save(window, QString("common_%1_%2").arg(state, suffix)).isEmpty());
        }
    }
};

QTEST_MAIN(TestScreenCommonWidgets)
#include "tst_screen_common_widgets.moc"
