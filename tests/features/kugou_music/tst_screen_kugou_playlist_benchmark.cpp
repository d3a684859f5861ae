// Opt-in benchmark (VSN_BENCH=1): an own playlist of 5,000 songs (125 pages
// of 40) opened from the account's playlists in the real shell and paged to
// its end as a finger at the list's end does; the frame of a scroll step
// after the last page against one over the first, the memory the rows take,
// the delegates the list holds, and how many page reads were ever in flight.
#include "bench_probes.h"
#include "features/kugou_music/presentation/kugou_collection_page_controller.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "kugou_shell_stage.h"
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

using namespace BenchProbes;

class TestScreenKugouPlaylistBenchmark : public QObject {
    Q_OBJECT

    struct KugouPlaylistBenchStage : KugouShellStage {
        static constexpr int kSongs = 5000;
        static constexpr int kReplyDelayMs = 20;  // a reply's trip, so a second read could overlap the first
        int pageReads = 0;
        int readsSinceRows = 0;  // page reads since the list last grew
        int mostInFlight = 0;
        QList<int> pagesRead;  // in the order asked
        QElapsedTimer lastRead;  // since the last page read reached the platform

        bool start() {
            if (!platform.start()) return false;
            platform.answerBy("/favorite/song", [this](const QJsonObject& body) {
                QJsonArray songs;
                // The page's reads only: the account's list reads one song of the playlist for its cover.
                if (body.value("playlistid").toString() == u"p5k" && body.value("type").toString() == u"self"
                    && body.value("size").toInt() == KugouCollectionPageController::kPlaylistPageSize) {
                    ++pageReads;
                    mostInFlight = std::max(mostInFlight, ++readsSinceRows);
                    const int page = body.value("page").toInt();
                    pagesRead << page;
                    lastRead.start();

                    const int size = body.value("size").toInt();
                    for (int i = (page - 1) * size; page >= 1 && i < std::min(kSongs, page * size); ++i) {
                        // No cover: the list's own cost, not the image fetches'.
                        QJsonObject s{{"song_id", QStringLiteral("k%1").arg(i)},
                                      {"song_name", QStringLiteral("Own Song %1").arg(i)},
                                      {"singers", QJsonArray{QJsonObject{{"singer_id", QStringLiteral("s%1").arg(i % 97)},
                                                                         {"singer_name", QStringLiteral("Singer %1").arg(i % 97)}}}},
                                      {"album_id", QStringLiteral("a%1").arg(i / 12)},
                                      {"album_name", QStringLiteral("Album %1").arg(i / 12)},
                                      {"song_extra_id", QStringLiteral("x%1").arg(i)}, {"duration", 180 + i % 120},
                                      {"quality_label", i % 5 == 0 ? "HIRES" : ""}};
                        songs.append(s);
                    }
                }
                FakeReply reply = FakeKugouPlatform::success(QJsonObject{{"songs", songs}});
                reply.delayMs = kReplyDelayMs;
                return reply;
            });
            platform.answerData("/favorite/self/list",
                                ownPlaylists({QJsonObject{{"playlist_id", "p5k"}, {"name", "Five Thousand"},
                                                          {"playlist_extra_id", "e5k"}, {"song_count", kSongs}}}));
            platform.answerData("/favorite/other/list", QJsonObject{{"list", QJsonArray{}}});
            return startKugou();
        }
        // The next swapped frame, waited for in an event loop the frame itself ends
        // (a polled wait would round every figure up to its poll).
        bool nextFrame() {
            QEventLoop loop;
            QObject::connect(window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit, Qt::QueuedConnection);
            QTimer::singleShot(20'000, &loop, [&loop] { loop.exit(1); });
            window->update();
            return loop.exec() == 0;
        }
        // The median time in µs from a scroll step of 120 to the frame that shows it, over `steps` steps
        // alternating up and down from the list's row `row` at the top.
        qint64 scrollFrameUs(QQuickItem* list, int row, int steps) {
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 0 /* ListView.Beginning */));
            if (!nextFrame() || !nextFrame()) return -1;
            QList<qint64> times;
            for (int i = 0; i < steps; ++i) {
                const qreal y = list->property("contentY").toReal() + (i % 2 ? 120 : -120);
                QElapsedTimer t;
                t.start();
                list->setProperty("contentY", y);
                if (!nextFrame()) return -1;
                times << t.nsecsElapsed() / 1000;
            }
            return median(times);
        }
        // Row delegates the list holds now.
        static int delegates(QQuickItem* list) {
            static const QRegularExpression rowName(QStringLiteral("^kugou-collection-row-\\d+$"));
            auto* content = list->property("contentItem").value<QQuickItem*>();
            int n = 0;
            for (QQuickItem* child : content ? content->childItems() : QList<QQuickItem*>{})
                if (rowName.match(child->objectName()).hasMatch()) ++n;
            return n;
        }
    };

    struct KugouPlaylistRound {
        qint64 firstFrameUs = -1, lastFrameUs = -1, rssBeforeKib = -1, rssAfterKib = -1, pagedMs = -1;
        qint64 earlyPageUs = -1, latePageUs = -1, earlyAskUs = -1, lateAskUs = -1, earlyAnswerUs = -1, lateAnswerUs = -1;
        int reads = 0, mostInFlight = 0, resetsOrRemovals = 0, firstDelegates = 0, lastDelegates = 0;
    };

    // Opens the playlist from the account's list, measures it paged to its end, and leaves it.
    static void measureRound(KugouPlaylistBenchStage& s, KugouPlaylistRound& out) {
        s.pageReads = s.readsSinceRows = s.mostInFlight = 0;
        s.pagesRead.clear();
        QVERIFY(s.open("kugou-mine-row-0", "kugou-playlist-detail-page"));
        QVERIFY(s.waitFor("kugou-collection-row-0", 20'000));
        auto* page = s.item("kugou-playlist-detail-page")->property("controller").value<KugouCollectionPageController*>();
        QVERIFY(page);
        StreamingRowModel* rows = page->model();
        QTRY_COMPARE_WITH_TIMEOUT(rows->rowCount(), KugouCollectionPageController::kPlaylistPageSize, 20'000);
        QTRY_VERIFY(rows->state()->loaded());
        // The first page's read has landed: from here a read is under way until the rows grow.
        QCOMPARE(s.pageReads, 1);
        s.readsSinceRows = 0;
        QObject::connect(rows, &StreamingRowModel::countChanged, page, [&s] { s.readsSinceRows = 0; });
        QObject::connect(rows, &QAbstractItemModel::modelReset, page, [&out] { ++out.resetsOrRemovals; });
        QObject::connect(rows, &QAbstractItemModel::rowsRemoved, page, [&out] { ++out.resetsOrRemovals; });
        QQuickItem* list = s.item("kugou-collection-list");
        QVERIFY(list && s.nextFrame());
        out.firstFrameUs = s.scrollFrameUs(list, 12, kFrameSteps);
        out.firstDelegates = KugouPlaylistBenchStage::delegates(list);
        out.rssBeforeKib = residentKib();

        // Each page: the list moved to its end, then held there with small moves (a finger resting at the
        // end) until its rows grow; every move asks the page for more, which must wait for the read under way.
        QList<qint64> pageUs, askUs, answerUs;  // whole step; scroll to read reaching the platform; read to rows
        QElapsedTimer paging;
        paging.start();
        while (rows->hasMore() && paging.elapsed() < 600'000) {
            const int before = rows->rowCount();
            QElapsedTimer one;
            one.start();
            QVERIFY(QMetaObject::invokeMethod(list, "positionViewAtEnd"));
            int nudge = 0;
            QVERIFY(runUntil([&] {
                if (rows->loadingMore())
                    list->setProperty("contentY", list->property("contentY").toReal() + (++nudge % 2 ? -1 : 1));
                return !rows->loadingMore() && (rows->rowCount() > before || !rows->hasMore());
            }, 30'000));
            pageUs << one.nsecsElapsed() / 1000;
            answerUs << s.lastRead.nsecsElapsed() / 1000;
            askUs << pageUs.last() - answerUs.last();
        }
        out.pagedMs = paging.elapsed();
        QCOMPARE(rows->rowCount(), KugouPlaylistBenchStage::kSongs);
        QVERIFY(s.nextFrame());
        out.rssAfterKib = residentKib();
        out.lastFrameUs = s.scrollFrameUs(list, KugouPlaylistBenchStage::kSongs - 25, kFrameSteps);
        out.lastDelegates = KugouPlaylistBenchStage::delegates(list);
        out.reads = s.pageReads;
        out.mostInFlight = s.mostInFlight;
        const auto early = [](const QList<qint64>& v) { return median(v.mid(0, 10)); };
        const auto late = [](const QList<qint64>& v) { return median(v.mid(v.size() - 10)); };
        out.earlyPageUs = early(pageUs), out.latePageUs = late(pageUs);
        out.earlyAskUs = early(askUs), out.lateAskUs = late(askUs);
        out.earlyAnswerUs = early(answerUs), out.lateAnswerUs = late(answerUs);
        if (s.pageReads != 125) {
            QStringList order;
            for (int p : s.pagesRead) order << QString::number(p);
            report(QStringLiteral("pages read in order: ") + order.join(u' '));
        }
        // The pinned bar's back while it shows (the list is at its end), as a user leaves.
        QQuickItem* bar = s.item("kugou-collection-pinned-bar");
        QVERIFY(s.leave(bar && bar->opacity() > 0 ? "kugou-collection-pinned-back" : "kugou-collection-back",
                        "kugou-playlist-detail-page"));
    }

    static constexpr int kFrameSteps = 41;

private slots:
    void ownPlaylistOfFiveThousandSongs() {
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
        const int roundsAsked = qEnvironmentVariableIntValue("VSN_BENCH_ROUNDS");
        const int rounds = roundsAsked > 0 ? roundsAsked : 3;
        KugouPlaylistBenchStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo({1180, 820}));
        QVERIFY(s.waitFor("home-feature-favorite"));
        QVERIFY(s.push("KugouMinePlaylistsPage", {{"selfTotal", 1}, {"favoriteTotal", 0}}));
        QVERIFY(s.waitFor("kugou-mine-row-0", 20'000));
        const int paged = KugouPlaylistBenchStage::kSongs - KugouCollectionPageController::kPlaylistPageSize;
        QList<qint64> frameRatios;  // ×1000
        int mostInFlight = 0;
        for (int r = 1; r <= rounds; ++r) {
            KugouPlaylistRound f;
            measureRound(s, f);
            if (QTest::currentTestFailed()) return;
            mostInFlight = std::max(mostInFlight, f.mostInFlight);
            frameRatios << f.lastFrameUs * 1000 / std::max<qint64>(1, f.firstFrameUs);
            report(QStringLiteral("round %1: %2 page reads in %3 ms, at most %4 in flight, %5 resets or removals; "
                                  "scroll frame %6 → %7 µs (%8×); row delegates %9 → %10")
                       .arg(r).arg(f.reads).arg(f.pagedMs).arg(f.mostInFlight).arg(f.resetsOrRemovals)
                       .arg(f.firstFrameUs).arg(f.lastFrameUs).arg(ratio(f.lastFrameUs, f.firstFrameUs))
                       .arg(f.firstDelegates).arg(f.lastDelegates));
            report(QStringLiteral("round %1: page step, pages 2-11 → last ten: %2 → %3 µs (%4×); of which scroll to read "
                                  "%5 → %6 µs, read to rows (%7 ms reply delay) %8 → %9 µs")
                       .arg(r).arg(f.earlyPageUs).arg(f.latePageUs).arg(ratio(f.latePageUs, f.earlyPageUs))
                       .arg(f.earlyAskUs).arg(f.lateAskUs).arg(KugouPlaylistBenchStage::kReplyDelayMs)
                       .arg(f.earlyAnswerUs).arg(f.lateAnswerUs));
            report(QStringLiteral("round %1: RSS %2 → %3 KiB, %4 KiB per 1,000 rows")
                       .arg(r).arg(f.rssBeforeKib).arg(f.rssAfterKib)
                       .arg(double(f.rssAfterKib - f.rssBeforeKib) * 1000.0 / double(paged), 0, 'f', 0));
        }
        report(QStringLiteral("median scroll-frame ratio over %1 rounds: %2×; at most %3 read(s) in flight")
                   .arg(rounds).arg(double(median(frameRatios)) / 1000.0, 0, 'f', 2).arg(mostInFlight));
        QCOMPARE(s.platform.faults, QStringList());
    }
};

QTEST_MAIN(TestScreenKugouPlaylistBenchmark)
#include "tst_screen_kugou_playlist_benchmark.moc"
