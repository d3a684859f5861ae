#include "core/async/clock.h"
#include "data/services/dac/dac_net_remote_client.h"
#include "fake_netremote_dac.h"
#include "platform/preferences_plugin.h"
#include "dac_link_parts.h"
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QTest>
#include <algorithm>
#include <sys/resource.h>

namespace {
double benchCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

qint64 benchRssKb() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.value(1).toLongLong() * 4;
}
}  // namespace

// VSN_BENCHMARK=<seconds> (tools/bench-dac-idle.sh): the cost of keeping an
// idle DAC connected — its playback and position polls, the notification
// poll and the tunnel reads — against the same provider with no DAC, on the
// real clock, each for the given time. The fake DAC runs in this process, so
// its side of every request is in the figures too.
class TestDacIdleBenchmark : public QObject {
    Q_OBJECT
private slots:
    void idleConnectedDacAgainstNone() {
        if (!qEnvironmentVariableIsSet("VSN_BENCHMARK")) QSKIP("a benchmark: set VSN_BENCHMARK=<seconds>");
        const int seconds = std::max(10, qEnvironmentVariableIntValue("VSN_BENCHMARK"));
        Clock& clock = Clock::system();
        QNetworkAccessManager network;
        PreferencesPlugin prefs;
        DacNetRemoteClient client(network, clock);
        FakeNetRemoteDac dac;
        QVERIFY(dac.start());
        dac.setNotifyHoldMs(qEnvironmentVariableIntValue("VSN_DAC_NOTIFY_HOLD_MS"));
        dac.setNodeValue("netRemote.sys.mode", "<u32>0</u32>");
        dac.setNodeValue("netRemote.play.status", "<u8>3</u8>");
        dac.setNodeValue("netRemote.sys.info.friendlyName", "<c8_array>DAC-X1 V1.0</c8_array>");
        dac.setTunnelReport(100, {100, 'P', 'C', 'M', 0x00, 0x00, 0xAC, 0x44});
        dac.setTunnelReport(101, {101, 2});
        dac.setTunnelReport(102, {102, 'D', 'A', 'C', '-', 'X', '1', ' ', 'V', '1'});
        dac.setTunnelReport(103, {103, 1, 44});
        const ServiceInfo entry({}, "DAC-X1", "_vsnctrl._tcp", dac.host(), dac.host(), 80, QStringLiteral("DAC-X1"));
        // The fake DAC keeps every request it serves, headers and all (about
        // 2.5 KB each): over minutes that log was the whole memory growth of
        // this process. Requests are counted as they come and the log is
        // dropped at once, so the figures are the app's own.
        qint64 served = 0;
        QObject::connect(&dac.http(), &FakePlayer::requestReceived, &dac.http(), [&] {
            ++served;
            dac.http().clearLog();
            dac.clearSets();
        });

        const auto measure = [&](const char* label) {
            const qint64 requestsBefore = served;
            const qint64 rssBefore = benchRssKb();
            const double cpuBefore = benchCpuSeconds();
            QElapsedTimer wall;
            wall.start();
            QTest::qWait(seconds * 1000);
            const double minutes = wall.elapsed() / 60000.0;
            const double cpu = benchCpuSeconds() - cpuBefore;
            qInfo().noquote() << QStringLiteral("[Benchmark] DAC idle %1: %2 s, requests/min %3, CPU %4 s (%5 %), RSS %6 → %7 KiB")
                                     .arg(QLatin1String(label)).arg(wall.elapsed() / 1000)
                                     .arg((served - requestsBefore) / minutes, 0, 'f', 1)
                                     .arg(cpu, 0, 'f', 2).arg(100.0 * cpu / (wall.elapsed() / 1000.0), 0, 'f', 2)
                                     .arg(rssBefore).arg(benchRssKb());
        };
        {
            DacLinkParts dacs(DacDeviceStateStore(prefs), client, clock);
            measure("without a DAC");
        }
        DacLinkParts dacs(DacDeviceStateStore(prefs), client, clock);
        QVERIFY(QCoro::waitFor(dacs.link.connectToDevice(entry)));
        QTest::qWait(10000);  // past the first refresh and its reads
        measure("connected DAC");
        QVERIFY(dacs.link.isConnected());
        QVERIFY(!dacs.notifies.recoveryFailed());
    }
};

QTEST_MAIN(TestDacIdleBenchmark)
#include "tst_dac_idle_benchmark.moc"
