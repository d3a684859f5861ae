/*
 * Draws two JPEGs into a temporary directory, sends each through
 * KugouAvatarPipeline::buildOnWorker and prints what the runs cost. measure() handles one run: it
 * takes a memory baseline, starts the stall probe and the clock, launches the detached task, then
 * spins until the shared result is filled. The slot throws away one warm-up pair, then gathers one
 * figure per run and picture and reports medians. No limit is set on any figure, so the test fails
 * only when a picture cannot be written or a run brings back no JPEG.
 */
#include "bench_probes.h"
#include "core/async/detached_task.h"
#include "features/kugou_music/application/kugou_avatar_pipeline.h"
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>

namespace kugou_avatar_bench {
// A camera-sized picture whose JPEG is not trivially small: gradients, bands and discs.
QString writeBenchJpeg(const QString& dir, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(0x6C, 0x86, 0xEA));
    g.setColorAt(1, QColor(0x2B, 0x1E, 0x1A));
    p.fillRect(image.rect(), g);
    // The multipliers scatter hue and position without random numbers, so each run encodes the
    // same picture. The radius goes from a sixth down to a twelfth of the width: 1000 to 500
    // pixels at a width of 6000.
    for (int i = 0; i < 60; ++i) {
        p.setBrush(QColor::fromHsv((i * 37) % 360, 160, 200, 140));
        p.setPen(Qt::NoPen);
        const int r = size.width() / (6 + i % 7);
        p.drawEllipse(QPoint((i * 97) % size.width(), (i * 61) % size.height()), r, r);
    }
    // Painting has to be finished before the image is saved.
    p.end();
    const QString path = dir + QStringLiteral("/avatar_%1x%2.jpg").arg(size.width()).arg(size.height());
    return image.save(path, "JPEG", 90) ? path : QString();
}
}  // namespace kugou_avatar_bench
using namespace kugou_avatar_bench;

// Opt-in: the account avatar's road (read, square, scale, encode within
// 512,000 bytes, on a worker) for a 6000 × 4000 camera JPEG against a
// 200 × 200 one, alternating in one run: wall time, peak resident memory
// growth and the longest gap of the GUI thread while the worker runs.
class TestKugouAvatarBenchmark : public QObject {
    Q_OBJECT
    struct Figures {
        qint64 ms = 0;
        qint64 peakKib = 0;
        qint64 stallMs = 0;
        int side = 0;
        qint64 bytes = 0;
    };
    static std::optional<Figures> measure(const QString& path) {
        BenchProbes::resetPeakKib();
        const qint64 rss = BenchProbes::residentKib();
        // Owned jointly with the task: if the wait below gives up, this function returns while the
        // task may still write its result.
        auto result = std::make_shared<std::optional<KugouAvatarPipeline::Result>>();
        BenchProbes::StallProbe stall;
        QElapsedTimer t;
        t.start();
        // File and result are passed as parameters, which the coroutine frame copies; captures
        // would die with the temporary lambda at the first suspension.
        Async::startDetached([](QString file, std::shared_ptr<std::optional<KugouAvatarPipeline::Result>> out) -> QCoro::Task<> {
            *out = co_await KugouAvatarPipeline::buildOnWorker(file);
        }(path, result), "avatar benchmark");
        if (!BenchProbes::runUntil([&] { return result->has_value(); }, 300'000) || (*result)->jpeg.isEmpty()) return std::nullopt;
        // Braces evaluate from left to right, so the clock is read before the probes are asked.
        return Figures{t.elapsed(), BenchProbes::peakKib() - rss, stall.longestMs(), (*result)->side, (*result)->jpeg.size()};
    }

private slots:
    void largePictureAgainstSmall() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString large = writeBenchJpeg(dir.path(), {6000, 4000});
        const QString small = writeBenchJpeg(dir.path(), {200, 200});
        QVERIFY(!large.isEmpty() && !small.isEmpty());
        // Unset, non-numeric, zero and negative values all give 5 runs, so the lists below are
        // never empty and the maximum at the end exists.
        const int runs = qEnvironmentVariableIntValue("VSN_BENCHMARK_RUNS") > 0 ? qEnvironmentVariableIntValue("VSN_BENCHMARK_RUNS") : 5;
        QVERIFY(measure(small) && measure(large));  // warm-up: the codec plug-ins loaded, the pool's thread started
        QList<qint64> smallMs, largeMs, smallPeak, largePeak, smallStall, largeStall;
        Figures lastSmall, lastLarge;
        for (int r = 0; r < runs; ++r) {
            const auto s = measure(small);
            const auto l = measure(large);
            QVERIFY(s && l);
            lastSmall = *s;
            lastLarge = *l;
            smallMs << s->ms;
            largeMs << l->ms;
            smallPeak << s->peakKib;
            largePeak << l->peakKib;
            smallStall << s->stallMs;
            largeStall << l->stallMs;
        }
        using namespace BenchProbes;
        report(QStringLiteral("kugou avatar: encoded side/bytes 200x200 %1/%2, 6000x4000 %3/%4")
                   .arg(lastSmall.side).arg(lastSmall.bytes).arg(lastLarge.side).arg(lastLarge.bytes));
        report(QStringLiteral("kugou avatar: median ms 200x200 %1, 6000x4000 %2 (%3x)")
                   .arg(median(smallMs)).arg(median(largeMs)).arg(ratio(median(largeMs), median(smallMs))));
        report(QStringLiteral("kugou avatar: median peak growth KiB 200x200 %1, 6000x4000 %2")
                   .arg(median(smallPeak)).arg(median(largePeak)));
        report(QStringLiteral("kugou avatar: median longest GUI gap ms 200x200 %1, 6000x4000 %2 (max %3)")
                   .arg(median(smallStall)).arg(median(largeStall)).arg(*std::max_element(largeStall.begin(), largeStall.end())));
    }
};

QTEST_MAIN(TestKugouAvatarBenchmark)
#include "tst_kugou_avatar_benchmark.moc"
