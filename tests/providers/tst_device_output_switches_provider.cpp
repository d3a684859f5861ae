/*
 * Checks how on/off output switches are read from the player and written back to it. A stage
 * supplies a scripted device: each test sets the fields it will report, refreshes the provider,
 * then compares the provider's state with the commands and reads the player logged. A switch is
 * usable only when both its support flag and its state came as real booleans, and a write counts
 * as done only when a later read confirms it.
 */
#include "device_settings_stage.h"
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using Stage = DeviceSettingsStage;

class TestDeviceOutputSwitchesProvider : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the raw audio fields and three results that can differ: the support flag, the
    // state (which may be unknown) and whether the switch can be toggled.
    void outputSwitchReadsTakeOnlyBooleans_data() {
        QTest::addColumn<QJsonObject>("audio");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<QVariant>("enabled");  // invalid: unknown
        QTest::addColumn<bool>("usable");
        QTest::newRow("supported, off") << QJsonObject{{"relay_mute_supported", true}, {"relay_mute_enabled", false}}
                                        << true << QVariant(false) << true;
        // The text "true" is not converted: the state stays unknown, so the switch is unusable
        // although it is supported.
        QTest::newRow("state as text") << QJsonObject{{"relay_mute_supported", true}, {"relay_mute_enabled", "true"}}
                                       << true << QVariant() << false;
        // Support given as text counts as unsupported, yet the state beside it is still read. The
        // two fields are judged separately.
        QTest::newRow("support as text") << QJsonObject{{"relay_mute_supported", "true"}, {"relay_mute_enabled", true}}
                                         << false << QVariant(true) << false;
        QTest::newRow("not reported") << QJsonObject{} << false << QVariant() << false;
    }
    void outputSwitchReadsTakeOnlyBooleans() {
        QFETCH(QJsonObject, audio);
        QFETCH(bool, supported);
        QFETCH(QVariant, enabled);
        QFETCH(bool, usable);
        Stage s;
        QVERIFY(s.start());
        s.device.info.code = 1;
        s.device.audioExtras = audio;
        // The refresh returns whether the switch can be used, not whether the read succeeded: with
        // no fields reported it gives false.
        QCOMPARE(ApiTestFixture::await(s.switches->refreshRelayMuteSettings()), usable);
        const DeviceOutputSwitchesProvider::OutputSwitch& relay = s.switches->relayMute();
        QCOMPARE(relay.supported, supported);
        // An invalid QVariant in the row stands for an empty optional, so unknown is kept apart
        // from off.
        QCOMPARE(relay.enabled.has_value(), enabled.isValid());
        if (enabled.isValid()) QCOMPARE(*relay.enabled, enabled.toBool());
        QCOMPARE(s.switches->canToggleRelayMute(), usable);
        // An unusable switch sends nothing.
        if (!usable) {
            QCOMPARE(ApiTestFixture::await(s.switches->setRelayMute(true)), false);
            QVERIFY(s.commands().isEmpty());
        }
    }

    // Accepting a command and applying it are separate on the scripted device, which allows a
    // write that is acknowledged but changes nothing.
    void aSwitchChangesOnlyThroughItsReadBack_data() {
        QTest::addColumn<bool>("accepts");
        QTest::addColumn<bool>("applies");
        QTest::addColumn<bool>("result");
        QTest::newRow("taken and applied") << true << true << true;
        // The command is accepted, but the read-back still says off, so the write must report
        // false.
        QTest::newRow("taken, state unchanged") << true << false << false;
        QTest::newRow("refused") << false << false << false;
    }
    void aSwitchChangesOnlyThroughItsReadBack() {
        QFETCH(bool, accepts);
        QFETCH(bool, applies);
        QFETCH(bool, result);
        Stage s;
        QVERIFY(s.start());
        s.device.info.code = 1;
        s.device.audioExtras = {{"relay_mute_supported", true}, {"relay_mute_enabled", false}};
        QVERIFY(ApiTestFixture::await(s.switches->refreshRelayMuteSettings()));
        s.device.acceptCommands = accepts;
        s.device.applySwitchWrites = applies;
        // Drops the reads made by the refresh, so the counts below belong to the write alone.
        s.api.player.clearLog();
        // Every state the provider shows, with how many reads had reached the player then.
        QList<QPair<bool, int>> shown;
        QObject::connect(s.switches.get(), &DeviceOutputSwitchesProvider::changed, [&] {
            // An unknown state is recorded as off, since only a premature "on" matters to the
            // check below.
            shown.append({s.switches->relayMute().enabled.value_or(false), s.api.player.requestCount("/settings/get_info")});
        });
        QCOMPARE(ApiTestFixture::await(s.switches->setRelayMute(true)), result);
        QCOMPARE(s.commands(), QList<QByteArray>{R"({"type":"changeDevicesSettings","operate":"changeRelayMute","changeRelayMute":true})"});
        // One read follows the write in all three rows, the refused one included.
        QCOMPARE(s.api.player.requestCount("/settings/get_info"), 1);
        // Since the log was cleared, the count is 0 until the read-back goes out. A pair of (true,
        // 0) would mean the provider showed the wanted state before asking the device.
        for (const auto& [enabled, reads] : shown)
            if (enabled) QVERIFY2(reads == 1, "the switch flipped before the device was read back");
        // The switch started as off, so in both failing rows the expected false is also the state
        // the device still has.
        QCOMPARE(s.switches->relayMute().enabled, std::optional<bool>(result));
        QVERIFY(!s.switches->relayMute().writing());
        // Asking for what is already shown sends nothing.
        s.api.player.clearLog();
        // Succeeds with no traffic even in the refused row: there the switch shows off, off is
        // asked for, and the device need not take any command.
        QCOMPARE(ApiTestFixture::await(s.switches->setRelayMute(result)), true);
        QVERIFY(s.commands().isEmpty());
    }

    // The MQA switch has no refresh of its own here: the general settings read fills it, first
    // without the fields, which leaves it unsupported, then with them.
    void aSettingsReadCarriesMqa() {
        Stage s;
        QVERIFY(s.start());
        s.device.info.code = 1;
        QVERIFY(s.loadSettings());
        QVERIFY(!s.switches->mqaUnfold().supported);
        QVERIFY(!s.switches->canToggleMqaUnfold());
        s.device.audioExtras = {{"mqa_unfold_supported", true}, {"mqa_unfold_enabled", true}};
        QVERIFY(s.loadSettings());
        QCOMPARE(s.switches->mqaUnfold().enabled, std::optional<bool>(true));
        QVERIFY(s.switches->canToggleMqaUnfold());
        // The write's read-back is mirrored into the settings record.
        QCOMPARE(ApiTestFixture::await(s.switches->setMqaUnfold(false)), true);
        QCOMPARE(s.provider->settings()->data.audio.mqaUnfoldEnabled, std::optional<bool>(false));
    }
};

QTEST_GUILESS_MAIN(TestDeviceOutputSwitchesProvider)
#include "tst_device_output_switches_provider.moc"
