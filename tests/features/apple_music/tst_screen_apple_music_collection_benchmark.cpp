// Opt-in benchmark (VSN_BENCH=1): an Apple Music home row's page paged to
// 1,000 cards (40 pages of 25) in the real QML over a loopback catalogue; the
// frame of a scroll step near the end against one over the first page, the
// memory the cards take, and how many reads were ever in flight at once.
#include "apple_music_section_opener.h"
#include "apple_music_stage.h"
#include "bench_probes.h"
#include "connected_shell_stage.h"
#include "fake_favorites_routes.h"
#include "fake_player_apple_music.h"
#include "fake_tls_platform.h"
#include "features/apple_music/presentation/apple_music_collection_list.h"
#include "presentation/widgets/streaming/streaming_list_controller.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "quick_items.h"
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace BenchProbes;

// The chart route and the test share the stage's counters: the route raises them on songs reads of
// page size, and the test sets readsSinceRows back to zero whenever the list grows. Scroll time
// and memory are first measured on 25 cards, then again once paging has ended, with the same
// number of steps, so the two can be set side by side.
class TestScreenAppleMusicCollectionBenchmark : public QObject {
    Q_OBJECT

    struct BenchStage : ConnectedShellStage {
        FakeTlsPlatform platform;
        FakeFavoritesRoutes favorites;
        int cards = 1000;
        int pageReads = 0;
        // A second further read that arrives before the first one's rows are in the list takes
        // this to 2, and mostInFlight keeps that peak.
        int readsSinceRows = 0;  // further-page reads since the list last grew
        int mostInFlight = 0;
        // A destructor's body runs before the members go, so the player stops while favorites,
        // which was installed on it, still exists.
        ~BenchStage() { player.stop(); }

        bool start() {
            if (!platform.start() || !serveHandshake("SN-AMB")) return false;
            favorites.apps = QJsonArray{QJsonObject{{"app_name", "Apple Music"}, {"install", "true"}}};
            favorites.install(player);
            FakeAppleMusic::installRoutes(player);
            if (!pointAppleMusicAt(screen.app(), platform)) return false;
            platform.setRouteHandler("GET", "/v1/catalog/cn/charts", [this](const RecordedRequest& r) {
                const QString type = r.queryValue("types");
                const int offset = r.queryValue("offset").toInt();
                const int limit = r.queryValue("limit").toInt();
                QJsonArray data;
                if (type == "songs") {
                    if (limit == AppleMusicCollectionList::kPageSize) ++pageReads;
                    // Further pages only: the section's own tabs read the first 25 too.
                    if (limit == AppleMusicCollectionList::kPageSize && offset > 0)
                        mostInFlight = std::max(mostInFlight, ++readsSinceRows);
                    // Offset 975 with limit 25 gives songs 975 to 999; offset 1000 gives an empty
                    // array, which is how a reader learns that a full last page was the last.
                    for (int i = offset; i < std::min(cards, offset + limit); ++i)
                        data.append(FakeAppleMusic::song(QStringLiteral("b%1").arg(i), QStringLiteral("Song %1").arg(i),
                                                         QStringLiteral("Singer %1").arg(i)));
                }
                return FakeReply::json(FakeAppleMusic::chartReply(type, data));
            });
            platform.setDefaultReply(FakeReply::json(R"({"data":[],"results":{}})"));
            return showAndConnect() && resizeTo(QSize(1180, 820));
        }
        // The median time in µs from a scroll step of 120 to the frame that shows it, over `steps` steps.
        qint64 scrollFrameUs(QQuickItem* grid, int steps) {
            // Steps go down 120 and back up in turn, so the view stays around one place however
            // many steps are asked for; 21 steps leave it 120 below its start.
            QList<qint64> times;
            for (int i = 0; i < steps; ++i) {
                const qreal y = grid->property("contentY").toReal() + (i % 2 ? -120 : 120);
                QElapsedTimer t;
                t.start();
                grid->setProperty("contentY", y);
                // A frame that doesn't come ends the measurement with -1, which no median of
                // elapsed times can be.
                if (!QuickItems::waitForFrame(window)) return -1;
                times << t.nsecsElapsed() / 1000;
            }
            return median(times);
        }
    };

private slots:
    void homeRowToAThousandCards() {
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        // Debug and info messages are silenced before the stage is built, so writing them doesn't
        // add to the times.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
        BenchStage s;
        QVERIFY(s.start());
        QVERIFY(AppleMusicSectionOpener::openSignedIn(s));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-card-home_hot_song-0"), 30'000);
        QVERIFY(s.open("am-row-header-home_hot_song", "apple-music-home-collection-page"));
        auto* page = qvariant_cast<StreamingListController*>(
            s.item("apple-music-home-collection-page")->property("controller"));
        QTRY_COMPARE_WITH_TIMEOUT(page->list()->rows()->rowCount(), 25, 20'000);
        // Without this reset the count would just add up the further pages, 39 of them for cards
        // 25 to 999. The page is the connection's context object, so the connection ends with it.
        QObject::connect(page->list()->rows(), &StreamingRowModel::countChanged, page, [&s] { s.readsSinceRows = 0; });
        QQuickItem* grid = s.item("am-collection-grid");
        QVERIFY(grid && QuickItems::waitForFrame(s.window));
        const qint64 firstFrame = s.scrollFrameUs(grid, 21);

        // Taken after the first 25 cards were drawn and scrolled, so the growth belongs to the
        // other 975, the number the report divides by.
        const qint64 rssBefore = residentKib();
        QElapsedTimer paging;
        paging.start();
        // Ten minutes bound the loop; if they run out, the row count check below it fails.
        while (page->list()->rows()->hasMore() && paging.elapsed() < 600'000) {
            const int before = page->list()->rows()->rowCount();
            QVERIFY(QMetaObject::invokeMethod(grid, "positionViewAtEnd"));
            // Just after the jump to the end loadingMore may still be false, so the wait also asks
            // for more rows than before. A last page that adds no rows is let through by hasMore
            // turning false.
            QVERIFY(runUntil([&] { return !page->list()->rows()->loadingMore() && (page->list()->rows()->rowCount() > before || !page->list()->rows()->hasMore()); },
                             30'000));
        }
        const qint64 pagedMs = paging.elapsed();
        QCOMPARE(page->list()->rows()->rowCount(), s.cards);
        QVERIFY(QuickItems::waitForFrame(s.window));
        const qint64 rssAfter = residentKib();
        const qint64 lastFrame = s.scrollFrameUs(grid, 21);
        report(QStringLiteral("Apple Music home row: %1 cards in %2 page reads (%3 ms), at most %4 read(s) in flight")
                   .arg(s.cards).arg(s.pageReads).arg(pagedMs).arg(s.mostInFlight));
        report(QStringLiteral("scroll frame: %1 µs over the first page, %2 µs after the last; ratio %3")
                   .arg(firstFrame).arg(lastFrame).arg(ratio(lastFrame, firstFrame)));
        // A growth of 3,900 KiB over 975 cards, for example, is reported as 4000 KiB per 1,000.
        report(QStringLiteral("RSS growth while paging: %1 KiB for %2 cards (%3 KiB per 1,000)")
                   .arg(rssAfter - rssBefore).arg(s.cards - 25)
                   .arg(double(rssAfter - rssBefore) * 1000.0 / double(s.cards - 25), 0, 'f', 0));
    }
};

QTEST_MAIN(TestScreenAppleMusicCollectionBenchmark)
#include "tst_screen_apple_music_collection_benchmark.moc"
