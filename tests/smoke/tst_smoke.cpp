#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Starts the real program offscreen: its window must reach a first frame,
// and a quit request must end it cleanly with exit code 0.
class TestSmoke : public QObject {
    Q_OBJECT
private slots:
    void firstWindowComesUpAndQuitsCleanly() {
        QTemporaryDir home;
        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", home.path());
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_CACHE_HOME", home.filePath("cache"));
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.start(QStringLiteral(VSN_APP_BINARY), {});
        QVERIFY2(app.waitForStarted(10000), qPrintable(app.errorString()));

        QByteArray output;
        QDeadlineTimer deadline(20000);
        while (!output.contains("[Main] first frame") && !deadline.hasExpired() &&
               app.state() == QProcess::Running) {
            app.waitForReadyRead(200);
            output += app.readAll();
        }
        QVERIFY2(output.contains("[Main] first frame"), output.constData());

        app.terminate();
        QVERIFY(app.waitForFinished(10000));
        output += app.readAll();
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QVERIFY2(app.exitCode() == 0, output.constData());
        QVERIFY2(!output.contains("QQmlApplicationEngine failed"), output.constData());
    }
};

QTEST_GUILESS_MAIN(TestSmoke)
#include "tst_smoke.moc"
