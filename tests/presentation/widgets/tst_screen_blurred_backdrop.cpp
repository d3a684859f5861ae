#include "presentation/widgets/blurred_backdrop_painter.h"
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QTest>
#include <memory>

// The now-playing backdrop in a window as the app draws its windows: the
// picture its painter draws, the right way up, hiding the red under it; a
// fading page shows the red through in proportion.
namespace {
const QList<QColor> kPalette{QColor(32, 80, 192), QColor(32, 160, 96), QColor(192, 128, 32)};

QColor mixedOver(const QColor& under, const QColor& over, double opacity) {
    const auto channel = [&](int u, int o) { return int(std::lround(u * (1 - opacity) + o * opacity)); };
    return QColor(channel(under.red(), over.red()), channel(under.green(), over.green()),
                  channel(under.blue(), over.blue()));
}

// Keeps the vertices of the node the backdrop hands the renderer, written in
// the renderer's sync while the GUI thread waits.
class RecordedBackdrop : public BlurredBackdropPainter {
public:
    QSGGeometry::DrawingMode mode = QSGGeometry::DrawPoints;
    int indices = -1;
    QList<QPointF> positions, coords;

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override {
        QSGNode* node = BlurredBackdropPainter::updatePaintNode(old, data);
        // The software renderer's image node keeps no geometry of its own.
        if (window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) return node;
        if (const QSGGeometry* g = node ? static_cast<QSGGeometryNode*>(node)->geometry() : nullptr) {
            mode = QSGGeometry::DrawingMode(g->drawingMode());
            indices = g->indexCount();
            positions.clear();
            coords.clear();
            for (int i = 0; i < g->vertexCount(); ++i) {
                const QSGGeometry::TexturedPoint2D& v = g->vertexDataAsTexturedPoint2D()[i];
                positions << QPointF(v.x, v.y);
                coords << QPointF(v.tx, v.ty);
            }
        }
        return node;
    }
};

// > 0 one way round, < 0 the other.
double winding(const QPointF& a, const QPointF& b, const QPointF& c) {
    return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
}

bool closeTo(const QColor& got, const QColor& want) {
    return std::abs(got.red() - want.red()) <= 4 && std::abs(got.green() - want.green()) <= 4 &&
           std::abs(got.blue() - want.blue()) <= 4;
}
}  // namespace

class TestScreenBlurredBackdrop : public QObject {
    Q_OBJECT
private slots:
    void showsItsPictureOverWhatIsUnder_data() {
        QTest::addColumn<double>("pageOpacity");
        QTest::newRow("opaque page") << 1.0;
        QTest::newRow("page fading") << 0.5;
    }
    void showsItsPictureOverWhatIsUnder() {
        QFETCH(double, pageOpacity);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(QByteArray(R"(
            import QtQuick
            import Vessany
            Window {
                width: 240; height: 200; visible: true; color: "black"
                property alias pageOpacity: page.opacity
                Rectangle { anchors.fill: parent; color: "red" }
                Item {
                    id: page
                    anchors.fill: parent
                    BlurredBackdropPainter { objectName: "backdrop"; anchors.fill: parent }
                }
            })"),
                          QUrl());
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
        QVERIFY2(window, qPrintable(component.errorString()));
        auto* backdrop = window->findChild<BlurredBackdropPainter*>(QStringLiteral("backdrop"));
        QVERIFY(backdrop);
        backdrop->setColors({kPalette[0], kPalette[1], kPalette[2]});
        window->setProperty("pageOpacity", pageOpacity);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));

        QImage picture(window->size(), QImage::Format_RGB32);
        QPainter painter(&picture);
        backdrop->paint(&painter);
        painter.end();
        const QImage shown = window->grabWindow();
        // Top, middle and bottom of the gradient, away from the edges the scaling holds.
        for (const QPoint at : {QPoint(120, 12), QPoint(120, 100), QPoint(120, 188)}) {
            const QColor want = mixedOver(Qt::red, picture.pixelColor(at), pageOpacity);
            QVERIFY2(closeTo(shown.pixelColor(at), want), qPrintable(QStringLiteral("(%1, %2): %3, not %4")
                                                                      .arg(at.x()).arg(at.y())
                                                                      .arg(shown.pixelColor(at).name(), want.name())));
        }
    }

    // Mesa's software renderer fills a quad on its fast path, edge tiles
    // included, only when it is a list's pair of triangles of one winding;
    // a strip of the same four corners is drawn as two triangles.
    void drawsTwoTrianglesOfOneRectangle() {
        QQuickWindow window;
        window.resize(240, 200);
        RecordedBackdrop backdrop;
        backdrop.setParentItem(window.contentItem());
        backdrop.setSize(QSizeF(240, 200));
        backdrop.setColors({kPalette[0], kPalette[1], kPalette[2]});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (window.rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
            QSKIP("the software renderer draws the picture as an image, with no mesh");
        QTRY_VERIFY(!backdrop.positions.isEmpty());

        QCOMPARE(backdrop.mode, QSGGeometry::DrawTriangles);
        QCOMPARE(backdrop.positions.size(), 6);
        QCOMPARE(backdrop.indices, 0);
        const QList<QPointF>& p = backdrop.positions;
        QVERIFY(winding(p[0], p[1], p[2]) * winding(p[3], p[4], p[5]) > 0);
        int shared = 0;
        for (int i = 0; i < 3; ++i) shared += int(p.mid(3).contains(p[i]));
        QCOMPARE(shared, 2);  // the diagonal
        for (int i = 0; i < 6; ++i) {
            // Every vertex a corner of the item, its picture's corner there.
            QVERIFY2((p[i].x() == 0 || p[i].x() == 240) && (p[i].y() == 0 || p[i].y() == 200),
                     qPrintable(QStringLiteral("(%1, %2)").arg(p[i].x()).arg(p[i].y())));
            QCOMPARE(backdrop.coords[i], QPointF(p[i].x() / 240, p[i].y() / 200));
        }
    }
};

QTEST_MAIN(TestScreenBlurredBackdrop)
#include "tst_screen_blurred_backdrop.moc"
