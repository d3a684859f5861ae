// Opt-in benchmark (VSN_BENCH=1): NetEase's hand-over of a 2,000-song list
// against a 25-song one (time to the first batch at the player, peak memory),
// and the GUI thread's longest stall over the first ten OpenAPI requests of a
// new client against ten more of a warm one, each against the fake player and
// OpenAPI on loopback. Figures are printed, never asserted.
#include "bench_probes.h"
#include "features/netease_music/data/netease_device_control.h"
#include "features/netease_music/data/netease_open_api_library.h"
#include "netease_open_api_stage.h"
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QtTest>

namespace {
QList<NetEaseQueueCard> benchCards(int count) {
    QList<NetEaseQueueCard> cards;
    for (int i = 0; i < count; ++i) {
        NetEaseQueueCard c;
        c.id = QString::number(100000 + i);
        c.title = u"Bench song %1"_qs.arg(i);
        c.artistName = u"Bench artist"_qs;
        c.coverUrl = u"https://img.example/%1.jpg"_qs.arg(i);
        cards << c;
    }
    return cards;
}

qint64 benchMedian(QList<qint64> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

QString benchRatio(qint64 a, qint64 b) { return b > 0 ? QString::number(double(a) / double(b), 'f', 2) : u"-"_qs; }
}  // namespace

class TestNetEaseBenchmark : public QObject {
    Q_OBJECT
private slots:
    void longHandOverReachesThePlayerAsSoonAsAShortOne() {
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
        NetEaseControlStage stage;
        QVERIFY(stage.start());
        ApiTestFixture& f = stage.fixture;
        NetEaseDeviceControl& control = *stage.control;
        const QList<NetEaseQueueCard> shortList = benchCards(25), longList = benchCards(2000);
        std::vector<QCoro::Task<Outcome<>>> plays;  // each waits at its first pause until superseded
        const auto firstBatchUs = [&](const QList<NetEaseQueueCard>& cards, qint64* peakGrowthKib) {
            const int before = f.player.requestCount(u"/netease/music/single"_qs);
            BenchProbes::resetPeakKib();
            const qint64 base = BenchProbes::residentKib();
            QElapsedTimer clock;
            clock.start();
            auto task = control.playListFromCards(cards, 0, false);
            BenchProbes::runUntil([&] { return f.player.requestCount(u"/netease/music/single"_qs) > before; }, 30'000);
            const qint64 us = clock.nsecsElapsed() / 1000;
            *peakGrowthKib = BenchProbes::peakKib() - base;
            plays.push_back(std::move(task));
            return us;
        };
        qint64 ignored = 0;
        firstBatchUs(shortList, &ignored);
        firstBatchUs(longList, &ignored);
        QList<qint64> shortUs, longUs, shortKib, longKib;
        for (int run = 0; run < 7; ++run) {
            qint64 kib = 0;
            shortUs << firstBatchUs(shortList, &kib);
            shortKib << kib;
            longUs << firstBatchUs(longList, &kib);
            longKib << kib;
        }
        // An empty play supersedes the last; the pauses end and every play returns.
        plays.push_back(control.playListFromCards({}, 0, false));
        f.clock.advance(NetEaseDeviceControl::kBatchGapMs);
        QTRY_VERIFY(std::all_of(plays.begin(), plays.end(), [](const auto& t) { return t.isReady(); }));
        const qint64 s = benchMedian(shortUs), l = benchMedian(longUs);
        std::printf("BENCH netease hand-over first batch: 2000 cards %lld us vs 25 cards %lld us: %sx; "
                    "peak growth 2000 %lld KiB vs 25 %lld KiB (medians of 7)\n",
                    qlonglong(l), qlonglong(s), qPrintable(benchRatio(l, s)), qlonglong(benchMedian(longKib)),
                    qlonglong(benchMedian(shortKib)));
    }

    void firstRequestsStallTheGuiNoLongerThanWarmOnes() {
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
        NetEaseOpenApiStage stage;
        QVERIFY(stage.startOpenApi());
        for (int i = 0; i < 100; ++i)
            stage.openApi.likedSongs.append(FakeNetEaseOpenApi::songRecord(QString::number(i), u"S%1"_qs.arg(i), u"A"_qs));
        const auto tenRequests = [&](NetEaseOpenApiLibrary& library) {
            BenchProbes::StallProbe probe;
            for (int i = 0; i < 10; ++i) {
                auto task = library.playlistSongsPage(u"p1"_qs, i * 10, 10);
                BenchProbes::runUntil([&] { return task.isReady(); }, 30'000);
            }
            return probe.longestMs();
        };
        QList<qint64> cold, warm;
        qint64 firstInProcess = -1;
        for (int run = 0; run < 5; ++run) {
            const std::unique_ptr<NetEaseOpenApiClient> client = stage.newClient();
            NetEaseOpenApiLibrary library(*client, *stage.player);
            const qint64 c = tenRequests(library);
            if (run == 0) firstInProcess = c;
            else cold << c;
            warm << tenRequests(library);
        }
        std::printf("BENCH netease first ten requests: longest GUI stall %lld ms (first client of the process), "
                    "%lld ms (new clients) vs %lld ms warm: %sx (medians)\n",
                    qlonglong(firstInProcess), qlonglong(benchMedian(cold)), qlonglong(benchMedian(warm)),
                    qPrintable(benchRatio(benchMedian(cold), benchMedian(warm))));
    }
};

QTEST_GUILESS_MAIN(TestNetEaseBenchmark)
#include "tst_netease_benchmark.moc"
