#include "presentation/widgets/blurred_backdrop_painter.h"
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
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
};

QTEST_MAIN(TestScreenBlurredBackdrop)
#include "tst_screen_blurred_backdrop.moc"
