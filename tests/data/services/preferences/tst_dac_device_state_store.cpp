/*
 * Exercises DacDeviceStateStore on top of a PreferencesPlugin: which stored records count as the
 * same DAC, and how records are found, saved, merged, removed and turned into ServiceInfo entries.
 * Tests put JSON text under the key for the configured list, call the store, then look at the
 * returned records, at the raw text under that key and at the key for the last configured device.
 * The two keys must stay in step: saving or removing a record updates both. Reading can write too,
 * when it finds duplicates to merge.
 */
#include "data/services/preferences/dac_device_state_store.h"
#include "platform/preferences_plugin.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

namespace {
// Builds the text in the form the store keeps under its list key, a compact JSON array.
// QJsonObject sorts its keys, so records seeded this way stand in alphabetical key order.
QString dacStoreText(const QList<QJsonObject>& records) {
    QJsonArray a;
    for (const auto& r : records) a.append(r);
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

// The keys of a stored record's JSON text, in the order they stand there.
QStringList dacStoredKeyOrder(const QString& recordText) {
    // Works on the raw text because parsing into a QJsonObject would sort the keys and lose the
    // order under test. A match needs a quoted word directly followed by a colon, so string
    // values, which a comma or brace follows, are not taken for keys.
    QStringList keys;
    static const QRegularExpression kKey(QStringLiteral(R"re("(\w+)":)re"));
    for (auto it = kKey.globalMatch(recordText); it.hasNext();) keys << it.next().captured(1);
    return keys;
}

// With the default model the entry counts as a DAC; tests that need something else pass another
// model. Without a serial, matching has just the name and the address to go by.
ServiceInfo dacStoreEntry(const QString& name, const QString& address, std::optional<QString> sn = std::nullopt,
                          std::optional<QString> model = QStringLiteral("DAC-X1")) {
    return ServiceInfo({}, name, "_vsnctrl._tcp", address, address, 80, model, sn);
}
}  // namespace

class TestDacDeviceStateStore : public QObject {
    Q_OBJECT
private slots:
    void matchesRecordsByIdentityRules_data() {
        QTest::addColumn<QJsonObject>("a");
        QTest::addColumn<QJsonObject>("b");
        QTest::addColumn<bool>("same");
        // The rows follow the order of the rules: Bluetooth id, then serial, then address or
        // names. The first identifier that both records hold decides, and later ones are not
        // consulted.
        QTest::newRow("same Bluetooth id, other addresses")
            << QJsonObject{{"bleRemoteId", "AA"}, {"address", "10.0.0.1"}} << QJsonObject{{"bleRemoteId", "AA"}, {"address", "10.0.0.2"}} << true;
        QTest::newRow("other Bluetooth ids decide despite equal address and name")
            << QJsonObject{{"bleRemoteId", "AA"}, {"address", "10.0.0.1"}, {"name", "DAC-X1"}}
            << QJsonObject{{"bleRemoteId", "BB"}, {"address", "10.0.0.1"}, {"name", "DAC-X1"}} << false;
        // One record has no Bluetooth id, so that rule is skipped; the serials S1 and S2 differ
        // and overrule the equal address.
        QTest::newRow("serials decide when one lacks a Bluetooth id")
            << QJsonObject{{"bleRemoteId", "AA"}, {"sn", "S1"}, {"address", "10.0.0.1"}}
            << QJsonObject{{"sn", "S2"}, {"address", "10.0.0.1"}} << false;
        // A serial of blanks counts as missing, so the address gets to decide.
        QTest::newRow("blank serial falls through to address")
            << QJsonObject{{"sn", "  "}, {"address", "10.0.0.1"}} << QJsonObject{{"sn", "S2"}, {"address", "10.0.0.1"}} << true;
        QTest::newRow("Control prefix and case ignored")
            << QJsonObject{{"name", "Control DAC-X1"}} << QJsonObject{{"name", "dac-x1"}} << true;
        // The prefix is removed even with no blank after it: "ControlDAC-A" and "dac-a" are the
        // same name.
        QTest::newRow("Bluetooth names normalised")
            << QJsonObject{{"bluetoothName", "ControlDAC-A"}} << QJsonObject{{"bluetoothName", "dac-a"}} << true;
        QTest::newRow("nothing in common") << QJsonObject{{"name", "DAC-A"}, {"address", "10.0.0.1"}}
                                           << QJsonObject{{"name", "DAC-B"}, {"address", "10.0.0.2"}} << false;
        // Missing values do not equal each other; otherwise two records without any identity would
        // merge.
        QTest::newRow("empty records") << QJsonObject{} << QJsonObject{} << false;
    }
    void matchesRecordsByIdentityRules() {
        QFETCH(QJsonObject, a);
        QFETCH(QJsonObject, b);
        QFETCH(bool, same);
        QCOMPARE(DacDeviceStateStore::matches(a, b), same);
    }

    void findsTheRecordOfADacEntryOnly() {
        PreferencesPlugin prefs;
        prefs.setValue("dac_configured_devices", dacStoreText({QJsonObject{{"name", "Desk"}, {"address", "10.0.0.5"}, {"sn", "S9"}},
                                                               QJsonObject{{"name", "Living DAC-X1"}, {"address", "10.0.0.6"}}}));
        DacDeviceStateStore store(prefs);
        // Name and address are both foreign to the list, so the record can be found by its serial
        // alone.
        auto found = store.findConfiguredDeviceInfo(dacStoreEntry("anything", "10.0.0.99", QStringLiteral("S9")));
        // The result has two layers: ok() tells that the store could be read, the optional inside
        // whether a record matched. Finding none is a success with an empty optional.
        QVERIFY(found.ok() && found->has_value());
        QCOMPARE((**found).value("name").toString(), QStringLiteral("Desk"));
        // Here the address differs and there is no serial; the name matches once the "Control"
        // prefix is removed.
        found = store.findConfiguredDeviceInfo(dacStoreEntry("Control Living DAC-X1", "10.0.0.7"));
        QVERIFY(found.ok() && found->has_value());
        QCOMPARE((**found).value("address").toString(), QStringLiteral("10.0.0.6"));
        // A player at a DAC's address is not a DAC.
        found = store.findConfiguredDeviceInfo(dacStoreEntry("Player", "10.0.0.5", std::nullopt, QStringLiteral("P-100")));
        QVERIFY(found.ok() && !found->has_value());
    }

    void removesMatchingRecordsAndBothKeysWhenNoneIsLeft() {
        PreferencesPlugin prefs;
        const QJsonObject a{{"name", "DAC-A"}, {"address", "10.0.0.5"}};
        const QJsonObject b{{"name", "DAC-B"}, {"address", "10.0.0.6"}};
        prefs.setValue("dac_configured_devices", dacStoreText({a, b}));
        DacDeviceStateStore store(prefs);
        QVERIFY(*store.removeConfiguredDevice(dacStoreEntry("DAC-A", "10.0.0.5")));
        QCOMPARE(*store.getConfiguredDeviceInfos(), QList<QJsonObject>{b});
        // After DAC-A is gone the last configured device is the record that remains, so that key
        // does not go on naming a removed DAC.
        QCOMPARE(QJsonDocument::fromJson(prefs.value("dac_last_configured_device").toString().toUtf8()).object(), b);
        QVERIFY(*store.removeConfiguredDevice(dacStoreEntry("DAC-B", "10.0.0.6")));
        // An emptied list removes the key itself instead of storing "[]".
        QVERIFY(!prefs.value("dac_configured_devices").isValid());
        QVERIFY(!prefs.value("dac_last_configured_device").isValid());
    }

    void turnsRecordsIntoEntries() {
        PreferencesPlugin prefs;
        prefs.setValue("dac_configured_devices",
                       dacStoreText({QJsonObject{{"name", "DAC-X1 1234"}, {"address", "10.0.0.5"}, {"netRemotePort", 0},
                                                 {"displayAlias", "Study"}, {"modelName", "DAC-X1 Pro"}, {"model", "DAC-X1"},
                                                 {"sn", "S1"}, {"firmwareVersion", "V1.2"}},
                                     QJsonObject{{"name", "no address"}}}));
        // The second record has no address and yields no entry, so two records give one.
        const auto entries = DacDeviceStateStore(prefs).getConfiguredDevices(QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
        QVERIFY(entries.ok());
        QCOMPARE(entries->size(), 1);
        const ServiceInfo& e = entries->first();
        // The alias takes precedence over the stored name "DAC-X1 1234".
        QCOMPARE(e.name, QStringLiteral("Study"));
        // The stored port is 0, which is not usable, so the entry gets 443.
        QCOMPARE(e.port, 443);
        // The entry's model comes from "model"; the longer "modelName" goes into the attributes.
        QCOMPARE(e.model, std::optional<QString>("DAC-X1"));
        QCOMPARE(e.attributes.value("dacConfigured"), QStringLiteral("true"));
        QCOMPARE(e.attributes.value("dacDisplayAlias"), QStringLiteral("Study"));
        QCOMPARE(e.attributes.value("dacModelName"), QStringLiteral("DAC-X1 Pro"));
        // The record has no "modelFamily", yet the attribute is filled with DAC-X1.
        QCOMPARE(e.attributes.value("dacModelFamily"), QStringLiteral("DAC-X1"));
        QCOMPARE(e.attributes.value("dacFirmwareVersion"), QStringLiteral("V1.2"));
        // A stored record says nothing about reachability, so its entry starts offline.
        QVERIFY(!e.isOnline);
    }

    // A later save of the same DAC goes first, keeps what only the older record
    // knew (its Bluetooth id) and takes the new values and time.
    void savingAStoredDacMovesItsMergedRecordToTheFront() {
        PreferencesPlugin prefs;
        prefs.setValue("dac_configured_devices",
                       dacStoreText({QJsonObject{{"name", "Other DAC-S2"}, {"address", "10.0.0.9"}},
                                     QJsonObject{{"name", "DAC-X1"}, {"address", "10.0.0.5"}, {"bleRemoteId", "AA:BB"},
                                                 {"ssid", "Home"}, {"modelName", "DAC-X1"}, {"configuredAt", "2025-01-01T10:00:00.000"}}}));
        const DacDeviceStateStore store(prefs);
        // The entry has neither a serial nor a Bluetooth id, so it meets the stored record through
        // name and address.
        ServiceInfo entry = dacStoreEntry("DAC-X1", "10.0.0.5");
        entry.attributes.insert("dacDisplayAlias", "Study");
        DacDeviceStateStore::SaveValues values;
        values.modelName = "DAC-X1 Pro";
        values.modelFamily = "DAC-X1";
        values.firmwareVersion = "V2.0";
        values.ssid = "";  // given empty: not written, the stored one survives the merge
        // The 89 milliseconds must be written with three digits, ".089"; without the zero the text
        // would mean 890.
        const QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
        QVERIFY(store.saveConfiguredDevice(entry, "/fsapi", QStringLiteral("http"), values, now).ok());
        const auto records = store.getConfiguredDeviceInfos();
        QCOMPARE(records->size(), 2);
        const QJsonObject& r = records->first();
        QCOMPARE(r.value("address").toString(), QString("10.0.0.5"));
        QCOMPARE(r.value("bleRemoteId").toString(), QString("AA:BB"));
        QCOMPARE(r.value("ssid").toString(), QString("Home"));
        QCOMPARE(r.value("modelName").toString(), QString("DAC-X1 Pro"));
        QCOMPARE(r.value("firmwareVersion").toString(), QString("V2.0"));
        // The alias is not among the save values; it travels in the entry's attribute
        // "dacDisplayAlias".
        QCOMPARE(r.value("displayAlias").toString(), QString("Study"));
        QCOMPARE(r.value("netRemoteScheme").toString(), QString("http"));
        QCOMPARE(r.value("netRemotePort").toInt(), 80);
        QCOMPARE(r.value("model").toString(), QString("DAC-X1"));
        QCOMPARE(r.value("configuredAt").toString(), QString("2026-03-04T05:06:07.089"));
        const QJsonObject last = QJsonDocument::fromJson(prefs.value("dac_last_configured_device").toString().toUtf8()).object();
        // The last configured device is the merged record, including the Bluetooth id and network
        // name that came from the older one.
        QCOMPARE(last, r);
        // Not a DAC: nothing is written.
        QVERIFY(!*store.saveConfiguredDevice(dacStoreEntry("Living room", "10.0.0.7", {}, QStringLiteral("N10")), "/fsapi", {}, {}, now));
        QCOMPARE(store.getConfiguredDeviceInfos()->size(), 2);
    }

    // On disk a record keeps the documented key order, also after a merge with
    // an older record (whose own keys, unknown to this app, follow).
    void storedRecordsKeepTheirKeyOrder() {
        PreferencesPlugin prefs;
        prefs.setValue("dac_configured_devices",
                       dacStoreText({QJsonObject{{"address", "10.0.0.5"}, {"aOlderKey", 1}, {"bleRemoteId", "AA:BB"}, {"name", "DAC-X1"}}}));
        const DacDeviceStateStore store(prefs);
        ServiceInfo entry = dacStoreEntry("DAC-X1", "10.0.0.5", QStringLiteral("S1"));
        entry.attributes.insert("dacDisplayAlias", "Study");
        DacDeviceStateStore::SaveValues values;
        values.bluetoothName = "Control DAC-X1";
        values.modelName = "DAC-X1 Pro";
        values.modelFamily = "DAC-X1";
        values.firmwareVersion = "V2.0";
        values.ssid = "Home";
        QVERIFY(store.saveConfiguredDevice(entry, "/fsapi", QStringLiteral("http"), values, QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)))
                    .ok());
        // In plain alphabetical order "aOlderKey" would come first. Its place at the end shows
        // that the text is written key by key: the known keys in this order, then those taken over
        // from the older record.
        const QStringList order{"name",        "address", "port",         "netRemotePort", "netRemoteScheme", "fsapiPath",
                                "model",       "displayAlias", "modelName", "modelFamily",  "firmwareVersion", "sn",
                                "bleRemoteId", "bluetoothName", "ssid",     "configuredAt",  "aOlderKey"};
        const QString last = prefs.value("dac_last_configured_device").toString();
        QCOMPARE(dacStoredKeyOrder(last), order);
        // With one record the list is that same text in brackets, so both keys hold identical key
        // order and not merely equal values.
        QCOMPARE(prefs.value("dac_configured_devices").toString(), "[" + last + "]");
        // Still the JSON it was: read back whole.
        const QJsonObject read = store.getConfiguredDeviceInfos()->first();
        QCOMPARE(read.value("aOlderKey").toInt(), 1);
        QCOMPARE(read.value("bleRemoteId").toString(), QString("AA:BB"));
        QCOMPARE(read.value("port").toInt(), 80);
        QCOMPARE(read.value("configuredAt").toString(), QString("2026-03-04T05:06:07.000"));
    }

    void readingMergesDuplicatesWithTheNewerValuesAndRewritesOnlyThen_data() {
        QTest::addColumn<QString>("firstAt");
        QTest::addColumn<QString>("secondAt");
        QTest::addColumn<QString>("firmware");
        // The first record carries V1 and the duplicate V2, so the expected firmware tells which
        // of the two supplied the values.
        QTest::newRow("second newer") << "2025-01-01T10:00:00.000" << "2025-06-01T10:00:00.000" << "V2";
        QTest::newRow("first newer") << "2025-06-01T10:00:00.000" << "2025-01-01T10:00:00.000" << "V1";
        // The later record must be strictly newer to win; on a tie the values of the first stay.
        QTest::newRow("equal times keep the first") << "2025-01-01T10:00:00.000" << "2025-01-01T10:00:00.000" << "V1";
        // An empty time counts as older than a known one.
        QTest::newRow("only the second known") << "" << "2025-01-01T10:00:00.000" << "V2";
        // The digits are a fraction of a second: .000123 is 123 microseconds and .001 is 1000, so
        // the second is newer. Read as whole numbers, 123 would wrongly beat 1.
        QTest::newRow("microseconds") << "2025-01-01T10:00:00.000123" << "2025-01-01T10:00:00.001" << "V2";
    }
    void readingMergesDuplicatesWithTheNewerValuesAndRewritesOnlyThen() {
        QFETCH(QString, firstAt);
        QFETCH(QString, secondAt);
        QFETCH(QString, firmware);
        PreferencesPlugin prefs;
        // The first and third records share the serial S1 but neither name nor address, and the
        // third has no Bluetooth id, so the serial joins them. DAC-S2 stands between them to show
        // that duplicates need not be neighbours.
        const QString stored = dacStoreText({QJsonObject{{"name", "DAC-X1"}, {"sn", "S1"}, {"address", "10.0.0.5"}, {"bleRemoteId", "AA"},
                                                         {"firmwareVersion", "V1"}, {"configuredAt", firstAt}},
                                             QJsonObject{{"name", "DAC-S2"}, {"sn", "S2"}, {"address", "10.0.0.6"}},
                                             QJsonObject{{"name", "renamed"}, {"sn", "S1"}, {"address", "10.0.0.8"},
                                                         {"firmwareVersion", "V2"}, {"configuredAt", secondAt}}});
        prefs.setValue("dac_configured_devices", stored);
        const auto records = DacDeviceStateStore(prefs).getConfiguredDeviceInfos();
        QCOMPARE(records->size(), 2);
        // The merged record keeps the place of the first one, whichever of the two was newer.
        QCOMPARE(records->at(0).value("sn").toString(), QString("S1"));
        QCOMPARE(records->at(0).value("firmwareVersion").toString(), firmware);
        QCOMPARE(records->at(0).value("bleRemoteId").toString(), QString("AA"));  // kept from the one that had it
        QCOMPARE(records->at(1).value("sn").toString(), QString("S2"));
        const QString rewritten = prefs.value("dac_configured_devices").toString();
        // Reading alone has stored the merged list, so this getter can change the preferences.
        QVERIFY(rewritten != stored);
        // Without duplicates nothing is written back.
        QCOMPARE(DacDeviceStateStore(prefs).getConfiguredDeviceInfos()->size(), 2);
        // The second read starts from the merged list, finds nothing to join and leaves the text
        // exactly as it was.
        QCOMPARE(prefs.value("dac_configured_devices").toString(), rewritten);
    }
};

QTEST_GUILESS_MAIN(TestDacDeviceStateStore)
#include "tst_dac_device_state_store.moc"
