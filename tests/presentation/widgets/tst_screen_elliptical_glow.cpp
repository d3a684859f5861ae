#include "qml_screen_stage.h"
#include <QImage>
#include <QQuickWindow>
#include <QTest>

namespace {
// A glow centred at (300, 200), 240 wide and 80 high, on black; its inner
// colour follows the window's `warm`.
const QByteArray kGlowWindow = R"(
    import QtQuick
    import QtQuick.Controls
    import VessanyWindow
    ApplicationWindow {
        visible: true
        color: "black"
        property bool warm: false
        EllipticalGlow {
            anchors.fill: parent
            centerX: 300
            centerY: 200
            radiusX: 240
            radiusY: 80
            gradient: Gradient {
                GradientStop { position: 0; color: warm ? "#FF2000" : "#2040FF" }
                GradientStop { position: 1; color: "black" }
            }
        }
    }
)";

QColor colourAt(QQuickWindow* window, QPoint at) {
    const QImage image = window->grabWindow();
    return image.pixelColor((QPointF(at) * image.devicePixelRatio()).toPoint());
}
}  // namespace

// The glow's shape and colours on screen, and a change of its stops (a
// theme switch) drawn again.
class TestScreenEllipticalGlow : public QObject {
    Q_OBJECT
private slots:
    void shapeAndColours() {
        QmlScreenStage stage;
        QQuickWindow* window = stage.show(kGlowWindow, QSize(600, 400));
        QVERIFY2(window, qPrintable(stage.errorString()));
        // The centre takes the inner stop, once the glow is drawn.
        QTRY_VERIFY(colourAt(window, {300, 200}).blue() > 230);

        struct Point {
            QPoint at;
            int minBlue, maxBlue;  // the inner stop fades linearly to black at the edge
        };
        const QList<Point> points{
            {{300, 200}, 230, 255},  // centre
            {{420, 200}, 110, 145},  // halfway out along the wide axis
            {{300, 240}, 110, 145},  // halfway out along the narrow axis
            {{530, 200}, 0, 25},     // near the wide end
            {{300, 300}, 0, 0},      // beyond the narrow axis: nothing drawn
            {{20, 20}, 0, 0},        // a corner
        };
        const QImage image = window->grabWindow();
        for (const Point& p : points) {
            const QColor c = image.pixelColor((QPointF(p.at) * image.devicePixelRatio()).toPoint());
            QVERIFY2(c.blue() >= p.minBlue && c.blue() <= p.maxBlue && c.red() <= c.blue() / 2 + 2,
                     qPrintable(QString("(%1, %2) is %3").arg(p.at.x()).arg(p.at.y()).arg(c.name())));
        }

        stage.window()->setProperty("warm", true);
        QTRY_VERIFY2(colourAt(window, {300, 200}).red() > 230, qPrintable(colourAt(window, {300, 200}).name()));
        QVERIFY(colourAt(window, {300, 200}).blue() < 20);
    }
};

QTEST_MAIN(TestScreenEllipticalGlow)
#include "tst_screen_elliptical_glow.moc"
