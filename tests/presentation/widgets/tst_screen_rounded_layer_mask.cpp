#include "presentation/widgets/rounded_layer_mask.h"
#include "qml_item_search.h"
#include "qml_screen_stage.h"
#include <QFile>
#include <QImage>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

namespace {
// A white 200 x 200 window holding `content`, counting its frames.
QByteArray whiteWindow(const QString& content) {
    return QStringLiteral(R"(
        import QtQuick
        import QtQuick.Controls
        import Vessany
        ApplicationWindow {
            visible: true
            color: "white"
            property int frames: 0
            onFrameSwapped: frames += 1
            %1
        }
    )").arg(content).toUtf8();
}

// A 100 x 100 square, red above and blue below, whose layer is cut round
// with a radius of 30.
QByteArray stageWindow(bool bottomCorners) {
    return whiteWindow(QStringLiteral(R"(
            Item {
                objectName: "square"
                x: 10; y: 10; width: 100; height: 100
                layer.enabled: true
                layer.effect: RoundedLayerMask { radius: 30; bottomCorners: %1 }
                Rectangle { objectName: "top"; width: 100; height: 50; color: "red" }
                Rectangle { y: 50; width: 100; height: 50; color: "blue" }
            })").arg(bottomCorners ? "true" : "false"));
}

// The player's cover, 100 x 100 with corners of 30, under an ancestor of
// `opacity`; `file` empty shows the default cover.
QByteArray coverWindow(const QString& file, qreal opacity) {
    return whiteWindow(QStringLiteral(R"(
            Item {
                opacity: %2
                PlayerAlbumCover { objectName: "cover"; x: 10; y: 10; size: 100; radius: 30; source: "%1" }
            })").arg(file.isEmpty() ? QString() : QUrl::fromLocalFile(file).toString()).arg(opacity));
}

bool nearMaskColour(QColor actual, QColor expected) {
    return std::abs(actual.red() - expected.red()) < 40 && std::abs(actual.green() - expected.green()) < 40 &&
           std::abs(actual.blue() - expected.blue()) < 40;
}
// Empty when the pixel at `point` (in points) of `shot` is near `expected`, else what it is.
// A 300 x 100 picture of red, green and blue thirds in `dir`; its path, empty if unsaved.
QString thirdsPicture(const QTemporaryDir& dir) {
    QImage image(300, 100, QImage::Format_RGB32);
    image.fill(QColor(0, 200, 0));
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            image.setPixelColor(x, y, Qt::red);
            image.setPixelColor(200 + x, y, Qt::blue);
        }
    const QString file = dir.filePath(QStringLiteral("cover.png"));
    return image.save(file) ? file : QString();
}

QString colourMismatch(const QImage& shot, QPoint point, QColor expected) {
    const qreal dpr = shot.devicePixelRatio();
    const QColor actual = shot.pixelColor(QPoint(qRound(point.x() * dpr), qRound(point.y() * dpr)));
    if (nearMaskColour(actual, expected)) return {};
    return QStringLiteral("%1 at (%2, %3), wanted %4")
        .arg(actual.name(), QString::number(point.x()), QString::number(point.y()), expected.name());
}
}  // namespace

class TestScreenRoundedLayerMask : public QObject {
    Q_OBJECT

private slots:
    // The corners show what is behind, the rest shows the layer the right way
    // up: a layer of shapes, which the software renderer grabs to round.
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
        QTRY_VERIFY2_WITH_TIMEOUT(colourMismatch(window->grabWindow(), point, expected).isEmpty(),
                                  qPrintable(colourMismatch(window->grabWindow(), point, expected)), 15000);
    }

    // A change of the layer's content shows, its corners still cut.
    void showsTheLayersChange() {
        QmlScreenStage stage;
        QQuickWindow* window = stage.show(stageWindow(true), QSize(200, 200));
        QVERIFY2(window, qPrintable(stage.errorString()));
        const auto shows = [window](QColor top) {
            const QImage shot = window->grabWindow();
            return colourMismatch(shot, QPoint(12, 12), Qt::white) + colourMismatch(shot, QPoint(60, 30), top);
        };
        QTRY_VERIFY2_WITH_TIMEOUT(shows(Qt::red).isEmpty(), qPrintable(shows(Qt::red)), 15000);
        QQuickItem* top = QmlItemSearch::find(window->contentItem(), QStringLiteral("top"));
        QVERIFY(top);
        const QColor green(0, 200, 0);
        top->setProperty("color", green);
        QTRY_VERIFY2_WITH_TIMEOUT(shows(green).isEmpty(), qPrintable(shows(green)), 15000);
    }

    // The rounded edge is soft: a pixel on the arc mixes the layer and what is behind.
    void softensTheArc() {
        QmlScreenStage stage;
        QQuickWindow* window = stage.show(stageWindow(true), QSize(200, 200));
        QVERIFY2(window, qPrintable(stage.errorString()));
        // Once the corner is cut (the software renderer first draws the layer square).
        QTRY_VERIFY_WITH_TIMEOUT(colourMismatch(window->grabWindow(), QPoint(11, 11), Qt::white).isEmpty(), 15000);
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

    // The cover is drawn round from its picture's own texture: a 300 x 100
    // picture (red, green and blue thirds) shows its centre square, faded
    // with its page; without a picture the default cover is rounded too.
    void roundsTheCoverFromItsPicture_data() {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<qreal>("opacity");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QColor>("expected");
        const QColor green(0, 200, 0), halfGreen(128, 228, 128);
        QTest::newRow("corner") << true << 1.0 << QPoint(12, 12) << QColor(Qt::white);
        QTest::newRow("bottom right corner") << true << 1.0 << QPoint(107, 107) << QColor(Qt::white);
        QTest::newRow("left edge: the centre third") << true << 1.0 << QPoint(11, 60) << green;
        QTest::newRow("right edge: the centre third") << true << 1.0 << QPoint(108, 60) << green;
        QTest::newRow("centre") << true << 1.0 << QPoint(60, 60) << green;
        QTest::newRow("half faded centre") << true << 0.5 << QPoint(60, 60) << halfGreen;
        QTest::newRow("half faded corner") << true << 0.5 << QPoint(12, 12) << QColor(Qt::white);
        QTest::newRow("default cover's corner") << false << 1.0 << QPoint(12, 12) << QColor(Qt::white);
    }
    void roundsTheCoverFromItsPicture() {
        QFETCH(bool, picture);
        QFETCH(qreal, opacity);
        QFETCH(QPoint, point);
        QFETCH(QColor, expected);
        QTemporaryDir dir;
        const QString file = picture ? thirdsPicture(dir) : QString();
        if (picture) QVERIFY(!file.isEmpty());
        QmlScreenStage stage;
        QQuickWindow* window = stage.show(coverWindow(file, opacity), QSize(200, 200));
        QVERIFY2(window, qPrintable(stage.errorString()));
        QQuickItem* cover = QmlItemSearch::find(window->contentItem(), QStringLiteral("cover"));
        QVERIFY(cover);
        QTRY_VERIFY_WITH_TIMEOUT(cover->property("showsArtwork").toBool() == picture, 15000);
        // Two frames drawn since the picture came in.
        const int from = window->property("frames").toInt();
        QTRY_VERIFY_WITH_TIMEOUT((window->update(), window->property("frames").toInt() >= from + 2), 15000);
        // The default cover's own picture loads on its own: it is drawn inside its corners once it shows.
        if (!picture)
            QTRY_VERIFY2_WITH_TIMEOUT(!colourMismatch(window->grabWindow(), QPoint(60, 60), Qt::white).isEmpty(),
                                      "the centre stays white", 15000);
        const QImage shot = window->grabWindow();
        const QString wrong = colourMismatch(shot, point, expected);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // The style's raised surfaces (a highlighted button, a popup) are drawn by
    // either renderer, with a shadow under the popup; under the software one
    // they once showed only their texts.
    void raisedControlsDrawTheirSurface_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("highlighted button") << QPoint(16, 24) << QColor(208, 48, 48);
        QTest::newRow("popup") << QPoint(140, 140) << QColor(48, 80, 208);
    }
    void raisedControlsDrawTheirSurface() {
        QFETCH(QPoint, point);
        QFETCH(QColor, expected);
        QmlScreenStage stage;
        QQuickWindow* window = stage.show(QByteArrayLiteral(R"(
            import QtQuick
            import QtQuick.Controls
            import QtQuick.Controls.Material
            ApplicationWindow {
                visible: true
                color: "white"
                Button { x: 10; y: 10; width: 80; text: "Go"; highlighted: true; Material.accent: "#d03030" }
                Popup { x: 100; y: 100; width: 80; height: 60; visible: true; Material.background: "#3050d0" }
            })"),
                                          QSize(200, 200));
        QVERIFY2(window, qPrintable(stage.errorString()));
        QTRY_VERIFY2_WITH_TIMEOUT(colourMismatch(window->grabWindow(), point, expected).isEmpty(),
                                  qPrintable(colourMismatch(window->grabWindow(), point, expected)), 15000);
        // The popup stands raised: the white under its lower edge is shaded (once it has come in).
        const auto below = [window] {
            return window->grabWindow().pixelColor(QPointF(140, 164).toPoint() * window->devicePixelRatio());
        };
        QTRY_VERIFY2_WITH_TIMEOUT(below().lightness() < 250, qPrintable(below().name()), 15000);
    }

    // A layered cover over its placeholder, as the mini player and the
    // service pages draw theirs, is cut round by both renderers: the software
    // one rounds the picture of the Image that fills the layer.
    void roundsALayeredPicture_data() {
        QTest::addColumn<QString>("fill");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QColor>("expected");
        const QColor green(0, 200, 0);
        QTest::newRow("image layer: corner") << "Stretch" << QPoint(12, 12) << QColor(Qt::white);
        QTest::newRow("image layer: bottom right corner") << "Stretch" << QPoint(107, 107) << QColor(Qt::white);
        QTest::newRow("image layer: edge") << "Stretch" << QPoint(11, 60) << QColor(Qt::red);
        QTest::newRow("image layer: centre") << "Stretch" << QPoint(60, 60) << green;
        QTest::newRow("cropped: its centre third at the edge") << "PreserveAspectCrop" << QPoint(11, 60) << green;
        QTest::newRow("cropped: corner") << "PreserveAspectCrop" << QPoint(12, 12) << QColor(Qt::white);
    }
    void roundsALayeredPicture() {
        QFETCH(QString, fill);
        QFETCH(QPoint, point);
        QFETCH(QColor, expected);
        QTemporaryDir dir;
        const QString file = thirdsPicture(dir);
        QVERIFY(!file.isEmpty());
        QmlScreenStage stage;
        QQuickWindow* window = stage.show(whiteWindow(QStringLiteral(R"(
            Rectangle {
                x: 10; y: 10; width: 100; height: 100; radius: 30; color: "#424242"
                layer.enabled: picture.status === Image.Ready
                layer.effect: RoundedLayerMask { radius: 30 }
                Image { id: picture; objectName: "picture"; anchors.fill: parent; source: "%1"; fillMode: Image.%2 }
            })").arg(QUrl::fromLocalFile(file).toString(), fill)), QSize(200, 200));
        QVERIFY2(window, qPrintable(stage.errorString()));
        QString wrong;
        // The centre turns from the placeholder's grey once the rounded picture is drawn.
        const bool shown = QTest::qWaitFor([&] {
            window->update();
            const QImage shot = window->grabWindow();
            wrong = colourMismatch(shot, point, expected);
            return wrong.isEmpty() && colourMismatch(shot, QPoint(60, 60), QColor(0x42, 0x42, 0x42)).size();
        }, 15000);
        QVERIFY2(shown, qPrintable(wrong));
    }

    // A track with a picture after one without: the picture comes back on the
    // image the mask had let go of, whose texture arrives a frame later.
    void showsTheNextPictureAfterTheDefaultCover() {
        QTemporaryDir dir;
        const auto picture = [&dir](const QString& name, QColor colour) {
            QImage image(100, 100, QImage::Format_RGB32);
            image.fill(colour);
            const QString file = dir.filePath(name);
            return image.save(file) ? QUrl::fromLocalFile(file).toString() : QString();
        };
        const QString green = picture(QStringLiteral("green.png"), QColor(0, 200, 0));
        const QString blue = picture(QStringLiteral("blue.png"), QColor(0, 0, 200));
        QVERIFY(!green.isEmpty() && !blue.isEmpty());
        QmlScreenStage stage;
        QQuickWindow* window = stage.show(coverWindow(QString(), 1.0), QSize(200, 200));
        QVERIFY2(window, qPrintable(stage.errorString()));
        QQuickItem* cover = QmlItemSearch::find(window->contentItem(), QStringLiteral("cover"));
        QVERIFY(cover);
        const auto centreBecomes = [&](const QString& source, QColor expected) {
            cover->setProperty("source", source);
            QString wrong;
            const bool shown = QTest::qWaitFor([&] {
                window->update();
                wrong = colourMismatch(window->grabWindow(), QPoint(60, 60), expected);
                return wrong.isEmpty();
            }, 15000);
            if (!shown) qWarning().noquote() << source << wrong;
            return shown;
        };
        QVERIFY(centreBecomes(green, QColor(0, 200, 0)));
        cover->setProperty("source", QString());
        QTRY_VERIFY_WITH_TIMEOUT(!cover->property("showsArtwork").toBool(), 15000);
        const int from = window->property("frames").toInt();
        QTRY_VERIFY_WITH_TIMEOUT((window->update(), window->property("frames").toInt() >= from + 2), 15000);
        QVERIFY(centreBecomes(blue, QColor(0, 0, 200)));
    }

    // A large picture is decoded at the pixels the cover takes, not at twice them:
    // every frame samples the whole texture down again otherwise.
    void decodesTheCoverAtThePixelsItCovers() {
        QTemporaryDir dir;
        QImage image(1000, 1000, QImage::Format_RGB32);
        image.fill(QColor(0, 200, 0));
        const QString file = dir.filePath(QStringLiteral("cover.png"));
        QVERIFY(image.save(file));
        QmlScreenStage stage;
        QQuickWindow* window = stage.show(coverWindow(file, 1.0), QSize(200, 200));
        QVERIFY2(window, qPrintable(stage.errorString()));
        QQuickItem* cover = QmlItemSearch::find(window->contentItem(), QStringLiteral("cover"));
        QVERIFY(cover);
        QTRY_VERIFY_WITH_TIMEOUT(cover->property("showsArtwork").toBool(), 15000);
        auto* picture = cover->findChild<QQuickItem*>(QStringLiteral("player-album-cover-image"));
        QVERIFY(picture);
        const int side = qCeil(cover->width() * window->effectiveDevicePixelRatio());
        QCOMPARE(picture->implicitWidth(), qreal(side));
        QCOMPARE(picture->implicitHeight(), qreal(side));
    }

    // The centre of a texture at the item's shape, inside the texture's own rectangle.
    void cropsToTheItemsShape_data() {
        QTest::addColumn<QRectF>("subRect");
        QTest::addColumn<QSize>("textureSize");
        QTest::addColumn<QSizeF>("itemSize");
        QTest::addColumn<QRectF>("expected");
        const QRectF whole(0, 0, 1, 1);
        QTest::newRow("wide into a square") << whole << QSize(300, 100) << QSizeF(50, 50) << QRectF(1.0 / 3, 0, 1.0 / 3, 1);
        QTest::newRow("tall into a square") << whole << QSize(100, 200) << QSizeF(50, 50) << QRectF(0, 0.25, 1, 0.5);
        QTest::newRow("same shape") << whole << QSize(200, 100) << QSizeF(40, 20) << whole;
        QTest::newRow("part of an atlas") << QRectF(0.5, 0.5, 0.25, 0.25) << QSize(200, 100) << QSizeF(10, 10)
                                          << QRectF(0.5625, 0.5, 0.125, 0.25);
        QTest::newRow("no texture size") << whole << QSize() << QSizeF(10, 10) << whole;
    }
    void cropsToTheItemsShape() {
        QFETCH(QRectF, subRect);
        QFETCH(QSize, textureSize);
        QFETCH(QSizeF, itemSize);
        QFETCH(QRectF, expected);
        const QRectF actual = RoundedLayerMask::cropped(subRect, textureSize, itemSize);
        QVERIFY2(qAbs(actual.x() - expected.x()) < 1e-9 && qAbs(actual.y() - expected.y()) < 1e-9 &&
                     qAbs(actual.width() - expected.width()) < 1e-9 && qAbs(actual.height() - expected.height()) < 1e-9,
                 qPrintable(QStringLiteral("%1, %2, %3 x %4").arg(actual.x()).arg(actual.y()).arg(actual.width()).arg(actual.height())));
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
