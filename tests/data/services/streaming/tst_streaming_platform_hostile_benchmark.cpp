// Opt-in benchmark (VSN_BENCH=1): the streaming platforms' HTTPS client
// against a platform that answers a 60 MB page or an endless 1 GB stream,
// against a 10 KB reply, alternated. Prints the peak memory each request
// added and the longest gap of the GUI thread's event loop; asserts nothing
// about either. The platform runs on a thread of its own, so its TLS work is
// not counted as the client's stall.
#include "bench_probes.h"
#include "core/async/detached_task.h"
#include "data/services/streaming/platform/streaming_platform_client.h"
#include "fake_clock.h"
#include "fake_tls_platform.h"
#include "hostile_tls_platform.h"
#include <QLoggingCategory>
#include <QThread>
#include <QtTest>
#include <malloc.h>

namespace hostile_platform_bench {
using Mode = HostileTlsPlatform::Mode;

struct Case {
    const char* name;
    Mode mode;
    qint64 bytes;  // the reply's length, or where the endless stream would stop
    qint64 cap;    // the request's body cap
};

// The -1 values survive when the peer could not listen or no outcome came in time; the caller
// tells a failed run by `kind`.
struct Figures {
    qint64 peakKib = -1;
    qint64 stallMs = -1;
    qint64 sentBytes = 0;
    int kind = -1;
};

// Adds 31-byte rows until fewer than 40 bytes of room remain, then closes with a row that has no
// trailing comma, so the JSON stays valid. For 10,000 that is 322 rows, 10,001 bytes with the
// wrapping; a tiny size still gives one row.
QByteArray smallReply(qint64 bytes) {
    QByteArray items;
    while (items.size() + 40 < bytes) items += R"({"id":1,"name":"a short song"},)";
    return R"({"data":[)" + items + R"({"id":1}]})";
}

// Measures one case with a new peer, thread and client, so no connection carries over from the
// case before.
Figures runOnce(const Case& c) {
    QThread thread;
    thread.start();
    auto* peer = new HostileTlsPlatform(c.mode);
    // Set before the move, while this is still the peer's own thread.
    peer->maxBytes = c.bytes;
    if (c.mode == Mode::Respond) peer->body = smallReply(c.bytes);
    peer->moveToThread(&thread);
    bool listening = false;
    // Starts the peer on its own thread and blocks until that is done, so `listening` can be
    // captured by reference and read right after.
    QMetaObject::invokeMethod(peer, [&] { listening = peer->start(); }, Qt::BlockingQueuedConnection);
    Figures f;
    if (listening) {
        // Nothing advances this clock, so the wait below is bounded by its own 300,000 limit and
        // not by the request's deadline.
        FakeClock clock;
        StreamingPlatformClient client(clock, QStringLiteral("[BenchPlatform] "));
        client.useLoopbackTls(FakeTlsPlatform::clientConfiguration());
        PlatformRequest request;
        request.url = peer->url(QStringLiteral("/api/page"));
        request.logName = QStringLiteral("/api/page");
        request.limits = {600'000, c.cap, 1, 800};
        auto out = std::make_shared<std::optional<Outcome<QJsonObject>>>();
        auto go = [](StreamingPlatformClient& cl, PlatformRequest r,
                     std::shared_ptr<std::optional<Outcome<QJsonObject>>> o) -> QCoro::Task<> {
            *o = co_await cl.sendForObject(std::move(r));
        };
        // Hands freed heap pages back to the system first. Otherwise the request could reuse what
        // an earlier case left resident, and its growth would look too small.
        malloc_trim(0);
        const qint64 before = BenchProbes::residentKib();
        BenchProbes::resetPeakKib();
        // Created after the setup, so only the request itself counts towards the longest gap.
        BenchProbes::StallProbe stall;
        Async::startDetached(go(client, std::move(request), out), "hostile platform benchmark");
        if (BenchProbes::runUntil([&] { return out->has_value(); }, 300'000)) {
            f.stallMs = stall.longestMs();
            f.peakKib = BenchProbes::peakKib() - before;
            f.kind = int((*out)->kind());
        }
        f.sentBytes = peer->bytesSent();
    }
    // The peer is deleted on the thread it lives on, which needs that thread's event loop still
    // running; only then may it quit. The wait matters because destroying a running QThread is
    // fatal.
    QMetaObject::invokeMethod(peer, [peer] { delete peer; }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    return f;
}

}  // namespace hostile_platform_bench

class TestStreamingPlatformHostileBenchmark : public QObject {
    Q_OBJECT
private slots:
    void longAndEndlessReplies() {
        using namespace hostile_platform_bench;
        if (qEnvironmentVariableIntValue("VSN_BENCH") != 1) QSKIP("benchmark: run with VSN_BENCH=1");
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
        // An unset or zero count gives 3 runs, and a negative one such as -2 is raised to 1.
        const int runs = qMax(1, qEnvironmentVariableIntValue("VSN_BENCH_RUNS") ? qEnvironmentVariableIntValue("VSN_BENCH_RUNS") : 3);
        constexpr qint64 kMB = 1'000'000;
        // The largest cap a platform client asks for (NetEase's 16 MiB), and the client's own ceiling.
        const qint64 platformCap = qint64(16) << 20, ceiling = StreamingPlatformClient::kBodyCeiling;
        // The small reply must stay first: the warm-up and both baselines use index 0.
        const QList<Case> cases{
            {"10 KB reply", Mode::Respond, 10'000, platformCap},
            {"60 MB page, 16 MiB cap", Mode::LongPage, 60 * kMB, platformCap},
            {"60 MB page, 64 MiB ceiling", Mode::LongPage, 60 * kMB, ceiling},
            {"endless 1 GB stream, 16 MiB cap", Mode::EndlessJson, 1000 * kMB, platformCap},
            {"endless 1 GB stream, 64 MiB ceiling", Mode::EndlessJson, 1000 * kMB, ceiling},
        };
        (void)runOnce(cases[0]);  // warm-up: TLS, the connection pool's thread
        QList<QList<qint64>> peaks(cases.size()), stalls(cases.size());
        QList<int> kinds(cases.size(), -1);
        QList<qint64> sent(cases.size(), 0);
        // Going through all cases in each round spreads a slow drift of the machine over them
        // instead of loading it onto one.
        for (int r = 0; r < runs; ++r) {
            for (int i = 0; i < cases.size(); ++i) {
                const Figures f = runOnce(cases[i]);
                // A failed run ends the test here, before any figures are reported.
                QVERIFY2(f.kind >= 0, cases[i].name);
                peaks[i] << f.peakKib;
                stalls[i] << f.stallMs;
                // The kind is that of the last run, while the bytes sent are the largest of all
                // runs.
                kinds[i] = f.kind;
                sent[i] = std::max(sent[i], f.sentBytes);
            }
        }
        // At least 1, so a small reply that measured 0 cannot cause a division by zero: a 0 ms
        // baseline against a 12 ms stall reports 12.00x.
        const double basePeak = std::max<qint64>(1, BenchProbes::median(peaks[0]));
        const double baseStall = std::max<qint64>(1, BenchProbes::median(stalls[0]));
        for (int i = 0; i < cases.size(); ++i) {
            // Memory is divided by 1024 from KiB to MiB, but bytes sent by 1e6, so 60,000,000
            // prints as 60.0 MB.
            BenchProbes::report(QStringLiteral(
                                     "hostile platform, %1: outcome kind %2, the peer sent %3 MB; peak memory +%4 MiB "
                                     "(%5x the 10 KB reply's), longest GUI stall %6 ms (%7x), medians of %8")
                                     .arg(QLatin1String(cases[i].name)).arg(kinds[i]).arg(sent[i] / 1e6, 0, 'f', 1)
                                     .arg(BenchProbes::median(peaks[i]) / 1024.0, 0, 'f', 1).arg(BenchProbes::median(peaks[i]) / basePeak, 0, 'f', 1)
                                     .arg(BenchProbes::median(stalls[i])).arg(BenchProbes::median(stalls[i]) / baseStall, 0, 'f', 2).arg(runs));
        }
    }
};

QTEST_GUILESS_MAIN(TestStreamingPlatformHostileBenchmark)
#include "tst_streaming_platform_hostile_benchmark.moc"
