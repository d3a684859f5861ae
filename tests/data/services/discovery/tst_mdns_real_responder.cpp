/*
 * Runs the scanners in real time against live mDNS traffic instead of fakes. initTestCase() builds
 * the network and starts the responder, which the tests then share, and cleanupTestCase() takes
 * both down again, also after a partial set-up. The helpers report trouble as text, with an empty
 * string meaning success. A machine that cannot provide the network makes the tests skip, while a
 * responder that does not come up on a working network counts as a failure.
 */
#include "core/async/clock.h"
#include "data/services/discovery/custom_mdns_scanner.h"
#include "data/services/discovery/dual_mdns_scanner.h"
#include "dns_packet_builder.h"
#include "fake_datagram_transport.h"
#include "core/net/network_interface_info.h"
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#ifdef VSN_HAVE_AVAHI
#include "platform/avahi_service_discovery_plugin.h"
#include "data/services/discovery/mdns_device_scanner.h"
#endif
#include <algorithm>
#include <unistd.h>

// Discovers a player announced by an independent mDNS responder (python3
// zeroconf) that runs in a network namespace of its own, joined to this one
// by a veth pair on 10.213.7.0/24. The scanner is given only the veth, so no
// question leaves through any other interface.
class TestMdnsRealResponder : public QObject {
    Q_OBJECT

    const QString ns = QStringLiteral("vsn-disc-%1").arg(getpid());
    // The process id keeps parallel runs from using the same names. The remainder keeps them
    // short: at most 4 + 5 = 9 characters, and Linux allows 15 for an interface name.
    const QString hostIf = QStringLiteral("vsnh%1").arg(getpid() % 100000);
    const QString peerIf = QStringLiteral("vsnp%1").arg(getpid() % 100000);
    const QString python = QStringLiteral("/usr/bin/python3");
    // Set as soon as the namespace exists, so that clean-up removes it even if a later network
    // step fails, and leaves the system alone if it was never made.
    bool namespaceMade = false;
    QProcess responder;
    // Filled once in initTestCase(). Scanners are given a pointer to it, so it has to outlive
    // them, as a member does.
    FakeNetworkInterfaceSource vethOnly;
    QTemporaryDir daemonDir;
    // Members rather than locals, because a failed check returns from a test at once, and
    // cleanupTestCase() must still be able to stop them.
    QProcess dbus, avahi;

    // Asks politely first and kills after 5 s. A process that is not running is left alone, so
    // stopping avahi in a test and again in the clean-up does no harm.
    static void stopProcess(QProcess& p) {
        if (p.state() == QProcess::NotRunning) return;
        p.terminate();
        if (!p.waitForFinished(5'000)) {
            p.kill();
            p.waitForFinished(2'000);
        }
    }

    // A private system bus and an avahi-daemon that uses only the veth.
    QString startAvahiDaemon() {
        const QString dbusDaemon = QStandardPaths::findExecutable("dbus-daemon");
        // Given a list of directories, findExecutable() searches only those and not PATH. Daemons
        // live in the sbin directories, which an ordinary PATH may lack.
        const QString avahiDaemon = QStandardPaths::findExecutable("avahi-daemon", {"/usr/sbin", "/sbin"});
        if (dbusDaemon.isEmpty() || avahiDaemon.isEmpty()) return "avahi-daemon or dbus-daemon is not installed";
        if (!daemonDir.isValid()) return "no temporary directory";
        const QString bus = daemonDir.filePath("bus");
        QFile busConf(daemonDir.filePath("bus.conf"));
        busConf.open(QIODevice::WriteOnly);
        // The open policy lets avahi-daemon claim its name on this bus, and lets the test talk to
        // it, without any policy files from the host. The socket lies in the temporary directory,
        // so the host's own system bus is not involved.
        busConf.write(QString("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                              "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                              "<busconfig><type>system</type><listen>unix:path=%1</listen><auth>EXTERNAL</auth>"
                              "<policy context=\"default\"><allow user=\"*\"/><allow own=\"*\"/>"
                              "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/></policy></busconfig>\n")
                          .arg(bus)
                          .toUtf8());
        // Closing writes out the buffered text, which must be on disk before the daemon reads its
        // configuration.
        busConf.close();
        QFile avahiConf(daemonDir.filePath("avahi.conf"));
        avahiConf.open(QIODevice::WriteOnly);
        // Publishing is off, so the daemon only browses and the announced player can come from
        // nowhere but the responder.
        avahiConf.write(QString("[server]\nuse-ipv4=yes\nuse-ipv6=no\nallow-interfaces=%1\nenable-dbus=yes\n"
                                "[publish]\ndisable-publishing=yes\n").arg(hostIf).toUtf8());
        avahiConf.close();

        // Without forking, the daemon stays the direct child that QProcess can watch and stop.
        // Printing its address gives the wait below something to read once the bus is listening.
        dbus.start(dbusDaemon, {"--config-file=" + busConf.fileName(), "--nofork", "--print-address"});
        if (!dbus.waitForStarted(5'000) || !dbus.waitForReadyRead(5'000)) return "dbus-daemon did not start";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + bus);
        avahi.setProcessEnvironment(env);
        // Both output channels are merged because the loop below searches the log for the start-up
        // line, whichever channel carries it.
        avahi.setProcessChannelMode(QProcess::MergedChannels);
        avahi.start(avahiDaemon, {"-f", avahiConf.fileName(), "--no-drop-root", "--no-chroot", "--debug"});
        QElapsedTimer t;
        t.start();
        QByteArray log;
        // The output is collected across reads, since the line may arrive in pieces. The loop ends
        // early if the daemon exits or 10 s pass, and then the last 300 characters of its log
        // explain why.
        while (!log.contains("Server startup complete")) {
            if (avahi.state() == QProcess::NotRunning || t.elapsed() > 10'000)
                return "avahi-daemon did not start: " + QString::fromLocal8Bit(log).right(300);
            avahi.waitForReadyRead(200);
            log += avahi.readAll();
        }
        // The daemon got the address through its own environment; this sets it for the test
        // process, so that the avahi client connects to the private bus. It has to happen before
        // the first plug-in is created, and it stays set until the process ends.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + bus).toUtf8());
        return {};
    }

    // Runs one command; empty on success, else what it said.
    static QString run(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        // waitForFinished() also returns false when the program could not be started, so this
        // message covers a missing program too.
        if (!p.waitForFinished(10'000)) return program + " did not finish";
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return program + " " + args.join(' ') + ": " + QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        return {};
    }
    // The command runs inside the namespace, and run() sees its exit code and error text because
    // "ip netns exec" turns into that command.
    QString inNs(QStringList args) { return run("ip", QStringList{"netns", "exec", ns} + args); }

    // Returns the first problem met, or an empty string. The checks that change nothing come
    // before the first command that does.
    QString makeNetwork() {
        if (geteuid() != 0) return "creating a network namespace needs root";
        if (QString e = run(python, {"-c", "import zeroconf"}); !e.isEmpty())
            return "python3-zeroconf is not installed (" + e + ")";
        if (QString e = run("ip", {"netns", "add", ns}); !e.isEmpty()) return e;
        namespaceMade = true;
        // The order matters: the pair must exist before one end can move, and after the move the
        // peer is no longer visible from here, so its address has to be set from inside the
        // namespace.
        for (const QStringList& step : QList<QStringList>{
                 {"link", "add", hostIf, "type", "veth", "peer", "name", peerIf},
                 {"link", "set", peerIf, "netns", ns},
                 {"addr", "add", "10.213.7.1/24", "dev", hostIf},
                 {"link", "set", hostIf, "up"}}) {
            if (QString e = run("ip", step); !e.isEmpty()) return e;
        }
        for (const QStringList& step : QList<QStringList>{
                 {"ip", "link", "set", "lo", "up"},
                 {"ip", "addr", "add", "10.213.7.2/24", "dev", peerIf},
                 {"ip", "link", "set", peerIf, "up"},
                 {"ip", "route", "add", "224.0.0.0/4", "dev", peerIf}}) {
            if (QString e = inNs(step); !e.isEmpty()) return e;
        }
        return {};
    }

    QString startResponder() {
        const QString script = QStringLiteral(VSN_TEST_SOURCE_DIR "/support/mdns_responder.py");
        responder.start("ip", {"netns", "exec", ns, python, script, "--name", "Living room", "--address",
                               "10.213.7.2", "--port", "5000", "--model", "VSN-X1", "--sn", "SN-7-0042",
                               "--common-ip", "10.213.7.50"});
        if (!responder.waitForStarted(5'000)) return "responder did not start";
        QElapsedTimer t;
        t.start();
        // Waiting for "ready" keeps the first test from asking before the responder can answer. An
        // early exit or 15 s of silence returns its error output instead.
        while (!responder.readAllStandardOutput().contains("ready")) {
            if (responder.state() != QProcess::Running || t.elapsed() > 15'000)
                return "responder failed: " + QString::fromLocal8Bit(responder.readAllStandardError());
            responder.waitForReadyRead(200);
        }
        return {};
    }

    std::unique_ptr<DualMdnsScanner> makeScanner() {
        DiscoveryEnvironment env{Clock::system()};  // a real responder answers in real time
        env.interfaces = &vethOnly;
        env.useServiceDiscoveryPlugin = false;  // a host daemon would browse the real LAN
        // With the plug-in off, the daemon-based child cannot start. The dual scanner accepts that
        // as long as the multicast child runs, so what these scanners find was heard on the veth.
        return std::make_unique<DualMdnsScanner>(env);
    }

    // Milliseconds from the start of a scan to the first device found, or -1.
    qint64 timeToFirstDevice(DualMdnsScanner& scanner, ServiceInfo* found = nullptr) {
        // Listens to the multicast child rather than the merged list, so the 200 ms merge window
        // is not part of the measured time.
        QSignalSpy spy(&scanner.multicastScanner(), &CustomMdnsScanner::deviceFound);
        QElapsedTimer t;
        t.start();
        auto start = scanner.startScanning();
        if (!QCoro::waitFor(start).isEmpty()) return -1;
        // The device may already have been found while waitFor() ran the event loop. wait() only
        // notices a new signal, so the spy has to be checked first.
        if (spy.isEmpty() && !spy.wait(10'000)) return -1;
        const qint64 ms = t.elapsed();
        if (found) *found = spy.first().first().value<ServiceInfo>();
        return ms;
    }

    // Microseconds from one PTR question, sent from a plain socket on the veth
    // the way the scanner asks (ephemeral port, unicast-response bit), to the
    // responder's answer, or -1: the floor under any scanner's time.
    qint64 rawBrowseAnswerMicros() {
        QUdpSocket socket;
        if (!socket.bind(QHostAddress(QStringLiteral("10.213.7.1")), 0)) return -1;
        // Binding to an address does not choose the way out for multicast, so the interface is set
        // explicitly.
        socket.setMulticastInterface(QNetworkInterface::interfaceFromName(hostIf));
        // 12 asks for PTR records. 0x8001 is the Internet class, 1, with the top bit 0x8000 added
        // to request a unicast response, which can reach this socket although it never joins the
        // multicast group.
        const QByteArray question = DnsPacketBuilder(0).question("_vsnctrl._tcp.local", 12, 0x8001).build();
        QElapsedTimer t;
        t.start();
        if (socket.writeDatagram(question, QHostAddress(QStringLiteral("224.0.0.251")), 5353) != question.size()) return -1;
        while (t.elapsed() < 5'000) {
            // Each wait gets only what is left of the 5 s, so a stream of unrelated packets cannot
            // stretch the total.
            if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(int(5'000 - t.elapsed()))) return -1;
            const QByteArray p = socket.receiveDatagram().data();
            // A DNS header is 12 bytes, and the size is tested first so that the indexes are
            // valid. The top bit of byte 2 marks a response, and bytes 6 and 7 hold the number of
            // answers, high byte first: 0x84 in byte 2 with 0x00 0x01 in bytes 6 and 7 gives (0 <<
            // 8) | 1 = 1 answer and is accepted. Other packets are passed over and the wait goes
            // on.
            const bool isAnswer = p.size() >= 12 && (quint8(p[2]) & 0x80) && ((quint8(p[6]) << 8) | quint8(p[7])) > 0;
            if (isAnswer) return t.nsecsElapsed() / 1000;
        }
        return -1;
    }

private slots:
    void initTestCase() {
        const QString problem = makeNetwork();
        // Skipping here skips all the tests, but cleanupTestCase() still runs and removes what was
        // already made.
        if (!problem.isEmpty()) QSKIP(qPrintable("no network namespace for a real responder: " + problem));
        // The list is read only now because the veth did not exist before makeNetwork().
        for (const auto& nif : NetworkInterfaceSource::systemInterfaces())
            if (nif.name == hostIf) vethOnly.list << nif;
        QVERIFY(!vethOnly.list.isEmpty());
        QVERIFY(vethOnly.list[0].carriesIpv4Multicast());
        const QString failure = startResponder();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cleanupTestCase() {
        // avahi-daemon is a client of the bus, so it is stopped before the bus disappears under
        // it.
        stopProcess(avahi);
        stopProcess(dbus);
        if (responder.state() != QProcess::NotRunning) {
            // Closing its standard input is the signal for the responder to leave by itself; it is
            // killed only if it is still there after 5 s.
            responder.closeWriteChannel();
            if (!responder.waitForFinished(5'000)) {
                responder.kill();
                responder.waitForFinished(2'000);
            }
        }
        if (namespaceMade) {
            run("ip", {"netns", "del", ns});  // takes the veth pair with it
            // Covers a pair whose peer never reached the namespace, which deleting the namespace
            // would leave behind. Usually the link is gone by now and this command fails, so its
            // result is ignored.
            run("ip", {"link", "del", hostIf});
        }
    }

    void findsTheAnnouncedPlayerWithItsTxtRecord() {
        auto scanner = makeScanner();
        QSignalSpy merged(scanner.get(), &DualMdnsScanner::devicesChanged);
        ServiceInfo d;
        QVERIFY(timeToFirstDevice(*scanner, &d) >= 0);
        QCOMPARE(d.name, QString("Living room"));
        QCOMPARE(d.model, std::optional<QString>("VSN-X1"));
        QCOMPARE(d.sn, std::optional<QString>("SN-7-0042"));
        QCOMPARE(d.address, QString("10.213.7.50"));  // the TXT record's preferred address
        QCOMPARE(d.port, qint64(5000));
        // The merge follows the child's signal by up to 200 ms. If it has already happened, wait()
        // times out without a new signal, and the second test accepts the one recorded.
        QVERIFY(merged.wait(2'000) || !merged.isEmpty());
        QCOMPARE(DualMdnsScanner::mergeKey(scanner->devices().value(0)), QString("sn:SN-7-0042"));
        auto stop = scanner->stopScanning();
        QCoro::waitFor(stop);
    }

    // Uses MdnsDeviceScanner directly, so the multicast child cannot find the player in the
    // daemon's place.
    void avahiClientFindsThePlayerThroughTheDaemon() {
#ifndef VSN_HAVE_AVAHI
        QSKIP("built without the avahi client library");
#else
        const QString problem = startAvahiDaemon();
        if (!problem.isEmpty()) QSKIP(qPrintable("no private avahi-daemon: " + problem));
        AvahiServiceDiscoveryPlugin plugin;
        DiscoveryEnvironment env{Clock::system()};  // a real responder answers in real time
        env.interfaces = &vethOnly;
        env.serviceDiscovery = &plugin;
        MdnsDeviceScanner scanner("_vsnctrl._tcp", env);
        QSignalSpy found(&scanner, &MdnsDeviceScanner::deviceFound);
        auto start = scanner.startScanning();
        QCOMPARE(QCoro::waitFor(start), QString());
        QVERIFY(found.wait(10'000));
        const ServiceInfo d = found.first().first().value<ServiceInfo>();
        QCOMPARE(d.name, QString("Living room"));
        QCOMPARE(d.hostName, QString("vsn-test-player.local"));
        QCOMPARE(d.model, std::optional<QString>("VSN-X1"));
        QCOMPARE(d.sn, std::optional<QString>("SN-7-0042"));
        QCOMPARE(d.address, QString("10.213.7.50"));
        QCOMPARE(d.port, qint64(5000));
        auto stop = scanner.stopScanning();
        QCoro::waitFor(stop);
        // With the daemon gone the next start fails cleanly.
        stopProcess(avahi);
        // The bus is still running at this point, so what is tested is a missing avahi-daemon and
        // not a missing bus. A new plug-in starts without any connection left over from the first.
        AvahiServiceDiscoveryPlugin orphan;
        env.serviceDiscovery = &orphan;
        MdnsDeviceScanner lonely("_vsnctrl._tcp", env);
        auto failed = lonely.startScanning();
        QVERIFY(!QCoro::waitFor(failed).isEmpty());
#endif
    }

#ifdef VSN_BENCHMARKS
    // Opt-in: VSN_MDNS_BENCH=<runs> prints the median time from scan start
    // to the first device found against the real responder, the median time
    // the responder takes to answer one plain question, and their ratio.
    void benchmarkTimeToFirstDevice() {
        // A variable that is unset or not a number reads as 0, so an ordinary test run skips the
        // benchmark.
        const int runs = qEnvironmentVariableIntValue("VSN_MDNS_BENCH");
        if (runs <= 0) QSKIP("benchmark: set VSN_MDNS_BENCH=<runs>");
        QList<qint64> times, rawTimes;
        for (int i = 0; i < runs; ++i) {
            // zeroconf drops a packet identical to one it got within the last
            // second, and our question is always the same bytes: space the runs.
            QTest::qWait(1'200);
            // A responder that ignores the plain question leaves the run without a baseline.
            if (const qint64 raw = rawBrowseAnswerMicros(); raw >= 0) rawTimes << raw;
            // The plain question and the scanner's may look the same to the responder, so the
            // pause is needed between them as well as between runs.
            QTest::qWait(1'200);
            auto scanner = makeScanner();
            // Timed again here in microseconds, because timeToFirstDevice() returns whole
            // milliseconds, too coarse for the ratio.
            QElapsedTimer t;
            t.start();
            QVERIFY(timeToFirstDevice(*scanner) >= 0);
            times << t.nsecsElapsed() / 1000;
            auto stop = scanner->stopScanning();
            QCoro::waitFor(stop);
        }
        std::sort(times.begin(), times.end());
        std::sort(rawTimes.begin(), rawTimes.end());
        const auto ms = [](qint64 micros) { return QString::number(micros / 1000.0, 'f', 1); };
        // The list is sorted and runs is above 0, so the index is valid. With an even count this
        // takes the upper of the two middle values: for 4 runs, index 2, the third smallest.
        const qint64 median = times[times.size() / 2];
        qInfo().noquote() << QString("mdns first-device median %1 ms over %2 runs (min %3, max %4)")
                                 .arg(ms(median)).arg(runs).arg(ms(times.first()), ms(times.last()));
        if (rawTimes.isEmpty()) {
            qInfo().noquote() << "mdns raw browse answer: none, no ratio";
            return;
        }
        // Runs without a plain answer added nothing to rawTimes, so it can be shorter than times
        // and needs its own middle index.
        const qint64 rawMedian = rawTimes[rawTimes.size() / 2];
        qInfo().noquote() << QString("mdns raw browse answer median %1 ms over %2 runs (min %3, max %4)")
                                 .arg(ms(rawMedian)).arg(rawTimes.size()).arg(ms(rawTimes.first()), ms(rawTimes.last()));
        // The lower bound of 1 prevents a division by zero. A median of 30000 over a raw median of
        // 12000 microseconds prints 2.50x.
        qInfo().noquote() << QString("mdns ratio to the raw browse answer: median %1x")
                                 .arg(double(median) / double(qMax<qint64>(1, rawMedian)), 0, 'f', 2);
    }
#endif
};

QTEST_GUILESS_MAIN(TestMdnsRealResponder)
#include "tst_mdns_real_responder.moc"
