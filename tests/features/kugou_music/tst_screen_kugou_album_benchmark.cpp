// Opt-in benchmark (VSN_BENCH=1): a Kugou album pushed onto Home as a kept
// album's row pushes it, in the real QML over the fake open platform, again
// and again. Per opening: the push to the frame that shows the header and the
// first row, the push to the platform's first and last answers of the opening
// (its handler returning), the push to the page at rest, and the platform
// calls the opening made.
#include "bench_probes.h"
#include "kugou_shell_stage.h"
#include "quick_items.h"
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace BenchProbes;

class TestScreenKugouAlbumBenchmark : public QObject {
    Q_OBJECT

    struct BenchStage : KugouShellStage {
        // Valid only from the push to the end of a completed opening; the answer handler uses this
        // to tell whether an answer belongs to a measured opening.
        QElapsedTimer sincePush;
        qint64 firstAnswerMs = -1, lastAnswerMs = -1;

        bool start() {
            if (!platform.start()) return false;
            answerEmptyAccount();
            platform.answerBy("/album/songs", [this](const QJsonObject& body) {
                if (sincePush.isValid()) {
                    lastAnswerMs = sincePush.elapsed();
                    // Each timed answer moves the last time, but only the first one sets this:
                    // answers at 40 and 95 ms give 40 and 95, a single answer at 40 gives 40 for
                    // both.
                    if (firstAnswerMs < 0) firstAnswerMs = lastAnswerMs;
                }
                QJsonArray songs;
                // Only page 1 has songs, and a request without a page counts as page 1. For page 2
                // the condition fails at once and an empty list goes back.
                for (int i = 1; body.value("page").toInt(1) == 1 && i <= 20; ++i)
                    songs.append(FakeKugouPlatform::songRecord(QStringLiteral("a20-%1").arg(i),
                                                               QStringLiteral("Album Song %1").arg(i), "Album Singer"));
                return FakeKugouPlatform::success(QJsonObject{
                    {"album_name", "Kept Album"}, {"songs", songs},
                    {"singers", QJsonArray{QJsonObject{{"singer_id", "as1"}, {"singer_name", "Album Singer"}}}}});
            });
            return startKugou() && resizeTo(QSize(1180, 820));
        }
        struct Opening {
            // -1 stands for not reached: an early return of open() leaves the times it has not
            // taken at -1, and the test fails when the rows or rest time is negative.
            qint64 rowsMs = -1, firstMs = -1, lastMs = -1, restMs = -1;
            int calls = 0;
        };
        Opening open() {
            Opening o;
            // Home must have come to rest first, or work left over from the previous page would
            // count into this opening.
            if (!waitFor("home-feature-favorite") || !QuickItems::waitAtRest(window)) return o;
            // The request log is not cleared between openings, so calls is a difference: 12 before
            // and 15 at rest give 3.
            const int before = int(platform.tls.requests().size());
            firstAnswerMs = lastAnswerMs = -1;
            sincePush.start();
            if (!push("KugouAlbumDetailPage", {{"albumId", "a20"}, {"albumTitle", "Kept Album"},
                                               {"artistName", "Album Singer"}, {"qualityLabel", "SQ"}}))
                return o;
            const auto shown = [&] {
                QQuickItem* title = item("kugou-collection-title");
                QQuickItem* row = item("kugou-collection-row-0");
                return title && row && title->isVisible() && row->isVisible() &&
                       title->property("text").toString() == u"Kept Album";
            };
            // Items can be visible before they are painted, so the time is taken after waiting for
            // a frame.
            if (!runUntil(shown, 20'000) || !QuickItems::waitForFrame(window)) return o;
            o.rowsMs = sincePush.elapsed();
            if (!QuickItems::waitAtRest(window)) return o;
            o.restMs = sincePush.elapsed();
            o.firstMs = firstAnswerMs;
            o.lastMs = lastAnswerMs;
            o.calls = int(platform.tls.requests().size()) - before;
            // Answers that arrive while the page is being left are no longer timed.
            sincePush.invalidate();
            return o;
        }
    };

private slots:
    void albumPushedFromItsRow() {
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
        // Unset, zero or unreadable gives 7 runs; a negative number is raised to 1, so the lists
        // below are not empty when their smallest and largest values are read.
        const int runs = qMax(1, qEnvironmentVariableIntValue("VSN_BENCH_RUNS") ? qEnvironmentVariableIntValue("VSN_BENCH_RUNS") : 7);
        BenchStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QList<qint64> rows, first, last, rest;
        QList<int> calls;
        // One opening more than the runs: 7 runs make 8 openings, and the first is not recorded.
        for (int i = 0; i <= runs; ++i) {
            const BenchStage::Opening o = s.open();
            QVERIFY2(o.rowsMs >= 0 && o.restMs >= 0, qPrintable(QString::number(i)));
            // Goes back before the next round, because open() starts by waiting for an item on
            // Home.
            QVERIFY(s.leave("kugou-collection-back", "kugou-album-detail-page"));
            if (i == 0) continue;  // warm-up: the page's types are compiled once
            rows << o.rowsMs;
            first << o.firstMs;
            last << o.lastMs;
            rest << o.restMs;
            calls << o.calls;
        }
        report(QStringLiteral("Kugou album, push to header and first row drawn %1 ms (%2-%3); the platform's first and "
                              "last answers %4 and %5 ms after the push; page at rest %6 ms; platform calls an opening "
                              "%7-%8 (medians of %9)")
                   .arg(median(rows)).arg(*std::min_element(rows.begin(), rows.end()))
                   .arg(*std::max_element(rows.begin(), rows.end())).arg(median(first)).arg(median(last))
                   .arg(median(rest)).arg(*std::min_element(calls.begin(), calls.end()))
                   .arg(*std::max_element(calls.begin(), calls.end())).arg(runs));
    }
};

QTEST_MAIN(TestScreenKugouAlbumBenchmark)
#include "tst_screen_kugou_album_benchmark.moc"
