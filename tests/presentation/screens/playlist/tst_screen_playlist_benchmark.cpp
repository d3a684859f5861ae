// Opt-in benchmark (VSN_BENCH=1): a playlist's "add all" from its menu in the
// real QML over a loopback player, a large playlist against a small one in the
// same run. Prints figures only; skipped in the ordinary suite.
#include "bench_probes.h"
#include "connected_shell_stage.h"
#include "fake_player.h"
#include "fake_playlist_routes.h"
#include "my_app.h"
#include "providers/toast_utils.h"
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QTest>
#include <QTimer>

using namespace BenchProbes;

// Drives one app window against a loopback player through small, large and small add-all runs. The
// player's request signal fills the shared Run while addAll waits for the closing toast, so
// openPlaylist must come before each addAll. Counts are checked, but times, memory and order are
// only reported.
class TestScreenPlaylistBenchmark : public QObject {
    Q_OBJECT

    struct Run {
        // The times stay at -1 until reached, so a wholeMs below zero tells the caller that addAll
        // returned early.
        qint64 toFirstAddMs = -1;
        qint64 wholeMs = -1;
        qint64 longestStallMs = -1;
        qint64 rssGrowthKib = 0;
        int pageReads = 0;
        int adds = 0;
        int outOfOrder = 0;
    };

    struct Stage : ConnectedShellStage {
        FakePlaylistRoutes routes;
        QElapsedTimer pressed;
        Run run;
        qint64 rssAtPress = 0;
        int nextIndex = 0;

        // Stopped here, before the counters its request handler writes to are destroyed.
        ~Stage() { player.stop(); }
        bool start() {
            if (!serveHandshake("SN-PB")) return false;
            routes.install(player);
            // Counted as they come and the log emptied now and then: 50,000 logged
            // requests would weigh on the memory measured.
            QObject::connect(&player, &FakePlayer::requestReceived, &player, [this](const RecordedRequest& r) {
                if (r.path == u"/music/all/playlists/details") ++run.pageReads;
                if (r.path != u"/music/list/add/local") return;
                // The post-increment makes only the first add of a run read the clock.
                if (run.adds++ == 0) run.toFirstAddMs = pressed.elapsed();
                // The expected index advances even on a mismatch, so one skipped song marks the
                // later ones too: paths 0, 1, 3, 4 count as two out of order.
                run.outOfOrder += r.queryValue("song_path") != FakePlaylistRoutes::songPath(77, nextIndex);
                ++nextIndex;
                // Every 100 adds, so a small run pays for the clearing as often as a large one.
                if (run.adds % 100 == 0) {
                    // Memory is sampled before the log is emptied, and the largest growth is kept,
                    // so a later drop does not hide the peak.
                    run.rssGrowthKib = std::max(run.rssGrowthKib, residentKib() - rssAtPress);
                    // Deferred to the event loop, so the log is not emptied while the player is
                    // still delivering this request.
                    QTimer::singleShot(0, &player, [this] { player.clearLog(); });
                }
            });
            return showAndConnect() && resizeTo(QSize(1180, 820));
        }
        // Home, then the playlist of `songs` songs opened, with a clear log.
        bool openPlaylist(int songs) {
            // The songs page is left before the list it was opened from; either may be absent, as
            // on the first run.
            if (item("playlist-songs-screen") && !leave("playlist-songs-back", "playlist-songs-screen")) return false;
            if (item("my-playlist-screen") && !leave("my-playlist-back", "my-playlist-screen")) return false;
            // The id must be 77, since the order check builds its expected paths from it. Being
            // the only playlist, it is row 0.
            routes.playlists = {{77, QStringLiteral("Big"), songs, {}}};
            if (!waitFor("home-feature-playlist", 15'000) || !open("home-feature-playlist", "my-playlist-screen")) return false;
            if (!QTest::qWaitFor([&] { return settled("my-playlist-row-0"); }, 15'000)) return false;
            if (!open("my-playlist-row-0", "playlist-songs-screen")) return false;
            return QTest::qWaitFor([&] { return settled("playlist-song-row-0"); }, 15'000);
        }
        // "Add all" from the menu, to its toast.
        Run addAll(int songs) {
            run = {};
            nextIndex = 0;
            player.clearLog();
            // Two runs of 500 songs give the same text, so a toast still showing would end the
            // later wait at once.
            const QString done = QStringLiteral("Added %1 songs to the current playlist").arg(songs);
            // The toast of an earlier run goes first.
            if (!QTest::qWaitFor([&] { return !screen.app().toasts().messages().contains(done); }, 15'000)) return run;
            // The menu is pressed only while its entry is absent, and pressed again if a press had
            // no effect.
            if (!QTest::qWaitFor([&] {
                    if (!item("playlist-menu-add-all")) click("playlist-songs-menu");
                    return waitAtRest("playlist-menu-add-all");
                }, 15'000))
                return run;
            rssAtPress = residentKib();
            // Starts before the press, so a stall in handling the click itself is within its span.
            StallProbe stall;
            pressed.start();
            if (!click("playlist-menu-add-all")) return run;
            // The floor of 15 minutes holds up to 9,000 songs; 50,000 songs get 5,000 seconds.
            const int waitMs = std::max(900'000, songs * 100);
            if (!runUntil([&] { return screen.app().toasts().messages().contains(done); }, waitMs)) return run;
            run.wholeMs = pressed.elapsed();
            run.longestStallMs = stall.longestMs();
            // A last sample covers the adds since the latest hundred, and is the only one for a
            // run under 100.
            run.rssGrowthKib = std::max(run.rssGrowthKib, residentKib() - rssAtPress);
            return run;
        }
    };

    static QString describe(int songs, const Run& r) {
        // For example, 2,048 KiB over 50,000 songs prints as 2.0 MiB and 410 KiB per 10,000.
        return QStringLiteral("%1 songs: first add %2 ms after the press, all added in %3 ms, %4 adds (%5 out of order), "
                              "%6 page reads, longest GUI stall %7 ms, RSS growth %8 MiB (%9 KiB per 10,000 songs)")
            .arg(songs).arg(r.toFirstAddMs).arg(r.wholeMs).arg(r.adds).arg(r.outOfOrder).arg(r.pageReads)
            .arg(r.longestStallMs).arg(r.rssGrowthKib / 1024.0, 0, 'f', 1)
            .arg(double(r.rssGrowthKib) * 10'000.0 / double(songs), 0, 'f', 0);
    }

private slots:
    void addAllOfALargePlaylist() {
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
        // An unset, non-numeric, zero or negative value falls back to 50,000.
        const int large = qEnvironmentVariableIntValue("VSN_BENCH_SONGS") > 0 ? qEnvironmentVariableIntValue("VSN_BENCH_SONGS") : 50'000;
        const int small = 500;
        Stage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));

        QList<qint64> smallStalls;
        for (int i = 0; i < 2; ++i) {  // the first is a warm-up
            QVERIFY(s.openPlaylist(small));
            const Run r = s.addAll(small);
            QVERIFY2(r.wholeMs >= 0, "the small playlist's add-all did not finish");
            QCOMPARE(r.adds, small);
            if (i == 0) continue;
            report(describe(small, r));
            smallStalls << r.longestStallMs;
        }
        QVERIFY(s.openPlaylist(large));
        const Run big = s.addAll(large);
        QVERIFY2(big.wholeMs >= 0, "the large playlist's add-all did not finish");
        QCOMPARE(big.adds, large);
        report(describe(large, big));
        // The small playlist runs again after the large one, so the median it is compared with
        // holds a stall from each side of it.
        QVERIFY(s.openPlaylist(small));
        const Run after = s.addAll(small);
        QVERIFY(after.wholeMs >= 0);
        report(describe(small, after));
        smallStalls << after.longestStallMs;
        report(QStringLiteral("longest GUI stall, %1 songs against %2: ratio %3").arg(large).arg(small)
                   .arg(ratio(big.longestStallMs, median(smallStalls))));
    }
};

QTEST_MAIN(TestScreenPlaylistBenchmark)
#include "tst_screen_playlist_benchmark.moc"
