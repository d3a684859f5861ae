/*
 * Checks the painter in two ways: its static helpers are called directly with table rows, and its
 * drawing is rendered into an off-screen image whose pixels are sampled. Qt Test runs a slot once
 * per row of the slot named with "_data" after it. The drawing tests each build their own painter,
 * set step and fill separately, then render, so no state passes between slots.
 */
#include "features/room_correction/wizard/calibration_progress_painter.h"
#include <QImage>
#include <QPainter>
#include <QTest>

// The wizard's step track: where the fill ends for a step, which dots are
// filled, hollow or current, and the percentage read out.
namespace {
const QRgb kAccent = qRgb(0x2A, 0x73, 0xFF);
const QRgb kHollow = qRgb(0x11, 0x16, 0x20);

// The size must be set before paint(). The opaque black ground lets tests recognise untouched
// pixels by comparing with qRgb(0, 0, 0). At the default height of 49, row 24 is the middle one.
QImage renderProgressBar(CalibrationProgressPainter& bar, int width, int height = 49) {
    bar.setWidth(width);
    bar.setHeight(height);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    bar.paint(&painter);
    return image;
}
// The tolerance absorbs blending but still separates the colours: kHollow's blue is 32, so bare
// black ground does not pass for a hollow dot.
bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24 && std::abs(qBlue(a) - qBlue(b)) < 24;
}
}  // namespace

class TestCalibrationProgressPainter : public QObject {
    Q_OBJECT
private slots:
    void completion_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<double>("expected");
        // Six steps leave five gaps, so step 2 gives 2 / 5 = 0.4; steps outside 0..5 clamp to 0 or
        // 1.
        QTest::newRow("before the first") << -1 << 0.0;
        QTest::newRow("first") << 0 << 0.0;
        QTest::newRow("second") << 1 << 0.2;
        QTest::newRow("third") << 2 << 0.4;
        QTest::newRow("last") << 5 << 1.0;
        QTest::newRow("past the last") << 9 << 1.0;
    }
    void completion() {
        QFETCH(int, step);
        QFETCH(double, expected);
        QCOMPARE(CalibrationProgressPainter::completion(step), expected);
    }

    void percentText_data() {
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("text");
        QTest::newRow("rounded") << 0.834 << "83%";
        QTest::newRow("half up") << 0.055 << "6%";
        QTest::newRow("over") << 1.2 << "100%";
        QTest::newRow("under") << -0.3 << "0%";
        QTest::newRow("not a number") << qQNaN() << "0%";
    }
    void percentText() {
        QFETCH(double, progress);
        QFETCH(QString, text);
        QCOMPARE(CalibrationProgressPainter::percentText(progress), text);
    }

    // Dots before the current step are filled, after it hollow; the current
    // one is the accent dot; steps out of range are drawn as the nearest end.
    void dots_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("current");
        QTest::newRow("first") << 0 << 0;
        QTest::newRow("middle") << 3 << 3;
        QTest::newRow("last") << 5 << 5;
        QTest::newRow("below") << -2 << 0;
        QTest::newRow("above") << 8 << 5;
    }
    void dots() {
        QFETCH(int, step);
        QFETCH(int, current);
        CalibrationProgressPainter bar;
        bar.setCurrentStep(step);
        bar.setFill(CalibrationProgressPainter::completion(step));
        const QImage image = renderProgressBar(bar, 412);
        for (int i = 0; i < 6; ++i) {
            // Sampled on the middle row, at the dot's x cut down to a whole pixel.
            const QRgb centre = image.pixel(int(CalibrationProgressPainter::nodeX(i, 412)), 24);
            const QRgb want = i <= current ? kAccent : kHollow;
            QVERIFY2(near(centre, want), qPrintable(QStringLiteral("dot %1: %2").arg(i).arg(centre, 8, 16)));
        }
    }

    // The blue line runs from the start to the fill's end and no further.
    void fillEndsWhereTold_data() {
        QTest::addColumn<double>("fill");
        QTest::newRow("none") << 0.0;
        QTest::newRow("step two") << 0.4;
        QTest::newRow("going back, half way") << 0.3;
        QTest::newRow("all") << 1.0;
    }
    void fillEndsWhereTold() {
        QFETCH(double, fill);
        CalibrationProgressPainter bar;
        // The step stays at 0 while the fill varies, so the line's end must follow the fill alone.
        bar.setCurrentStep(0);
        bar.setFill(fill);
        const QImage image = renderProgressBar(bar, 412);
        // At width 412 the track runs from x = 6 to 406; a fill of 0.3 ends at 6 + 120 = 126.
        const double end = 6 + 400 * fill;
        // Sample between the dots, away from their edges.
        for (int x = 30; x < 400; x += 10) {
            // Dots sit every 80 pixels from x = 6, and their own colour would hide the line's.
            // Around the dot at 86, x = 80 and 90 are skipped, while 70 and 100 are sampled.
            if (std::fmod(x - 6.0, 80.0) < 12 || std::fmod(x - 6.0, 80.0) > 68) continue;
            const bool blue = qBlue(image.pixel(x, 24)) > 200 && qRed(image.pixel(x, 24)) < 80;
            // Two pixels either side of the end are left unjudged because the edge may be blended.
            // For an end at 126, x = 120 must be blue and 130 must not.
            if (x < end - 2) QVERIFY2(blue, qPrintable(QString::number(x)));
            if (x > end + 2) QVERIFY2(!blue, qPrintable(QString::number(x)));
        }
    }

    void tooNarrowDrawsNothing() {
        CalibrationProgressPainter bar;
        bar.setCurrentStep(2);
        // Step and fill are both non-zero, so a blank image can come only from the width.
        bar.setFill(0.4);
        const QImage image = renderProgressBar(bar, 6);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) QCOMPARE(image.pixel(x, y), qRgb(0, 0, 0));
    }

    // Held still, the current dot carries the faint ring in place of the moving ones.
    void stillRingOnlyWhenMotionIsReduced() {
        CalibrationProgressPainter bar;
        bar.setCurrentStep(5);
        bar.setFill(1);
        // A point 18 pixels above the dot's centre, on the ring.
        const int ringY = 24 - 18;
        const int x = int(CalibrationProgressPainter::nodeX(5, 412));
        // Rendered first with motion left at its default; the same painter is then switched, so
        // the flag is the only difference between the two images.
        QCOMPARE(renderProgressBar(bar, 412).pixel(x, ringY), qRgb(0, 0, 0));
        bar.setReduceMotion(true);
        QVERIFY(qBlue(renderProgressBar(bar, 412).pixel(x, ringY)) > 10);
    }
};

QTEST_MAIN(TestCalibrationProgressPainter)
#include "tst_calibration_progress_painter.moc"
