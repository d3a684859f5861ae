// Opt-in benchmark (VSN_BENCH=1): a NetEase playlist pushed as its card's
// opener pushes it, in the real QML over the fake OpenAPI, again and again.
// Per opening: the push to the frame that shows the header and the first row,
// the push to the OpenAPI's first and last requests of the opening (the fake
// answers as it reads), the push to the page at rest, and the requests the opening made.
#include "bench_probes.h"
#include "fake_netease_catalogue.h"
#include "netease_screen_stage.h"
#include "quick_items.h"
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace BenchProbes;

namespace {
// Only requests to these three paths are counted or timed; traffic to other OpenAPI paths leaves
// the figures unchanged.
const QStringList kPlaylistPaths = {u"/openapi/music/basic/playlist/song/list/get/v3"_qs,
                                    u"/openapi/music/basic/playlist/detail/get/v2"_qs,
                                    u"/openapi/music/basic/playlist/subed/get/v2"_qs};
}  // namespace

class TestScreenNetEasePlaylistBenchmark : public QObject {
    Q_OBJECT

    struct BenchStage : NetEaseScreenStage {
        // Bound to the base stage's openApi, which is constructed before this member and outlives
        // it.
        FakeNetEaseCatalogue catalogue{openApi};
        // Hides the base start() and runs it first. The song list and the header are registered
        // under the same id, pl25, which is also the id open() puts in the card.
        bool start() {
            if (!NetEaseScreenStage::start()) return false;
            catalogue.install();
            catalogue.playlistSongs.insert(u"pl25"_qs, FakeNetEaseCatalogue::songs(u"p"_qs, 25));
            catalogue.playlistHeaders.insert(u"pl25"_qs, FakeNetEaseCatalogue::playlistRecord(u"pl25"_qs, u"Morning List"_qs, 25));
            return resizeTo(QSize(1180, 820));
        }
        // A running total since the stage began, so an opening's own share is the difference
        // between two calls.
        int requests() const {
            int n = 0;
            for (const QString& path : kPlaylistPaths) n += openApi.requestCount(path);
            return n;
        }
        // A time of -1 means that the point was not reached or, for firstMs and platformMs, that
        // no counted request was noticed before the rows showed.
        struct Opening {
            qint64 rowsMs = -1, firstMs = -1, platformMs = -1, restMs = -1;
            int requests = 0;
        };
        // Needs the home screen showing and ends with the playlist page still on top, so the
        // caller has to leave it before the next call. On a failed step it returns early, with the
        // later fields at their defaults.
        Opening open() {
            Opening o;
            if (!waitFor(u"home-screen"_qs) || !QuickItems::waitAtRest(window)) return o;
            // Read once home is at rest, and before the push, so that earlier traffic stays out of
            // this opening.
            const int before = requests();
            int seen = before;
            QElapsedTimer sincePush;
            sincePush.start();
            const QVariantMap card{{u"id"_qs, u"pl25"_qs}, {u"title"_qs, u"Morning List"_qs},
                                   {u"subtitle"_qs, u"Lin"_qs}, {u"resourceType"_qs, u"playlist"_qs}};
            if (!screen.app().appNavigator().push(item(u"home-screen"_qs), u"NetEasePlaylistDetailPage"_qs,
                                                  {{u"properties"_qs, QVariantMap{{u"card"_qs, card}}}}))
                return o;
            const auto shown = [&] {
                // Times are taken when the condition is polled, so requests arriving between two
                // polls share one time. If the total goes 6, 8, 9, the step to 8 sets both times
                // and the step to 9 moves only platformMs.
                if (requests() != seen) {
                    seen = requests();
                    o.platformMs = sincePush.elapsed();
                    if (o.firstMs < 0) o.firstMs = o.platformMs;
                }
                QQuickItem* title = item(u"netease-playlist-title"_qs);
                QQuickItem* row = item(u"netease-playlist-song-0"_qs);
                return title && row && title->isVisible() && row->isVisible() &&
                       title->property("text").toString() == u"Morning List";
            };
            // The extra frame makes rowsMs cover drawing, not just the items becoming visible.
            if (!runUntil(shown, 20'000) || !QuickItems::waitForFrame(window)) return o;
            o.rowsMs = sincePush.elapsed();
            if (!QuickItems::waitAtRest(window)) return o;
            o.restMs = sincePush.elapsed();
            // Counted up to rest, so it includes requests made after the rows showed, which
            // platformMs does not cover.
            o.requests = requests() - before;
            return o;
        }
    };

private slots:
    void playlistPushedFromItsCard() {
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
        // Unset, zero or non-numeric gives 7 runs; a negative value gives 1.
        const int runs = qMax(1, qEnvironmentVariableIntValue("VSN_BENCH_RUNS") ? qEnvironmentVariableIntValue("VSN_BENCH_RUNS") : 7);
        BenchStage s;
        QVERIFY(s.start());
        QList<qint64> rows, first, platform, rest;
        QList<int> requests;
        // Runs one opening more than is measured: 7 runs make 8 openings and 7 samples.
        for (int i = 0; i <= runs; ++i) {
            const BenchStage::Opening o = s.open();
            QVERIFY2(o.rowsMs >= 0 && o.restMs >= 0, qPrintable(QString::number(i)));
            QVERIFY(s.leave(u"netease-detail-back"_qs, u"netease-playlist-detail-page"_qs));
            if (i == 0) continue;  // warm-up: the page's types are compiled once
            rows << o.rowsMs;
            first << o.firstMs;
            platform << o.platformMs;
            rest << o.restMs;
            requests << o.requests;
        }
        // With runs at least 1 the lists are never empty here, which dereferencing min_element and
        // max_element depends on.
        report(QStringLiteral("NetEase playlist, push to header and first row drawn %1 ms (%2-%3); the OpenAPI's first "
                              "and last requests seen %4 and %5 ms after the push; page at rest %6 ms; requests an "
                              "opening %7-%8 (medians of %9)")
                   .arg(median(rows)).arg(*std::min_element(rows.begin(), rows.end()))
                   .arg(*std::max_element(rows.begin(), rows.end())).arg(median(first)).arg(median(platform)).arg(median(rest))
                   .arg(*std::min_element(requests.begin(), requests.end()))
                   .arg(*std::max_element(requests.begin(), requests.end())).arg(runs));
    }
};

QTEST_MAIN(TestScreenNetEasePlaylistBenchmark)
#include "tst_screen_netease_playlist_benchmark.moc"
