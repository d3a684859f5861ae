/*
 * Compares the cost of receiving and decoding one test picture in the app's own session code with
 * that of a gst-launch pipeline, and separately measures delay and memory over a long session. The
 * same executable plays two roles: with a server name in its environment it becomes the sender,
 * otherwise it measures. withAppSession starts the sender, joins both signalling links over a
 * local socket and hands the sink and a live frame counter to a measuring callback. Window turns
 * /proc readings and such a counter into a Slice, and the tests report medians of those.
 */
#include "bench_probes.h"
#include "fake_remote_peer.h"
#include "fake_webrtc_device.h"
#include "core/async/clock.h"
#include "features/remote_screen/data/loaded_peer_connection_factory.h"
#include "features/remote_screen/data/remote_webrtc_service.h"
#include "features/remote_screen/providers/remote_control_provider.h"
#include "platform/web_rtc_plugin.h"
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>
#include <algorithm>
#include <unistd.h>

// Opt-in (VSN_BENCHMARK=<pairs>): the CPU the app's receiving side spends on
// the player's screen, against gst-launch-1.0 decoding the same picture to a
// fakesink. Each pair runs one slice of each, one after the other; the sender
// is always a process of its own, so its encoding is counted on neither side.
// The app's slice is this process (webrtcbin answer, decode, RGBA frames into
// a QVideoSink, as the screen gets them); its sender is this program again,
// started with VSN_REMOTE_SENDER, signalling over a local socket.
namespace {
// Holds the full name of the local socket to connect to; any non-empty value turns the process
// into the sender.
constexpr auto kSenderEnv = "VSN_REMOTE_SENDER";
// Only its presence counts, the value is not read.
constexpr auto kStampedEnv = "VSN_REMOTE_STAMPED";
constexpr quint16 kBaselinePort = 5004;
constexpr int kWarmUpMs = 2000;
// Counted from the first frame, not from the start of the measuring window.
constexpr int kEarlyRssMs = 5000;

// Both senders take their settings from here, so the app and gst-launch decode the same kind of
// picture. The stamp flag comes from the environment of whichever process calls this.
FakeWebRtcDevice::Picture benchPicture() {
    // The standard profile's size, rate and bit rate, with moving content.
    return {.width = 1280,
            .height = 720,
            .fps = 30,
            .pattern = QStringLiteral("smpte horizontal-speed=4"),
            .kbps = 4500,
            .stamped = qEnvironmentVariableIsSet(kStampedEnv)};
}

// user + system CPU of a process, in ms.
double cpuMs(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    // A process that can't be read counts as 0 ms, the same as one that has used no CPU.
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = f.readAll();
    // The fields after the command's closing bracket: state is field 3, utime 14, stime 15.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // The split starts at field 3, so field 14 is at index 11 and field 15 at index 12. Cutting at
    // the last ')' matters because a command name may itself hold spaces and brackets, which would
    // shift the indexes.
    if (fields.size() < 13) return 0;
    // The fields are in clock ticks: at 100 ticks a second, 200 + 50 ticks are 2500 ms.
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Resident memory of a process; the kernel gives it in kB, so "VmRSS: 204800 kB" becomes 200.
// Gives 0 when the file or the line is missing.
double rssMb(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

struct Slice {
    // Share of one core, so a process with several busy threads can pass 100.
    double cpuPercent = 0;
    // CPU time spent per frame, not the time a frame takes to arrive; 0 when no frame came in the
    // window.
    double msPerFrame = 0;
    double fps = 0;
    double rssEarly = 0;
    double rssEnd = 0;
};

using BenchProbes::runFor;
using BenchProbes::runUntil;

// Sorts its own copy, so the caller's list keeps its order. {3, 1, 2} gives 2, {4, 1, 3, 2} gives
// 2.5, and an empty list gives 0.
double median(QList<double> values) {
    if (values.isEmpty()) return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Samples CPU, frames and memory of one process over a window that starts
// `kWarmUpMs` after the first frame.
struct Window {
    qint64 pid;
    // A running total kept by the caller. The window uses only the difference between two
    // readings, so the total need not start at 0 but must not be reset meanwhile.
    std::function<qint64()> frames;

    std::optional<Slice> measure(int seconds) {
        // No frame within 15 s means there is nothing to measure; callers get nullopt rather than
        // a slice of zeros.
        if (!runUntil([&] { return frames() > 0; }, 15000)) return std::nullopt;
        QElapsedTimer sinceFirst;
        sinceFirst.start();
        runFor(kWarmUpMs);
        // The starting values are read after the warm-up, which keeps the cost of connecting and
        // starting the decoder out of the result.
        const double cpu0 = cpuMs(pid);
        const qint64 frames0 = frames();
        QElapsedTimer wall;
        wall.start();
        Slice slice;
        // About 2 s have passed since the first frame, so this waits some 3 s more and the early
        // memory reading falls inside the CPU window.
        runFor(kEarlyRssMs - sinceFirst.elapsed());
        slice.rssEarly = rssMb(pid);
        // `wall` was already running during the wait above, so only the rest is waited for: of 6
        // s, about 3 s remain.
        runFor(seconds * 1000 - wall.elapsed());
        const double cpu = cpuMs(pid) - cpu0;
        const qint64 shown = frames() - frames0;
        // The time that really passed is the divisor, so a late timer doesn't distort the rates.
        // 900 ms of CPU and 180 frames in 6000 ms give 15 %, 30 fps and 5 ms per frame.
        const double ms = double(wall.elapsed());
        slice.rssEnd = rssMb(pid);
        slice.cpuPercent = cpu / ms * 100;
        slice.fps = shown * 1000.0 / ms;
        slice.msPerFrame = shown > 0 ? cpu / shown : 0;
        return slice;
    }
};

// Passes text lines between a local socket and a signalling stand-in: what
// one side's link says arrives on the other side's link.
void bridge(QLocalSocket& socket, FakeSignalingLink& link, bool senderSide) {
    // Compact JSON holds no raw line break, so '\n' can end each message. The socket is captured
    // by reference and must outlive the connections that use this.
    auto write = [&socket](const QJsonObject& m) { socket.write(QJsonDocument(m).toJson(QJsonDocument::Compact) + '\n'); };
    // The two ends listen to different signals: the sender's end forwards what its link receives,
    // the app's end forwards what its link was asked to send.
    if (senderSide)
        QObject::connect(&link, &RemoteSignalingLink::textReceived, &socket,
                         [write](const QString& text) { write(QJsonDocument::fromJson(text.toUtf8()).object()); });
    else
        QObject::connect(&link, &FakeSignalingLink::sentMessage, &socket, write);
    QObject::connect(&socket, &QLocalSocket::readyRead, &link, [&socket, &link, senderSide] {
        // One readyRead may bring several lines or only part of one. The loop takes each complete
        // line and leaves an unfinished one in the buffer for the next signal.
        while (socket.canReadLine()) {
            const QByteArray line = socket.readLine().trimmed();
            // Here the directions cross: a line from the app is sent into the sender's link as
            // text, and a line from the sender is pushed into the app's link as an object.
            if (senderSide) link.sendText(QString::fromUtf8(line));
            else link.push(QJsonDocument::fromJson(line).object());
        }
    });
}
}  // namespace

// Qt Test runs the private slots as tests; the helpers stay above that section so that they are
// not run as tests themselves.
class TestRemoteScreenBenchmark : public QObject {
    Q_OBJECT

    // Runs `measure(sink, frames)` on the app's receiving side of one session
    // with the sending copy of this program; `stamped`: its frames carry the time they were made.
    template <typename Measure>
    auto withAppSession(bool stamped, Measure measure) -> decltype(measure(std::declval<QVideoSink&>(), std::declval<qint64&>())) {
        // A fresh directory gives the socket a path no other run uses, and it is removed on
        // return.
        QTemporaryDir dir;
        QLocalServer server;
        // Failed setup is reported as nullopt, so `measure` has to return a std::optional.
        if (!server.listen(dir.filePath(QStringLiteral("signal")))) return std::nullopt;
        QProcess sender;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kSenderEnv), server.fullServerName());
        if (stamped) env.insert(QString::fromLatin1(kStampedEnv), QStringLiteral("1"));
        // The child inherits the rest of the environment; without these two it can't start a
        // benchmark of its own.
        env.remove(QStringLiteral("VSN_BENCHMARK"));
        env.remove(QStringLiteral("VSN_BENCHMARK_LONG"));
        sender.setProcessEnvironment(env);
        sender.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sender.setStandardOutputFile(QProcess::nullDevice());
        // appAgainstGstLaunch is the slot that looks for kSenderEnv and branches into runSender.
        sender.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("tst_remote_screen_benchmark"), QStringLiteral("appAgainstGstLaunch")});
        // On this early return the QProcess destructor kills a sender that is still running.
        if (!server.waitForNewConnection(15000)) return std::nullopt;
        // The socket belongs to the server, which is declared before the link and so outlives it.
        QLocalSocket* socket = server.nextPendingConnection();

        // From here each object is built from those above it. Locals are destroyed in reverse, so
        // the provider goes before the service, and the service before the factory and the link;
        // keep this order.
        FakeSignalingLink link;
        bridge(*socket, link, false);
        WebRtcPlugin plugin;
        LoadedPeerConnectionFactory factory(&plugin, Clock::system(), {QStringLiteral("127.0.0.1")});
        RemoteWebRTCService service(link, factory, Clock::system());
        RemoteControlProvider provider(service, link, Clock::system());
        QVideoSink sink;
        qint64 frames = 0;
        connect(&sink, &QVideoSink::videoFrameChanged, this, [&] { ++frames; });
        // Connected before the session starts, so the first stream change is not missed.
        connect(&service, &RemoteWebRTCService::remoteStreamChanged, this, [&] {
            // The signal can come while there is no peer connection. It can also come more than
            // once for the same one, where Qt::UniqueConnection below keeps the slot from being
            // connected twice.
            if (!service.peerConnection()) return;
            service.peerConnection()->setVideoSink(&sink);
            // As the screen does: the first drawn frame stops the first-frame watchdog.
            connect(service.peerConnection(), &PeerConnection::frameDelivered, &provider,
                    &RemoteControlProvider::markFirstFrameRendered, Qt::UniqueConnection);
        });
        // The outcome of the start is ignored; a session that fails shows up as a frame count that
        // stays at 0.
        provider.startRemoteControl(QJsonObject{{"width", 1280}}).then([](bool) {});
        // `sink` and `frames` are locals of this call, so `measure` must not leave anything behind
        // that still refers to them.
        auto result = measure(sink, frames);
        provider.stopRemoteControl();
        // Hanging up is what ends the sender: its event loop in runSender quits on the disconnect.
        // One that is still there after 10 s is killed.
        socket->disconnectFromServer();
        if (!sender.waitForFinished(10000)) sender.kill();
        return result;
    }

    // The app's receiving side against the sending copy of this program.
    std::optional<Slice> appSlice(int seconds) {
        // The counter is captured by reference, so Window sees it grow while events are handled.
        return withAppSession(false, [&](QVideoSink&, qint64& frames) {
            return Window{QCoreApplication::applicationPid(), [&] { return frames; }}.measure(seconds);
        });
    }

    // gst-launch-1.0 decoding the same picture, sent as plain RTP on loopback.
    std::optional<Slice> gstSlice(int seconds, const QString& gstLaunch) {
        // Plain RTP brings no session description, so the caps have to spell out the codec and
        // clock rate. With -v gst-launch prints the sink's messages, from which the frame count is
        // read, and sync=false takes frames as soon as they are decoded.
        const QStringList receive = QProcess::splitCommand(
            QStringLiteral("-v udpsrc port=%1 caps=application/x-rtp,media=video,clock-rate=90000,encoding-name=H264,payload=96 ! "
                           "rtpjitterbuffer ! rtph264depay ! h264parse ! avdec_h264 ! "
                           "fpsdisplaysink video-sink=fakesink text-overlay=false sync=false fps-update-interval=100")
                .arg(kBaselinePort));
        QProcess receiver;
        qint64 rendered = 0;
        static const QRegularExpression renderedRe(QStringLiteral("rendered: (\\d+)"));
        connect(&receiver, &QProcess::readyReadStandardOutput, this, [&] {
            while (receiver.canReadLine()) {
                const QRegularExpressionMatch m = renderedRe.match(QString::fromUtf8(receiver.readLine()));
                // The printed number is already a total, so it replaces the old one: "rendered:
                // 42, dropped: 0" sets 42. It is refreshed about every 100 ms, some three frames
                // at 30 fps.
                if (m.hasMatch()) rendered = m.captured(1).toLongLong();
            }
        });
        // The receiver goes first, since UDP packets sent while nobody listens are lost.
        receiver.start(gstLaunch, receive);
        if (!receiver.waitForStarted(10000)) return std::nullopt;
        QProcess sender;
        sender.setStandardOutputFile(QProcess::nullDevice());
        sender.start(gstLaunch, QProcess::splitCommand(QStringLiteral("-q %1 ! udpsink host=127.0.0.1 port=%2")
                                                           .arg(FakeWebRtcDevice::encoderChain(benchPicture()))
                                                           .arg(kBaselinePort)));
        std::optional<Slice> slice = Window{receiver.processId(), [&] { return rendered; }}.measure(seconds);
        // Reached also when no frame came. Both processes must be gone before the next pair, which
        // uses the same port again.
        for (QProcess* p : {&sender, &receiver}) {
            p->terminate();
            if (!p->waitForFinished(5000)) p->kill();
        }
        return slice;
    }

    // The sending copy: serves one session until the app's side hangs up.
    void runSender(const QString& serverName) {
        QLocalSocket socket;
        socket.connectToServer(serverName);
        QVERIFY(socket.waitForConnected(10000));
        FakeSignalingLink link;
        FakeWebRtcDevice device(link, benchPicture());
        QVERIFY(device.isValid());
        bridge(socket, link, true);
        QEventLoop loop;
        connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
        // If the app's side has already hung up, the disconnected signal is past and the loop
        // would never quit, hence the check of the state first.
        if (socket.state() == QLocalSocket::ConnectedState) loop.exec();
    }

private slots:
    void appAgainstGstLaunch() {
        // Has to come before the skip below: the sending copy runs without VSN_BENCHMARK and would
        // otherwise skip instead of sending.
        if (const QByteArray server = qgetenv(kSenderEnv); !server.isEmpty()) return runSender(QString::fromUtf8(server));
        const int pairs = qEnvironmentVariableIntValue("VSN_BENCHMARK");
        if (pairs <= 0) QSKIP("a benchmark: VSN_BENCHMARK=<pairs> runs it");
        const QString gstLaunch = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
        if (gstLaunch.isEmpty()) QSKIP("gst-launch-1.0 missing");
        // An unset variable reads as 0 and becomes 6. The minimum keeps the window longer than the
        // roughly 3 s that pass before its early memory reading.
        const int seconds = std::max(6, qEnvironmentVariableIntValue("VSN_BENCHMARK_SECONDS"));
        QList<double> appCpu, gstCpu, appPerFrame, gstPerFrame, cpuRatios, frameRatios;
        for (int i = 0; i < pairs; ++i) {
            const std::optional<Slice> app = appSlice(seconds);
            // An empty slice ends the test here, so the uses of `app` below have a value.
            QVERIFY2(app, "the app's side showed no frame");
            const std::optional<Slice> gst = gstSlice(seconds, gstLaunch);
            QVERIFY2(gst, "gst-launch showed no frame");
            qInfo().noquote() << QStringLiteral(
                                     "[Benchmark] pair %1: app %2 % CPU, %3 ms/frame, %4 fps, RSS %5 → %6 MB | "
                                     "gst-launch %7 % CPU, %8 ms/frame, %9 fps, RSS %10 → %11 MB")
                                     .arg(i + 1)
                                     .arg(app->cpuPercent, 0, 'f', 1)
                                     .arg(app->msPerFrame, 0, 'f', 2)
                                     .arg(app->fps, 0, 'f', 1)
                                     .arg(app->rssEarly, 0, 'f', 0)
                                     .arg(app->rssEnd, 0, 'f', 0)
                                     .arg(gst->cpuPercent, 0, 'f', 1)
                                     .arg(gst->msPerFrame, 0, 'f', 2)
                                     .arg(gst->fps, 0, 'f', 1)
                                     .arg(gst->rssEarly, 0, 'f', 0)
                                     .arg(gst->rssEnd, 0, 'f', 0);
            appCpu << app->cpuPercent;
            gstCpu << gst->cpuPercent;
            appPerFrame << app->msPerFrame;
            gstPerFrame << gst->msPerFrame;
            // A pair with a zero divisor adds no ratio, so the ratio lists can be shorter than the
            // number of pairs.
            if (gst->cpuPercent > 0) cpuRatios << app->cpuPercent / gst->cpuPercent;
            if (gst->msPerFrame > 0) frameRatios << app->msPerFrame / gst->msPerFrame;
        }
        // The two ratios can differ: app 10, 20, 30 against gst 20, 10, 15 has medians 20 and 15,
        // a ratio of 1.33, while the ratios of the pairs are 0.5, 2 and 2, with median 2. The
        // lower bound of 0.001 avoids a division by zero.
        qInfo().noquote() << QStringLiteral(
                                 "[Benchmark] medians of %1 pairs of %2 s (1280x720 at 30 fps, 4.5 Mbit/s): CPU %3 % vs %4 % "
                                 "(ratio of medians %5x, median ratio %6x); per frame %7 vs %8 ms (%9x, median ratio %10x)")
                                 .arg(pairs)
                                 .arg(seconds)
                                 .arg(median(appCpu), 0, 'f', 1)
                                 .arg(median(gstCpu), 0, 'f', 1)
                                 .arg(median(appCpu) / std::max(0.001, median(gstCpu)), 0, 'f', 2)
                                 .arg(median(cpuRatios), 0, 'f', 2)
                                 .arg(median(appPerFrame), 0, 'f', 2)
                                 .arg(median(gstPerFrame), 0, 'f', 2)
                                 .arg(median(appPerFrame) / std::max(0.001, median(gstPerFrame)), 0, 'f', 2)
                                 .arg(median(frameRatios), 0, 'f', 2);
    }

    // Opt-in (VSN_BENCHMARK_LONG=<seconds>): one long session of the stamped
    // picture; the delay from the sender's frame to the sink, and memory 10 s
    // after the first frame and at the end.
    void delayAndMemoryOfALongSession() {
        const int seconds = qEnvironmentVariableIntValue("VSN_BENCHMARK_LONG");
        if (seconds <= 0) QSKIP("a benchmark: VSN_BENCHMARK_LONG=<seconds> runs it");
        struct Run {
            // In order of arrival, with one entry for each frame whose stamp was usable.
            QList<double> delaysMs;
            double rss10 = 0, rssEnd = 0, cpuPercent = 0;
        };
        const std::optional<Run> run = withAppSession(true, [&](QVideoSink& sink, qint64& frames) -> std::optional<Run> {
            Run r;
            const QMetaObject::Connection reading = connect(&sink, &QVideoSink::videoFrameChanged, this, [&r](const QVideoFrame& shown) {
                // map() is not const, so it needs a copy; copies of a QVideoFrame share the same
                // buffer.
                QVideoFrame frame = shown;
                if (!frame.map(QVideoFrame::ReadOnly)) return;
                // The pixel pointer is valid only while the frame is mapped, so the stamp is read
                // before unmap().
                const quint32 stamp = FakeWebRtcDevice::stampOf(frame.bits(0), frame.bytesPerLine(0));
                frame.unmap();
                // Unsigned subtraction stays right when the 32-bit counter wraps: a stamp of
                // 4294967000 and a time of 704 give 1000 µs, or 1 ms.
                const quint32 micros = FakeWebRtcDevice::stampNowMicros() - stamp;
                // A stamp slightly ahead of the current time wraps to a huge number and is dropped
                // here too, as is a real delay of 5 s or more.
                if (micros < 5'000'000) r.delaysMs << micros / 1000.0;  // else a damaged stamp
            });
            // Frames keep coming until the session stops: `r` is not theirs past this call.
            auto stopReading = qScopeGuard([&] { disconnect(reading); });
            if (!runUntil([&] { return frames > 0; }, 15000)) return std::nullopt;
            const qint64 pid = QCoreApplication::applicationPid();
            // Unlike Window there is no warm-up, so the CPU figure covers everything from the
            // first frame on.
            const double cpu0 = cpuMs(pid);
            QElapsedTimer wall;
            wall.start();
            runFor(10'000);
            r.rss10 = rssMb(pid);
            // Counted from the first frame as well: a session of 60 s has about 50 s left here.
            runFor(seconds * 1000 - wall.elapsed());
            r.rssEnd = rssMb(pid);
            r.cpuPercent = (cpuMs(pid) - cpu0) / double(wall.elapsed()) * 100;
            return r;
        });
        QVERIFY2(run && !run->delaysMs.isEmpty(), "no stamped frame arrived");
        // `run` is const, so a copy is sorted; its last entry is then the maximum.
        QList<double> sorted = run->delaysMs;
        std::sort(sorted.begin(), sorted.end());
        // The percentile is picked by index: of 200 delays it is entry 190. The index stays below
        // the size, and the check above rules out an empty list.
        qInfo().noquote() << QStringLiteral(
                                 "[Benchmark] %1 s session, 1280x720 at 30 fps: delay from the sender's frame to the sink "
                                 "median %2 ms, 95th percentile %3 ms, max %4 ms (%5 frames); RSS %6 MB at 10 s, %7 MB at "
                                 "%1 s (%8x); CPU %9 %")
                                 .arg(seconds)
                                 .arg(median(sorted), 0, 'f', 1)
                                 .arg(sorted.at(qsizetype(sorted.size() * 95 / 100)), 0, 'f', 1)
                                 .arg(sorted.last(), 0, 'f', 1)
                                 .arg(sorted.size())
                                 .arg(run->rss10, 0, 'f', 0)
                                 .arg(run->rssEnd, 0, 'f', 0)
                                 .arg(run->rssEnd / std::max(1.0, run->rss10), 0, 'f', 2)
                                 .arg(run->cpuPercent, 0, 'f', 1);
    }
};

QTEST_MAIN(TestRemoteScreenBenchmark)
#include "tst_remote_screen_benchmark.moc"
