#include "platform/preferences_plugin.h"
#include "tiny_tmpfs.h"
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(PreferencesPlugin::WriteFailure)

class TestPreferencesPlugin : public QObject {
    Q_OBJECT
private slots:
    // A full disk: every failed save says so, the old file stays whole and
    // the store keeps what the file has; a later save of another key, once
    // there is room, carries nothing that was not saved.
    void fullDiskKeepsTheOldFileAndSaysSo() {
        TinyTmpfs fs(64 * 1024);
        SKIP_UNLESS_TMPFS(fs);
        const QString path = fs.path() + "/preferences.json";
        PreferencesPlugin prefs(path);
        QVERIFY(prefs.setValue("kept", QStringLiteral("old")));
        QVERIFY(fs.fill());

        QSignalSpy changed(&prefs, &PreferencesPlugin::valueChanged);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("preference file not saved|cannot write"));
        QVERIFY(!prefs.setValue("big", QString(20'000, u'x')));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("preference file not saved|cannot write"));
        QVERIFY(!prefs.setValue("big", QString(20'000, u'x')));  // still not saved: not "unchanged"
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("preference file not saved|cannot write"));
        QVERIFY(!prefs.remove("kept"));
        QVERIFY(!prefs.contains("big"));
        QCOMPARE(prefs.value("kept").toString(), QString("old"));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(PreferencesPlugin(path).keys(), QStringList{"kept"});

        fs.release();
        QVERIFY(prefs.setValue("other", true));
        QCOMPARE(PreferencesPlugin(path).keys(), (QStringList{"kept", "other"}));
        QVERIFY(prefs.setValue("big", QString(20'000, u'x')));
        PreferencesPlugin reopened(path);
        QCOMPARE(reopened.value("kept").toString(), QString("old"));
        QCOMPARE(reopened.value("big").toString().size(), 20'000);
    }

    // A failed save names its cause: the disk full or read-only, and the
    // system's own words in the log rather than "Unknown error".
    void aFailedSaveNamesItsCause_data() {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<PreferencesPlugin::WriteFailure>("failure");
        QTest::addColumn<QString>("reason");
        QTest::newRow("disk full") << false << PreferencesPlugin::WriteFailure::diskFull << "No space left on device";
        QTest::newRow("read-only") << true << PreferencesPlugin::WriteFailure::readOnly << "not writable";
    }
    void aFailedSaveNamesItsCause() {
        QFETCH(bool, readOnly);
        QFETCH(PreferencesPlugin::WriteFailure, failure);
        QFETCH(QString, reason);
        TinyTmpfs fs(64 * 1024);
        SKIP_UNLESS_TMPFS(fs);
        PreferencesPlugin prefs(fs.path() + "/preferences.json");
        QVERIFY(prefs.setValue("kept", QStringLiteral("old")));
        QCOMPARE(prefs.lastWriteFailure(), PreferencesPlugin::WriteFailure::none);
        QVERIFY(readOnly ? fs.remountReadOnly() : fs.fill());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("\\[Preferences\\] preference file not saved: .*" + reason));
        QVERIFY(!prefs.setValue("next", QStringLiteral("new")));
        QCOMPARE(prefs.lastWriteFailure(), failure);
        QVERIFY2(prefs.lastWriteError().contains(reason), qPrintable(prefs.lastWriteError()));
        if (readOnly) return;
        fs.release();
        QVERIFY(prefs.setValue("next", QStringLiteral("new")));
        QCOMPARE(prefs.lastWriteFailure(), PreferencesPlugin::WriteFailure::none);
        QVERIFY(prefs.lastWriteError().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPreferencesPlugin)
#include "tst_preferences_plugin.moc"
