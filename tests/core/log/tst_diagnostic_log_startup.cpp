#include "app_process.h"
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
};

QTEST_GUILESS_MAIN(TestDiagnosticLogStartup)
#include "tst_diagnostic_log_startup.moc"
