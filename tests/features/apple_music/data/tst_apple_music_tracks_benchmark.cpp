// Opt-in benchmark (VSN_BENCH=1): Apple Music track lists over the fake
// catalogue host on loopback. A 200-track reply against a 20-track one in the
// same run (reply to records, and the record build alone), and the longest
// GUI-thread stall while 20 long lists arrive together against the same
// stretch of idle loop. Prints figures only; skipped in the ordinary suite.
#include "apple_music_stage.h"
#include "bench_probes.h"
#include "fake_player_apple_music.h"
#include "features/apple_music/data/apple_music_details.h"
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QtTest>
#include <algorithm>
#include <cstdio>

using namespace BenchProbes;

namespace {
QByteArray benchTracksReply(int count) {
    QJsonArray data;
    for (int i = 0; i < count; ++i)
        data.append(FakeAppleMusic::song(QString("s%1").arg(i), QString("Track %1").arg(i), "Artist"));
    return FakeAppleMusic::dataReply(data);
}

void benchPrint(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

qint64 benchMedian(QList<qint64> v) {
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}
}  // namespace

class TestAppleMusicTracksBenchmark : public QObject {
    Q_OBJECT
private slots:
    void longListsScaleAndStayOffTheGuiThread() {
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
        AppleMusicStage s;
        QVERIFY(s.startHosts());
        auto clients = s.makeClients();
        FakeAppleMusic::installRoutes(s.f.player);
        QVERIFY(QCoro::waitFor(clients->deviceControl.login()).has_value());
        AppleMusicDetails details(clients->client);
        s.platform.setRoute("GET", "/v1/catalog/cn/playlists/pl.long/tracks", FakeReply::json(benchTracksReply(200)));
        s.platform.setRoute("GET", "/v1/catalog/cn/playlists/pl.short/tracks", FakeReply::json(benchTracksReply(20)));

        // Reply to records, alternated so both sizes see the same machine.
        const int runs = 15;
        QList<qint64> longUs, shortUs;
        for (int i = 0; i < runs; ++i) {
            for (const bool isLong : {true, false}) {
                QElapsedTimer t;
                t.start();
                const auto r = QCoro::waitFor(details.getPlaylistTracks(isLong ? "pl.long" : "pl.short", "cn"));
                (isLong ? longUs : shortUs).append(t.nsecsElapsed() / 1000);
                QVERIFY(r.ok() && r->size() == (isLong ? 200 : 20));
            }
        }
        // The record build alone, on this thread.
        const QJsonValue longData = QJsonDocument::fromJson(benchTracksReply(200)).object().value("data");
        const QJsonValue shortData = QJsonDocument::fromJson(benchTracksReply(20)).object().value("data");
        QList<qint64> buildLong, buildShort;
        for (int i = 0; i < 50; ++i) {
            QElapsedTimer t;
            t.start();
            QCOMPARE(AppleMusicTrackItem::fromApiList(longData).size(), 200);
            buildLong.append(t.nsecsElapsed() / 1000);
            t.restart();
            QCOMPARE(AppleMusicTrackItem::fromApiList(shortData).size(), 20);
            buildShort.append(t.nsecsElapsed() / 1000);
        }

        // The GUI thread while 20 long lists arrive together, then idle for as long.
        StallProbe busy;
        QElapsedTimer wall;
        wall.start();
        int done = 0;
        for (int i = 0; i < 20; ++i)
            [](AppleMusicDetails& d, int& n) -> QCoro::Task<> {
                co_await d.getPlaylistTracks("pl.long", "cn");
                ++n;
            }(details, done);
        QVERIFY(runUntil([&] { return done == 20; }, 120'000));
        const qint64 busyMs = wall.elapsed();
        const qint64 busyStall = busy.longestMs();
        StallProbe idle;
        wall.restart();
        runUntil([&] { return wall.elapsed() >= busyMs; }, int(busyMs) + 1000);
        const qint64 idleStall = idle.longestMs();

        const qint64 l = benchMedian(longUs), sh = benchMedian(shortUs);
        const qint64 bl = benchMedian(buildLong), bs = benchMedian(buildShort);
        benchPrint(QStringLiteral("BENCH reply to records: 200 tracks %1 us, 20 tracks %2 us, ratio %3 (median of %4)")
                                 .arg(l).arg(sh).arg(double(l) / double(qMax<qint64>(sh, 1)), 0, 'f', 2).arg(runs));
        benchPrint(QStringLiteral("BENCH record build: 200 tracks %1 us, 20 tracks %2 us, ratio %3")
                                 .arg(bl).arg(bs).arg(double(bl) / double(qMax<qint64>(bs, 1)), 0, 'f', 2));
        benchPrint(QStringLiteral("BENCH 20 lists of 200 together: %1 ms, longest GUI stall %2 ms; idle for as long: %3 ms")
                                 .arg(busyMs).arg(busyStall).arg(idleStall));
    }
};

QTEST_GUILESS_MAIN(TestAppleMusicTracksBenchmark)
#include "tst_apple_music_tracks_benchmark.moc"
