#include "app_process.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

// The real program starts its log before anything else: the folder exists,
// is private, and the run's first entry is the initialisation line.
class TestDiagnosticLogStartup : public QObject {
    Q_OBJECT
private slots:
    void appStartsItsLogFirst() {
        QVERIFY2(QFileInfo::exists(VSN_APP_BINARY), "build the VessanyHome target first");
        QTemporaryDir home;
        QProcess app;
        const QByteArray output = startAppUntilFirstFrame(app, QStringLiteral(VSN_APP_BINARY), home);
        QVERIFY2(output.contains("[Main] first frame"), output.constData());  // the console copy stays
        app.terminate();
        QVERIFY(app.waitForFinished(10000));

        const QString dir = home.filePath("data/Vessany/VessanyHome/diagnostic_logs");
        QCOMPARE(QFileInfo(dir).permissions() & 0x0077, QFileDevice::Permissions());
        QFile log(dir + "/app.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = log.readAll().split('\n');
        QVERIFY(lines.first().endsWith(" [INFO] [DiagnosticLog] logging initialized"));
        QVERIFY(lines.size() > 2 && lines.at(1).contains("[Main] starting at"));
        QVERIFY(lines.join('\n').contains("[INFO] [Main] first frame after"));
    }

    // A named pipe where the log or the database belongs holds neither the
    // start nor SIGTERM: the app's pages are drawn, the pipe is set aside and
    // a fresh file used, the log (and for the database the user, in the
    // desktop's language) says why, and SIGTERM ends the app within a second.
    void aPipeInPlaceOfAStartFileHoldsNothing_data() {
        QTest::addColumn<QString>("file");  // inside the app's data folder
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("aside");  // what the pipe is called once set aside
        QTest::addColumn<QString>("said");
        QTest::newRow("the log") << "diagnostic_logs/app.log" << "en_GB.UTF-8" << "diagnostic_logs/app.log.unusable"
                                 << "[DiagnosticLog] app.log was a named pipe, not a regular file; set aside as "
                                    "app.log.unusable, a new log started";
        QTest::newRow("the database") << "vsn_device_control.db" << "en_GB.UTF-8" << "vsn_device_control.db.unreadable-*"
                                      << "[MyApp] the user is told: The app's library file could not be used, so it "
                                         "was set aside and a new one was started.";
        QTest::newRow("the database, in Arabic") << "vsn_device_control.db" << "ar_EG.UTF-8"
                                                 << "vsn_device_control.db.unreadable-*"
                                                 << "[MyApp] the user is told: تعذّر استخدام ملف مكتبة التطبيق، لذا "
                                                    "نُقل جانبًا وبُدئ ملف جديد.";
    }
    void aPipeInPlaceOfAStartFileHoldsNothing() {
        QFETCH(QString, file);
        QFETCH(QString, locale);
        QFETCH(QString, aside);
        QFETCH(QString, said);
        QTemporaryDir home;
        const QDir data(home.filePath("data/Vessany/VessanyHome"));
        QVERIFY(QDir().mkpath(QFileInfo(data.filePath(file)).absolutePath()));
        QVERIFY(::mkfifo(QFile::encodeName(data.filePath(file)).constData(), 0600) == 0);
        QProcess app;
        QByteArray output = startAppUntilFirstFrame(app, QStringLiteral(VSN_APP_BINARY), home,
                                                    {{"LC_ALL", locale}, {"LANG", locale}, {"LANGUAGE", QString()}});
        const QByteArray drawn = "[StartupTiming] the app's pages drawn";
        QDeadlineTimer deadline(60'000);
        while ((!output.contains(drawn) || !output.contains(said.toUtf8())) && !deadline.hasExpired() &&
               app.state() == QProcess::Running) {
            app.waitForReadyRead(200);
            output += app.readAll();
        }
        const bool running = app.state() == QProcess::Running;
        app.terminate();
        const bool ended = app.waitForFinished(1'000);
        if (!ended) {
            app.kill();
            app.waitForFinished(5'000);
        }
        output += app.readAll();
        QVERIFY2(running && output.contains(drawn), output.constData());
        QVERIFY2(output.contains(said.toUtf8()), output.constData());
        QVERIFY2(ended, "SIGTERM did not end the app within a second");
        QCOMPARE(app.exitCode(), 0);

        const QStringList setAside = QDir(QFileInfo(data.filePath(aside)).absolutePath())
                                         .entryList({QFileInfo(aside).fileName()}, QDir::System);
        QCOMPARE(setAside.size(), 1);
        QFile log(data.filePath("diagnostic_logs/app.log"));
        QVERIFY(QFileInfo(log).isFile());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray written = log.readAll();
        QVERIFY(written.contains(" [INFO] [DiagnosticLog] logging initialized\n"));
        QVERIFY(written.contains(said.toUtf8()));
    }
};

QTEST_GUILESS_MAIN(TestDiagnosticLogStartup)
#include "tst_diagnostic_log_startup.moc"
