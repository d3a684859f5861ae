#include "app_process.h"
#include "non_regular_file.h"
#include "window/found_tunables.h"
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The environment the process `pid` was started with: its GLIBC_TUNABLES and VSN_FOUND_GLIBC_TUNABLES
// lines (glibc cuts GLIBC_TUNABLES there at its first separator as it reads it).
QByteArrayList allocatorLines(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return {QByteArrayLiteral("unreadable")};
    const QByteArrayList all = file.readAll().split('\0');
    QByteArrayList lines;
    std::copy_if(all.begin(), all.end(), std::back_inserter(lines), [](const QByteArray& line) {
        return line.startsWith("GLIBC_TUNABLES=") || line.startsWith("VSN_FOUND_GLIBC_TUNABLES=");
    });
    return lines;
}

QString launcher() { return QFileInfo(QStringLiteral(VSN_APP_BINARY)).absolutePath() + QStringLiteral("/vessany-home"); }

// Sets or unsets (null) an environment variable of this process.
void put(const char* name, const QByteArray& value) {
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}
}  // namespace

class TestLauncher : public QObject {
    Q_OBJECT
private slots:
    // The launcher hands the program glibc's block cache kept to small blocks, joined to the user's
    // own settings, and says what it found; a size the user set stays. Its program here prints
    // the environment it was given.
    void theLauncherAddsTheAllocatorSetting() {
        QFETCH(QString, users);
        QFETCH(QByteArrayList, startedWith);
        QTemporaryDir folder;
        const QString copy = folder.filePath(QStringLiteral("vessany-home"));
        QVERIFY(QFile::copy(launcher(), copy));
        QFile program(folder.filePath(QStringLiteral("VessanyHome")));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\nenv | grep -E '^(GLIBC_TUNABLES|VSN_FOUND_GLIBC_TUNABLES)=' | sort\necho \"arguments: $*\"\n");
        program.close();
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("VSN_FOUND_GLIBC_TUNABLES"));
        if (users.isNull())
            env.remove(QStringLiteral("GLIBC_TUNABLES"));
        else
            env.insert(QStringLiteral("GLIBC_TUNABLES"), users);
        run.setProcessEnvironment(env);
        run.start(copy, {QStringLiteral("--one"), QStringLiteral("two words")});
        QVERIFY(run.waitForFinished(10000));
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(run.readAllStandardOutput().trimmed().split('\n'), startedWith + QByteArrayList{"arguments: --one two words"});
    }
    void theLauncherAddsTheAllocatorSetting_data() {
        QTest::addColumn<QString>("users");  // null: unset
        QTest::addColumn<QByteArrayList>("startedWith");
        QTest::newRow("nothing set") << QString()
                                     << QByteArrayList{"GLIBC_TUNABLES=glibc.malloc.tcache_max=128", "VSN_FOUND_GLIBC_TUNABLES=unset"};
        QTest::newRow("set and empty") << QString("")
                                       << QByteArrayList{"GLIBC_TUNABLES=glibc.malloc.tcache_max=128", "VSN_FOUND_GLIBC_TUNABLES=set:"};
        QTest::newRow("the user's other settings")
            << QStringLiteral("glibc.malloc.check=3")
            << QByteArrayList{"GLIBC_TUNABLES=glibc.malloc.check=3:glibc.malloc.tcache_max=128",
                              "VSN_FOUND_GLIBC_TUNABLES=set:glibc.malloc.check=3"};
        QTest::newRow("the user's own size") << QStringLiteral("glibc.malloc.mxfast=0:glibc.malloc.tcache_max=512")
                                             << QByteArrayList{"GLIBC_TUNABLES=glibc.malloc.mxfast=0:glibc.malloc.tcache_max=512"};
    }

    // The built launcher starts the real program, which runs with the setting from its start.
    void theLauncherStartsTheProgram() {
        QTemporaryDir home;
        QProcess app;
        const QByteArray output = startAppUntilFirstFrame(app, launcher(), home, {{QStringLiteral("GLIBC_TUNABLES"), QString()}});
        QVERIFY2(output.contains("[Main] first frame"), output.constData());
        const QByteArrayList lines = allocatorLines(app.processId());
        const QString running = QFileInfo(QStringLiteral("/proc/%1/exe").arg(app.processId())).symLinkTarget();
        app.terminate();
        QVERIFY(app.waitForFinished(10000));
        QCOMPARE(app.exitCode(), 0);
        QCOMPARE(QFileInfo(running).fileName(), QStringLiteral("VessanyHome"));
        QVERIFY2(lines.contains("GLIBC_TUNABLES=glibc.malloc.tcache_max=128"), lines.join(' ').constData());
    }

    // A preference file that is not a regular file is never opened where it could block: the window
    // comes up on the defaults, the log says why once, the thing is set aside, and SIGTERM ends the app.
    void aPreferenceFileThatIsNotARegularFileIsSetAside() {
        QFETCH(QString, kind);
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("data/Vessany/VessanyHome"));
        QVERIFY(QDir().mkpath(folder));
        const QString preferences = folder + QStringLiteral("/preferences.json");
        QVERIFY(makeNonRegularFile(kind, preferences));
        QProcess app;
        QByteArray output = startAppUntilFirstFrame(app, launcher(), home);
        const bool shown = output.contains("[Main] first frame");
        // The App's store reads the file after the first frame: its line is waited for.
        const QByteArray said = "[Preferences] preference file is not a regular file; set aside";
        QDeadlineTimer deadline(20'000);
        while (shown && !output.contains(said) && !deadline.hasExpired() && app.state() == QProcess::Running) {
            app.waitForReadyRead(200);
            output += app.readAll();
        }
        app.terminate();
        const bool ended = app.waitForFinished(10000);
        if (!ended) {
            app.kill();
            app.waitForFinished(5000);
        }
        output += app.readAll();
        QVERIFY2(shown, output.constData());
        QVERIFY2(ended, "SIGTERM did not end the app");
        QCOMPARE(app.exitCode(), 0);
        QCOMPARE(output.count(said), 1);
        const QFileInfo aside(preferences + QStringLiteral(".corrupt"));
        QVERIFY(aside.exists() || aside.isSymLink());
        const QFileInfo now(preferences);
        QVERIFY2(!now.exists() || now.isFile(), qPrintable(now.absoluteFilePath()));
    }
    void aPreferenceFileThatIsNotARegularFileIsSetAside_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a named pipe") << QStringLiteral("fifo");
        QTest::newRow("a socket") << QStringLiteral("socket");
        QTest::newRow("a link to a device") << QStringLiteral("device");
        QTest::newRow("a folder") << QStringLiteral("folder");
    }

    // What the program starts gets GLIBC_TUNABLES as the launcher found it.
    void whatTheProgramStartsInheritsTheFoundSetting() {
        QFETCH(QByteArray, found);
        QFETCH(QByteArray, tunables);
        QFETCH(QByteArray, handedOn);
        const QByteArray ownTunables = qgetenv("GLIBC_TUNABLES");
        const bool hadTunables = qEnvironmentVariableIsSet("GLIBC_TUNABLES");
        put("VSN_FOUND_GLIBC_TUNABLES", found);
        put("GLIBC_TUNABLES", tunables);
        FoundTunables::handBack();
        const bool set = qEnvironmentVariableIsSet("GLIBC_TUNABLES");
        const QByteArray value = qgetenv("GLIBC_TUNABLES");
        const bool markerLeft = qEnvironmentVariableIsSet("VSN_FOUND_GLIBC_TUNABLES");
        put("GLIBC_TUNABLES", hadTunables ? ownTunables : QByteArray());
        qunsetenv("VSN_FOUND_GLIBC_TUNABLES");
        QCOMPARE(set, !handedOn.isNull());
        QCOMPARE(value, handedOn.isNull() ? QByteArray() : handedOn);
        QVERIFY(!markerLeft);
    }
    void whatTheProgramStartsInheritsTheFoundSetting_data() {
        QTest::addColumn<QByteArray>("found");     // VSN_FOUND_GLIBC_TUNABLES; null: unset
        QTest::addColumn<QByteArray>("tunables");  // GLIBC_TUNABLES as the program starts with it
        QTest::addColumn<QByteArray>("handedOn");  // null: unset
        const QByteArray ours("glibc.malloc.tcache_max=128");
        QTest::newRow("found unset") << QByteArray("unset") << ours << QByteArray();
        QTest::newRow("found the user's") << QByteArray("set:glibc.malloc.check=3") << QByteArray("glibc.malloc.check=3:" + ours)
                                          << QByteArray("glibc.malloc.check=3");
        QTest::newRow("found set and empty") << QByteArray("set:") << ours << QByteArray("");
        QTest::newRow("not started by the launcher") << QByteArray() << QByteArray("glibc.malloc.check=3")
                                                     << QByteArray("glibc.malloc.check=3");
    }
};

QTEST_MAIN(TestLauncher)
#include "tst_launcher.moc"
