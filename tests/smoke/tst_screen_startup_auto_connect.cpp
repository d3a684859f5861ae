#include "core/async/clock.h"
#include "data/services/preferences/preferences_utils.h"
#include "fake_player.h"
#include "platform/preferences_plugin.h"
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

// The real program in a network namespace of its own, joined to this test by
// a veth pair on 10.213.12.0/24; inside, the link is its "eth0", so the fake
// player on the host side counts as on the LAN. The preference file is seeded
// before the start, and the program is watched through its log lines.
class TestStartupAutoConnect : public QObject {
    Q_OBJECT

    const QString ns = QStringLiteral("vsn-start-%1").arg(getpid());
    const QString hostIf = QStringLiteral("vsah%1").arg(getpid() % 100000);
    const QString peerIf = QStringLiteral("vsap%1").arg(getpid() % 100000);
    const QString playerAddress = QStringLiteral("10.213.12.20");
    bool namespaceMade = false;

    static QString run(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(10'000)) return program + " did not finish";
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return program + " " + args.join(' ') + ": " + QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        return {};
    }

    QString makeNetwork() {
        if (geteuid() != 0) return "creating a network namespace needs root";
        if (QString e = run("ip", {"netns", "add", ns}); !e.isEmpty()) return e;
        namespaceMade = true;
        for (const QStringList& step : QList<QStringList>{{"link", "add", hostIf, "type", "veth", "peer", "name", peerIf},
                                                         {"link", "set", peerIf, "netns", ns},
                                                         {"addr", "add", "10.213.12.1/24", "dev", hostIf},
                                                         {"addr", "add", playerAddress + "/24", "dev", hostIf},
                                                         {"link", "set", hostIf, "up"}}) {
            if (QString e = run("ip", step); !e.isEmpty()) return e;
        }
        for (const QStringList& step : QList<QStringList>{{"link", "set", "lo", "up"},
                                                         {"link", "set", peerIf, "name", "eth0"},
                                                         {"addr", "add", "10.213.12.2/24", "dev", "eth0"},
                                                         {"link", "set", "eth0", "up"}}) {
            if (QString e = run("ip", QStringList{"netns", "exec", ns, "ip"} + step); !e.isEmpty()) return e;
        }
        return {};
    }

    static void seed(const QTemporaryDir& home, bool savedDevice, int acceptedVersion) {
        const QString dir = home.filePath("data/Vessany/VessanyHome");
        QDir().mkpath(dir);
        PreferencesPlugin store(dir + "/preferences.json");
        if (acceptedVersion) store.setValue("privacy_policy_accepted_version", acceptedVersion);
        if (savedDevice) {
            PreferencesUtils prefs(store, Clock::system());
            prefs.saveLastConnectedDevice("Study", "10.213.12.20", 5000, QStringLiteral("VSN-X1"), QStringLiteral("SN-ST-1"));
        }
    }

    // Starts the program in the namespace and collects its lines with their arrival times.
    struct Run {
        QProcess process;
        QByteArray output;
        QList<QPair<qint64, QByteArray>> lines;
        QElapsedTimer clock;
        QByteArray partial;

        // Spins the event loop meanwhile: the fake player answers from it.
        void pump(int ms) {
            QTest::qWait(ms);
            const QByteArray chunk = process.readAll();
            output += chunk;
            partial += chunk;
            int cut;
            while ((cut = partial.indexOf('\n')) >= 0) {
                lines.append({clock.elapsed(), partial.left(cut)});
                partial.remove(0, cut + 1);
            }
        }
        // Arrival time of the first line containing `text`, waiting up to `timeoutMs`.
        qint64 waitFor(const QByteArray& text, int timeoutMs) {
            QElapsedTimer t;
            t.start();
            for (;;) {
                for (const auto& [at, line] : lines)
                    if (line.contains(text)) return at;
                if (t.elapsed() > timeoutMs || process.state() != QProcess::Running) return -1;
                pump(100);
            }
        }
        // The "N ms after UI ready" of the first connecting-dialog line, or -1.
        qint64 shownDelayMs() const {
            static const QRegularExpression re(QStringLiteral("\\[ConnectingDialog\\] shown (\\d+) ms after UI ready"));
            for (const auto& l : lines)
                if (const auto m = re.match(QString::fromUtf8(l.second)); m.hasMatch()) return m.captured(1).toLongLong();
            return -1;
        }
        int count(const QByteArray& text) const {
            int n = 0;
            for (const auto& l : lines) n += l.second.contains(text) ? 1 : 0;
            return n;
        }
    };

    void start(Run& r, const QTemporaryDir& home) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Under Xvfb the program draws into the real X server, so the screen can be grabbed.
        env.insert("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
        env.insert("HOME", home.path());
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_CACHE_HOME", home.filePath("cache"));
        env.insert("QT_LOGGING_RULES", "vessany.*.debug=true");
        r.process.setProcessEnvironment(env);
        r.process.setProcessChannelMode(QProcess::MergedChannels);
        r.clock.start();
        r.process.start("ip", {"netns", "exec", ns, QStringLiteral(VSN_APP_BINARY)});
        QVERIFY(r.process.waitForStarted(10'000));
    }

    static void stop(Run& r) {
        r.process.terminate();
        QElapsedTimer t;
        t.start();
        // A sanitizer build's orderly shutdown takes seconds on a busy machine.
        while (r.process.state() != QProcess::NotRunning && t.elapsed() < 40'000) r.pump(50);
        if (r.process.state() != QProcess::NotRunning) r.process.kill();
        r.process.waitForFinished(2'000);
        r.pump(0);
    }

    // The whole X screen as a build artefact; nothing to grab when offscreen.
    static void grabScreen(const QString& name) {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) return;
        const QString folder = qEnvironmentVariable("VSN_SCREENSHOT_DIR", QDir::tempPath());
        QDir().mkpath(folder);
        QCOMPARE(run("import", {"-window", "root", folder + "/" + name + ".png"}), QString());
    }

private slots:
    void initTestCase() {
        const QString problem = makeNetwork();
        if (!problem.isEmpty()) QSKIP(qPrintable("no network namespace for the real program: " + problem));
    }

    void cleanupTestCase() {
        if (namespaceMade) {
            run("ip", {"netns", "del", ns});
            run("ip", {"link", "del", hostIf});
        }
    }

    // Saved device answers: the dialog about 700 ms after UI-ready, closed once
    // control is there; no redirect, no toast. Saved device off: the Devices
    // tab and the toast. Start-up lines once each.
    void connectsOnItsOwn_data() {
        QTest::addColumn<bool>("playerOn");
        QTest::newRow("saved device answers") << true;
        QTest::newRow("saved device off") << false;
    }
    void connectsOnItsOwn() {
        QFETCH(bool, playerOn);
        FakePlayer player;
        if (playerOn) {
            QVERIFY(player.startAt(QHostAddress(playerAddress)));
            player.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-ST-1","deviceName":"Study"})"));
            player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
            player.setRoute("GET", "/service/capabilities",
                            FakeReply::json(R"({"code":200,"sn":"SN-ST-1","phoneIp":"10.213.12.2"})"));
        }
        QTemporaryDir home;
        seed(home, true, 1);
        Run r;
        start(r, home);
        const qint64 ready = r.waitFor("[StartupTiming] UI ready", 30'000);
        QVERIFY2(ready >= 0, r.output.constData());
        const qint64 shown = r.waitFor("[ConnectingDialog] shown", 10'000);
        QVERIFY2(shown >= 0, r.output.constData());
        // The delay as the program measured it on its own clock: the arrival
        // times of log lines bunch up under load.
        const qint64 delay = r.shownDelayMs();
        QVERIFY2(delay >= 650 && delay < 3'000, qPrintable(QString::number(delay)));
        const qint64 hidden = r.waitFor("[ConnectingDialog] hidden", 40'000);
        QVERIFY2(hidden >= shown, r.output.constData());
        if (playerOn) {
            QVERIFY2(r.waitFor("Auto-connect startup completed", 5'000) >= 0, r.output.constData());
            QVERIFY(player.requestCount("/service/connection") > 0);
            QCOMPARE(r.count("Opening the device tab"), 0);
            QCOMPARE(r.count("Toast:"), 0);
            r.pump(500);
            grabScreen("startup_after_auto_connect");
        } else {
            QVERIFY2(r.waitFor("Opening the device tab", 5'000) >= 0, r.output.constData());
            QVERIFY2(r.waitFor("Toast: Auto-connect failed, please connect manually", 10'000) >= 0, r.output.constData());
            r.pump(300);
            grabScreen("startup_auto_connect_failed_toast");
        }
        stop(r);
        QVERIFY2(r.process.exitCode() == 0, r.output.right(6000).constData());
        QCOMPARE(r.count("[Main] first frame"), 1);
        QCOMPARE(r.count("[StartupTiming] First Quorvex frame rendered in "), 1);
        QCOMPARE(r.count("[StartupTiming] Deferred startup work started after first frame"), 1);
        // The same lines once each in the diagnostic log on disk.
        QByteArray log;
        for (QDirIterator it(home.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString path = it.next();
            if (!path.contains("diagnostic_logs")) continue;
            QFile f(path);
            if (f.open(QIODevice::ReadOnly)) log += f.readAll();
        }
        QVERIFY(!log.isEmpty());
        QCOMPARE(log.count("[StartupTiming] First Quorvex frame rendered in "), 1);
        QCOMPARE(log.count("[StartupTiming] Deferred startup work started after first frame"), 1);
    }

    // First run with nothing saved asks for consent and connects nowhere; a
    // saved device or an accepted policy skips it.
    void consentOnlyAtADueFirstRun_data() {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("accepted");
        QTest::addColumn<bool>("asked");
        QTest::newRow("first run") << false << 0 << true;
        QTest::newRow("a later policy version stored") << false << 2 << true;
        QTest::newRow("accepted") << false << 1 << false;
    }
    void consentOnlyAtADueFirstRun() {
        QFETCH(bool, saved);
        QFETCH(int, accepted);
        QFETCH(bool, asked);
        QTemporaryDir home;
        seed(home, saved, accepted);
        Run r;
        start(r, home);
        QVERIFY2(r.waitFor("[Main] first frame", 30'000) >= 0, r.output.constData());
        if (asked) {
            QVERIFY2(r.waitFor("Privacy consent requested", 30'000) >= 0, r.output.constData());
            r.pump(1'500);
            QCOMPARE(r.count("[StartupTiming] UI ready"), 0);
            QCOMPARE(r.count("[ConnectingDialog] shown"), 0);
        } else {
            QVERIFY2(r.waitFor("No device history found", 30'000) >= 0, r.output.constData());
            QCOMPARE(r.count("Privacy consent requested"), 0);
        }
        stop(r);
        QVERIFY2(r.process.exitCode() == 0, r.output.right(6000).constData());
    }
};

QTEST_GUILESS_MAIN(TestStartupAutoConnect)
#include "tst_screen_startup_auto_connect.moc"
