#include "features/room_correction/wizard/audio_detection_painter.h"
#include "features/room_correction/wizard/magic_rings_atlas_frame.h"
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

// The wizard's animated pictures: which atlas frame the rings show and where
// it lies in the atlas, the bundled atlases themselves, and the channel
// page's waves with their gradients and still pose.
namespace {
QImage renderWaves(AudioDetectionPainter& waves, int width = 400, int height = 226) {
    waves.setWidth(width);
    waves.setHeight(height);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    waves.paint(&painter);
    return image;
}
int brightness(const QImage& image, QPoint at) {
    const QRgb px = image.pixel(at);
    return qRed(px) + qGreen(px) + qBlue(px);
}
}  // namespace

class TestMeasurementVisuals : public QObject {
    Q_OBJECT
private slots:
    void frameIndex_data() {
        QTest::addColumn<double>("t");
        QTest::addColumn<int>("frame");
        QTest::addColumn<QRect>("source");
        QTest::newRow("start") << 0.0 << 0 << QRect(0, 0, 480, 300);
        QTest::newRow("half") << 0.5 << 34 << QRect(4 * 480, 5 * 300, 480, 300);
        QTest::newRow("end is the start again") << 1.0 << 0 << QRect(0, 0, 480, 300);
        QTest::newRow("last frame") << 68.5 / 69 << 68 << QRect(2 * 480, 11 * 300, 480, 300);
        QTest::newRow("end of a row") << 5.2 / 69 << 5 << QRect(5 * 480, 0, 480, 300);
        QTest::newRow("below") << -0.4 << 0 << QRect(0, 0, 480, 300);
        QTest::newRow("above") << 1.7 << 0 << QRect(0, 0, 480, 300);
        QTest::newRow("not a number") << qQNaN() << 0 << QRect(0, 0, 480, 300);
    }
    void frameIndex() {
        QFETCH(double, t);
        QFETCH(int, frame);
        QFETCH(QRect, source);
        QCOMPARE(MagicRingsAtlas::calibrationMagicRingsFrameIndex(t), frame);
        QCOMPARE(MagicRingsAtlas::frameSource(frame), source);
        MagicRingsAtlasFrame view;
        view.setProgress(t);
        QCOMPARE(view.frame(), frame);
        QCOMPARE(QRect(view.column() * 480, view.row() * 300, 480, 300), source);
    }

    // The loop runs on every display frame; the view hears only of a new atlas frame.
    void frameChangesOnlyOnANewFrame() {
        MagicRingsAtlasFrame view;
        QSignalSpy spy(&view, &MagicRingsAtlasFrame::frameChanged);
        view.setProgress(0.001);
        view.setProgress(0.01);
        QCOMPARE(spy.count(), 0);
        view.setProgress(1.5 / 69);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(view.frame(), 1);
    }

    // Each channel's atlas is bundled: 69 frames of 480 x 300 in rows of 6, and
    // the frames really move (the first and the middle frame differ).
    void bundledAtlases_data() {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("asset");
        QTest::newRow("left") << "left" << "assets/images/calibration/magic-rings-left-active-atlas-v2.png";
        QTest::newRow("right") << "right" << "assets/images/calibration/magic-rings-right-active-atlas-v2.png";
        QTest::newRow("combined") << "combined" << "assets/images/calibration/magic-rings-combined-active-atlas-v2.png";
        QTest::newRow("unknown is both") << "" << "assets/images/calibration/magic-rings-combined-active-atlas-v2.png";
    }
    void bundledAtlases() {
        QFETCH(QString, channel);
        QFETCH(QString, asset);
        QCOMPARE(MagicRingsAtlas::activeAsset(channel), asset);
        MagicRingsAtlasFrame view;
        view.setChannel(channel);
        QCOMPARE(view.source(), "qrc:/Vessany/" + asset);
        const QImage atlas(":/Vessany/" + asset);
        QVERIFY(!atlas.isNull());
        QCOMPARE(atlas.size(), QSize(6 * 480, 12 * 300));
        const QImage first = atlas.copy(MagicRingsAtlas::frameSource(0));
        const QImage middle = atlas.copy(MagicRingsAtlas::frameSource(34));
        QVERIFY(first != middle);
        // Nothing is drawn in the unused cells after the last frame.
        const QImage unused = atlas.copy(QRect(3 * 480, 11 * 300, 3 * 480, 300)).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < unused.height(); y += 7)
            for (int x = 0; x < unused.width(); x += 7)
                QCOMPARE(qAlpha(unused.pixel(x, y)), 0);
        // Rings fade out before a frame's edge, so a fitted frame cuts none.
        const QImage frame = middle.convertToFormat(QImage::Format_ARGB32);
        for (int x = 0; x < 480; ++x) {
            QVERIFY2(qAlpha(frame.pixel(x, 0)) < 8, qPrintable(QString::number(x)));
            QVERIFY2(qAlpha(frame.pixel(x, 299)) < 8, qPrintable(QString::number(x)));
        }
    }

    void phases_data() {
        QTest::addColumn<bool>("combined");
        QTest::addColumn<double>("time");
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<QList<double>>("expected");
        QTest::newRow("two speakers still: quarters") << false << 100.0 << true << QList<double>{0.25, 0.5, 0.75};
        QTest::newRow("one field still: fifths") << true << 100.0 << true << QList<double>{0.2, 0.4, 0.6, 0.8};
        QTest::newRow("two speakers at start") << false << 0.0 << false << QList<double>{0.0, 1.0 / 3, 2.0 / 3};
        QTest::newRow("two speakers after 2.1 s") << false << 2.1 << false << QList<double>{0.5, 5.0 / 6, 1.0 / 6};
        QTest::newRow("one field after 1.9 s") << true << 1.9 << false << QList<double>{0.5, 0.75, 0.0, 0.25};
    }
    void phases() {
        QFETCH(bool, combined);
        QFETCH(double, time);
        QFETCH(bool, reduced);
        QFETCH(QList<double>, expected);
        const QList<double> got = AudioDetectionPainter::phases(combined, time, reduced);
        QCOMPARE(got.size(), expected.size());
        for (qsizetype i = 0; i < got.size(); ++i)
            QVERIFY2(qAbs(got[i] - expected[i]) < 1e-9, qPrintable(QString("%1: %2").arg(i).arg(got[i])));
    }

    // The gradients' stops and colours, exactly.
    void gradientStops() {
        // A ring of radius 50 on a 200 canvas: the band runs 44.4..55.6.
        const QGradientStops ring = AudioDetectionPainter::independentWaveStops(50, 200, 0.3);
        QCOMPARE(ring.size(), 5);
        const double outer = 55.6;
        const double inner = 44.4;
        QCOMPARE(ring[0].first, 0.0);
        QCOMPARE(ring[0].second.alpha(), 0);
        QVERIFY(qFuzzyCompare(ring[1].first, inner / outer));
        QCOMPARE(ring[1].second.alpha(), 0);
        QVERIFY(qFuzzyCompare(ring[2].first, (inner + 0.4 * (outer - inner)) / outer));
        QCOMPARE(ring[2].second.rgb(), qRgb(0x19, 0x30, 0x52));
        QVERIFY(qAbs(ring[2].second.alphaF() - 0.06) < 0.005);
        QVERIFY(qFuzzyCompare(ring[3].first, (inner + 0.72 * (outer - inner)) / outer));
        QCOMPARE(ring[3].second.rgb(), qRgb(0x30, 0x5B, 0x91));
        QVERIFY(qAbs(ring[3].second.alphaF() - 0.3) < 0.005);
        QCOMPARE(ring[4].first, 1.0);
        QCOMPARE(ring[4].second.alpha(), 0);
        // A ring smaller than its band starts its gradient at the centre.
        QCOMPARE(AudioDetectionPainter::independentWaveStops(2, 200, 0.3)[1].first, 0.0);

        const QGradientStops disc = AudioDetectionPainter::combinedWaveStops(0.18);
        QCOMPARE(disc.size(), 5);
        QCOMPARE(disc[1].first, 0.58);
        QCOMPARE(disc[1].second.alpha(), 0);
        QCOMPARE(disc[2].first, 0.76);
        QCOMPARE(disc[2].second.rgb(), qRgb(0x4A, 0x8C, 0xFF));
        QVERIFY(qAbs(disc[2].second.alphaF() - 0.063) < 0.005);
        QCOMPARE(disc[3].first, 0.9);
        QCOMPARE(disc[3].second.rgb(), qRgb(0x71, 0xC7, 0xFF));
        QVERIFY(qAbs(disc[3].second.alphaF() - 0.18) < 0.005);
        QCOMPARE(disc[4].second.alpha(), 0);

        const QGradientStops glow = AudioDetectionPainter::sourceGlowStops(1.0);
        QCOMPARE(glow.size(), 3);
        QCOMPARE(glow[0].second.rgb(), qRgb(0x71, 0xB8, 0xFF));
        QVERIFY(qAbs(glow[0].second.alphaF() - 0.28) < 0.005);
        QCOMPARE(glow[1].first, 0.38);
        QCOMPARE(glow[1].second.rgb(), qRgb(0x2A, 0x73, 0xFF));
        QVERIFY(qAbs(glow[1].second.alphaF() - 0.18) < 0.005);
        QCOMPARE(glow[2].second.alpha(), 0);
    }

    void pulse() {
        QCOMPARE(AudioDetectionPainter::pulse(12.3, 0.16, true), 0.5);
        QVERIFY(qAbs(AudioDetectionPainter::pulse(0, 0, false) - 0.5) < 1e-12);
        QVERIFY(qAbs(AudioDetectionPainter::pulse(3.14159265358979323846 / 7.4, 0, false) - 1.0) < 1e-9);
        // The right speaker runs 0.16 s behind the left.
        QCOMPARE(AudioDetectionPainter::pulse(1.0, 0.16, false), AudioDetectionPainter::pulse(1.16, 0, false));
    }

    // The still pose of two speakers: rings at a quarter, half and three
    // quarters of their growth around each speaker, nothing between them.
    void stillPoseDrawsRingsAroundBothSpeakers() {
        AudioDetectionPainter waves;
        waves.setReducedMotion(true);
        waves.setTime(1.6);
        const QImage image = renderWaves(waves, 400, 200);
        const double side = 200;
        // The half-grown ring of the left speaker, its brightest band just outside its radius.
        const double radius = side * (0.045 + 0.2 * AudioDetectionPainter::grown(0.5));
        const QPoint left(qRound(0.29 * 400), qRound(0.37 * 200));
        const QPoint onRing(left.x(), left.y() + qRound(radius + 0.006 * side));
        const QPoint mirrored(400 - onRing.x(), onRing.y());
        QVERIFY2(brightness(image, onRing) > 30, qPrintable(QString::number(brightness(image, onRing))));
        QVERIFY(brightness(image, mirrored) > 30);
        // The sources glow; the middle between the rings stays dark.
        QVERIFY(brightness(image, left) > 100);
        QCOMPARE(brightness(image, QPoint(200, 190)), 0);
    }

    // A new value repaints; the same value does not.
    void repaintsOnlyOnChange() {
        AudioDetectionPainter waves;
        QSignalSpy spy(&waves, &AudioDetectionPainter::changed);
        waves.setTime(1.0);
        waves.setTime(1.0);
        waves.setMode("combined");
        waves.setMode("combined");
        waves.setReducedMotion(true);
        QCOMPARE(spy.count(), 3);
    }

    // One field: discs from the centre; a disc at phase 0 draws nothing.
    void combinedFieldFromTheCentre() {
        AudioDetectionPainter waves;
        waves.setMode("combined");
        waves.setReducedMotion(true);
        const QImage image = renderWaves(waves, 400, 200);
        // The 0.8 disc's bright band lies at 0.9 of its radius.
        const double radius = 200 * (0.09 + 0.38 * AudioDetectionPainter::grown(0.8));
        QVERIFY(brightness(image, QPoint(200 + qRound(0.9 * radius), 100)) > 15);
        QCOMPARE(brightness(image, QPoint(5, 5)), 0);
    }
};

QTEST_MAIN(TestMeasurementVisuals)
#include "tst_measurement_visuals.moc"
