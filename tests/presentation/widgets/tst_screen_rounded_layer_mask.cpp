#include "presentation/widgets/rounded_layer_mask.h"
#include "qml_screen_stage.h"
#include <QFile>
#include <QImage>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTest>

namespace {
// A 100 x 100 square, red above and blue below, whose layer is cut round
// with a radius of 30 on a white window.
QByteArray stageWindow(bool bottomCorners) {
    return QByteArray(R"(
        import QtQuick
        import QtQuick.Controls
        import Vessany
        ApplicationWindow {
            visible: true
            color: "white"
            property int frames: 0
            onFrameSwapped: frames += 1
            Item {
                objectName: "square"
                x: 10; y: 10; width: 100; height: 100
                layer.enabled: true
                layer.effect: RoundedLayerMask { radius: 30; bottomCorners: )") +
           (bottomCorners ? "true" : "false") + R"( }
                Rectangle { width: 100; height: 50; color: "red" }
                Rectangle { y: 50; width: 100; height: 50; color: "blue" }
            }
        }
    )";
}

bool nearMaskColour(QColor actual, QColor expected) {
    return std::abs(actual.red() - expected.red()) < 40 && std::abs(actual.green() - expected.green()) < 40 &&
           std::abs(actual.blue() - expected.blue()) < 40;
}
}  // namespace

class TestScreenRoundedLayerMask : public QObject {
    Q_OBJECT

private slots:
    // The corners show what is behind, the rest shows the layer the right way up.
    void cutsTheCornersOnly_data() {
        QTest::addColumn<bool>("bottomCorners");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("top left corner") << true << QPoint(12, 12) << QColor(Qt::white);
        QTest::newRow("top right corner") << true << QPoint(107, 12) << QColor(Qt::white);
        QTest::newRow("bottom right corner") << true << QPoint(107, 107) << QColor(Qt::white);
        QTest::newRow("bottom left corner") << true << QPoint(12, 107) << QColor(Qt::white);
        QTest::newRow("top edge beside the corner") << true << QPoint(45, 11) << QColor(Qt::red);
        QTest::newRow("inside the top arc") << true << QPoint(22, 22) << QColor(Qt::red);
        QTest::newRow("left edge, lower half") << true << QPoint(11, 75) << QColor(Qt::blue);
        QTest::newRow("centre below the middle") << true << QPoint(60, 90) << QColor(Qt::blue);
        QTest::newRow("square bottom left") << false << QPoint(11, 108) << QColor(Qt::blue);
        QTest::newRow("square bottom right") << false << QPoint(108, 108) << QColor(Qt::blue);
        QTest::newRow("still round at the top") << false << QPoint(12, 12) << QColor(Qt::white);
    }
    void cutsTheCornersOnly() {
        QFETCH(bool, bottomCorners);
        QFETCH(QPoint, point);
        QFETCH(QColor, expected);
        QmlScreenStage stage;
        QQuickWindow* window = stage.show(stageWindow(bottomCorners), QSize(200, 200));
        QVERIFY2(window, qPrintable(stage.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(window->property("frames").toInt() >= 2, 15000);
        const QImage shot = window->grabWindow();
        const qreal dpr = shot.devicePixelRatio();
        const QColor actual = shot.pixelColor(QPoint(qRound(point.x() * dpr), qRound(point.y() * dpr)));
        QVERIFY2(nearMaskColour(actual, expected), qPrintable(QStringLiteral("%1 at (%2, %3), wanted %4")
                                                        .arg(actual.name(), QString::number(point.x()),
                                                             QString::number(point.y()), expected.name())));
    }

    // The rounded edge is soft: a pixel on the arc mixes the layer and what is behind.
    void softensTheArc() {
        QmlScreenStage stage;
        QQuickWindow* window = stage.show(stageWindow(true), QSize(200, 200));
        QVERIFY2(window, qPrintable(stage.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(window->property("frames").toInt() >= 2, 15000);
        const QImage shot = window->grabWindow();
        if (shot.devicePixelRatio() != 1) QSKIP("measured at one device pixel a point");
        // Along the top-left arc's diagonal, from outside to inside.
        int mixed = 0;
        for (int i = 0; i < 30; ++i) {
            const QColor c = shot.pixelColor(10 + i, 10 + i);
            if (c.green() > 20 && c.green() < 235) ++mixed;
        }
        QVERIFY2(mixed >= 1 && mixed <= 3, qPrintable(QString::number(mixed)));
    }

    // The first screen, the mini player and the road to the player build
    // without the compatibility effects (and their run-time shader compiler).
    void firstScreenAndPlayerLoadNoCompatibilityEffects() {
        QmlScreenStage stage;
        for (const char* path : {"AppContent.qml", "presentation/widgets/MiniPlayer.qml",
                                 "presentation/navigation/AppPageRoute.qml",
                                 "presentation/screens/music/MusicScreen.qml"}) {
            QQmlComponent component(&stage.engine(), QUrl(QStringLiteral("qrc:/Vessany/") + QLatin1String(path)));
            QTRY_VERIFY_WITH_TIMEOUT(!component.isLoading(), 15000);
            QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        }
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(!mapped.contains("libqtgraphicaleffects"));
        QVERIFY(!mapped.contains("libQt6ShaderTools"));
    }

    // Corners of a band stay inside the square, whatever the radius asked.
    void bandStaysInside_data() {
        QTest::addColumn<qreal>("radius");
        QTest::newRow("none") << 0.0;
        QTest::newRow("small") << 8.0;
        QTest::newRow("larger than half the side") << 80.0;
    }
    void bandStaysInside() {
        QFETCH(qreal, radius);
        for (const auto& [from, to] : {std::pair{-1e9, -0.5}, std::pair{-0.5, 0.5}}) {
            const QList<QPointF> points = RoundedLayerMask::band(60, 40, radius, true, from, to);
            QCOMPARE(points.size() % 3, 0);
            for (const QPointF& p : points)
                QVERIFY2(p.x() >= 0 && p.x() <= 60 && p.y() >= 0 && p.y() <= 40,
                         qPrintable(QStringLiteral("%1, %2").arg(p.x()).arg(p.y())));
        }
    }
};

QTEST_MAIN(TestScreenRoundedLayerMask)
#include "tst_screen_rounded_layer_mask.moc"
