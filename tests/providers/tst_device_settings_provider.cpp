#include "device_settings_stage.h"
#include "fake_music_mute_player.h"
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {
using Stage = DeviceSettingsStage;
const QString kKey = DeviceSettingsStage::kKey;

// A music-mute change started without waiting for it.
struct BackgroundMute {
    bool done = false;
    bool result = false;
    std::optional<QCoro::Task<>> task;
    void start(DeviceSettingsProvider& provider, bool muted) {
        task.emplace([](BackgroundMute* self, DeviceSettingsProvider* p, bool m) -> QCoro::Task<> {
            self->result = co_await p->setMusicMuted(m);
            self->done = true;
        }(this, &provider, muted));
    }
};
}  // namespace

class TestDeviceSettingsProvider : public QObject {
    Q_OBJECT
private slots:
    void commandsAreSentByteExact() {
        Stage s;
        QVERIFY(s.start());
        s.device.info.data.common.otgmode = QStringLiteral("Host");
        QVERIFY(s.loadSettings());
        struct Case {
            const char* name;
            std::function<void(DeviceSettingsProvider&)> act;
            QByteArray body;
        };
        const QList<Case> cases = {
            {"otg Device goes out as USB", [](auto& p) { p.updateOtgMode("Device"); },
             R"({"type":"changeDevicesSettings","operate":"changeOtgMode","changeOtgMode":"USB"})"},
            {"display mode 2 is 0", [](auto& p) { p.updateVolumeDisplayMode(2); },
             R"({"type":"changeDevicesSettings","operate":"changeVolumeMode","changeVolumeShowMode":0})"},
            {"time zone with id", [](auto& p) { p.updateTimeZone("GMT+08:00", " Asia/Shanghai "); },
             R"({"type":"changeDevicesSettings","operate":"changeTimeZone","changeTimeZone":"GMT+08:00","changeTimeZoneId":"Asia/Shanghai"})"},
            {"vu meter analog", [](auto& p) { p.updateVuMeterAlgorithm("  Analog "); },
             R"({"type":"changeDevicesSettings","operate":"changeVuMeterAlgorithm","changeVuMeterAlgorithm":"analog"})"},
            {"system date", [](auto& p) { p.updateSystemDate(2026, 3, 9); },
             R"({"type":"changeDevicesSettings","operate":"changeSystemDate","changeYear":2026,"changeMonth":3,"changeDayOfMonth":9})"},
            {"dsd output", [](auto& p) { p.updateDsdOutputMode("speaker", 2); },
             R"({"type":"changeDevicesSettings","operate":"setAudioDSDOutput","output_type":"speaker","dsd_output":"DOP"})"},
        };
        for (const Case& c : cases) {
            s.api.player.clearLog();
            c.act(*s.provider);
            QVERIFY2(s.api.player.waitForRequest("/settings/command"), c.name);
            QCOMPARE(s.commands().value(0), c.body);
        }
        // The cached OTG mode keeps "Device", so asking again sends nothing.
        QCOMPARE(s.provider->settings()->data.common.otgmode, QStringLiteral("Device"));
        s.api.player.clearLog();
        s.provider->updateOtgMode("Device");
        Stage::settle();
        QVERIFY(s.commands().isEmpty());
    }

    void refusedHttpFallsBackToOneWebSocketFrame() {
        Stage s;
        QVERIFY(s.start(true));
        QVERIFY(s.loadSettings());
        s.device.acceptCommands = false;
        s.provider->updateJumpWithPlay(true);
        QVERIFY(s.api.player.waitForFrame([](const QString& f) { return f.contains(u"changeJumpWithPlay"); }));
        QCOMPARE(s.settingsFrames(),
                 QStringList{R"({"type":"changeDevicesSettings","operate":"changeJumpWithPlay","changeJumpWithPlay":true})"});
        QCOMPARE(s.commands().size(), 1);
    }

    void bothChannelsDownSendsNothing() {
        Stage s;
        QVERIFY(s.start());
        QVERIFY(s.loadSettings());
        s.httpUp = false;
        s.api.player.clearLog();
        s.provider->updateDeviceBrightness(5);
        s.provider->updateDeviceVolume(true, 40);
        Stage::settle();
        QCOMPARE(s.provider->errorMessage(), QStringLiteral("设备未连接，无法发送设置指令"));
        QVERIFY(s.api.player.requests().isEmpty());
        QVERIFY(s.settingsFrames().isEmpty());
    }

    void refusedCommandRereadsTheSettings() {
        Stage s;
        QVERIFY(s.start());
        s.device.info.data.display.brightness = 3;
        QVERIFY(s.loadSettings());
        s.device.acceptCommands = false;
        s.api.player.clearLog();
        s.provider->updateDeviceBrightness(9);
        QCOMPARE(s.provider->settings()->data.display.brightness, 9);  // shown at once
        QVERIFY(s.api.player.waitForRequest("/settings/get_info"));
        QTRY_COMPARE(s.provider->settings()->data.display.brightness, 3);
        QVERIFY(s.provider->errorMessage().isEmpty() || s.provider->errorMessage().startsWith(u"设置命令发送失败"));
    }

    void renameOverWebSocketWaitsForTheDevice() {
        Stage s;
        QVERIFY(s.start(true));
        s.httpUp = false;
        s.provider->updateDeviceName(QStringLiteral("Den"));
        QVERIFY(s.api.player.waitForFrame([](const QString& f) { return f.contains(u"modifyDeviceName"); }));
        QVERIFY(s.commands().isEmpty());
        QCOMPARE(s.provider->modifyDeviceNameResult(), QString());
        s.api.player.pushFrame(QStringLiteral("modifyDeviceName success"));
        QTRY_COMPARE(s.provider->modifyDeviceNameResult(), QStringLiteral("success"));
    }

    void volumeFollowsTheLimit_data() {
        QTest::addColumn<double>("raw");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("below the limit") << 50.0 << 50 << QByteArray(R"("volume_value":"-14","direction":"")");
        // The ceiling is sent so the device ends where the slider shows.
        QTest::newRow("over the limit") << 60.0 << 54 << QByteArray(R"("volume_value":"-10","direction":"")");
    }
    void volumeFollowsTheLimit() {
        QFETCH(double, raw);
        QFETCH(int, shown);
        QFETCH(QByteArray, sent);
        Stage s;
        QVERIFY(s.start());
        s.device.audioStatus = {{"currentVolume", "30"}, {"maxVolumeLimit", "-10"}};
        QVERIFY(s.loadAudioStatus());
        s.provider->updateDeviceVolume(true, raw);
        QCOMPARE(s.provider->currentVolumeRaw(), shown);
        QVERIFY(s.api.player.waitForRequest("/settings/command"));
        QCOMPARE(s.commands().size(), 1);
        QVERIFY2(s.commands().first().endsWith(sent + "}"), s.commands().first().constData());
        QVERIFY(s.commands().first().startsWith(R"({"type":"changeDevicesSettings","operate":"changeVolume",)"));
    }

    void aBurstOfVolumeCallsSendsTheLast() {
        Stage s;
        QVERIFY(s.start());
        for (int v = 10; v < 20; ++v) s.provider->updateDeviceVolume(true, v);
        ApiTestFixture::await(s.provider->idleVolumeQueue());
        QCOMPARE(s.commands().size(), 1);
        QVERIFY(s.commands().first().contains(R"("volume_value":"-45")"));
    }

    void theSameVolumeWithinTheWindowIsSentOnce() {
        Stage s;
        QVERIFY(s.start());
        s.provider->updateDeviceVolume(true, 40);
        ApiTestFixture::await(s.provider->idleVolumeQueue());
        s.api.clock.advance(100);
        s.provider->updateDeviceVolume(true, 40);
        ApiTestFixture::await(s.provider->idleVolumeQueue());
        QCOMPARE(s.commands().size(), 1);
        s.api.clock.advance(200);  // past the window: sent again
        s.provider->updateDeviceVolume(true, 40);
        QTRY_COMPARE(s.commands().size(), 2);
    }

    void aVolumeQueuedBeforeADeviceSwitchIsDropped() {
        Stage s;
        QVERIFY(s.start());
        s.provider->updateDeviceVolume(true, 33);
        s.provider->bindAudioDevice(QStringLiteral("sn:OTHER"));
        ApiTestFixture::await(s.provider->idleVolumeQueue());
        QVERIFY(s.commands().isEmpty());
    }

    void bindingResetsOnlyOnANewKey() {
        Stage s;
        QVERIFY(s.start());
        QSignalSpy changed(s.provider.get(), &DeviceSettingsProvider::changed);
        s.provider->bindAudioDevice("  " + kKey + " ");
        s.provider->bindAudioDevice(QString());
        QCOMPARE(changed.size(), 0);
        s.provider->clearAudioDeviceBinding();
        s.provider->clearAudioDeviceBinding();
        QCOMPARE(changed.size(), 2);  // a clear always tells
    }

    void aLateSettingsReplyOfTheOldDeviceIsDropped() {
        Stage s;
        QVERIFY(s.start());
        s.device.info.data.common.timeZone = QStringLiteral("GMT+08:00");
        // The reply cannot arrive before the switch made in the same turn.
        auto read = WebSocketServiceHarness::start(s.provider->requestDeviceSettings());
        s.provider->bindAudioDevice(QStringLiteral("sn:OTHER"));
        QTRY_VERIFY(read->has_value());
        QCOMPARE(read->value(), false);
        QVERIFY(!s.provider->hasSettings());
        QVERIFY(!s.provider->deviceTimeZone());
    }

    void realtimeFramesUpdateTheState() {
        Stage s;
        QVERIFY(s.start());
        auto& p = *s.provider;
        s.ws.service.messageReceived(QStringLiteral(R"({"numFilter":"3"})"));
        QVERIFY(!p.audio().numFilter);  // flags count only next to a route key
        s.ws.service.messageReceived(QStringLiteral(R"({"currentAudioInput":"usb_b","numFilter":"3"})"));
        QCOMPARE(p.audio().numFilter, QStringLiteral("3"));
        s.ws.service.messageReceived(QStringLiteral("currentAudioOutput: XLR_RCA "));
        QCOMPARE(p.currentAudioOutput(), QStringLiteral("XLR_RCA"));
        s.ws.service.messageReceived(QStringLiteral(R"({"type":"returnCurrentVolumeAboutInfo","currentVolume":"40"})"));
        s.ws.service.messageReceived(QStringLiteral(R"({"type":"returnCurrentVolumeAboutInfo","currentVolume":""})"));
        QCOMPARE(p.currentVolumeRaw(), 40);
        s.ws.service.messageReceived(QStringLiteral("not json"));
        s.api.player.clearLog();
        s.ws.service.messageReceived(QStringLiteral("successAudioDSDOutput: TRUE "));
        s.ws.service.messageReceived(QStringLiteral("successAudioDSDOutput:false"));
        s.api.clock.advance(DeviceSettingsProvider::kDsdResultReadMs);
        QVERIFY(s.api.player.waitForRequest("/settings/audio/status"));
        Stage::settle();
        QCOMPARE(s.api.player.requestCount("/settings/audio/status"), 1);
    }

    void inputUsbSwitchesTheOutputAfterConfirmation() {
        Stage s;
        QVERIFY(s.start());
        s.device.audioStatus = FakeSettingsDevice::routeStatus("optical", "USB_DAC");
        QVERIFY(s.loadAudioStatus());
        s.api.player.clearLog();
        auto done = WebSocketServiceHarness::start(s.provider->updateAudioInputPort("usb_b"));
        QVERIFY(s.api.player.waitForRequest("/settings/audio/input"));
        QCOMPARE(QJsonDocument::fromJson(s.api.player.requests("/settings/audio/input").first().body).object(),
                 (QJsonObject{{"target", "usb_b"}}));
        QCOMPARE(s.provider->pendingAudioInputPort(), QStringLiteral("usb_b"));
        QCOMPARE(s.api.player.requestCount("/settings/audio/status"), 0);
        QVERIFY(s.advanceWhenWaiting(DeviceSettingsProvider::kInputConfirmWaitMs));
        QVERIFY(s.api.player.waitForRequest("/settings/audio/status"));
        QCOMPARE(s.api.player.requestCount("/settings/audio/output"), 0);
        QCOMPARE(s.provider->pendingAudioInputPort(), QStringLiteral("usb_b"));
        QVERIFY(s.advanceWhenWaiting(DeviceSettingsProvider::kUsbInputOutputDelayMs));
        QVERIFY(s.api.player.waitForRequest("/settings/audio/output"));
        QCOMPARE(QJsonDocument::fromJson(s.api.player.requests("/settings/audio/output").first().body).object(),
                 (QJsonObject{{"target", "XLR_RCA"}}));
        QTRY_VERIFY(done->has_value());
        QCOMPARE(done->value(), true);
        QCOMPARE(s.provider->pendingAudioInputPort(), QString());
        QCOMPARE(s.provider->currentAudioOutput(), QStringLiteral("XLR_RCA"));
    }

    void mismatchedOutputUsesTheLegacyCommandAndPolls() {
        Stage s;
        QVERIFY(s.start());
        s.device.audioStatus = FakeSettingsDevice::routeStatus("usb_b", "USB_DAC");
        QVERIFY(s.loadAudioStatus());
        s.device.outputRoute = [](const RecordedRequest&) {
            return FakeReply::json(R"({"code":409,"error":"OUTPUT_MODE_CONFIRM_MISMATCH"})", 409);
        };
        s.api.player.clearLog();
        auto done = WebSocketServiceHarness::start(s.provider->updateAudioOutputPort("XLR_RCA"));
        QVERIFY(s.api.player.waitForRequest("/settings/command"));
        QCOMPARE(s.commands().first(),
                 QByteArray(R"({"type":"changeDevicesSettings","operate":"changeAudioOutputPort","changeAudioOutputPort":"XLR_RCA"})"));
        for (const qint64 wait : {500, 1000, 1500, 2000}) {
            const int before = s.api.player.requestCount("/settings/audio/status");
            QVERIFY(s.advanceWhenWaiting(wait));
            QTRY_COMPARE(s.api.player.requestCount("/settings/audio/status"), before + 1);
        }
        QTRY_VERIFY(done->has_value());
        QCOMPARE(done->value(), false);
        QCOMPARE(s.provider->errorMessage(), QStringLiteral("设备未确认输出通道切换"));
        QCOMPARE(s.provider->pendingAudioOutputPort(), QString());
    }

    void gainOutsideTheRangeSendsNothing() {
        Stage s;
        QVERIFY(s.start());
        QCOMPARE(ApiTestFixture::await(s.provider->updateAudioOutputGain(14)), false);
        QCOMPARE(s.api.player.requestCount("/settings/audio/gain"), 0);
    }

    void aNewDeviceForgetsSwitchesUpsamplingAndTheSplitScreenFlag() {
        Stage s;
        QVERIFY(s.start());
        s.device.info.code = 1;
        s.device.audioExtras = {{"relay_mute_supported", true}, {"relay_mute_enabled", true}};
        s.device.upsampling = {{"mode", "pcm"}, {"factor", 4}, {"algorithm", "kaiser"}};
        s.device.interceptInput = true;
        QVERIFY(ApiTestFixture::await(s.switches->refreshRelayMuteSettings()));
        QVERIFY(ApiTestFixture::await(s.upsampling->refresh()));
        QCOMPARE(ApiTestFixture::await(s.splitScreen->getInputMethodStatus()), std::optional<bool>(true));
        // Cached: a second ask makes no request.
        QCOMPARE(ApiTestFixture::await(s.splitScreen->getInputMethodStatus()), std::optional<bool>(true));
        QCOMPARE(s.api.player.requestCount("/accessibility/intercept-input"), 1);

        QSignalSpy switchesShown(s.switches.get(), &DeviceOutputSwitchesProvider::changed);
        QSignalSpy upsamplingShown(s.upsampling.get(), &PcmUpsamplingProvider::changed);
        QSignalSpy splitScreenShown(s.splitScreen.get(), &SplitScreenInputProvider::changed);
        s.provider->bindAudioDevice(QStringLiteral("sn:OTHER"));
        // Each job tells its watchers once that what it showed is gone.
        QCOMPARE(switchesShown.size(), 1);
        QCOMPARE(upsamplingShown.size(), 1);
        QCOMPARE(splitScreenShown.size(), 1);
        QVERIFY(!s.switches->relayMute().supported);
        QVERIFY(!s.switches->relayMute().enabled);
        QVERIFY(!s.upsampling->settings());
        QVERIFY(!s.splitScreen->inputMethodEnabled());
        s.device.interceptInput = false;
        QCOMPARE(ApiTestFixture::await(s.splitScreen->getInputMethodStatus()), std::optional<bool>(false));
        QCOMPARE(s.api.player.requestCount("/accessibility/intercept-input"), 2);
        s.provider->clearAudioDeviceBinding();
        QVERIFY(!s.splitScreen->inputMethodEnabled());
    }

    void muteIsOfferedOnlyAsReported_data() {
        QTest::addColumn<QJsonObject>("change");  // merged into a status that allows muting
        QTest::addColumn<bool>("httpUp");
        QTest::addColumn<bool>("usable");
        QTest::newRow("reported and possible") << QJsonObject{} << true << true;
        QTest::newRow("supported as text") << QJsonObject{{"musicMuteSupported", "true"}} << true << true;
        QTest::newRow("not supported") << QJsonObject{{"musicMuteSupported", false}} << true << false;
        QTest::newRow("the output cannot mute") << QJsonObject{{"canMute", false}} << true << false;
        QTest::newRow("state not given") << QJsonObject{{"musicMuted", QJsonValue::Null}} << true << false;
        QTest::newRow("no HTTP main connection") << QJsonObject{} << false << false;
    }
    void muteIsOfferedOnlyAsReported() {
        QFETCH(QJsonObject, change);
        QFETCH(bool, httpUp);
        QFETCH(bool, usable);
        Stage s;
        QVERIFY(s.start());
        FakeMusicMutePlayer mute;
        for (auto it = change.begin(); it != change.end(); ++it) mute.status[it.key()] = it.value();
        mute.install(s.api.player);
        QVERIFY(s.loadAudioStatus());
        s.httpUp = httpUp;
        QCOMPARE(s.provider->canToggleMusicMute(), usable);
        QCOMPARE(ApiTestFixture::await(s.provider->setMusicMuted(true)), usable);
        QCOMPARE(FakeMusicMutePlayer::muteCommands(s.api.player).size(), usable ? 1 : 0);
    }

    void muteShowsOnlyWhatThePlayerConfirms_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("echoStatus");
        QTest::addColumn<bool>("applies");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("statusReads");  // after the command
        QTest::newRow("confirmed with the status in the reply") << 1 << true << true << true << 0;
        QTest::newRow("confirmed by reading the status") << 1 << false << true << true << 1;
        QTest::newRow("taken, state unchanged") << 1 << true << false << false << 0;
        QTest::newRow("refused") << 0 << false << false << false << 1;
    }
    void muteShowsOnlyWhatThePlayerConfirms() {
        QFETCH(int, code);
        QFETCH(bool, echoStatus);
        QFETCH(bool, applies);
        QFETCH(bool, result);
        QFETCH(int, statusReads);
        Stage s;
        QVERIFY(s.start());
        FakeMusicMutePlayer mute(false, QStringLiteral("XLR_RCA"));
        mute.install(s.api.player);
        QVERIFY(s.loadAudioStatus());
        QVERIFY(s.provider->canToggleMusicMute());
        mute.code = code;
        mute.echoStatus = echoStatus;
        mute.applies = applies;
        s.api.player.clearLog();
        // Each muted state shown, with whether the command had reached the player then.
        QList<QPair<bool, bool>> shown;
        QObject::connect(s.provider.get(), &DeviceSettingsProvider::changed, [&] {
            shown.append({s.provider->musicMutedShown(), !s.commands().isEmpty()});
        });
        QCOMPARE(ApiTestFixture::await(s.provider->setMusicMuted(true)), result);
        QCOMPARE(s.commands(), QList<QByteArray>{
            R"({"type":"changeDevicesSettings","operate":"changeMusicMute","muted":true,"output":"XLR_RCA"})"});
        QCOMPARE(s.api.player.requestCount("/settings/audio/status"), statusReads);
        for (const auto& [muted, sent] : shown)
            if (muted) QVERIFY2(sent, "the mute showed before the player was asked");
        QVERIFY(shown.first().first == false && s.provider->musicMutePending() == false);
        QCOMPARE(s.provider->musicMutedShown(), result);
        QCOMPARE(s.provider->errorMessage(), result ? QString() : QStringLiteral("静音操作未完成"));
        // Asking for what is already shown sends nothing.
        s.api.player.clearLog();
        QVERIFY(ApiTestFixture::await(s.provider->setMusicMuted(result)));
        QVERIFY(s.commands().isEmpty());
    }

    void muteWaitsForTheLastVolumeAndHoldsNewOnes() {
        Stage s;
        QVERIFY(s.start());
        FakeMusicMutePlayer player;
        player.volumeDelayMs = 300;
        player.install(s.api.player);
        QVERIFY(s.loadAudioStatus());
        s.provider->updateDeviceVolume(true, 40);  // still on its way when the mute is asked for
        BackgroundMute mute;
        mute.start(*s.provider, true);
        QVERIFY(s.provider->musicMutePending());
        s.provider->updateDeviceVolume(true, 20);  // ignored while the mute runs
        QCOMPARE(s.provider->currentVolumeRaw(), 40);
        QTRY_VERIFY(mute.done);
        QVERIFY(mute.result);
        QCOMPARE(player.arrivals.size(), 2);
        QCOMPARE(player.arrivals.at(0).first, QStringLiteral("changeVolume"));
        QCOMPARE(player.arrivals.at(1).first, QStringLiteral("changeMusicMute"));
        QVERIFY2(player.arrivals.at(1).second - player.arrivals.at(0).second >= 290, "the mute overtook the volume");
        QVERIFY(s.commands().first().contains(R"("volume_value":"-24")"));
    }

    void aMuteRunningAcrossADeviceSwitchEndsUnapplied() {
        Stage s;
        QVERIFY(s.start());
        FakeMusicMutePlayer player;
        player.delayMs = 200;
        player.install(s.api.player);
        QVERIFY(s.loadAudioStatus());
        BackgroundMute mute;
        mute.start(*s.provider, true);
        QVERIFY(s.api.player.waitForRequest("/settings/command"));
        s.provider->bindAudioDevice(QStringLiteral("sn:OTHER"));
        QVERIFY(!s.provider->musicMutePending());
        QTRY_VERIFY(mute.done);
        QVERIFY(!mute.result);
        QVERIFY(!s.provider->audio().musicMuted);  // the old player's answer is not applied
        QVERIFY(s.provider->errorMessage().isEmpty());
    }

};

QTEST_GUILESS_MAIN(TestDeviceSettingsProvider)
#include "tst_device_settings_provider.moc"
