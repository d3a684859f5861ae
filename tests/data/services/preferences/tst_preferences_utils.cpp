/*
 * Exercises PreferencesUtils on a PreferencesPlugin store kept in a temporary JSON file, with a
 * FakeClock supplying the time. QTest calls init() before each test, which makes a fresh directory
 * and opens the store through restart(). Tests that must prove a value reached the file call
 * restart() again between saving and reading. Others write raw values through m_store to set up
 * states that the PreferencesUtils setters would not produce, then read them back through m_prefs.
 * device() builds stored entries, and namesOf() turns a list into strings so that order, address
 * and serial are compared together.
 */
#include "fake_clock.h"
#include "platform/preferences_plugin.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/models/device/stored_device_name.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

namespace {
// An empty serial leaves the "sn" member out altogether, which is how an entry without a serial is
// stored. Port and time are the same for each entry, so entries differ only in name, address and
// serial.
QJsonObject device(const QString& name, const QString& address, const QString& sn = {}) {
    QJsonObject d{{"name", name}, {"address", address}, {"port", 5000}, {"lastConnectedTime", "2026-01-01T00:00:00.000"}};
    if (!sn.isEmpty()) d.insert("sn", sn);
    return d;
}

QStringList namesOf(const QList<QJsonObject>& devices) {
    QStringList out;
    for (const auto& d : devices) out.append(d.value("name").toString() + "@" + d.value("address").toString() + "#" +
                                             d.value("sn").toString());
    return out;
}
}  // namespace

class TestPreferencesUtils : public QObject {
    Q_OBJECT

    FakeClock m_clock;
    // Members are destroyed in reverse order, so m_prefs goes before the store it was built on,
    // and the store before the directory that holds its file. Keep this order of declaration.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PreferencesPlugin> m_store;
    std::unique_ptr<PreferencesUtils> m_prefs;

    QString filePath() const { return m_dir->filePath("preferences.json"); }
    // Closes and reopens the store from its file, as a new run of the app does.
    void restart() {
        // m_prefs was built on the store that is about to be replaced, so it has to go first.
        m_prefs.reset();
        // The new store is built before the assignment destroys the old one, so saved values must
        // be in the file by then and cannot wait for the old store's destructor.
        m_store = std::make_unique<PreferencesPlugin>(filePath());
        m_prefs = std::make_unique<PreferencesUtils>(*m_store, m_clock);
    }

private slots:
    void init() {
        // Replacing the QTemporaryDir deletes the previous directory with its file, so no test
        // starts with values left by another.
        m_dir = std::make_unique<QTemporaryDir>();
        restart();
    }

    // With nothing stored, the optional getters are empty and the lists have no entries; the play
    // type is the one getter here that falls back to a real value.
    void emptyStoreGivesDefaults() {
        QVERIFY(!m_prefs->getLastConnectedDevice());
        QVERIFY(m_prefs->getRecentDevices().isEmpty());
        QVERIFY(!m_prefs->getDeviceSn());
        QCOMPARE(m_prefs->getPlayType(), QString("default"));
        QVERIFY(m_prefs->getDeviceConnectionHistory().isEmpty());
        QVERIFY(m_prefs->getHomeSectionsConfig().isEmpty());
        QVERIFY(m_prefs->getHomeShortcutsConfig().isEmpty());
        QVERIFY(m_prefs->getHomeQuickAppsSelection().isEmpty());
    }

    void everyKeySurvivesARestart() {
        QVERIFY(m_prefs->saveLastConnectedDevice("Den", "10.0.0.5", 5000, QString("N30"), QString("AB12")));
        QVERIFY(m_prefs->saveDeviceSn("aa-bb-cc-dd-ee-ff"));
        QVERIFY(m_prefs->addDeviceConnectionHistory("AB12 - 2026-01-01T12:00:00"));
        QVERIFY(m_prefs->saveHomeSectionsConfig({"recent", "albums"}));
        QVERIFY(m_prefs->saveHomeShortcutsConfig({"radio"}));
        QVERIFY(m_prefs->saveHomeQuickAppsSelection({"qq", "kugou"}));
        QVERIFY(m_prefs->savePlayType("album"));
        restart();
        const auto last = m_prefs->getLastConnectedDevice();
        QVERIFY(last);
        // An integer JSON number becomes LongLong as a QVariant. A port that had turned into the
        // string "5000" on its way through the file would give QString instead.
        QCOMPARE(last->value("port").toVariant().typeId(), QMetaType::LongLong);  // still a number
        QCOMPARE(last->value("port").toInt(), 5000);
        // The time comes from m_clock, which nothing in this class advances, so this relies on
        // FakeClock starting at noon on 2026-01-01.
        QCOMPARE(last->value("lastConnectedTime").toString(), QString("2026-01-01T12:00:00.000"));
        // The exact text pins the member order as well as the values. QJsonObject keeps its keys
        // sorted and would write "address" first, so this fails if the value is ever produced by
        // plain QJsonDocument serialization.
        QCOMPARE(m_store->value("last_connected_device").toString(),
                 QString(R"({"name":"Den","address":"10.0.0.5","port":5000,"lastConnectedTime":"2026-01-01T12:00:00.000","model":"N30","sn":"AB12"})"));
        // No call to saveRecentDevices() was made: saving the last connected device also enters it
        // in the recent list.
        QCOMPARE(namesOf(m_prefs->getRecentDevices()), QStringList{"Den@10.0.0.5#AB12"});
        // The serial was saved with dashes and in lower case; twelve hex digits come back in upper
        // case, in pairs joined by colons.
        QCOMPARE(m_prefs->getDeviceSn(), QString("AA:BB:CC:DD:EE:FF"));
        QCOMPARE(m_prefs->getDeviceConnectionHistory(), QStringList{"AB12 - 2026-01-01T12:00:00"});
        QCOMPARE(m_prefs->getHomeSectionsConfig(), (QStringList{"recent", "albums"}));
        QCOMPARE(m_prefs->getHomeShortcutsConfig(), QStringList{"radio"});
        QCOMPARE(m_prefs->getHomeQuickAppsSelection(), (QStringList{"qq", "kugou"}));
        QCOMPARE(m_prefs->getPlayType(), QString("album"));
        // Clearing must reach the file too, hence one more restart before the check.
        QVERIFY(m_prefs->clearLastConnectedDevice());
        restart();
        QVERIFY(!m_prefs->getLastConnectedDevice());
    }

    // A device may call itself anything; what is kept is what a card shows.
    void storesDeviceNamesCapped() {
        // The name is 4 + 921,600 = 921,604 characters long, far above any cap a card would need.
        const QString huge = QStringLiteral("Den ") + QString(900 * 1024, u'n');
        QVERIFY(m_prefs->saveLastConnectedDevice(huge, "10.0.0.5", 5000));
        const QString stored = m_prefs->getLastConnectedDevice()->value("name").toString();
        QCOMPARE(stored.size(), StoredDeviceName::kMaxChars);
        QVERIFY(stored.startsWith("Den nnn"));
        // The recent list is a second place the name is written to, so it must hold the same
        // shortened text.
        QCOMPARE(m_prefs->getRecentDevices().first().value("name").toString(), stored);
        // The emoji takes two UTF-16 units, so the input is 65 long and a cut after 64 would keep
        // half of a surrogate pair. The expected 63 means that the whole character is dropped
        // instead.
        QCOMPARE(StoredDeviceName::capped(QString(63, u'a') + QString::fromUtf8("😀")).size(), 63);
    }

    void emptyModelAndSerialAreLeftOut() {
        // QString("") is a present but empty optional, unlike std::nullopt; both must end up as no
        // member at all.
        QVERIFY(m_prefs->saveLastConnectedDevice("Den", "10.0.0.5", 5000, QString(""), QString("")));
        const auto last = m_prefs->getLastConnectedDevice();
        QVERIFY(!last->contains("model") && !last->contains("sn"));
    }

    void damagedValuesReadAsAbsentAndSpareTheRest() {
        // Each value is damaged in its own way: text that does not parse, a list of the wrong
        // elements, a number in place of a list and a boolean in place of a string. The last one
        // written is intact and must still be readable.
        m_store->setValue("last_connected_device", "{not json");
        // This is valid JSON, so parsing alone does not reject it; the elements have to be dropped
        // because they are not objects.
        m_store->setValue("recent_devices", QStringLiteral("[1, 2]"));
        m_store->setValue("device_connection_history", qint64(7));
        m_store->setValue("play_type", true);
        m_store->setValue("home_shortcuts_config_v1", QStringList{"kept"});
        QVERIFY(!m_prefs->getLastConnectedDevice());
        QVERIFY(m_prefs->getRecentDevices().isEmpty());
        QVERIFY(m_prefs->getDeviceConnectionHistory().isEmpty());
        QCOMPARE(m_prefs->getPlayType(), QString("default"));
        QCOMPARE(m_prefs->getHomeShortcutsConfig(), QStringList{"kept"});
        // The next save replaces the damaged list with a one-entry list.
        QVERIFY(m_prefs->saveLastConnectedDevice("Den", "10.0.0.5", 5000));
        QCOMPARE(m_prefs->getRecentDevices().size(), 1);
        QVERIFY(m_prefs->addDeviceConnectionHistory("x"));
        QCOMPARE(m_prefs->getDeviceConnectionHistory(), QStringList{"x"});
    }

    // Each row saves the stored list, then connects a device called "New" at the address with the
    // serial. The expected strings have the form made by namesOf(), newest first.
    void mergesRecentDevices_data() {
        QTest::addColumn<QList<QJsonObject>>("stored");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("sn");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no serial takes the serial at its address")
            << QList<QJsonObject>{device("Old", "10.0.0.9"), device("Old", "10.0.0.5", "S")} << "10.0.0.5" << ""
            << QStringList{"New@10.0.0.5#S", "Old@10.0.0.9#"};
        // A goes because it has the serial S, though at an old address. B goes because it has no
        // serial and shares the new address. C shares that address too but stays, since its serial
        // T marks it as another device.
        QTest::newRow("serial moves to a new address")
            << QList<QJsonObject>{device("A", "10.0.0.1", "S"), device("B", "10.0.0.2"), device("C", "10.0.0.2", "T")}
            << "10.0.0.2" << "S" << QStringList{"New@10.0.0.2#S", "C@10.0.0.2#T"};
        // Neither A nor B has a serial to tell it apart, so both give way to New; C is at another
        // address and stays.
        QTest::newRow("no serial replaces every entry at the address")
            << QList<QJsonObject>{device("A", "10.0.0.1"), device("B", "10.0.0.1"), device("C", "10.0.0.3")}
            << "10.0.0.1" << "" << QStringList{"New@10.0.0.1#", "C@10.0.0.3#"};
    }
    void mergesRecentDevices() {
        QFETCH(QList<QJsonObject>, stored);
        QFETCH(QString, address);
        QFETCH(QString, sn);
        QFETCH(QStringList, expected);
        QVERIFY(m_prefs->saveRecentDevices(stored));
        // Two rows pass an empty serial here, which counts as having none.
        QVERIFY(m_prefs->saveLastConnectedDevice("New", address, 5000, std::nullopt, sn));
        restart();
        QCOMPARE(namesOf(m_prefs->getRecentDevices()), expected);
        // The serial taken over goes to the remembered list only.
        QCOMPARE(m_prefs->getLastConnectedDevice()->contains("sn"), !sn.isEmpty());
    }

    void recentDevicesKeepUnknownMembersAndStayBounded() {
        QJsonObject extra = device("X", "10.0.0.200");
        extra.insert("custom", QJsonArray{1, 2});
        QVERIFY(m_prefs->saveRecentDevices({extra}));
        // The addresses all differ, so no two entries merge. With the extra device, six more than
        // the limit are offered, and the list has to drop the oldest.
        for (int i = 0; i < PreferencesUtils::kMaxRecentDevices + 5; ++i)
            m_prefs->saveLastConnectedDevice("D", QStringLiteral("10.0.1.%1").arg(i), 5000);
        const auto devices = m_prefs->getRecentDevices();
        QCOMPARE(devices.size(), PreferencesUtils::kMaxRecentDevices);
        // The loop ends at i = kMaxRecentDevices + 4, so the device saved last must stand first.
        QCOMPARE(devices.first().value("address").toString(), QStringLiteral("10.0.1.%1").arg(PreferencesUtils::kMaxRecentDevices + 4));
        // The loop pushed the extra device out, so it is put back as the whole list before the
        // rename. Renaming must edit the stored object and keep "custom", not rebuild it from
        // known members.
        m_prefs->saveRecentDevices({extra});
        QVERIFY(m_prefs->updateDeviceName("10.0.0.200", "Renamed"));
        QCOMPARE(m_prefs->getRecentDevices().first().value("custom").toArray(), (QJsonArray{1, 2}));
    }

    void renamesMatchingDevicesOnly() {
        QVERIFY(m_prefs->saveLastConnectedDevice("Den", "10.0.0.5", 5000, std::nullopt, QString("S")));
        // This replaces the whole list, including the Den entry that the previous call added.
        QVERIFY(m_prefs->saveRecentDevices({device("A", "10.0.0.5", "T"), device("B", "10.0.0.5"),
                                            device("C", "10.0.0.6", "S"), device("D", "10.0.0.5")}));
        // A shares the address but has another serial, so it is passed over. C does have the
        // serial S, yet B stands before it, and only the first match in the list is renamed.
        QVERIFY(m_prefs->updateDeviceName("10.0.0.5", "Hall", QString("S")));
        QCOMPARE(m_prefs->getLastConnectedDevice()->value("name").toString(), QString("Hall"));
        // B matches by address (no serial) and comes first; D keeps its name.
        QCOMPARE(namesOf(m_prefs->getRecentDevices()),
                 (QStringList{"A@10.0.0.5#T", "Hall@10.0.0.5#", "C@10.0.0.6#S", "D@10.0.0.5#"}));
    }

    void serialNumbers_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("dashed lower hex") << "aa-bb-cc-dd-ee-0f" << true << "AA:BB:CC:DD:EE:0F";
        QTest::newRow("other text trimmed") << "  V12345 " << true << "V12345";
        // A placeholder is refused: saveDeviceSn() returns false and nothing is stored. The empty
        // readBack stands for an empty optional, through value_or() in the test.
        QTest::newRow("placeholder") << "unknown" << false << "";
    }
    void serialNumbers() {
        QFETCH(QString, input);
        QFETCH(bool, saved);
        QFETCH(QString, readBack);
        QCOMPARE(m_prefs->saveDeviceSn(input), saved);
        restart();
        QCOMPARE(m_prefs->getDeviceSn().value_or(QString()), readBack);
    }

    void storedSerialsAreCleaned() {
        // Writing through m_store skips the cleaning in saveDeviceSn(), so the getter meets a raw
        // value.
        m_store->setValue("device_sn", "aabbccddeeff");
        QCOMPARE(m_prefs->getDeviceSn(), QString("AA:BB:CC:DD:EE:FF"));
        // getDeviceSn() writes the cleaned form back, so reading a serial can change the store.
        QCOMPARE(m_store->value("device_sn").toString(), QString("AA:BB:CC:DD:EE:FF"));
        m_store->setValue("device_sn", "n/a");
        QVERIFY(!m_prefs->getDeviceSn());
        // A stored placeholder is removed by the read itself, not just reported as absent.
        QVERIFY(!m_store->contains("device_sn"));
    }

    void connectionHistoryIsNewestFirstAndBounded() {
        // After 21 additions with a limit of 20, the list runs from "21" down to "2".
        for (int i = 1; i <= 21; ++i) QVERIFY(m_prefs->addDeviceConnectionHistory(QString::number(i)));
        QStringList history = m_prefs->getDeviceConnectionHistory();
        QCOMPARE(history.size(), 20);
        QCOMPARE(history.first(), QString("21"));
        QCOMPARE(history.last(), QString("2"));  // "1" pushed out
        // "10" is already in the list, so it moves to the front. The size stays 20 and no other
        // entry is pushed out.
        QVERIFY(m_prefs->addDeviceConnectionHistory("10"));
        history = m_prefs->getDeviceConnectionHistory();
        QCOMPARE(history.size(), 20);
        QCOMPARE(history.first(), QString("10"));
        QCOMPARE(history.count("10"), 1);
    }
};

QTEST_GUILESS_MAIN(TestPreferencesUtils)
#include "tst_preferences_utils.moc"
