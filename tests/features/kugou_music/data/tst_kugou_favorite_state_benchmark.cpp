/*
 * Measures what it costs to find a song's favourite state on the first page, over all 40 pages,
 * and over 40 section loads that ask for the container each time. Each run passes the three cases
 * through measure(), which takes readings before and after one coroutine. The medians over the
 * runs are then reported. Nothing is compared with a limit, so apart from the set-up checks the
 * benchmark does not fail on slow figures.
 */
#include "data/services/streaming/streaming_service_profile.h"
#include "bench_probes.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_favorite_operations.h"
#include "kugou_stage.h"
#include <QtTest>

namespace kugou_favorite_bench {
QJsonArray benchPage() {
    QJsonArray out;
    // Ids 1 to 50, served for every page: "7" is found at once, while "missing" is on no page, and
    // each page is full so the search goes on.
    for (int i = 1; i <= 50; ++i)
        out.append(QJsonObject{{"song_id", QString::number(i)}, {"song_name", "Song"}, {"song_extra_id", "x"}});
    return out;
}
}  // namespace kugou_favorite_bench
using namespace kugou_favorite_bench;

// Opt-in: a song's favourite state looked up over 40 pages of liked songs
// against one found on the first page, and against the 40 pages read the way
// the hub reads a page (its container asked before every page). Requests,
// wall time, peak resident memory and the longest GUI-thread gap, per run.
class TestKugouFavoriteStateBenchmark : public QObject {
    Q_OBJECT
    struct Figures {
        int requests = 0;
        qint64 ms = 0;
        qint64 peakKib = 0;
        qint64 stallMs = 0;
    };
    // The work comes in as a function and not as a started task, so that nothing of it runs before
    // the baselines are read. The function object must also outlive its coroutine, which uses the
    // captures; it does, as finish() returns before measure() does.
    static Figures measure(KugouStage& s, const std::function<QCoro::Task<bool>()>& run) {
        const int before = s.platform.tls.requests().size();
        BenchProbes::resetPeakKib();
        // Read just after the peak is reset, so the peak less this value is the growth caused by
        // the run.
        const qint64 rss = BenchProbes::residentKib();
        BenchProbes::StallProbe stall;
        QElapsedTimer t;
        t.start();
        const bool ok = s.finish(run()).value_or(false);
        Figures f{int(s.platform.tls.requests().size() - before), t.elapsed(), BenchProbes::peakKib() - rss, stall.longestMs()};
        // A run that failed or did not finish shows as -1 requests in the report, in place of a
        // count that looks plausible.
        if (!ok) f.requests = -1;
        return f;
    }

private slots:
    void lookUpOverFortyPagesAgainstOne() {
        KugouStage s;
        QVERIFY(s.start());
        s.platform.answerData("/favorite/self/list",
                              QJsonObject{{"list", QJsonArray{QJsonObject{{"playlist_id", "g_2_0"}, {"name", "我喜欢"}}}}});
        s.platform.answerData("/favorite/song", QJsonObject{{"songs", benchPage()}, {"total", 5000}});
        // Signed in ahead of the loop, so the login is not part of any measured run.
        QVERIFY(s.finish(s.service->auth()->isLoggedIn()).value_or(false));
        KugouFavoriteOperations& ops = *s.service->favoriteOperations();
        // Unset, non-numeric, zero and negative values all fall back to 5 runs.
        const int runs = qEnvironmentVariableIntValue("VSN_BENCHMARK_RUNS") > 0 ? qEnvironmentVariableIntValue("VSN_BENCHMARK_RUNS") : 5;
        QList<qint64> oneMs, fortyMs, perPageMs, onePeak, fortyPeak, perPagePeak, stalls;
        // Declared outside the loop because the request counts in the report are those of the last
        // run; only times and memory are kept for each run.
        Figures one, forty, perPage;
        for (int r = 0; r < runs; ++r) {
            one = measure(s, [&]() -> QCoro::Task<bool> { co_return (co_await ops.fetchSongFavoriteState("7")).ok(); });
            forty = measure(s, [&]() -> QCoro::Task<bool> { co_return (co_await ops.fetchSongFavoriteState("missing")).ok(); });
            // The hub's page read: the container asked again before each page.
            perPage = measure(s, [&]() -> QCoro::Task<bool> {
                // Goes through the same number of pages as the look-up's own limit, so the two
                // 40-page cases can be compared.
                for (int page = 1; page <= KugouFavoriteOperations::kSongPages; ++page)
                    if (!(co_await s.service->favorites()->loadSection(
                              *StreamingFavoriteTab::of(s.service->profile())->section("kugou_songs"), 50,
                              FavoritePageCursor::page(page))).page)
                        co_return false;
                co_return true;
            });
            oneMs << one.ms;
            fortyMs << forty.ms;
            perPageMs << perPage.ms;
            onePeak << one.peakKib;
            fortyPeak << forty.peakKib;
            perPagePeak << perPage.peakKib;
            // The worst gap of the three cases in this run. The report gives the median of these,
            // not the worst over all runs.
            stalls << std::max({one.stallMs, forty.stallMs, perPage.stallMs});
        }
        using namespace BenchProbes;
        report(QStringLiteral("kugou favourite state: requests one page %1, 40 pages %2, 40 pages re-reading the container %3")
                   .arg(one.requests).arg(forty.requests).arg(perPage.requests));
        // The first ratio sets 40 pages against one page, the second sets re-reading the container
        // against the 40-page look-up.
        report(QStringLiteral("kugou favourite state: median ms one page %1, 40 pages %2 (%3x), re-reading %4 (%5x of 40 pages)")
                   .arg(median(oneMs)).arg(median(fortyMs)).arg(ratio(median(fortyMs), median(oneMs)))
                   .arg(median(perPageMs)).arg(ratio(median(perPageMs), median(fortyMs))));
        report(QStringLiteral("kugou favourite state: median peak growth KiB one page %1, 40 pages %2, re-reading %3; longest GUI gap %4 ms")
                   .arg(median(onePeak)).arg(median(fortyPeak)).arg(median(perPagePeak)).arg(median(stalls)));
    }
};

QTEST_GUILESS_MAIN(TestKugouFavoriteStateBenchmark)
#include "tst_kugou_favorite_state_benchmark.moc"
