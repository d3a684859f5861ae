/*
 * Builds liked-song sections in memory, plays one song from each through the hub, control, client
 * and API down to a fake player, and records the longest stall the probe saw on the way. Short and
 * long sections take turns within a round, so both run on the same warmed-up objects. The medians
 * and their ratio are printed and not asserted; what can fail is a request that never arrives, a
 * play that is not ok, or too many tracks in the body.
 */
#include "api_test_fixture.h"
#include "bench_probes.h"
#include "features/qq_music/application/qq_music_hub.h"
#include "features/qq_music/qq_music_feedback_marking.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace qq_play_bench {
// Song n gets collectionId "qq-n", songId 1000 + n and songMid "qqmidn", so no two songs of a
// section share an identity.
QList<FavoriteItem> likedSection(int count) {
    QList<FavoriteItem> out;
    out.reserve(count);
    for (int n = 0; n < count; ++n) {
        FavoriteItem item;
        item.source = FavoriteSource(QStringLiteral("qqMusic"));
        item.resourceType = FavoriteResourceType::song;
        item.resourceRef.kind = FavoriteResourceRef::streamingKindOf(FavoriteResourceType::song);
        item.resourceRef.collectionId = QStringLiteral("qq-%1").arg(n);
        item.title = QStringLiteral("QQ Song %1").arg(n);
        item.isPlayable = true;
        item.resourceRef.raw = QJsonObject{{"resourceType", "song"}, {"songId", QString::number(1000 + n)},
                                           {"songMid", QStringLiteral("qqmid%1").arg(n)}, {"title", item.title},
                                           {"artist", "Singer"}, {"album", "Album"}, {"playable", true}};
        out.append(item);
    }
    return out;
}
// Takes the list by value, so sorting leaves the caller's order alone. Five values give index 2,
// the middle one; four also give index 2, the upper of the two middle ones.
qint64 median(QList<qint64> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}
}  // namespace qq_play_bench

// A tap on a song of a 20,000-song hub section against one of 500: the longest GUI-thread stall from
// the tap to the player's request. The request never holds more than 500 tracks.
class TestQqMusicPlayBenchmark : public QObject {
    Q_OBJECT
private slots:
    void tapInALongSection() {
        if (qEnvironmentVariableIsEmpty("VSN_BENCH")) QSKIP("VSN_BENCH=1 measures");
        // An unset, non-numeric, zero or negative value reads as not above 0 and falls back to 5.
        const int rounds = qEnvironmentVariableIntValue("VSN_BENCH_ROUNDS") > 0 ? qEnvironmentVariableIntValue("VSN_BENCH_ROUNDS") : 5;
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("POST", "/qq/music/playlist", FakeReply::json(R"({"code":200})"));
        QqMusicApi api(*f.api);
        QqMusicClient client(api, f.clock);
        StreamingPlayFeedback feedback(f.clock);
        QqMusicFeedbackMarking marking(feedback);
        QqMusicDeviceControl control(client, marking);
        QqMusicHub hub(control);
        const QList<FavoriteItem> sections[] = {qq_play_bench::likedSection(500), qq_play_bench::likedSection(20'000)};
        QList<qint64> stalls[2];
        for (int round = 0; round <= rounds; ++round) {  // round 0 warms up
            for (int k = 0; k < 2; ++k) {
                const QList<FavoriteItem>& section = sections[k];
                // The fake player's request count runs on across passes, so arrival is judged
                // against the count just before this tap.
                const int before = f.player.requestCount("/qq/music/playlist");
                BenchProbes::StallProbe probe;
                // Index 400 of 500 and 16,000 of 20,000: in the long section the tapped song lies
                // far beyond the first 500.
                auto play = hub.play(section.at(section.size() * 4 / 5), section);
                QVERIFY(BenchProbes::runUntil([&] { return f.player.requestCount("/qq/music/playlist") > before; }, 30'000));
                // Read before the play is awaited, so time spent on the player's reply stays out
                // of the figure.
                const qint64 stall = probe.longestMs();
                QVERIFY(ApiTestFixture::await(std::move(play)).ok());
                const QJsonObject body = QJsonDocument::fromJson(f.player.requests("/qq/music/playlist").last().body).object();
                QVERIFY(body.value("tracks").toArray().size() <= 500);
                if (round > 0) stalls[k].append(stall);
                control.endPending();
            }
        }
        const qint64 small = qq_play_bench::median(stalls[0]), large = qq_play_bench::median(stalls[1]);
        // A short-section median of 0 ms prints a ratio of 0.00 instead of dividing by zero.
        std::printf("[Benchmark] qq play tap: rounds %d, longest stall median 500 songs %lld ms, 20,000 songs %lld ms, "
                    "ratio %.2f\n",
                    rounds, qlonglong(small), qlonglong(large), small > 0 ? double(large) / double(small) : 0.0);
    }
};

QTEST_GUILESS_MAIN(TestQqMusicPlayBenchmark)
#include "tst_qq_music_play_benchmark.moc"
