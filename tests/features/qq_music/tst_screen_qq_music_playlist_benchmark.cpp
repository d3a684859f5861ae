// Opt-in benchmark (VSN_BENCH=1): a QQ Music playlist opened from the
// section's feature tile in the real QML over the loopback player, again and
// again. Per opening: the tap to the frame that shows the header and the
// first row, the tap to the player's first and last QQ Music requests of the
// opening (seen on the GUI thread; the fake answers as it reads), the tap to
// the page at rest, and the requests the opening made.
#include "bench_probes.h"
#include "connected_shell_stage.h"
#include "fake_player_qq_music.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/shell/main_tab_controller.h"
#include "quick_items.h"
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace BenchProbes;

class TestScreenQqMusicPlaylistBenchmark : public QObject {
    Q_OBJECT

    struct BenchStage : ConnectedShellStage {
        FakePlayerQqMusic qq;
        ~BenchStage() { player.stop(); }

        bool start() {
            if (!serveHandshake("SN-QQB", R"({"httpNowPlayingV2":true})")) return false;
            qq.install(player);
            qq.detailPageSongs = 25;
            return showAndConnect() && resizeTo(QSize(1180, 820));
        }
        bool openSection() {
            qvariant_cast<MainTabController*>(item("shell")->property("controller"))->tabTap(1);
            if (!waitFor("discoverScreen") || !QTest::qWaitFor([&] { return settled("discoverScreen"); }, 10'000)) return false;
            if (!screen.app().appNavigator().push(item("discoverScreen"), QStringLiteral("QqMusicPage"))) return false;
            return waitFor("qq-feature-million", 15'000);
        }
        // The section's requests to the player (its page's reads among them).
        int requests() const {
            int n = 0;
            for (const RecordedRequest& r : player.requests()) n += r.path.startsWith(u"/qq/music/") ? 1 : 0;
            return n;
        }
        struct Opening {
            qint64 rowsMs = -1, firstMs = -1, lastMs = -1, restMs = -1;
            int requests = 0;
        };
        Opening open() {
            Opening o;
            const QString tile = QStringLiteral("qq-feature-million");
            const QString page = QStringLiteral("qq-content-detail-page");
            int before = 0, seen = 0;
            QElapsedTimer sinceTap;
            // A press while the section still moves is refused by design: the tap is the press that took.
            const bool opened = QTest::qWaitFor([&] {
                if (item(page)) return true;
                if (!readyForPress(tile)) return false;
                before = seen = requests();
                sinceTap.start();
                (void)click(tile);
                return runUntil([&] { return item(page) != nullptr; }, 2000);
            }, 20'000);
            if (!opened) return o;
            const auto shown = [&] {
                if (requests() != seen) {
                    seen = requests();
                    o.lastMs = sinceTap.elapsed();
                    if (o.firstMs < 0) o.firstMs = o.lastMs;
                }
                QQuickItem* title = item("qq-detail-title");
                QQuickItem* row = item("qq-detail-row-0");
                return title && row && title->isVisible() && row->isVisible() &&
                       title->property("text").toString() == u"Detail playlist";
            };
            if (!runUntil(shown, 20'000) || !QuickItems::waitForFrame(window)) return o;
            o.rowsMs = sinceTap.elapsed();
            if (!QuickItems::waitAtRest(window)) return o;
            o.restMs = sinceTap.elapsed();
            o.requests = requests() - before;
            return o;
        }
    };

private slots:
    void playlistOpenedFromItsTile() {
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
        const int runs = qMax(1, qEnvironmentVariableIntValue("VSN_BENCH_RUNS") ? qEnvironmentVariableIntValue("VSN_BENCH_RUNS") : 7);
        BenchStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.openSection());
        QList<qint64> rows, first, last, rest;
        QList<int> requests;
        for (int i = 0; i <= runs; ++i) {
            const BenchStage::Opening o = s.open();
            QVERIFY2(o.rowsMs >= 0 && o.restMs >= 0, qPrintable(QString::number(i)));
            QVERIFY(s.leaveAtRest("qq-detail-back", "qq-content-detail-page"));
            if (i == 0) continue;  // warm-up: the page's types are compiled once
            rows << o.rowsMs;
            first << o.firstMs;
            last << o.lastMs;
            rest << o.restMs;
            requests << o.requests;
        }
        report(QStringLiteral("QQ Music playlist, tap to header and first row drawn %1 ms (%2-%3); the player's first "
                              "and last requests seen %4 and %5 ms after the tap; page at rest %6 ms; requests an "
                              "opening %7-%8 (medians of %9)")
                   .arg(median(rows)).arg(*std::min_element(rows.begin(), rows.end()))
                   .arg(*std::max_element(rows.begin(), rows.end())).arg(median(first)).arg(median(last))
                   .arg(median(rest)).arg(*std::min_element(requests.begin(), requests.end()))
                   .arg(*std::max_element(requests.begin(), requests.end())).arg(runs));
    }
};

QTEST_MAIN(TestScreenQqMusicPlaylistBenchmark)
#include "tst_screen_qq_music_playlist_benchmark.moc"
