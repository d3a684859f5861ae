// Opt-in benchmark (VSN_BENCH=1): NetEase's hand-over of a 2,000-song list
// against a 25-song one (time to the first batch at the player, peak memory),
// and the GUI thread's longest stall over the first ten OpenAPI requests of a
// new client against ten more of a warm one, each against the fake player and
// OpenAPI on loopback; the playlist page's hundredth page of a 10,000-song
// playlist against the only page of a 100-song one (request to rows shown),
// and its memory after 100 pages against one. Figures are printed, never asserted.
#include "bench_probes.h"
#include "features/netease_music/netease_music_service.h"
#include "features/netease_music/presentation/netease_music_screens.h"
#include "features/netease_music/presentation/netease_playlist_detail_controller.h"
#include "netease_catalogue_stage.h"
#include "providers/music_provider.h"
#include "features/netease_music/data/netease_device_control.h"
#include "features/netease_music/data/netease_open_api_library.h"
#include "netease_open_api_stage.h"
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QtTest>

namespace {
// Cards with distinct ids, titles and covers; card 24, for example, has the id 100024. Both list
// lengths start with the same cards, so the first 25 are alike in the short and the long list.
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

// Sorts its own copy, so the caller's order is kept. The list must not be empty. With an even
// count it takes the upper of the two middle values: of 10 samples the sixth smallest, of 4 the
// third.
qint64 benchMedian(QList<qint64> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Two decimals, so 3 against 2 prints 1.50. A zero divisor is possible, for instance when a stall
// rounds down to 0 ms, and prints a dash.
QString benchRatio(qint64 a, qint64 b) { return b > 0 ? QString::number(double(a) / double(b), 'f', 2) : u"-"_qs; }
}  // namespace

class TestNetEaseBenchmark : public QObject {
    Q_OBJECT
private slots:
    // Times each hand-over from the call until the player has received one more request on the
    // single-song path, then leaves that play waiting and starts the next. The rest of the list is
    // never timed.
    void longHandOverReachesThePlayerAsSoonAsAShortOne() {
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        // Writing debug and info lines during a run would add to the times measured.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
        NetEaseControlStage stage;
        QVERIFY(stage.start());
        ApiTestFixture& f = stage.fixture;
        NetEaseDeviceControl& control = *stage.control;
        const QList<NetEaseQueueCard> shortList = benchCards(25), longList = benchCards(2000);
        std::vector<QCoro::Task<Outcome<>>> plays;  // each waits at its first pause until superseded
        const auto firstBatchUs = [&](const QList<NetEaseQueueCard>& cards, qint64* peakGrowthKib) {
            // The player's count runs on across plays, so the first batch of this one shows as a
            // rise above the count taken here.
            const int before = f.player.requestCount(u"/netease/music/single"_qs);
            // The peak is reset first and the resident size read after it, so the difference below
            // is the growth during this hand-over and not a peak left by an earlier one.
            BenchProbes::resetPeakKib();
            const qint64 base = BenchProbes::residentKib();
            QElapsedTimer clock;
            clock.start();
            auto task = control.playListFromCards(cards, 0, false);
            BenchProbes::runUntil([&] { return f.player.requestCount(u"/netease/music/single"_qs) > before; }, 30'000);
            const qint64 us = clock.nsecsElapsed() / 1000;
            *peakGrowthKib = BenchProbes::peakKib() - base;
            // The task is unfinished at this point. Keeping it lets the end of the test wait until
            // every play has returned.
            plays.push_back(std::move(task));
            return us;
        };
        qint64 ignored = 0;
        // One unrecorded run of each length, so that first-use costs don't land in the samples.
        firstBatchUs(shortList, &ignored);
        firstBatchUs(longList, &ignored);
        QList<qint64> shortUs, longUs, shortKib, longKib;
        // Short and long take turns within each round, so a slow drift of the machine affects both
        // alike.
        for (int run = 0; run < 7; ++run) {
            qint64 kib = 0;
            shortUs << firstBatchUs(shortList, &kib);
            shortKib << kib;
            longUs << firstBatchUs(longList, &kib);
            longKib << kib;
        }
        // An empty play supersedes the last; the pauses end and every play returns.
        plays.push_back(control.playListFromCards({}, 0, false));
        // The batch pauses run on the fixture's clock, which has to be moved by hand for them to
        // end. The plays use objects the stage owns, so they must be finished before it is
        // destroyed.
        f.clock.advance(NetEaseDeviceControl::kBatchGapMs);
        QTRY_VERIFY(std::all_of(plays.begin(), plays.end(), [](const auto& t) { return t.isReady(); }));
        const qint64 s = benchMedian(shortUs), l = benchMedian(longUs);
        std::printf("BENCH netease hand-over first batch: 2000 cards %lld us vs 25 cards %lld us: %sx; "
                    "peak growth 2000 %lld KiB vs 25 %lld KiB (medians of 7)\n",
                    qlonglong(l), qlonglong(s), qPrintable(benchRatio(l, s)), qlonglong(benchMedian(longKib)),
                    qlonglong(benchMedian(shortKib)));
    }

    // Loads a small playlist repeatedly for the short figure, then pages one big playlist to its
    // end with a single controller, so its rows pile up and late pages show what a long list
    // costs.
    void aLongPlaylistPagesOnAsFastAsAShortOne() {
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
        NetEaseCatalogueStage stage;
        QVERIFY(stage.start());
        NeteaseMusicService service;
        service.useOpenApi(*stage.fixture.api, stage.settings, stage.fixture.clock);
        // The client has to accept the loopback server's TLS setup and hold an access token before
        // the first page is requested.
        service.openApiClient()->useLoopbackTls(FakeTlsPlatform::clientConfiguration());
        service.openApiClient()->updateDeviceLoginAccessTokenFromResponse({{u"access_token"_qs, u"T"_qs}});
        MusicProvider music{stage.fixture.clock};
        NetEaseMusicScreens screens(&service, &music);
        stage.catalogue.playlistSongs.insert(u"big"_qs, FakeNetEaseCatalogue::tenThousandSongs());
        stage.catalogue.playlistSongs.insert(u"small"_qs, FakeNetEaseCatalogue::songs(u"s"_qs, 100));
        const QString songsPath = u"/openapi/music/basic/playlist/song/list/get/v3"_qs;
        // From the page's request reaching the OpenAPI to its rows in the list, in microseconds.
        QElapsedTimer sinceRequest;
        // The clock restarts with each request on this path, so time the page spends before its
        // request arrives isn't counted. If a page took several such requests, the last one would
        // be the start.
        QObject::connect(&stage.openApi, &FakeTlsPlatform::requestReceived, [&](const RecordedRequest& r) {
            if (r.path == songsPath) sinceRequest.start();
        });
        const auto open = [&](const QString& id) {
            auto c = std::make_unique<NetEasePlaylistDetailController>();
            c->setScreens(&screens);
            c->setCard({{u"id"_qs, id}, {u"title"_qs, id}, {u"resourceType"_qs, u"playlist"_qs}});
            return c;
        };
        // Notes the time at the first change that shows enough rows, then keeps waiting until both
        // loading flags are clear, so the next loadMore() doesn't meet a page still in progress.
        // The result stays -1 if no change signal saw that many rows.
        const auto awaitRows = [&](NetEasePlaylistDetailController& c, int rows) {
            qint64 shownUs = -1;
            const auto seen = QObject::connect(&c, &NetEasePlaylistDetailController::changed, [&] {
                if (shownUs < 0 && c.songCount() >= rows) shownUs = sinceRequest.nsecsElapsed() / 1000;
            });
            BenchProbes::runUntil([&] { return c.songCount() >= rows && !c.list()->state()->loading() && !c.list()->rows()->loadingMore(); }, 60'000);
            QObject::disconnect(seen);
            return shownUs;
        };
        QList<qint64> shortUs;
        for (int run = 0; run < 11; ++run) {
            auto c = open(u"small"_qs);
            c->start();
            const qint64 us = awaitRows(*c, 100);
            // Run 0 is a warm-up, which leaves 10 samples out of 11 runs.
            if (run > 0) shortUs << us;
        }
        auto big = open(u"big"_qs);
        big->start();
        awaitRows(*big, 100);
        // Taken with one page of 100 rows loaded, as the base for the memory ratio after the
        // hundredth page.
        const qint64 afterOneKib = BenchProbes::residentKib();
        QList<qint64> firstUs, lastUs;
        // Pages hold 100 songs, so page 2 waits for 200 rows and page 100 for all 10,000. Pages 2
        // to 11 and 91 to 100 give ten samples each.
        for (int page = 2; page <= 100; ++page) {
            big->loadMore();
            const qint64 us = awaitRows(*big, page * 100);
            if (page <= 11) firstUs << us;
            if (page > 90) lastUs << us;
        }
        const qint64 afterHundredKib = BenchProbes::residentKib();
        const qint64 s = benchMedian(shortUs), early = benchMedian(firstUs), late = benchMedian(lastUs);
        std::printf("BENCH netease playlist page to rows: pages 91-100 of 10000 songs %lld us, pages 2-11 %lld us, "
                    "the one page of 100 songs %lld us: %sx (late vs short), %sx (late vs early); "
                    "RSS after 100 pages %lld KiB vs after one %lld KiB: %sx (medians of 10)\n",
                    qlonglong(late), qlonglong(early), qlonglong(s), qPrintable(benchRatio(late, s)),
                    qPrintable(benchRatio(late, early)), qlonglong(afterHundredKib), qlonglong(afterOneKib),
                    qPrintable(benchRatio(afterHundredKib, afterOneKib)));
    }

    // Each run makes a new client and sends the same ten requests through it twice: the first pass
    // is cold, the second warm.
    void firstRequestsStallTheGuiNoLongerThanWarmOnes() {
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
        NetEaseOpenApiStage stage;
        QVERIFY(stage.startOpenApi());
        for (int i = 0; i < 100; ++i)
            stage.openApi.likedSongs.append(FakeNetEaseOpenApi::songRecord(QString::number(i), u"S%1"_qs.arg(i), u"A"_qs));
        // The probe lives across all ten requests, and each is awaited before the next is sent, so
        // the figure is the longest single stall and not a sum. Offsets run from 0 to 90 in steps
        // of 10, which covers the hundred songs once.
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
            // The first client also pays for whatever is set up once per process, so it is
            // reported separately. That leaves four cold samples against five warm ones.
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

// Runs on a QCoreApplication without a window system, so the GUI thread measured here is simply
// the main thread with its event loop.
QTEST_GUILESS_MAIN(TestNetEaseBenchmark)
#include "tst_netease_benchmark.moc"
