#include "platform/web_view_plugin.h"
#include "web_engine_test_main.h"
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

namespace {
bool webEngineLoaded() {
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}
}  // namespace

class TestWebViewPlugin : public QObject {
    Q_OBJECT
private slots:
    // The engine is loaded by the first view, not before, and shows the page.
    void firstViewLoadsTheEngineAndThePage() {
        WebViewPlugin plugin;
        QVERIFY2(plugin.isAvailable(), "the QtWebEngine QML module is not installed");
        QQmlApplicationEngine engine;
        engine.loadData("import QtQuick\nWindow { width: 480; height: 320; visible: true; Item { objectName: \"host\"; anchors.fill: parent } }");
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* host = window->findChild<QQuickItem*>("host");
        QVERIFY(host);
        QVERIFY(!webEngineLoaded());

        QTemporaryDir dir;
        QFile page(dir.filePath("page.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><head><title>Pairing help</title></head><body>Hello</body></html>");
        page.close();
        QQuickItem* view = plugin.createView(host, QUrl::fromLocalFile(page.fileName()));
        QVERIFY(view);
        QVERIFY(webEngineLoaded());
        QCOMPARE(view->parentItem(), host);
        QCOMPARE(view->size(), host->size());
        QTRY_COMPARE_WITH_TIMEOUT(view->property("title").toString(), QStringLiteral("Pairing help"), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(view->property("loadProgress").toInt(), 100, 60000);
    }

    void noViewOutsideAQmlScene() {
        WebViewPlugin plugin;
        QQuickItem orphan;
        QCOMPARE(plugin.createView(&orphan, QUrl("about:blank")), nullptr);
        QCOMPARE(plugin.createView(nullptr, QUrl("about:blank")), nullptr);
    }
};

WEB_ENGINE_TEST_MAIN(TestWebViewPlugin)
#include "tst_web_view_plugin.moc"

