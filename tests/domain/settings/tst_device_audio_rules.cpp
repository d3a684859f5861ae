/*
 * Checks the audio state kept for a device and the volume policy that reads it. Status messages
 * and settings are merged into the state, keeping earlier values where a message brings nothing
 * usable. From that state the policy decides whether the volume may change and which message
 * explains a refusal, and a separate rule turns a raw step into the value to send. An unset
 * optional means not yet known and is not the same as false, so the tests leave many fields empty
 * on purpose.
 */
#include "domain/settings/device_audio_state.h"
#include "domain/settings/volume_adjust_policy.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {
const QString kFormat = QStringLiteral("当前音频格式不支持本机调音量，请使用后级设备调节音量");

// Arguments left out stay unset, so a row states just the facts its case depends on.
DeviceAudioState state(std::optional<QString> output, std::optional<qint64> lock = std::nullopt,
                       std::optional<bool> canAdjust = std::nullopt, std::optional<bool> digitalFixed = std::nullopt) {
    DeviceAudioState s;
    s.currentAudioOutput = output;
    s.volumeLockReason = lock;
    s.canAdjustVolume = canAdjust;
    s.digitalFixedVolumeEnabled = digitalFixed;
    return s;
}

QJsonObject json(const char* text) { return QJsonDocument::fromJson(text).object(); }
}  // namespace

// Lets a whole state travel through a test table as one column.
Q_DECLARE_METATYPE(DeviceAudioState)

class TestDeviceAudioRules : public QObject {
    Q_OBJECT
private slots:
    void canAdjustVolume_data() {
        QTest::addColumn<DeviceAudioState>("state");
        QTest::addColumn<bool>("canAdjust");
        QTest::addColumn<QString>("message");
        QTest::newRow("no output") << state(std::nullopt) << false << QStringLiteral("无法获取音频输出口信息，请稍后再试");
        // Lock 2 refuses even though canAdjustVolume is true, and it does so on the speaker too.
        QTest::newRow("dsd lock on speaker") << state("speaker", 2, true)
                                             << false << QStringLiteral("当前 DSD 输出方式不支持本机调音量，请使用后级设备调节音量");
        QTest::newRow("rca refused, digital fixed off") << state("rca", std::nullopt, false, false) << false << kFormat;
        // On rca a reported false is not the last word: with digital fixed volume on, adjusting is
        // allowed; with it off, the row above refuses.
        QTest::newRow("rca refused, digital fixed on") << state("rca", std::nullopt, false, true) << true << QString();
        QTest::newRow("format lock on rca") << state("rca", 5, true) << false << kFormat;
        // On USB the same flag has the opposite effect and refuses, with nothing else known.
        QTest::newRow("digital fixed on usb") << state("USB_DAC", std::nullopt, std::nullopt, true)
                                              << false << QStringLiteral("当前为数字固定音量模式，请使用后级设备调节音量");
        // With neither a permission nor a lock reported, the answer is a refusal that asks to try
        // again later, not a guess.
        QTest::newRow("usb, nothing known yet") << state("USB_DAC") << false << QStringLiteral("无法获取音频直通状态，请稍后再试");
        QTest::newRow("usb allowed") << state("USB_DAC", 0, true) << true << QString();
        // This row and the next are both refused by the player; the lock reason picks the message,
        // 1 for fixed volume and 0 for direct output.
        QTest::newRow("usb refused by lock 1") << state("USB_DAC", 1, false)
                                               << false << QStringLiteral("当前为数字固定音量模式，请使用后级设备调节音量");
        QTest::newRow("usb refused, direct") << state("USB_DAC", 0, false)
                                             << false << QStringLiteral("当前音频输出口处于音频直通模式，无法调节音量");
        DeviceAudioState speakerPort = state("USB_DAC", std::nullopt, false, false);
        // The port is found although its id is padded and in lower case, and its kind "Speaker"
        // moves USB_DAC to the rules used for rca. The message is thus the format one, not the
        // direct-output one.
        speakerPort.audioOutputPorts = {{QStringLiteral(" usb_dac "), QStringLiteral("Speaker"), true}};
        QTest::newRow("usb port of speaker kind follows local rules") << speakerPort << false << kFormat;
    }
    void canAdjustVolume() {
        QFETCH(DeviceAudioState, state);
        QFETCH(bool, canAdjust);
        QFETCH(QString, message);
        QCOMPARE(VolumeAdjustPolicy::check(state), (VolumeAdjustPolicy::Verdict{canAdjust, message}));
    }

    void volumeStepUnderTheLimit_data() {
        QTest::addColumn<double>("raw");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("sent");
        QTest::addColumn<bool>("over");
        // The value sent is the shown step minus 64: 50 gives -14. A limit of -10 therefore allows
        // steps up to 54.
        QTest::newRow("below") << 50.0 << "-10" << 50 << -14 << false;
        // Step 60 would send -4, above the limit of -10, so both numbers are pulled back to 54 and
        // -10 and the step is flagged as over.
        QTest::newRow("over sends the ceiling") << 60.0 << "-10" << 54 << -10 << true;
        // A limit that cannot be read counts as none, leaving the full scale up to 64, which sends
        // 0.
        QTest::newRow("no limit, top") << 64.0 << "nonsense" << 64 << 0 << false;
        QTest::newRow("fraction truncates") << 31.9 << "0" << 31 << -33 << false;
        QTest::newRow("below zero clamps") << -5.0 << "0" << 0 << -64 << false;
    }
    void volumeStepUnderTheLimit() {
        QFETCH(double, raw);
        QFETCH(QString, limit);
        QFETCH(int, shown);
        QFETCH(int, sent);
        QFETCH(bool, over);
        QCOMPARE(VolumeAdjustPolicy::volumeStep(raw, limit), (VolumeAdjustPolicy::Step{shown, sent, over}));
    }

    void audioStatusReadsRoutesAndKeepsWhatIsMissing() {
        DeviceAudioState s;
        s.currentAudioOutput = QStringLiteral("XLR_RCA");
        s.outputGainVisible = true;
        s.musicMuted = true;
        QVERIFY(s.applyAudioStatus(json(R"({"input":{"lastKnown":"usb_b"},
            "output":{"current":"null","confirmed":true,"ports":[{"id":"USB_DAC","uiType":"usb","available":true},{"id":"","uiType":"x"}]}})")));
        QCOMPARE(s.currentAudioOutput, QStringLiteral("XLR_RCA"));  // "null" keeps the previous
        QCOMPARE(s.currentAudioInput, QStringLiteral("usb_b"));
        // Two ports arrive, but the one with an empty id is dropped.
        QCOMPARE(s.audioOutputPorts.size(), 1);
        QCOMPARE(s.canSettingsUsbDacAsOutput, true);
        // The message carries no gain block, so the flag set above is cleared instead of kept.
        QVERIFY(!s.outputGainVisible);
        QCOMPARE(s.outputGainMaxDb, 13);
        QCOMPARE(s.musicMuted, true);  // same output: the mute state stays
        // The output may also arrive as a flat field. Changing from XLR_RCA to speaker drops the
        // mute state, which belonged to the old output.
        QVERIFY(s.applyAudioStatus(json(R"({"currentAudioOutput":"speaker"})")));
        QVERIFY(!s.musicMuted);
        // The text "TRUE" is accepted as a boolean.
        QVERIFY(s.applyAudioStatus(json(R"({"musicMuteSupported":"TRUE","musicMuted":false,"musicMuteOutput":"speaker","canMute":true})")));
        QCOMPARE(s.musicMuteSupported, true);
        QCOMPARE(s.musicMuted, false);
        // The result tells whether the message held audio status; an unrelated one gives false.
        QVERIFY(!s.applyAudioStatus(json(R"({"unrelated":1})")));
    }

    void settingsFillOnlyUsableValues() {
        DeviceSettingsInfo info{200, QStringLiteral("getInfo"), DeviceInfoData::empty()};
        // This placeholder text counts as no value, so "rca" must survive the sync.
        info.data.inout.output = QStringLiteral("未知设备类型");
        info.data.inout.input = QStringLiteral(" usb_b ");
        info.data.audio.maxVolumeLimit = QStringLiteral("  ");
        info.data.audio.digitalSignalOutputVolumeControl = true;
        DeviceAudioState s;
        s.currentAudioOutput = QStringLiteral("rca");
        s.maxVolumeLimit = QStringLiteral("-3");
        s.syncFromSettings(info);
        QCOMPARE(s.currentAudioOutput, QStringLiteral("rca"));
        // A usable value is stored as it came, with its spaces.
        QCOMPARE(s.currentAudioInput, QStringLiteral(" usb_b "));
        QCOMPARE(s.maxVolumeLimit, QStringLiteral("-3"));
        QCOMPARE(s.digitalFixedVolumeEnabled, true);
    }
};

QTEST_GUILESS_MAIN(TestDeviceAudioRules)
#include "tst_device_audio_rules.moc"
