#include "fake_home_shelves.h"
#include "fake_home_summary.h"
#include "fake_music_library.h"
#include "fake_player.h"
#include "program_in_namespace.h"
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <vector>

namespace {
// Busy loops on the given cores, the way builds and other programs load a
// machine while the program starts.
class CoreHogs {
public:
    explicit CoreHogs(const QList<int>& cores) {
        for (int core : cores)
            m_threads.emplace_back([this, core] {
                cpu_set_t set;
                CPU_ZERO(&set);
                CPU_SET(core, &set);
                pthread_setaffinity_np(pthread_self(), sizeof set, &set);
                while (!m_stop.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~CoreHogs() { stop(); }
    void stop() {
        m_stop = true;
        for (std::thread& t : m_threads)
            if (t.joinable()) t.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

// Two of the cores this test may run on: the program is held to them, and the hogs load them.
QList<int> twoCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    QList<int> cores;
    for (int c = 0; c < CPU_SETSIZE && cores.size() < 2; ++c)
        if (CPU_ISSET(c, &set)) cores << c;
    return cores;
}

// Qt's render loop log has a line for every frame it draws.
constexpr char kFrameRules[] = "vessany.*.debug=true;qt.scenegraph.time.renderloop.debug=true";
bool isFrame(const QByteArray& line) {
    return line.contains("qt.scenegraph.time.renderloop") && line.contains("rendered");
}
// Frames the program has logged so far.
int framesDrawn(const ProgramRun& r) {
    int n = 0;
    for (const auto& entry : r.lines) n += isFrame(entry.second);
    return n;
}
qint64 lastFrameAt(const ProgramRun& r) {
    for (auto it = r.lines.crbegin(); it != r.lines.crend(); ++it)
        if (isFrame(it->second)) return it->first;
    return 0;
}
}  // namespace

// The real program connected to a fake player on a machine that was busy
// while it started (its connecting dialog then opens and closes within a few
// frames): once the load is gone and Home is shown, a Home on which nothing
// changes draws no frame at all. It draws to an X server of its own, with the
// threaded render loop of a desktop: offscreen, Qt's software loop draws no
// frame for an animation that changes nothing, and the fault would not show.
class TestIdleHome : public QObject {
    Q_OBJECT

    ProgramNamespace net{15, QStringLiteral("vsi")};
    QString display;

private slots:
    void initTestCase() {
        const QString problem = net.make();
        if (!problem.isEmpty()) QSKIP(qPrintable("no network namespace for the real program: " + problem));
        display = net.startDisplay();
        if (display.isEmpty()) QSKIP("no X server for the real program (Xvfb)");
    }

    void unchangedHomeDrawsNoFrames() {
        FakePlayer player;
        QVERIFY(player.startAt(QHostAddress(net.playerAddress())));
        player.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-IDLE-1","deviceName":"Den"})"));
        player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
        player.setRoute("GET", "/service/capabilities",
                        FakeReply::json(QStringLiteral(R"({"code":200,"sn":"SN-IDLE-1","phoneIp":"%1",)"
                                                       R"("features":{"httpMusicHomeSummaryV1":true}})")
                                            .arg(net.programAddress())
                                            .toUtf8()));
        player.setRoute("GET", "/settings/audio/status",
                        FakeReply::json(R"({"code":200,"data":{"currentVolume":"40","maxVolumeLimit":"-10","currentAudioOutput":"rca"}})"));
        const FakeMusicLibrary library(200);
        library.install(player);
        player.setRoute("GET", "/music/home_summary", FakeReply::json(FakeHomeSummary::reply(library, 6)));
        FakeHomeShelves::installQuickApps(player, R"([{"app_name":"Apple Music","install":"true"}])");
        player.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success"})"));
        QTemporaryDir home;
        seedProgramHome(home, 1, net.playerAddress(), QStringLiteral("SN-IDLE-1"), QStringLiteral("Den"));

        const QList<int> cores = twoCores();
        QStringList launcher{QStringLiteral("taskset"), QStringLiteral("-c")};
        launcher << QString::number(cores.first()) + "," + QString::number(cores.last());
        CoreHogs hogs(cores);
        ProgramRun r;
        r.display = display;
        QVERIFY(r.start(QStringLiteral(VSN_APP_BINARY), net.name(), home, QLatin1String(kFrameRules), launcher));
        // Connected, the dialog gone, Home's summary in: the screen a user looks at.
        QVERIFY2(r.waitFor("[ConnectingDialog] hidden", 180'000) >= 0, r.output.right(6000).constData());
        QVERIFY2(r.waitFor("Auto-connect startup completed", 60'000) >= 0, r.output.right(6000).constData());
        QVERIFY2(r.waitFor(QStringLiteral("[HomeScreen] 首页摘要已加载").toUtf8(), 60'000) >= 0, r.output.right(6000).constData());
        hogs.stop();

        // Whatever was still moving comes to rest (a second without a frame), then five seconds are counted.
        QElapsedTimer settling;
        settling.start();
        while (r.clock.elapsed() - lastFrameAt(r) < 1'000 && settling.elapsed() < 20'000) r.pump(100);
        const qint64 settled = settling.elapsed();
        // Counted between two states (at rest, five seconds on), not against the clock.
        const int atRest = framesDrawn(r);
        const qint64 from = r.clock.elapsed();
        while (r.clock.elapsed() - from < 5'000) r.pump(100);
        const int frames = framesDrawn(r) - atRest;
        qInfo("frames drawn on an unchanged Home in 5 s: %d", frames);
        // What the program did while it drew them: what woke the window.
        QByteArray during;
        for (const auto& [at, line] : r.lines)
            if (at >= from - 1'000) during += QByteArray::number(at - from) + " ms: " + line.left(300) + '\n';
        r.stop();
        QVERIFY2(player.requestCount("/music/home_summary") > 0, "Home never asked for its summary");
        QVERIFY2(frames == 0, (QByteArray::number(frames) + " frames; at rest after " + QByteArray::number(settled) +
                               " ms of settling; the program's lines from a second before the count:\n" + during.right(12'000))
                                  .constData());
    }
};

QTEST_GUILESS_MAIN(TestIdleHome)
#include "tst_idle_home.moc"
