#include "platform/preferences_plugin.h"
#include "tiny_tmpfs.h"
#include <QFile>
#include <QRegularExpression>
#include <QTest>

class TestPreferencesPlugin : public QObject {
    Q_OBJECT
private slots:
    // A full disk: every failed save says so, the old file stays whole, the
    // values live on in memory, and the next save once there is room keeps them.
    void fullDiskKeepsTheOldFileAndSaysSo() {
        TinyTmpfs fs(64 * 1024);
        SKIP_UNLESS_TMPFS(fs);
        const QString path = fs.path() + "/preferences.json";
        PreferencesPlugin prefs(path);
        QVERIFY(prefs.setValue("kept", QStringLiteral("old")));
        QVERIFY(fs.fill());

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("preference file not saved|cannot write"));
        QVERIFY(!prefs.setValue("big", QString(20'000, u'x')));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("preference file not saved|cannot write"));
        QVERIFY(!prefs.setValue("big", QString(20'000, u'x')));  // still not saved: not "unchanged"
        QCOMPARE(prefs.value("big").toString().size(), 20'000);
        QCOMPARE(PreferencesPlugin(path).keys(), QStringList{"kept"});

        fs.release();
        QVERIFY(prefs.setValue("big", QString(20'000, u'x')));
        PreferencesPlugin reopened(path);
        QCOMPARE(reopened.value("kept").toString(), QString("old"));
        QCOMPARE(reopened.value("big").toString().size(), 20'000);
    }
};

QTEST_GUILESS_MAIN(TestPreferencesPlugin)
#include "tst_preferences_plugin.moc"
