#include "data/services/dac/dac_net_remote_client.h"
#include "fake_clock.h"
#include "fake_netremote_dac.h"
#include "platform/preferences_plugin.h"
#include "presentation/screens/device/dac_settings_controller.h"
#include "providers/dac_device_provider.h"
#include "providers/dac_settings_provider.h"
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QTest>

Q_DECLARE_METATYPE(std::optional<qint64>)

// The DAC settings page's state over a fake DAC on loopback, on the fake clock.
class TestDacSettingsProvider : public QObject {
    Q_OBJECT
    FakeClock m_clock;
    QNetworkAccessManager m_network;
    std::unique_ptr<PreferencesPlugin> m_prefs;
    std::unique_ptr<DacNetRemoteClient> m_client;
    std::unique_ptr<DacDeviceProvider> m_dacs;
    std::unique_ptr<FakeNetRemoteDac> m_dac;
    std::unique_ptr<DacSettingsProvider> m_settings;

    template <class T>
    T run(QCoro::Task<T> task) { return QCoro::waitFor(std::move(task)); }
    void run(QCoro::Task<> task) { QCoro::waitFor(std::move(task)); }
    ServiceInfo entry() const {
        return ServiceInfo({}, QStringLiteral("DAC-X1 Study"), "_vsnctrl._tcp", m_dac->host(), m_dac->host(), 0,
                           QStringLiteral("DAC-X1"));
    }
    QJsonArray storedRecords() const {
        return QJsonDocument::fromJson(m_prefs->value("dac_configured_devices").toString().toUtf8()).array();
    }

private slots:
    void init() {
        m_prefs = std::make_unique<PreferencesPlugin>();
        m_client = std::make_unique<DacNetRemoteClient>(m_network, m_clock);
        m_dacs = std::make_unique<DacDeviceProvider>(DacDeviceStateStore(*m_prefs), *m_client, m_clock);
        m_dac = std::make_unique<FakeNetRemoteDac>();
        QVERIFY(m_dac->start());
        const QJsonObject record{{"name", "DAC-X1 Study"}, {"address", m_dac->host()}, {"netRemotePort", 80},
                                 {"fsapiPath", "/fsapi"}, {"model", "DAC-X1"}, {"bluetoothName", "DAC-X1-BT"}};
        m_prefs->setValue("dac_configured_devices",
                          QString::fromUtf8(QJsonDocument(QJsonArray{record}).toJson(QJsonDocument::Compact)));
        run(m_dacs->loadConfiguredDevices());
        m_settings = std::make_unique<DacSettingsProvider>(*m_dacs, m_clock);
    }
    void cleanup() {
        m_settings.reset();
        m_dacs.reset();
        m_dac.reset();
    }

    void loadShowsWhatTheDacReports() {
        m_dac->setNodeValue(DacSettingsProvider::kFirmwareNode, "<c8_array>1.4.2</c8_array>");
        m_dac->setNodeValue(DacSettingsProvider::kModelNode, "<c8_array>DAC-X1 Pro</c8_array>");
        m_dac->setNodeValue(DacSettingsProvider::kSsidNode, "<array>486F6D65204E6574</array>");
        m_dac->setNodeValue(DacSettingsProvider::kIpNode, "<u32>3232235796</u32>");
        m_dac->setNodeValue(DacSettingsProvider::kMacNode, "<c8_array>00:22:61:0A:0B:0C</c8_array>");
        m_dac->setNodeValue(DacSettingsProvider::kRssiNode, "<u8>65</u8>");
        m_dac->setNodeValue(DacSettingsProvider::kBluetoothEnableNode, "<u8>1</u8>");
        m_dac->setNodeValue(DacSettingsProvider::kBluetoothStateNode, "<u8>2</u8>");
        run(m_settings->load(entry()));
        const DacSettingsState& s = m_settings->state();
        QVERIFY(!s.isLoading);
        QVERIFY(!s.errorMessage);
        QCOMPARE(s.deviceName, QStringLiteral("DAC-X1 Study"));
        QCOMPARE(s.firmwareVersion, QStringLiteral("V1.4.2"));
        QCOMPARE(s.modelName, QStringLiteral("DAC-X1 Pro"));
        QCOMPARE(s.wifiName, QStringLiteral("Home Net"));
        QCOMPARE(s.ipAddress, QStringLiteral("192.168.1.20"));
        QCOMPARE(s.macAddress, QStringLiteral("00:22:61:0A:0B:0C"));
        QCOMPARE(s.signalStrength, QStringLiteral("好"));
        QCOMPARE(s.networkStatus, QStringLiteral("WiFi连接"));
        QCOMPARE(s.bluetoothStatus, QStringLiteral("已连接"));
        QCOMPARE(s.bluetoothConnectionStatus, QStringLiteral("已连接"));
        QCOMPARE(s.bluetoothName, QStringLiteral("DAC-X1-BT"));
    }

    void aFailedLoadKeepsTheInitialValues() {
        m_dac->stop();
        run(m_settings->load(entry()));
        const DacSettingsState& s = m_settings->state();
        QVERIFY(!s.isLoading);
        QVERIFY(s.errorMessage);
        QCOMPARE(s.deviceName, QStringLiteral("DAC-X1 Study"));
        QCOMPARE(s.firmwareVersion, DacSettingsState::kUnknown);
        QCOMPARE(s.signalStrength, DacSettingsState::kUnknown);
    }

    void valueTexts() {
        QCOMPARE(DacSettingsProvider::firmwareText("v2.0"), QStringLiteral("v2.0"));
        QCOMPARE(DacSettingsProvider::firmwareText("2.0"), QStringLiteral("V2.0"));
        QCOMPARE(DacSettingsProvider::signalText(80), QStringLiteral("非常好"));
        QCOMPARE(DacSettingsProvider::signalText(79), QStringLiteral("好"));
        QCOMPARE(DacSettingsProvider::signalText(40), QStringLiteral("一般"));
        QCOMPARE(DacSettingsProvider::signalText(39), QStringLiteral("弱"));
        QCOMPARE(DacSettingsProvider::signalText(std::nullopt), QStringLiteral("未知"));
        QCOMPARE(DacSettingsProvider::ssidText("Cafe"), QStringLiteral("Cafe"));  // hex-looking but short
    }

    void aliasesAreCleaned_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("spaces only") << "   " << "";
        QTest::newRow("control characters") << QStringLiteral(" Den\u0007\tStudy\n ") << "DenStudy";
        QTest::newRow("too long") << QString(40, u'x') << QString(DacSettingsProvider::kAliasMaxLength, u'x');
        QTest::newRow("no split pair") << QString(31, u'a') + QStringLiteral("\U0001F3B5") << QString(31, u'a');
    }
    void aliasesAreCleaned() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(DacSettingsProvider::cleanAlias(typed), kept);
    }

    void renameKeepsTheAliasInTheRecords() {
        run(m_settings->load(entry()));
        QVERIFY(!run(m_settings->rename("   ")));
        QVERIFY(!storedRecords().at(0).toObject().contains("displayAlias"));
        QVERIFY(run(m_settings->rename(QStringLiteral("  Study\u0001 DAC "))));
        QCOMPARE(m_settings->state().deviceName, QStringLiteral("Study DAC"));
        QCOMPARE(storedRecords().size(), 1);
        QCOMPARE(storedRecords().at(0).toObject().value("displayAlias").toString(), QStringLiteral("Study DAC"));
        QVERIFY(!m_settings->state().isSavingName);
    }

    void firmwareCheckPollsUntilTheDacDecides() {
        run(m_settings->load(entry()));
        m_dac->setNodeValue(DacSettingsProvider::kIsuState, "<u8>1</u8>");
        auto check = m_settings->checkFirmwareUpdate();
        QVERIFY(m_settings->isCheckingFirmwareUpdate());
        QTRY_COMPARE(m_dac->sets(DacSettingsProvider::kIsuControl).size(), 1);
        QCOMPARE(m_dac->sets(DacSettingsProvider::kIsuControl).at(0).values, QStringList{"2"});
        QTRY_VERIFY(m_clock.nextDueMs() == m_clock.nowMs() + DacSettingsProvider::kFirmwarePollMs);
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
        QCOMPARE(m_dac->sets(DacSettingsProvider::kIsuControl).last().values, QStringList{"1"});
    }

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
        QCOMPARE(shown.value_or(QString()), message);
    }
};

QTEST_GUILESS_MAIN(TestDacSettingsProvider)
#include "tst_dac_settings_provider.moc"
