#include "platform/preferences_plugin.h"
#include "api_test_probes.h"
#include "tiny_tmpfs.h"
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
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

    // A file past the size bound is never read: it is set aside whole under
    // another name, the app starts from its defaults and says so once; the
    // next save writes a small file. A file at the bound is read.
    void anOversizedFileIsSetAside_data() {
        QTest::addColumn<qint64>("extra");
        QTest::addColumn<bool>("setAside");
        QTest::newRow("at the bound") << qint64(0) << false;
        QTest::newRow("a byte past it") << qint64(1) << true;
        QTest::newRow("150 MB") << qint64(150'000'000) - PreferencesPlugin::kMaxFileBytes << true;
    }
    void anOversizedFileIsSetAside() {
        QFETCH(qint64, extra);
        QFETCH(bool, setAside);
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.json");
        // A real setting and one huge unknown value, padded to the size asked for.
        const QByteArray head = "{\"theme_mode\":\"dark\",\"junk\":\"";
        const QByteArray tail = "\"}";
        const qint64 size = PreferencesPlugin::kMaxFileBytes + extra;
        // The 150 MB file is sparse: past the bound nothing is read, so its content never matters.
        const bool sparse = extra > 1;
        QVERIFY(writeFile(path, sparse ? head : head + QByteArray(size - head.size() - tail.size(), 'x') + tail));
        if (sparse) QVERIFY(QFile::resize(path, size));

        const QString said = setAside ? QStringLiteral("[Preferences] preference file of %1 bytes is past its 4194304-byte "
                                                       "bound; set aside as preferences.json.oversized, starting with defaults")
                                            .arg(size)
                                      : QStringLiteral("[Preferences] stored values past their bound dropped: junk");
        LogCapture log;
        PreferencesPlugin prefs(path);
        if (setAside) prefs.reload();  // nothing more to say: the file is gone
        QCOMPARE(log.lines(), QStringList{said});
        QCOMPARE(prefs.keys(), setAside ? QStringList() : QStringList{"theme_mode"});
        QCOMPARE(QFileInfo(PreferencesPlugin::oversizedFilePath(path)).size(), setAside ? size : 0);
        QCOMPARE(QFile::exists(path), !setAside);

        QVERIFY(prefs.setValue("theme_mode", QStringLiteral("light")));
        QVERIFY2(QFileInfo(path).size() < 100, qPrintable(QString::number(QFileInfo(path).size())));
        QCOMPARE(PreferencesPlugin(path).value("theme_mode").toString(), QString("light"));
    }

    // One value's bound: past it a value is refused (not stored, not in the
    // file) and a stored one reads as absent; the other keys stay.
    void aValuePastItsBoundIsNotKept_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("atBound");
        QTest::addColumn<QJsonValue>("pastBound");
        const QString text(PreferencesPlugin::kMaxTextUnits, u'a');
        const QStringList items(PreferencesPlugin::kMaxListItems, QStringLiteral("x"));
        QStringList halves{QString(PreferencesPlugin::kMaxTextUnits / 2, u'b'), QString(PreferencesPlugin::kMaxTextUnits / 2, u'b')};
        QTest::newRow("text") << "note" << QJsonValue(text) << QJsonValue(text + u'a');
        QTest::newRow("list items") << "history" << QJsonValue(QJsonArray::fromStringList(items))
                                    << QJsonValue(QJsonArray::fromStringList(items + QStringList{"x"}));
        QTest::newRow("list texts together") << "sections" << QJsonValue(QJsonArray::fromStringList(halves))
                                             << QJsonValue(QJsonArray::fromStringList(halves + QStringList{"b"}));
        const QString longKey(PreferencesPlugin::kMaxKeyUnits + 1, u'k');
        QTest::newRow("key") << longKey << QJsonValue(true) << QJsonValue(true);
    }
    void aValuePastItsBoundIsNotKept() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, atBound);
        QFETCH(QJsonValue, pastBound);
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.json");
        const bool longKey = key.size() > PreferencesPlugin::kMaxKeyUnits;
        PreferencesPlugin prefs(path);
        QVERIFY(prefs.setValue("theme_mode", QStringLiteral("dark")));
        const auto variantOf = [](const QJsonValue& v) {
            return v.isArray() ? QVariant(v.toVariant().toStringList()) : v.toVariant();
        };
        if (!longKey) {
            QVERIFY(prefs.setValue(key, variantOf(atBound)));
            QCOMPARE(PreferencesPlugin(path).value(key), variantOf(atBound));
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[Preferences\\] a value past its bound is not stored: k*\\w*…?$"));
        QVERIFY(!prefs.setValue(key, variantOf(pastBound)));
        QCOMPARE(prefs.value(key), longKey ? QVariant() : variantOf(atBound));
        QCOMPARE(PreferencesPlugin(path).value(key), longKey ? QVariant() : variantOf(atBound));

        // Written by something else (an older build, a hand): read as absent.
        QJsonObject stored{{"theme_mode", "dark"}, {key, pastBound}};
        QVERIFY(writeFile(path, QJsonDocument(stored).toJson(QJsonDocument::Compact)));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[Preferences\\] stored values past their bound dropped: "));
        const PreferencesPlugin reread(path);
        QCOMPARE(reread.keys(), QStringList{"theme_mode"});
    }

private:
    static bool writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }
};

QTEST_GUILESS_MAIN(TestPreferencesPlugin)
#include "tst_preferences_plugin.moc"
