#include "platform/web_view_plugin.h"
#include "web_engine_test_main.h"
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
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

    // As root the engine starts without its sandbox, which would refuse it;
    // a user's own choice stands, and no one else's sandbox is touched.
    void sandboxOffOnlyForRoot_data() {
        QTest::addColumn<bool>("root");
        QTest::addColumn<QByteArray>("preset");  // empty: not set
        QTest::addColumn<bool>("turnedOff");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("root") << true << QByteArray() << true << QByteArray("1");
        QTest::newRow("root, the user's choice") << true << QByteArray("0") << false << QByteArray("0");
        QTest::newRow("a user") << false << QByteArray() << false << QByteArray();
    }
    void sandboxOffOnlyForRoot() {
        QFETCH(bool, root);
        QFETCH(QByteArray, preset);
        QFETCH(bool, turnedOff);
        QFETCH(QByteArray, after);
        const QByteArray kept = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
        if (preset.isEmpty()) qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        else qputenv("QTWEBENGINE_DISABLE_SANDBOX", preset);
        if (turnedOff)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[WebViewPlugin\\] running as root: .*sandbox"));
        QCOMPARE(WebViewPlugin::turnSandboxOffForRoot(root), turnedOff);
        QCOMPARE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"), !after.isEmpty());
        QCOMPARE(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), after);
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", kept);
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

