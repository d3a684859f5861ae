#include "window/scene_graph_setup.h"
#include <QOpenGLContext>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickGraphicsConfiguration>
#include <QQuickWindow>
#include <QTest>
#include <atomic>
#include <memory>

namespace {
// A window of `items` over white, shown and drawn once.
std::unique_ptr<QQuickWindow> showWindow(QQmlEngine& engine, const QByteArray& items) {
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nWindow { width: 200; height: 200; visible: true; color: \"white\"\n" + items + "\n}",
                      QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    if (!window) qWarning() << component.errorString();
    return window;
}
}  // namespace

// The program's windows (and so every test's, through the test main) are drawn
// without depth or stencil buffers: still in the order the items stack.
class TestScreenSceneGraphSetup : public QObject {
    Q_OBJECT

private slots:
    void windowsHaveNeitherDepthNorStencil() {
        QQmlEngine engine;
        auto window = showWindow(engine, {});
        QVERIFY(window);
        std::atomic<int> depth = -1, stencil = -1;
        connect(window.get(), &QQuickWindow::beforeRendering, window.get(), [&] {
            if (const QOpenGLContext* context = QOpenGLContext::currentContext()) {
                depth = context->format().depthBufferSize();
                stencil = context->format().stencilBufferSize();
            }
        }, Qt::DirectConnection);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->update();
        QTRY_VERIFY(depth != -1);
        QCOMPARE(depth.load(), 0);
        QCOMPARE(stencil.load(), 0);
        QVERIFY(!window->graphicsConfiguration().isDepthBufferEnabledFor2D());
    }

    void opaqueItemsStackAsDeclared_data() {
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<QColor>("expected");
        const QByteArray redUnder = "Rectangle { x: 20; y: 20; width: 120; height: 120; color: \"red\" }\n";
        QTest::newRow("later sibling on top")
            << redUnder + "Rectangle { x: 60; y: 60; width: 120; height: 120; color: \"blue\" }" << QColor(Qt::blue);
        QTest::newRow("z above a later sibling")
            << "Rectangle { z: 1; x: 60; y: 60; width: 120; height: 120; color: \"blue\" }\n" + redUnder
            << QColor(Qt::blue);
        QTest::newRow("child over its parent")
            << QByteArray("Rectangle { x: 20; y: 20; width: 120; height: 120; color: \"red\"\n"
                          "  Rectangle { x: 40; y: 40; width: 120; height: 120; color: \"blue\" } }")
            << QColor(Qt::blue);
        QTest::newRow("translucent over opaque")
            << redUnder + "Rectangle { x: 60; y: 60; width: 120; height: 120; color: Qt.rgba(0, 0, 1, 0.5) }"
            << QColor(127, 0, 128);
    }
    void opaqueItemsStackAsDeclared() {
        QFETCH(QByteArray, items);
        QFETCH(QColor, expected);
        QQmlEngine engine;
        auto window = showWindow(engine, items);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QColor shown = window->grabWindow().pixelColor(100, 100);  // where the two overlap
        QVERIFY2(qAbs(shown.red() - expected.red()) <= 2 && qAbs(shown.green() - expected.green()) <= 2 &&
                     qAbs(shown.blue() - expected.blue()) <= 2,
                 qPrintable(shown.name()));
    }

    // A clip on a rotated item would need the stencil buffer; a layer of the
    // item's size crops its children instead, as the Kugou category card does.
    void aRotatedItemsLayerCropsItsChildren() {
        QQmlEngine engine;
        auto window = showWindow(engine, R"(
            Rectangle {
                x: 50; y: 50; width: 100; height: 100; rotation: 30; color: "white"
                layer.enabled: true
                Rectangle { x: -100; y: -100; width: 300; height: 300; color: "red" }
            })");
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QImage image = window->grabWindow();
        QCOMPARE(image.pixelColor(100, 100), QColor(Qt::red));    // the square's centre
        QCOMPARE(image.pixelColor(52, 52), QColor(Qt::white));    // its unrotated corner, outside the tilt
        QCOMPARE(image.pixelColor(10, 100), QColor(Qt::white));   // the child's extent beyond the square
    }
};

QTEST_MAIN(TestScreenSceneGraphSetup)
#include "tst_screen_scene_graph_setup.moc"
