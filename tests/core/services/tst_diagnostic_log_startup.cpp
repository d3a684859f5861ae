/*
 * Runs the built application in a throwaway home until it reports its first frame, ends it, then
 * reads the log file it left behind. The file is judged after the program has exited, so its
 * content no longer changes.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The real program starts its log before anything else: the folder exists,
// is private, and the run's first entry is the initialisation line.
class TestDiagnosticLogStartup : public QObject {
    Q_OBJECT
private slots:
    void appStartsItsLogFirst() {
        QVERIFY2(QFileInfo::exists(VSN_APP_BINARY), "build the VessanyHome target first");
        QTemporaryDir home;
        QProcess app;
        // Starts from the real environment and redirects the home and XDG folders, so that data,
        // config and cache land in the temporary folder.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", home.path());
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_CACHE_HOME", home.filePath("cache"));
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.start(QStringLiteral(VSN_APP_BINARY), {});
        QVERIFY(app.waitForStarted(10000));
        QByteArray output;
        QDeadlineTimer deadline(20000);
        // Ends on the marker, on 20 seconds gone, or when the program exits; the check below tells
        // the first from the other two.
        while (!output.contains("[Main] first frame") && !deadline.hasExpired() && app.state() == QProcess::Running) {
            app.waitForReadyRead(200);
            output += app.readAll();
        }
        QVERIFY2(output.contains("[Main] first frame"), output.constData());  // the console copy stays
        app.terminate();
        QVERIFY(app.waitForFinished(10000));

        const QString dir = home.filePath("data/Vessany/VessanyHome/diagnostic_logs");
        // In Qt's permission bits 0x0070 is the group and 0x0007 is everyone else, so nothing of
        // either may be set.
        QCOMPARE(QFileInfo(dir).permissions() & 0x0077, QFileDevice::Permissions());
        QFile log(dir + "/app.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = log.readAll().split('\n');
        QVERIFY(lines.first().endsWith(" [INFO] [DiagnosticLog] logging initialized"));
        QVERIFY(lines.size() > 2 && lines.at(1).contains("[Main] starting at"));
        QVERIFY(lines.join('\n').contains("[INFO] [Main] first frame after"));
    }
};

QTEST_GUILESS_MAIN(TestDiagnosticLogStartup)
#include "tst_diagnostic_log_startup.moc"
