// Opt-in benchmark (VSN_BENCH=1): an Apple Music playlist opened from its
// card in the real QML over a loopback catalogue, again and again. Per
// opening: the tap to the frame that shows the header and the first row, the
// platform's own part (the tap to its last answer of the opening), the tap
// to the page at rest, and the catalogue reads the opening made.
#include "apple_music_section_opener.h"
#include "apple_music_stage.h"
#include "bench_probes.h"
#include "connected_shell_stage.h"
#include "fake_favorites_routes.h"
#include "fake_player_apple_music.h"
#include "fake_tls_platform.h"
#include "quick_items.h"
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace BenchProbes;

// The one test slot drives BenchStage: start the stage, sign in, then alternate openPlaylist and
// back. The route handlers and openPlaylist share the timer and counters kept on the stage.
class TestScreenAppleMusicPlaylistBenchmark : public QObject {
    Q_OBJECT

    struct BenchStage : ConnectedShellStage {
        FakeTlsPlatform platform;
        FakeFavoritesRoutes favorites;
        QElapsedTimer sinceTap;
        // Milliseconds from the tap to the latest playlist or tracks answer; -1 until one arrives.
        // The chart and default replies don't touch it.
        qint64 lastAnswerMs = -1;
        int reads = 0;
        // The body runs before the members are destroyed, so the inherited player stops while
        // favorites, which installed routes on it, still exists.
        ~BenchStage() { player.stop(); }

        bool start() {
            if (!platform.start() || !serveHandshake("SN-AMP")) return false;
            favorites.apps = QJsonArray{QJsonObject{{"app_name", "Apple Music"}, {"install", "true"}}};
            favorites.install(player);
            FakeAppleMusic::installRoutes(player);
            if (!pointAppleMusicAt(screen.app(), platform)) return false;
            // Only the playlists chart has an entry, so the card at index 0 is always "Morning
            // List".
            platform.setRouteHandler("GET", "/v1/catalog/cn/charts", [](const RecordedRequest& r) {
                const QString type = r.queryValue("types");
                QJsonArray data;
                if (type == "playlists") data = {FakeAppleMusic::playlist("pl1", "Morning List")};
                return FakeReply::json(FakeAppleMusic::chartReply(type, data));
            });
            QJsonArray tracks;
            for (int i = 0; i < 25; ++i)
                tracks.append(FakeAppleMusic::song(QStringLiteral("t%1").arg(i), QStringLiteral("Track %1").arg(i),
                                                   QStringLiteral("Singer %1").arg(i)));
            const QByteArray playlist = FakeAppleMusic::dataReply({FakeAppleMusic::playlist("pl1", "Morning List")});
            const QByteArray trackList = FakeAppleMusic::dataReply(tracks);
            // The answer is made when asked, so the time it is sent is the time the handler returns.
            for (const auto& [path, body] : {std::pair{QStringLiteral("/v1/catalog/cn/playlists/pl1"), playlist},
                                             std::pair{QStringLiteral("/v1/catalog/cn/playlists/pl1/tracks"), trackList}})
                platform.setRouteHandler("GET", path, [this, body](const RecordedRequest&) {
                    // Both paths share this count: an opening that asks once for the playlist and
                    // once for its tracks reads 2.
                    ++reads;
                    // The timer is invalid before the first tap and after a completed opening, and
                    // elapsed() means nothing then.
                    if (sinceTap.isValid()) lastAnswerMs = sinceTap.elapsed();
                    return FakeReply::json(body);
                });
            platform.setDefaultReply(FakeReply::json(R"({"data":[],"results":{}})"));
            return showAndConnect() && resizeTo(QSize(1180, 820));
        }
        // The lists around `name` scrolled so that it stands in the window, as a user's swipe would.
        bool bringIntoView(const QString& name) {
            if (!waitFor(name)) return false;
            // Walks every ancestor, since scrollable views can be nested. The position is mapped
            // again at each level because scrolling an inner view has already moved the item.
            for (QQuickItem* at = item(name)->parentItem(); at; at = at->parentItem()) {
                auto* content = at->property("contentItem").value<QQuickItem*>();
                if (!content || !at->property("contentY").isValid()) continue;
                const QPointF p = item(name)->mapToItem(content, QPointF(0, 0));
                // Leaves 40 pixels above the item: at y 500 the view scrolls to 460, at y 20 it
                // stays at 0. Content that fits its view is not scrolled.
                if (at->property("contentHeight").toReal() > at->height() + 1) at->setProperty("contentY", std::max(0.0, p.y() - 40));
            }
            return QuickItems::waitAtRest(window);
        }
        struct Opening {
            // -1 marks a stage that was not reached; openPlaylist returns early with whatever it
            // has filled in.
            qint64 rowsMs = -1, platformMs = -1, restMs = -1;
            int reads = 0;
        };
        Opening openPlaylist() {
            Opening o;
            const QString card = QStringLiteral("am-card-ranking_hot_playlists-0");
            if (!bringIntoView(card)) return o;
            // A press while the section still moves is refused by design: the tap is the press that took.
            const bool opened = QTest::qWaitFor([&] {
                // Looked at before pressing again: an earlier press may have opened the page after
                // its two seconds ran out, and another press would restart the clock.
                if (item("am-playlist-page")) return true;
                if (!readyForPress(card)) return false;
                // Reset for each attempt, so a press that did not take adds neither time nor reads
                // to the result.
                reads = 0;
                lastAnswerMs = -1;
                sinceTap.start();
                (void)click(card);
                return runUntil([&] { return item("am-playlist-page") != nullptr; }, 2000);
            }, 20'000);
            if (!opened) return o;
            auto shown = [&] {
                QQuickItem* title = item("am-detail-title");
                QQuickItem* row = item("am-detail-row-title-0");
                return title && row && title->isVisible() && row->isVisible() &&
                       title->property("text").toString() == u"Morning List";
            };
            // Visible items are not yet drawn, so the time is taken after a further frame.
            if (!runUntil(shown, 20'000) || !QuickItems::waitForFrame(window)) return o;
            o.rowsMs = sinceTap.elapsed();
            if (!QuickItems::waitAtRest(window)) return o;
            o.restMs = sinceTap.elapsed();
            // Read only once the page rests, so an answer that lands after the first row counts
            // too and platformMs can exceed rowsMs.
            o.platformMs = lastAnswerMs;
            o.reads = reads;
            sinceTap.invalidate();
            return o;
        }
        // The page must be gone before the next opening, or openPlaylist would find the old one at
        // once and never tap.
        bool back() {
            return AppleMusicSectionOpener::pressUntil(*this, "am-detail-back", [&] { return !item("am-playlist-page"); }) &&
                   QuickItems::waitAtRest(window);
        }
    };

private slots:
    void playlistOpenedFromItsCard() {
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
        // Unset, unreadable or 0 gives 7 runs; a negative number gives 1. At least one run is
        // needed for the minimum and maximum below.
        const int runs = qMax(1, qEnvironmentVariableIntValue("VSN_BENCH_RUNS") ? qEnvironmentVariableIntValue("VSN_BENCH_RUNS") : 7);
        BenchStage s;
        QVERIFY(s.start());
        QVERIFY(AppleMusicSectionOpener::openSignedIn(s));
        QVERIFY(AppleMusicSectionOpener::pressUntil(s, "am-tab-1", [&] { return s.item("am-card-ranking_hot_playlists-0") != nullptr; }));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QList<qint64> rows, platform, rest;
        QList<int> reads;
        // Goes one past runs because the first opening is dropped: 7 runs make 8 openings.
        for (int i = 0; i <= runs; ++i) {
            const BenchStage::Opening o = s.openPlaylist();
            // platformMs is not checked; it stays -1 when an opening reads neither playlist path.
            QVERIFY2(o.rowsMs >= 0 && o.restMs >= 0, qPrintable(QString::number(i)));
            QVERIFY(s.back());
            if (i == 0) continue;  // warm-up: the page's types are compiled once
            rows << o.rowsMs;
            platform << o.platformMs;
            rest << o.restMs;
            reads << o.reads;
        }
        report(QStringLiteral("Apple Music playlist, tap to header and first row drawn %1 ms (%2-%3); the platform's last "
                              "answer %4 ms after the tap; page at rest %5 ms; catalogue reads an opening %6-%7 "
                              "(medians of %8)")
                   .arg(median(rows)).arg(*std::min_element(rows.begin(), rows.end()))
                   .arg(*std::max_element(rows.begin(), rows.end())).arg(median(platform)).arg(median(rest))
                   .arg(*std::min_element(reads.begin(), reads.end())).arg(*std::max_element(reads.begin(), reads.end()))
                   .arg(runs));
    }
};

QTEST_MAIN(TestScreenAppleMusicPlaylistBenchmark)
#include "tst_screen_apple_music_playlist_benchmark.moc"
