/*
 * Runs DacSettingsProvider against a fake DAC on loopback and checks the state it publishes, the
 * nodes it asks for and the values it writes back. Before each test, init stores one device
 * record, loads it into the link and builds the provider on that link; cleanup takes these apart
 * from the provider down. Tests that talk to the DAC set node values first, then block on the
 * provider's coroutine and read its state. The rules that turn raw values into shown text are
 * called directly, mostly from data tables, and need no traffic.
 */
#include "data/services/dac/dac_bluetooth_reader.h"
#include "dac_loopback_link.h"
#include "presentation/screens/device/dac_settings_controller.h"
#include "providers/dac_settings_provider.h"
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTest>

Q_DECLARE_METATYPE(std::optional<qint64>)

// The DAC settings page's state over a fake DAC on loopback, on the fake clock.
class TestDacSettingsProvider : public QObject, protected DacLoopbackLink {
    Q_OBJECT
    std::unique_ptr<DacSettingsProvider> m_settings;

    // waitFor spins a local event loop until the coroutine ends, so socket traffic goes on
    // meanwhile. A task that sleeps on the fake clock would never end in here; advance the clock
    // first, as the firmware check test does.
    template <class T>
    T run(QCoro::Task<T> task) { return QCoro::waitFor(std::move(task)); }
    void run(QCoro::Task<> task) { QCoro::waitFor(std::move(task)); }
    // The entry names the same host as the stored record but carries no Bluetooth name, so a
    // Bluetooth name in the state has to come from elsewhere.
    ServiceInfo entry() const {
        return ServiceInfo({}, QStringLiteral("DAC-X1 Study"), "_vsnctrl._tcp", m_dac->host(), m_dac->host(), 0,
                           QStringLiteral("DAC-X1"));
    }
    // Parses the preference afresh at each call, so a test sees what has been written by then.
    // Absent or malformed text gives an empty array, and at(0) on that gives an undefined value
    // whose toObject() is empty.
    QJsonArray storedRecords() const {
        return QJsonDocument::fromJson(m_prefs->value("dac_configured_devices").toString().toUtf8()).array();
    }

private slots:
    // Runs before each test function and again before each data row, so a record changed by one
    // test does not reach the next.
    void init() {
        QVERIFY(startDacLink());
        const QJsonObject record{{"name", "DAC-X1 Study"}, {"address", m_dac->host()}, {"netRemotePort", 80},
                                 {"fsapiPath", "/fsapi"}, {"model", "DAC-X1"}, {"bluetoothName", "DAC-X1-BT"}};
        saveDacRecords({record});
        // The record has to be in the preferences before this call, which is what brings it into
        // the link the provider is built on.
        run(m_dacs->link.loadConfiguredDevices());
        m_settings = std::make_unique<DacSettingsProvider>(m_dacs->link, m_clock);
    }
    // The order matters: the provider was built on m_dacs->link, so it goes before m_dacs, and the
    // fake DAC goes last so that its clients are gone by then.
    void cleanup() {
        m_settings.reset();
        m_dacs.reset();
        m_dac.reset();
    }

    void loadShowsWhatTheDacReports() {
        // "Desk" holds neither a model nor a version, so the model and firmware nodes below decide
        // those two fields.
        m_dac->setNodeValue(DacSettingsProvider::kFriendlyNameNode, "<c8_array>Desk</c8_array>");
        m_dac->setNodeValue(DacSettingsProvider::kFirmwareNode, "<c8_array>1.4.2</c8_array>");
        m_dac->setNodeValue(DacSettingsProvider::kModelNode, "<c8_array>DAC-X1 Pro</c8_array>");
        // The network name comes as the hex of its UTF-8 bytes: 48 6F 6D 65 is "Home", 20 the
        // space and 4E 65 74 "Net".
        m_dac->setNodeValue(DacSettingsProvider::kSsidNode, "<c8_array>486F6D65204E6574</c8_array>");
        // 3232235796 is 0xC0A80114, and its bytes from the highest down are 192, 168, 1 and 20.
        m_dac->setNodeValue(DacSettingsProvider::kIpNode, "<u32>3232235796</u32>");
        m_dac->setNodeValue(DacSettingsProvider::kMacNode, "<c8_array>00:22:61:0A:0B:0C</c8_array>");
        m_dac->setNodeValue(DacSettingsProvider::kRssiNode, "<u8>65</u8>");
        m_dac->setNodeValue(DacSettingsProvider::kConnectionStatusNode, "<e8>2</e8>");
        m_dac->setNodeValue(DacBluetoothReader::kReceiverNode, "<e8>2</e8>");
        run(m_settings->load(entry()));
        const DacSettingsState& s = m_settings->state();
        QVERIFY(!s.isLoading);
        QVERIFY(!s.errorMessage);
        // The shown name is the one that the entry and the record share, not the "Desk" the DAC
        // reports.
        QCOMPARE(s.deviceName, QStringLiteral("DAC-X1 Study"));
        QCOMPARE(s.firmwareVersion, QStringLiteral("V1.4.2"));  // the friendly name names no version
        QCOMPARE(s.modelName, QStringLiteral("DAC-X1 Pro"));
        QCOMPARE(s.wifiName, QStringLiteral("Home Net"));
        QCOMPARE(s.ipAddress, QStringLiteral("192.168.1.20"));
        QCOMPARE(s.macAddress, QStringLiteral("00:22:61:0A:0B:0C"));
        QCOMPARE(s.signalStrength, QStringLiteral("好"));
        QCOMPARE(s.networkStatus, QStringLiteral("WiFi连接"));
        QCOMPARE(s.bluetoothStatus, QStringLiteral("已连接"));
        QCOMPARE(s.bluetoothConnectionStatus, QStringLiteral("已连接"));
        QCOMPARE(s.bluetoothName, QStringLiteral("DAC-X1-BT"));
        // The seven settings nodes go together, in their order; the others one by one.
        QStringList together;
        // Flattens the node parameters of all these requests into one list in order of arrival, so
        // the first seven entries can be checked by position.
        for (const RecordedRequest& r : m_dac->http().requests("/fsapi/GET_MULTIPLE")) together << r.query.allQueryItemValues("node");
        QCOMPARE(together.mid(0, 7), (QStringList{DacSettingsProvider::kFriendlyNameNode, DacSettingsProvider::kFirmwareNode,
                                        DacSettingsProvider::kSsidNode, DacSettingsProvider::kIpNode, DacSettingsProvider::kRssiNode,
                                        DacSettingsProvider::kConnectionStatusNode, DacSettingsProvider::kMacNode}));
        // The rest are compared as a set because their order among themselves is not part of the
        // contract.
        const QStringList optional = together.mid(7);
        QCOMPARE(QSet<QString>(optional.begin(), optional.end()),
                 (QSet<QString>{DacSettingsProvider::kModelNode, DacSettingsProvider::kDiscoverableNode,
                                DacSettingsProvider::kBluetoothServiceNode, DacBluetoothReader::kReceiverNode}));
        // The connected devices are read with a list request, which is counted apart from the node
        // reads above, and one read is enough for a load.
        QCOMPARE(m_dac->listRequestCount(DacBluetoothReader::kConnectedDevicesNode), 1);
    }

    // The DAC's identity text wins over the stored firmware version and model.
    void aVersionedFriendlyNameWins() {
        // Starts from the record init stored, so name and address still match the entry, and adds
        // older values that would show up if the record won.
        QJsonObject record = storedRecords().at(0).toObject();
        record.insert("firmwareVersion", "V1.0.0");
        record.insert("modelName", "DAC-X1");
        saveDacRecords({record});
        // This one text yields both fields: the part before the version becomes the model, "DAC-X1
        // Pro", and the rest the version, "V1.2.3". The record says V1.0.0 and the firmware node
        // 9.9, so the result tells which source was used.
        m_dac->setNodeValue(DacSettingsProvider::kFriendlyNameNode, "<c8_array>DAC-X1 Pro V1.2.3</c8_array>");
        m_dac->setNodeValue(DacSettingsProvider::kFirmwareNode, "<c8_array>9.9</c8_array>");
        run(m_settings->load(entry()));
        QCOMPARE(m_settings->state().firmwareVersion, QStringLiteral("V1.2.3"));
        QCOMPARE(m_settings->state().modelName, QStringLiteral("DAC-X1 Pro"));
        // Unanswered Wi-Fi nodes leave the network unknown rather than failing the load.
        QCOMPARE(m_settings->state().networkStatus, DacSettingsState::kUnknown);
        QVERIFY(!m_settings->state().errorMessage);
    }

    // A reported number does not say which end its bytes start from. The rows fix how ipText
    // chooses: the order that gives a private address wins, and if neither does, the highest byte
    // comes first.
    void addresses_data() {
        QTest::addColumn<QVariant>("reported");
        QTest::addColumn<QString>("shown");
        // The arithmetic is in quint32 because a first byte of 128 or more, such as 172, shifted
        // by 24 does not fit a signed int. Widening to qint64 afterwards keeps the value positive.
        const auto bytes = [](quint32 b3, quint32 b2, quint32 b1, quint32 b0) {
            return QVariant(qint64((b3 << 24) | (b2 << 16) | (b1 << 8) | b0));
        };
        QTest::newRow("lowest byte first") << bytes(23, 1, 168, 192) << "192.168.1.23";
        QTest::newRow("private forward") << bytes(10, 0, 0, 5) << "10.0.0.5";
        QTest::newRow("172.16/12 forward") << bytes(172, 20, 0, 9) << "172.20.0.9";
        QTest::newRow("neither private") << bytes(8, 8, 4, 4) << "8.8.4.4";
        // Text is only trimmed and its byte order left alone.
        QTest::newRow("text as it came") << QVariant(QStringLiteral(" 192.168.0.7 ")) << "192.168.0.7";
        QTest::newRow("absent") << QVariant() << "未知";
    }
    void addresses() {
        QFETCH(QVariant, reported);
        QFETCH(QString, shown);
        QCOMPARE(DacSettingsProvider::ipText(reported), shown);
    }

    // ssidText decodes a name only if it is an even number of hex digits whose bytes are valid
    // UTF-8 without control characters. In other cases the name is shown as reported, since a real
    // network name may look like hex.
    void networkNames_data() {
        QTest::addColumn<QString>("reported");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "Cafe" << "Cafe";
        QTest::newRow("hex of UTF-8") << "E5AEB6" << QStringLiteral("家");
        QTest::newRow("odd digit count") << "414" << "414";
        // C3 opens a two-byte sequence, but 28 is no continuation byte, so the decoding is
        // rejected.
        QTest::newRow("not UTF-8") << "C328" << "C328";
        // 12 34 is valid UTF-8, but 0x12 is a control character, so the digits themselves are
        // taken as the name.
        QTest::newRow("digits decoding to a control byte") << "1234" << "1234";
        QTest::newRow("empty") << " " << "未知";
    }
    void networkNames() {
        QFETCH(QString, reported);
        QFETCH(QString, shown);
        QCOMPARE(DacSettingsProvider::ssidText(reported), shown);
    }

    // The ip and ssid columns hold finished texts, so "未知" in them stands for a value that is not
    // known, just as ipText and ssidText return it.
    void networkKinds_data() {
        QTest::addColumn<int>("status");  // -1: not reported
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<QString>("kind");
        // Statuses 0 and 3 mean not connected even when a name or an address is known, as those
        // may be left from an earlier connection.
        QTest::newRow("failed with a known name") << 3 << "未知" << "Home" << "未连接";
        QTest::newRow("disconnected") << 0 << "10.0.0.5" << "Home" << "未连接";
        QTest::newRow("connecting") << 1 << "未知" << "未知" << "连接中";
        QTest::newRow("unreported, nothing known") << -1 << "未知" << "未知" << "未知";
        // A status outside 0 to 3 decides nothing by itself. The known address then counts as
        // proof of a connection; the last row has no such proof and stays unknown.
        QTest::newRow("odd status with an address") << 5 << "10.0.0.5" << "未知" << "WiFi连接";
        QTest::newRow("connected, nothing known") << 2 << "未知" << "未知" << "WiFi连接";
        QTest::newRow("odd status, nothing known") << 5 << "未知" << "未知" << "未知";
    }
    void networkKinds() {
        QFETCH(int, status);
        QFETCH(QString, ip);
        QFETCH(QString, ssid);
        QFETCH(QString, kind);
        QCOMPARE(DacSettingsProvider::networkText(status < 0 ? std::nullopt : std::optional<qint64>(status), ip, ssid), kind);
    }

    // A connected receiver or a listed device in state 1 outranks a service reported as off. The
    // service counts as off only when it reports 0 and nothing else speaks for it; unreported, it
    // counts as on.
    void bluetoothFields_data() {
        QTest::addColumn<int>("discoverable");  // -1: not reported
        QTest::addColumn<int>("service");
        QTest::addColumn<int>("receiver");
        QTest::addColumn<QVariantList>("deviceStates");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("name");
        QTest::newRow("service off") << -1 << 0 << 0 << QVariantList() << "DAC-X1-BT" << false << "未开启" << "未连接" << "DAC-X1-BT";
        QTest::newRow("service unreported") << -1 << -1 << 0 << QVariantList() << "" << true << "已开启" << "未连接" << "未知";
        QTest::newRow("discoverable") << 1 << -1 << 0 << QVariantList() << "" << true << "可发现" << "未连接" << "未知";
        // The state of a listed device may come as text with spaces, so " 1 " has to count as 1.
        // The other device, in state 0, does not hide it.
        QTest::newRow("phone in the list, as text") << 0 << 0 << 0 << QVariantList{qint64(0), QStringLiteral(" 1 ")} << "" << true
                                                    << "已连接" << "已连接" << "未知";
        QTest::newRow("receiver connected") << 0 << 0 << 2 << QVariantList() << "" << true << "已连接" << "已连接" << "未知";
        // Receiver value 1 means connecting and shows only in the connection field; the status
        // field still follows the discoverable flag.
        QTest::newRow("receiver connecting") << 1 << 1 << 1 << QVariantList{qint64(0)} << "" << true << "可发现" << "连接中" << "未知";
        // A stored name that mentions Wi-Fi or WLAN belongs to network set-up, so the Bluetooth
        // name stays unknown rather than showing it. The next row shows that case and punctuation
        // do not matter.
        QTest::newRow("set-up name is not the audio name") << -1 << 1 << 0 << QVariantList() << "DAC_Wi-Fi setup" << true << "已开启"
                                                           << "未连接" << "未知";
        QTest::newRow("WLAN in any case") << -1 << 1 << 0 << QVariantList() << "X1 w.l.a.n" << true << "已开启" << "未连接" << "未知";
    }
    void bluetoothFields() {
        QFETCH(int, discoverable);
        QFETCH(int, service);
        QFETCH(int, receiver);
        QFETCH(QVariantList, deviceStates);
        QFETCH(QString, storedName);
        const auto given = [](int v) { return v < 0 ? std::nullopt : std::optional<qint64>(v); };
        // An empty name in the table becomes nullopt, meaning that no name is stored.
        DacSettingsProvider::BluetoothReading reading{given(discoverable), given(service), given(receiver), {},
                                                      storedName.isEmpty() ? std::nullopt : std::optional(storedName)};
        for (const QVariant& state : deviceStates)
            reading.devices.append({reading.devices.size(), {{"devicestate", state}, {"devicename", QStringLiteral("Phone")}}});
        // applyBluetooth works on any state it is given, so a fresh one is enough and no load is
        // needed.
        DacSettingsState s;
        DacSettingsProvider::applyBluetooth(s, reading);
        // QTEST fetches the expected value from the column named, which is why these four columns
        // have no QFETCH above.
        QTEST(s.bluetoothEnabled, "enabled");
        QTEST(s.bluetoothStatus, "status");
        QTEST(s.bluetoothConnectionStatus, "connection");
        QTEST(s.bluetoothName, "name");
    }

    void aFailedLoadKeepsTheInitialValues() {
        // The link was set up while the DAC still answered, so it is the load itself that fails
        // here. The name is still shown, as it does not depend on an answer.
        m_dac->stop();
        run(m_settings->load(entry()));
        const DacSettingsState& s = m_settings->state();
        QVERIFY(!s.isLoading);
        QVERIFY(s.errorMessage);
        QCOMPARE(s.deviceName, QStringLiteral("DAC-X1 Study"));
        QCOMPARE(s.firmwareVersion, DacSettingsState::kUnknown);
        QCOMPARE(s.signalStrength, DacSettingsState::kUnknown);
    }

    // Checks both sides of the signal limits: 80 and 40 each belong to the higher step. A version
    // gets a "V" only if it has none, and a small "v" is left as it is.
    void valueTexts() {
        QCOMPARE(DacSettingsProvider::firmwareText("v2.0"), QStringLiteral("v2.0"));
        QCOMPARE(DacSettingsProvider::firmwareText("2.0"), QStringLiteral("V2.0"));
        QCOMPARE(DacSettingsProvider::signalText(80), QStringLiteral("非常好"));
        QCOMPARE(DacSettingsProvider::signalText(79), QStringLiteral("好"));
        QCOMPARE(DacSettingsProvider::signalText(40), QStringLiteral("一般"));
        QCOMPARE(DacSettingsProvider::signalText(39), QStringLiteral("弱"));
        QCOMPARE(DacSettingsProvider::signalText(std::nullopt), QStringLiteral("未知"));
        QCOMPARE(DacSettingsProvider::ssidText("Cafe"), QStringLiteral("Cafe"));  // hex digits, but not UTF-8
    }

    void aliasesAreCleaned_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("spaces only") << "   " << "";
        // Control characters are removed, not turned into spaces, so the tab between the words
        // leaves them joined.
        QTest::newRow("control characters") << QStringLiteral(" Den\u0007\tStudy\n ") << "DenStudy";
        QTest::newRow("too long") << QString(40, u'x') << QString(DacSettingsProvider::kAliasMaxLength, u'x');
        // The note symbol takes two UTF-16 units, which makes 33 in all. Where the length limit
        // would cut between the two, the whole symbol goes and 31 letters remain, since half a
        // pair is not valid text.
        QTest::newRow("no split pair") << QString(31, u'a') + QStringLiteral("\U0001F3B5") << QString(31, u'a');
    }
    void aliasesAreCleaned() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(DacSettingsProvider::cleanAlias(typed), kept);
    }

    void renameKeepsTheAliasInTheRecords() {
        run(m_settings->load(entry()));
        // A name that is empty after cleaning is refused before the record is touched, so no
        // displayAlias key appears.
        QVERIFY(!run(m_settings->rename("   ")));
        QVERIFY(!storedRecords().at(0).toObject().contains("displayAlias"));
        QVERIFY(run(m_settings->rename(QStringLiteral("  Study\u0001 DAC "))));
        QCOMPARE(m_settings->state().deviceName, QStringLiteral("Study DAC"));
        // The alias goes into the existing record; a second record for the same DAC would make
        // this 2.
        QCOMPARE(storedRecords().size(), 1);
        QCOMPARE(storedRecords().at(0).toObject().value("displayAlias").toString(), QStringLiteral("Study DAC"));
        QVERIFY(!m_settings->state().isSavingName);
    }

    void firmwareCheckPollsUntilTheDacDecides() {
        run(m_settings->load(entry()));
        // State 1 means still checking, so the first poll cannot end the check.
        m_dac->setNodeValue(DacSettingsProvider::kIsuState, "<u8>1</u8>");
        // The coroutine runs at once up to its first wait, so the checking flag is already set
        // when the call returns. The task is kept to be awaited further down.
        auto check = m_settings->checkFirmwareUpdate();
        QVERIFY(m_settings->isCheckingFirmwareUpdate());
        QTRY_COMPARE(m_dac->sets(DacSettingsProvider::kIsuControl).size(), 1);
        QCOMPARE(m_dac->sets(DacSettingsProvider::kIsuControl).at(0).values, QStringList{"2"});
        // Waits until the next poll is scheduled on the fake clock. Advancing the clock before
        // that would wake nothing, and the check would then wait forever.
        QTRY_VERIFY(m_clock.nextDueMs() == m_clock.nowMs() + DacSettingsProvider::kFirmwarePollMs);
        // The answer changes between two polls, so only a check that asks again can see it.
        m_dac->setNodeValue(DacSettingsProvider::kIsuState, "<u8>2</u8>");
        m_dac->setNodeValue(DacSettingsProvider::kIsuVersion, "<c8_array>1.5.0</c8_array>");
        m_dac->setNodeValue(DacSettingsProvider::kIsuMandatory, "<u8>1</u8>");
        m_clock.advance(DacSettingsProvider::kFirmwarePollMs);
        const std::optional<DacFirmwareUpdateInfo> result = run(std::move(check));
        QVERIFY(result);
        QCOMPARE(int(result->state), int(DacFirmwareUpdateState::updateAvailable));
        QCOMPARE(result->version, std::optional<QString>("1.5.0"));
        QVERIFY(result->mandatory);
        QVERIFY(!m_settings->isCheckingFirmwareUpdate());
        QVERIFY(run(m_settings->startFirmwareUpdate()));
        // The check wrote "2" to this same node earlier, so the install command "1" is looked for
        // at the end of the list.
        QCOMPARE(m_dac->sets(DacSettingsProvider::kIsuControl).last().values, QStringList{"1"});
    }

    // An empty message means that the update dialog opens instead, which happens only for
    // updateAvailable. States that are no verdict share one text, and an error text from the DAC
    // goes before the general one.
    void firmwareMessages_data() {
        QTest::addColumn<int>("state");  // -1: no result
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("message");  // empty: the dialog opens
        QTest::newRow("up to date") << int(DacFirmwareUpdateState::upToDate) << "" << "当前已是最新固件";
        QTest::newRow("check failed") << int(DacFirmwareUpdateState::checkFailed) << "" << "设备固件检查失败";
        QTest::newRow("idle") << int(DacFirmwareUpdateState::idle) << "" << "设备未返回有效的固件检查结果";
        QTest::newRow("checking") << int(DacFirmwareUpdateState::checking) << "" << "设备未返回有效的固件检查结果";
        QTest::newRow("unknown") << int(DacFirmwareUpdateState::unknown) << "" << "设备未返回有效的固件检查结果";
        QTest::newRow("update") << int(DacFirmwareUpdateState::updateAvailable) << "" << "";
        QTest::newRow("failed with text") << -1 << "SET status FS_FAIL" << "SET status FS_FAIL";
        QTest::newRow("failed") << -1 << "" << "设备固件更新接口不可用";
    }
    void firmwareMessages() {
        QFETCH(int, state);
        QFETCH(QString, error);
        QFETCH(QString, message);
        std::optional<DacFirmwareUpdateInfo> result;
        if (state >= 0) result = DacFirmwareUpdateInfo{DacFirmwareUpdateState(state)};
        const auto shown = DacSettingsController::firmwareCheckMessage(result, error.isEmpty() ? std::nullopt : std::optional(error));
        // A nullopt message is compared as the empty text used in the table.
        QCOMPARE(shown.value_or(QString()), message);
    }
};

// The event loop that waitFor needs comes from a QCoreApplication; no GUI is started. The moc file
// is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDacSettingsProvider)
#include "tst_dac_settings_provider.moc"
