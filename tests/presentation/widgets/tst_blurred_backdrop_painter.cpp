#include "presentation/widgets/blurred_backdrop_painter.h"
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QTest>

// The now-playing backdrop as it is painted: the gradient alone without
// artwork; the artwork where the drift puts it, at its opacity, under the
// darkening overlay; and the artwork read through the engine's image provider.
namespace {
const QList<QColor> kColors{QColor(200, 40, 40), QColor(40, 200, 40), QColor(40, 40, 200)};

QImage painted(const QSize& size, const QImage& artwork, double opacity, double x, double scale, double driftOpacity) {
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::black);
    QPainter painter(&out);
    BlurredBackdropPainter::draw(painter, size, kColors, artwork, opacity, x, 0, scale, driftOpacity);
    return out;
}

bool nearColour(QRgb got, const QColor& want, int tolerance = 4) {
    return std::abs(qRed(got) - want.red()) <= tolerance && std::abs(qGreen(got) - want.green()) <= tolerance &&
           std::abs(qBlue(got) - want.blue()) <= tolerance;
}

QString text(QRgb c) { return QStringLiteral("%1,%2,%3").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)); }

// Answers "image://solid/<name>" with a 16 px square of that colour.
class SolidProvider : public QQuickImageProvider {
public:
    SolidProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString& id, QSize* size, const QSize&) override {
        QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(id));
        if (size) *size = image.size();
        return image;
    }
};
}  // namespace

class TestBlurredBackdropPainter : public QObject {
    Q_OBJECT
private slots:
    void withoutArtworkTheGradientAlone() {
        const QImage out = painted(QSize(40, 101), QImage(), 1, 0, 1, 1);
        QVERIFY2(nearColour(out.pixel(20, 0), kColors[0]), qPrintable(text(out.pixel(20, 0))));
        QVERIFY2(nearColour(out.pixel(20, 50), kColors[1]), qPrintable(text(out.pixel(20, 50))));
        QVERIFY2(nearColour(out.pixel(20, 100), kColors[2]), qPrintable(text(out.pixel(20, 100))));
    }

    // A white artwork scaled to half the larger side sits in the middle;
    // the drift moves it sideways. Left of it only the overlay darkens.
    void theArtworkSitsWhereTheDriftPutsIt_data() {
        QTest::addColumn<double>("driftX");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<int>("whiteAt");
        QTest::addColumn<int>("plainAt");
        QTest::newRow("centred") << 0.0 << 1.0 << 100 << 20;
        QTest::newRow("drifted right") << 60.0 << 1.0 << 160 << 100;
        QTest::newRow("drifted left, fading") << -60.0 << 0.5 << 40 << 100;
    }
    void theArtworkSitsWhereTheDriftPutsIt() {
        QFETCH(double, driftX);
        QFETCH(double, opacity);
        QFETCH(int, whiteAt);
        QFETCH(int, plainAt);
        QImage white(8, 8, QImage::Format_ARGB32_Premultiplied);
        white.fill(Qt::white);
        const double driftOpacity = 0.6;
        const QImage out = painted(QSize(200, 101), white, opacity, driftX, 0.5, driftOpacity);
        // At the middle row the overlay's black is about 0.224 (0.22 at 0.48, 0.32 at 1), times the fade.
        const double dark = (0.22 + (0.5 - 0.48) / 0.52 * 0.10) * opacity;
        const auto expect = [&](const QColor& under, double cover) {
            const auto channel = [&](int c) { return int(std::lround((c * (1 - cover) + 255 * cover) * (1 - dark))); };
            return QColor(channel(under.red()), channel(under.green()), channel(under.blue()));
        };
        const QRgb onArt = out.pixel(whiteAt, 50);
        QVERIFY2(nearColour(onArt, expect(kColors[1], opacity * driftOpacity)), qPrintable(text(onArt)));
        const QRgb beside = out.pixel(plainAt, 50);
        QVERIFY2(nearColour(beside, expect(kColors[1], 0)), qPrintable(text(beside)));
    }

    // The artwork comes through the engine's provider as QML names it; going
    // back to the one before shows it again.
    void readsTheArtworkThroughTheEnginesProvider() {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        engine.addImageProvider(QStringLiteral("solid"), new SolidProvider);
        QQmlComponent component(&engine);
        component.setData("import Vessany\nBlurredBackdropPainter { width: 40; height: 40 }", QUrl());
        std::unique_ptr<QObject> object(component.create());
        auto* item = qobject_cast<BlurredBackdropPainter*>(object.get());
        QVERIFY2(item, qPrintable(component.errorString()));
        item->setColors({QColor(Qt::black), QColor(Qt::black), QColor(Qt::black)});
        const auto centre = [item] {
            QImage out(40, 40, QImage::Format_ARGB32_Premultiplied);
            out.fill(Qt::black);
            QPainter painter(&out);
            item->paint(&painter);
            return QColor(out.pixel(20, 20));
        };
        QCOMPARE(centre(), QColor(Qt::black));
        item->setArtwork(QStringLiteral("image://solid/red"));
        QVERIFY2(centre().red() > 150 && centre().green() < 20, qPrintable(centre().name()));
        item->setArtwork(QStringLiteral("image://solid/blue"));
        QVERIFY2(centre().blue() > 150 && centre().red() < 20, qPrintable(centre().name()));
        item->setArtwork(QStringLiteral("image://solid/red"));
        QVERIFY2(centre().red() > 150 && centre().blue() < 20, qPrintable(centre().name()));
        item->setArtwork(QString());
        QCOMPARE(centre(), QColor(Qt::black));
    }
};

QTEST_MAIN(TestBlurredBackdropPainter)
#include "tst_blurred_backdrop_painter.moc"
