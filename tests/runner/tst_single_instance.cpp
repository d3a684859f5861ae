#include "single_instance.h"
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <memory>

namespace {
// The real program offscreen, with its HOME, XDG folders and runtime folder in `home`.
void startProgram(QProcess& app, const QTemporaryDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_CACHE_HOME", home.filePath("cache"));
    env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(QStringLiteral(VSN_APP_BINARY), {});
    app.waitForStarted(10000);
}

// Reads the program's output until it holds `line`, the program ends or 30 s pass.
QByteArray readUntil(QProcess& app, QByteArray& output, const QByteArray& line) {
    const QDeadlineTimer deadline(30000);
    while (!output.contains(line) && !deadline.hasExpired() && app.state() == QProcess::Running) {
        app.waitForReadyRead(100);
        output += app.readAll();
    }
    return output;
}

QTemporaryDir* privateHome() {
    auto* home = new QTemporaryDir;
    QDir(home->path()).mkpath("runtime");
    QFile::setPermissions(home->filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return home;
}
}  // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    // A second start hands over to the running program and leaves at once;
    // once that program is killed outright, its leftovers do not block.
    void secondStartRaisesTheFirstAndACrashDoesNotBlock() {
        std::unique_ptr<QTemporaryDir> home(privateHome());
        QProcess first;
        startProgram(first, *home);
        QByteArray firstOutput;
        QVERIFY2(readUntil(first, firstOutput, "[Main] first frame").contains("[Main] first frame"),
                 firstOutput.constData());

        QProcess second;
        startProgram(second, *home);
        QVERIFY(second.waitForFinished(10000));
        const QByteArray secondOutput = second.readAll();
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QVERIFY2(second.exitCode() == 0, secondOutput.constData());
        // It handed over and left before making a window: nothing of a start that builds one.
        QVERIFY2(!secondOutput.contains("first frame"), secondOutput.constData());
        QVERIFY2(!secondOutput.contains("[SingleInstance]"), secondOutput.constData());
        QVERIFY2(readUntil(first, firstOutput, "[SingleInstance] raised the window").contains("raised the window"),
                 firstOutput.constData());
        QCOMPARE(first.state(), QProcess::Running);

        first.kill();  // SIGKILL: the lock and the socket file stay behind
        QVERIFY(first.waitForFinished(10000));
        const QStringList leftovers = QDir(home->filePath("runtime")).entryList(QDir::Files | QDir::System);
        QVERIFY2(leftovers.size() == 2, qPrintable(leftovers.join(',')));

        QProcess third;
        startProgram(third, *home);
        QByteArray thirdOutput;
        QVERIFY2(readUntil(third, thirdOutput, "[Main] first frame").contains("[Main] first frame"),
                 thirdOutput.constData());
        third.terminate();
        QVERIFY(third.waitForFinished(10000));
        QCOMPARE(third.exitCode(), 0);
    }

    // The lock is held while its holder lives, whoever asks: a start that
    // finds it held and nobody answering gives up within its wait; once the
    // holder is gone the next start takes it, though the file stays.
    void theLockIsHeldUntilItsHolderEnds() {
        std::unique_ptr<QTemporaryDir> home(privateHome());
        const QString runtime = home->filePath("runtime");
        auto first = std::make_unique<SingleInstance>(runtime, "app-key");
        QCOMPARE(first->claim({}), SingleInstance::Role::Primary);
        SingleInstance second(runtime, "app-key");
        QCOMPARE(second.claim({}, std::chrono::milliseconds(0)), SingleInstance::Role::Failed);
        SingleInstance other(runtime, "other-key");
        QCOMPARE(other.claim({}), SingleInstance::Role::Primary);
        first.reset();
        QVERIFY(QFile::exists(second.lockPath()));
        SingleInstance third(runtime, "app-key");
        QCOMPARE(third.claim({}, std::chrono::milliseconds(0)), SingleInstance::Role::Primary);
    }

    // Earlier versions held the same file with QLockFile: each side sees the
    // other's lock as live.
    void anEarlierVersionsLockIsRespectedBothWays() {
        std::unique_ptr<QTemporaryDir> home(privateHome());
        const QString runtime = home->filePath("runtime");
        {
            SingleInstance current(runtime, "app-key");
            QCOMPARE(current.claim({}), SingleInstance::Role::Primary);
            QLockFile earlier(current.lockPath());
            earlier.setStaleLockTime(0);
            QVERIFY(!earlier.tryLock(0));
            QCOMPARE(earlier.error(), QLockFile::LockFailedError);
        }
        QFile::remove(SingleInstance(runtime, "app-key").lockPath());
        QLockFile earlier(SingleInstance(runtime, "app-key").lockPath());
        QVERIFY(earlier.tryLock(0));
        SingleInstance current(runtime, "app-key");
        QCOMPARE(current.claim({}, std::chrono::milliseconds(0)), SingleInstance::Role::Failed);
    }

    // The running side: a request brings the launcher's token along and is
    // acknowledged; anything else is cut off unanswered.
    void requestsAreAnsweredOrCutOff() {
        QFETCH(QByteArray, line);
        QFETCH(bool, raises);
        QFETCH(QByteArray, token);
        std::unique_ptr<QTemporaryDir> home(privateHome());
        SingleInstance primary(home->filePath("runtime"), "app-key");
        QCOMPARE(primary.claim({}), SingleInstance::Role::Primary);
        QVERIFY(primary.listen());
        QSignalSpy raised(&primary, &SingleInstance::raiseRequested);

        QLocalSocket client;
        client.connectToServer(primary.socketPath());
        QVERIFY(client.waitForConnected(2000));
        client.write(line);
        QTRY_VERIFY(client.state() == QLocalSocket::UnconnectedState);
        const QByteArray reply = client.readAll();
        if (raises) {
            QCOMPARE(reply, QByteArray("ok\n"));
            QCOMPARE(raised.size(), 1);
            QCOMPARE(raised.first().first().toByteArray(), token);
        } else {
            QCOMPARE(reply, QByteArray());
            QCOMPARE(raised.size(), 0);
        }
    }
    void requestsAreAnsweredOrCutOff_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("raises");
        QTest::addColumn<QByteArray>("token");
        QTest::newRow("plain") << QByteArray("raise\n") << true << QByteArray();
        QTest::newRow("with token") << QByteArray("raise gnome%20shell_TIME42\n") << true << QByteArray("gnome shell_TIME42");
        QTest::newRow("unknown") << QByteArray("quit\n") << false << QByteArray();
    }

    // A minimised window comes back (still maximised if it was) and takes the focus.
    void raisingRestoresAndActivatesTheWindow() {
        QFETCH(Qt::WindowStates, before);
        QWindow window;
        window.setGeometry(40, 40, 300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setWindowStates(before);
        QTRY_VERIFY(window.windowStates() & Qt::WindowMinimized);

        SingleInstance::raiseWindows({});
        QTRY_VERIFY(!(window.windowStates() & Qt::WindowMinimized));
        QCOMPARE(bool(window.windowStates() & Qt::WindowMaximized), bool(before & Qt::WindowMaximized));
        QTRY_COMPARE(QGuiApplication::focusWindow(), &window);
    }
    void raisingRestoresAndActivatesTheWindow_data() {
        QTest::addColumn<Qt::WindowStates>("before");
        QTest::newRow("minimised") << Qt::WindowStates(Qt::WindowMinimized);
        QTest::newRow("minimised from maximised") << (Qt::WindowMinimized | Qt::WindowMaximized);
    }

    // One lock per data folder, the same on every run.
    void keysFollowTheDataFolder() {
        const QString a = SingleInstance::keyFor("com.example.App", "/home/u/.local/share/Org/App");
        QCOMPARE(a, SingleInstance::keyFor("com.example.App", "/home/u/.local/share/Org/App/"));
        QVERIFY(a != SingleInstance::keyFor("com.example.App", "/tmp/other/share/Org/App"));
        QVERIFY(a.startsWith("com.example.App-"));
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
