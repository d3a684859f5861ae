#include "app_process.h"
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
        QByteArray output = startAppUntilFirstFrame(app, QStringLiteral(VSN_APP_BINARY), home);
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
