#include "fake_player.h"
#include "program_in_namespace.h"
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The real program in a network namespace of its own, joined to this test by
// a veth pair on 10.213.12.0/24; inside, the link is its "eth0", so the fake
// player on the host side counts as on the LAN. The preference file is seeded
// before the start, and the program is watched through its log lines. It
// draws to an X server in its own namespace: from there the test's server is
// reachable only by its socket file in /tmp, which a server of the same number
// in any other namespace (another suite's) replaces.
class TestStartupAutoConnect : public QObject {
    Q_OBJECT

    ProgramNamespace net{12, QStringLiteral("vsa")};
    QString display;

    // The "N ms after UI ready" of the first connecting-dialog line, or -1.
    static qint64 shownDelayMs(const ProgramRun& r) {
        static const QRegularExpression re(QStringLiteral("\\[ConnectingDialog\\] shown (\\d+) ms after UI ready"));
        for (const auto& l : r.lines)
            if (const auto m = re.match(QString::fromUtf8(l.second)); m.hasMatch()) return m.captured(1).toLongLong();
        return -1;
    }

    void start(ProgramRun& r, const QTemporaryDir& home) {
        r.display = display;
        QVERIFY(r.start(QStringLiteral(VSN_APP_BINARY), net.name(), home, QStringLiteral("vessany.*.debug=true")));
    }

    // The program's whole X screen as a build artefact; nothing to grab when offscreen.
    void grabScreen(const QString& name) {
        if (display.isEmpty()) return;
        const QString folder = qEnvironmentVariable("VSN_SCREENSHOT_DIR", QDir::tempPath());
        QDir().mkpath(folder);
        QCOMPARE(ProgramNamespace::run("ip", {"netns", "exec", net.name(), "import", "-display", display, "-window", "root",
                                              folder + "/" + name + ".png"}),
                 QString());
    }

private slots:
    void initTestCase() {
        const QString problem = net.make();
        if (!problem.isEmpty()) QSKIP(qPrintable("no network namespace for the real program: " + problem));
        // Offscreen when the test itself has no X server.
        if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
            display = net.startDisplay();
            QVERIFY2(!display.isEmpty(), "no X server in the program's namespace (Xvfb)");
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
            QVERIFY(player.startAt(QHostAddress(net.playerAddress())));
            player.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-ST-1","deviceName":"Study"})"));
            player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
            player.setRoute("GET", "/service/capabilities",
                            FakeReply::json(QStringLiteral(R"({"code":200,"sn":"SN-ST-1","phoneIp":"%1"})")
                                                .arg(net.programAddress())
                                                .toUtf8()));
        }
        QTemporaryDir home;
        seedProgramHome(home, 1, net.playerAddress(), QStringLiteral("SN-ST-1"));
        ProgramRun r;
        start(r, home);
        const qint64 ready = r.waitFor("[StartupTiming] UI ready", 30'000);
        QVERIFY2(ready >= 0, r.output.constData());
        const qint64 shown = r.waitFor("[ConnectingDialog] shown", 10'000);
        QVERIFY2(shown >= 0, r.output.constData());
        // The delay as the program measured it on its own clock: the arrival
        // times of log lines bunch up under load.
        const qint64 delay = shownDelayMs(r);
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
        r.stop();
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
        seedProgramHome(home, accepted, net.playerAddress(), saved ? QStringLiteral("SN-ST-1") : QString());
        ProgramRun r;
        start(r, home);
        QVERIFY2(r.waitFor("[Main] first frame", 30'000) >= 0, r.output.constData());
        if (asked) {
            QVERIFY2(r.waitFor("Privacy consent requested", 30'000) >= 0, r.output.constData());
            // Nothing past the consent for a while of the program's own output.
            for (const qint64 from = r.clock.elapsed(); r.clock.elapsed() - from < 1'500;) r.pump(100);
            QCOMPARE(r.count("[StartupTiming] UI ready"), 0);
            QCOMPARE(r.count("[ConnectingDialog] shown"), 0);
        } else {
            QVERIFY2(r.waitFor("No device history found", 30'000) >= 0, r.output.constData());
            QCOMPARE(r.count("Privacy consent requested"), 0);
        }
        r.stop();
        // How it ended first: the output's tail can be long enough to hide it.
        QVERIFY2(r.process.exitStatus() == QProcess::NormalExit && r.process.exitCode() == 0,
                 qPrintable(QStringLiteral("exit status %1, code %2; last output:\n%3")
                                .arg(int(r.process.exitStatus()))
                                .arg(r.process.exitCode())
                                .arg(QString::fromLocal8Bit(r.output.right(3000)))));
    }
};

QTEST_GUILESS_MAIN(TestStartupAutoConnect)
#include "tst_screen_startup_auto_connect.moc"
