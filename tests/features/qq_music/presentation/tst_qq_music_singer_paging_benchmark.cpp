#include "bench_probes.h"
#include "fake_player_qq_music.h"
#include "features/qq_music/presentation/qq_music_listing_rules.h"
#include "features/qq_music/presentation/qq_music_listing_source.h"
#include "features/qq_music/presentation/qq_music_row_marks.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QElapsedTimer>
#include <QtTest>

namespace qq_singer_bench {
constexpr int kSongs = 5000;
constexpr int kPageSize = 20;
constexpr int kPages = kSongs / kPageSize;

// Page `p` of the singer's songs as the player's answer reads: made when asked for, so the
// memory measured is what the page keeps of the songs it was sent.
QqMusicSearchPageData singerPage(const QList<FakePlayerQqMusic::Song>& songs, int p) {
    QqMusicSearchPageData page;
    page.page = p;
    page.pageSize = kPageSize;
    page.totalCount = kSongs;
    page.hasMore = p + 1 < kPages;
    for (int i = p * kPageSize; i < (p + 1) * kPageSize; ++i) page.items.append(QqMusicItem::fromJson(songs.at(i).toJson()));
    return page;
}
}  // namespace qq_singer_bench

// The singer page's song list over a singer of 5,000 songs in pages of 20: the time to read,
// merge and show page 250 against page 1 (each page answered at once, so no network counts),
// and the resident memory after 250 pages against after one.
class TestQqMusicSingerPagingBenchmark : public QObject {
    Q_OBJECT
private slots:
    void singerOfFiveThousandSongs() {
        using namespace qq_singer_bench;
        if (qEnvironmentVariableIsEmpty("VSN_BENCH")) QSKIP("VSN_BENCH=1 measures");
        const int rounds = qEnvironmentVariableIntValue("VSN_BENCH_ROUNDS") > 0 ? qEnvironmentVariableIntValue("VSN_BENCH_ROUNDS") : 5;
        const QList<FakePlayerQqMusic::Song> songs = FakePlayerQqMusic::catalogue(kSongs);
        QList<qint64> firstNs, lastNs;
        qint64 rssOne = -1, rssAll = -1;
        for (int round = 0; round <= rounds; ++round) {  // round 0 warms up
            // The singer page's songs: its listing source under the kit's row model.
            StreamingRowModel model;
            model.setViewFetches(false);
            auto owned = std::make_unique<QqMusicListingSource>(
                [&songs](int page, QString) -> QCoro::Task<Outcome<QqMusicListingSource::Reply>> {
                    co_return QqMusicListingSource::Reply{singerPage(songs, page), {}};
                },
                QqMusicListingRules::artistDetailItemKey,
                [](const QqMusicItem& item) { return QqMusicRows::songRow(item, item.isPlayable(), std::nullopt); });
            QqMusicListingSource* source = owned.get();
            model.setSource(std::move(owned));
            QElapsedTimer timer;
            timer.start();
            model.reload();
            const qint64 first = timer.nsecsElapsed();
            QCOMPARE(source->items().size(), kPageSize);
            if (round == 0) rssOne = BenchProbes::residentKib();  // memory: the first pass, before anything was freed
            qint64 last = 0;
            for (int p = 1; p < kPages; ++p) {
                timer.restart();
                model.loadMore();
                last = timer.nsecsElapsed();
            }
            QCOMPARE(source->items().size(), kSongs);
            QCOMPARE(model.rowCount(), kSongs);
            if (round == 0) rssAll = BenchProbes::residentKib();
            if (round == 0) continue;
            firstNs << first;
            lastNs << last;
        }
        const qint64 first = BenchProbes::median(firstNs), last = BenchProbes::median(lastNs);
        BenchProbes::report(QStringLiteral("qq singer 5000 songs: page 1 %1 us, page 250 %2 us, ratio %3; "
                                           "rss after 1 page %4 KiB, after 250 pages %5 KiB, ratio %6")
                                .arg(first / 1000)
                                .arg(last / 1000)
                                .arg(BenchProbes::ratio(last, first))
                                .arg(rssOne)
                                .arg(rssAll)
                                .arg(BenchProbes::ratio(rssAll, rssOne)));
    }
};

QTEST_MAIN(TestQqMusicSingerPagingBenchmark)
#include "tst_qq_music_singer_paging_benchmark.moc"
