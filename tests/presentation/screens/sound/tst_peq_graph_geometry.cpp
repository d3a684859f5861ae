/*
 * Checks the arithmetic behind the equalizer graph: axis labels, the mapping between frequency or
 * gain and plot pixels, where handles sit, which band a press picks and what a drag changes. The
 * cases build a small geometry value from a box and a top frequency and compare its answers with
 * expected numbers, so they need no window and share no state. A benchmark, built only with
 * VSN_BENCHMARKS, paints the real graph item into an image and times it.
 */
#include "data/models/sound/peq_response.h"
#include "presentation/screens/sound/peq_graph_geometry.h"
#include "presentation/screens/sound/peq_response_graph.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <QTest>

// Where the EQ response graph draws labels and handles, and what a press or
// drag on it means.
class TestPeqGraphGeometry : public QObject {
    Q_OBJECT

    // A 440 × 154 box gives a 400 × 128 plot.
    static PeqGraphGeometry graph(double fmax = 20000) { return {QSizeF(440, 154), fmax}; }
    static PeqPreset presetOf(QList<PeqBand> bands) {
        PeqPreset p;
        p.bands = std::move(bands);
        return p;
    }

private slots:
    void frequencyLabels_data() {
        QTest::addColumn<double>("fmax");
        QTest::addColumn<QStringList>("labels");
        // The ticks 20, 100, 1k and 10k stay while they lie below fmax, and fmax itself closes the
        // list in whole kilohertz, so 22050 reads 22k. At 5000 the 10k tick falls off the axis.
        QTest::newRow("20 kHz") << 20000.0 << QStringList{"20", "100", "1k", "10k", "20k"};
        QTest::newRow("22.05 kHz") << 22050.0 << QStringList{"20", "100", "1k", "10k", "22k"};
        QTest::newRow("16 kHz") << 16000.0 << QStringList{"20", "100", "1k", "10k", "16k"};
        QTest::newRow("5 kHz drops 10k") << 5000.0 << QStringList{"20", "100", "1k", "5k"};
    }
    void frequencyLabels() {
        QFETCH(double, fmax);
        QFETCH(QStringList, labels);
        QStringList got;
        for (const auto& l : PeqGraphGeometry::frequencyLabels(fmax)) got << l.second;
        QCOMPARE(got, labels);
    }

    void sizesAndRates() {
        QCOMPARE(PeqGraphGeometry::boxHeightFor(799), 140.0);
        QCOMPARE(PeqGraphGeometry::boxHeightFor(800), 154.0);
        // The axis ends at half the sample rate, capped at 20000: 96000 / 2 = 48000 is cut to
        // 20000, while 32000 / 2 = 16000 stands. A rate of 0 gives the cap, not an axis of no
        // width.
        QCOMPARE(PeqGraphGeometry::maximumFrequencyFor(96000), 20000.0);
        QCOMPARE(PeqGraphGeometry::maximumFrequencyFor(32000), 16000.0);
        QCOMPARE(PeqGraphGeometry::maximumFrequencyFor(0), 20000.0);
    }

    void axesInvert() {
        const PeqGraphGeometry g = graph();
        QCOMPARE(g.xOf(20), 0.0);
        QVERIFY(qFuzzyCompare(g.xOf(20000), 400.0));
        QVERIFY(qFuzzyCompare(g.frequencyAt(g.xOf(1234)), 1234.0));
        QCOMPARE(g.yOf(12), 0.0);
        // 24 dB span the 128 px of the plot with +12 at the top, so 0 dB lands at 12 * 128 / 24 =
        // 64, and y = 32 reads back as 12 - 32 * 24 / 128 = 6 dB.
        QCOMPARE(g.yOf(0), 64.0);
        QCOMPARE(g.yOf(-12), 128.0);
        QCOMPARE(g.gainAt(32), 6.0);
        QCOMPARE(g.plotPosition({10, 500}), QPointF(0, 128));
    }

    void handles() {
        const PeqGraphGeometry g = graph();
        // At +12 and -12 dB the curve reaches the plot's edges, y = 0 and 128, but the handle's
        // centre stops at 9 and 118, inside the plot.
        QCOMPARE(g.handleCentre(PeqBand::make(true, "PK", 1000, 12, 1)).y(), 9.0);
        QCOMPARE(g.handleCentre(PeqBand::make(true, "PK", 1000, -12, 1)).y(), 118.0);
        // A band beyond fmax sits at the right edge and adds nothing to the curve.
        const PeqGraphGeometry narrow = graph(16000);
        const PeqBand high = PeqBand::make(true, "PK", 18000, 6, 1);
        QCOMPARE(narrow.handleCentre(high).x(), 400.0);
        QCOMPARE(PeqResponse::prepare(presetOf({high}), 32000).biquads.size(), 0);
    }

    void pressPicksNearest() {
        const PeqGraphGeometry g = graph();
        // Equally far above and below the press: the lower index wins.
        const PeqBand up = PeqBand::make(true, "PK", 1000, 6, 1);
        const PeqBand down = PeqBand::make(true, "PK", 1000, -6, 1);
        // Handles at y = 32 and 96 are both 32 px from a press at 64, so index 0 wins. At 63 the
        // upper one is 31 px away against 33, and index 1 wins.
        QCOMPARE(g.nearestBand(presetOf({down, up}), EqEditorMode::Parametric, {g.xOf(1000), 64}), 0);
        QCOMPARE(g.nearestBand(presetOf({down, up}), EqEditorMode::Parametric, {g.xOf(1000), 63}), 1);
        const PeqBand a = PeqBand::make(true, "PK", 100, 0, 1);
        const PeqBand off = PeqBand::make(false, "PK", 1000, 0, 1);
        // The press is right on the disabled band, yet Parametric mode passes over it and takes
        // the enabled one farther left. Graphic mode counts disabled bands too.
        QCOMPARE(g.nearestBand(presetOf({a, off}), EqEditorMode::Parametric, {g.xOf(1000), 64}), 0);
        QCOMPARE(g.nearestBand(presetOf({a, off}), EqEditorMode::Graphic, {g.xOf(1000), 64}), 1);
        // Measured from the unclamped position beyond the right edge.
        const PeqGraphGeometry narrow = graph(16000);
        const PeqBand beyond = PeqBand::make(true, "PK", 18000, 0, 1);
        const PeqBand edge = PeqBand::make(true, "PK", 15000, 0, 1);
        // Clamped to the edge, the 18000 band would stand at x = 400, no distance from the press,
        // and win as index 0. Its true place past the edge is farther off than the 15000 band just
        // inside.
        QCOMPARE(narrow.nearestBand(presetOf({beyond, edge}), EqEditorMode::Parametric, {400, 64}), 1);
    }

    void dragMovesBand_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("graphic");
        QTest::addColumn<double>("frequency");
        QTest::addColumn<double>("gain");
        const PeqGraphGeometry g = graph();
        const double dragged = g.frequencyAt(300);
        QTest::newRow("peak follows pointer") << "PK" << false << dragged << 6.0;
        QTest::newRow("high pass keeps zero gain") << "HP" << false << dragged << 0.0;
        QTest::newRow("graphic keeps frequency") << "PK" << true << 500.0 << 6.0;
    }
    void dragMovesBand() {
        QFETCH(QString, type);
        QFETCH(bool, graphic);
        QFETCH(double, frequency);
        QFETCH(double, gain);
        const PeqBand b = PeqBand::make(true, type, 500, 0, 0.707);
        // The pointer at y = 32 means 6 dB. A high pass must keep its 0 through the vertical part
        // of the drag, and Graphic mode must ignore the horizontal part.
        const PeqBand moved = graph().dragged(b, graphic ? EqEditorMode::Graphic : EqEditorMode::Parametric, {300, 32});
        QVERIFY(qFuzzyCompare(moved.frequencyHz, frequency));
        QCOMPARE(moved.gainDb, gain);
        QCOMPARE(moved.type, type);
    }

#ifdef VSN_BENCHMARKS
    // Benchmark (VSN_BENCH=1): ten seconds of a handle drag at 60 frames a
    // second, painted into an image, with ten bands against the same item
    // painting only its grid; and the peak search of ten bands.
    void dragPaintBenchmark() {
        if (qEnvironmentVariableIsEmpty("VSN_BENCH")) QSKIP("benchmark: set VSN_BENCH=1");
        PeqPreset preset;
        for (int i = 0; i < 10; ++i)
            preset.bands.append(PeqBand::make(true, i == 0 ? "LS" : i == 9 ? "HS" : "PK", 31.25 * (1 << i), (i % 5) - 2, 1.2));
        auto run = [&](bool gridOnly) {
            PeqResponseGraph graph;
            graph.setSize(QSizeF(760, 154));
            graph.setGridOnly(gridOnly);
            QImage image(760, 154, QImage::Format_ARGB32_Premultiplied);
            QElapsedTimer timer;
            timer.start();
            for (int frame = 0; frame < 600; ++frame) {
                PeqPreset p = preset;
                // Band 4 climbs from -12 dB at frame 0 to +12 dB at frame 119 and starts again,
                // five sweeps in 600 frames. Starting the product with 24.0 keeps the division by
                // 119 out of integer arithmetic.
                p.bands[4] = p.bands[4].copyWith({.gainDb = -12 + 24.0 * (frame % 120) / 119});
                graph.setContent(PeqGraphContent{p, EqEditorMode::Parametric, 4, 48000, 20000});
                image.fill(Qt::transparent);
                QPainter painter(&image);
                graph.paint(&painter);
            }
            return double(timer.nsecsElapsed()) / 600 / 1e6;
        };
        QList<double> full, grid;
        // Taking the two kinds in turn lets a slow spell of the machine fall on both. After
        // sorting, element 2 of 5 is the median, so a single outlying round does not decide the
        // result.
        for (int round = 0; round < 5; ++round) {
            full << run(false);
            grid << run(true);
        }
        std::sort(full.begin(), full.end());
        std::sort(grid.begin(), grid.end());
        QElapsedTimer peak;
        peak.start();
        for (int i = 0; i < 20; ++i) QVERIFY(PeqResponse::peakGainDb(preset, 48000) > 0);
        const QString line = QString::asprintf(
            "graph paint per frame: ten bands %.3f ms, grid only %.3f ms, ratio %.2f; peak search %.2f ms",
            full[2], grid[2], full[2] / grid[2], double(peak.nsecsElapsed()) / 20 / 1e6);
        qInfo().noquote() << line;
        // ctest shows a passing test's output only when asked: keep the line.
        QFile out(QDir(qEnvironmentVariable("VSN_SCREENSHOT_DIR", QStringLiteral("."))).filePath(QStringLiteral("peq_graph_benchmark.txt")));
        if (out.open(QIODevice::Append | QIODevice::Text)) out.write(line.toUtf8() + '\n');
    }
#endif
};

QTEST_MAIN(TestPeqGraphGeometry)
#include "tst_peq_graph_geometry.moc"
