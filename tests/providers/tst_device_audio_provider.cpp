/*
 * Runs DeviceAudioProvider on a stage with a fake player, a web socket service and a fake clock,
 * and checks the commands it sends and the state it shows. Most tests start the stage, set what
 * the player will report, load it, call the provider and then read the player's request log. Waits
 * inside the provider run on the fake clock and have to be advanced by the test, while the mute
 * tests' reply delays pass in real time. The settings provider of the same stage owns the bound
 * device and the error message, so switching devices and checking errors go through it.
 */
#include "device_settings_stage.h"
#include "domain/device/audio_device_profile.h"
#include "fake_current_device.h"
#include "fake_music_mute_player.h"
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {
using Stage = DeviceSettingsStage;

// A music-mute change started without waiting for it.
struct BackgroundMute {
    // Set after result, so a test that has seen done can read result.
    bool done = false;
    bool result = false;
    // The running coroutine writes through a pointer to this object, so the object must stay where
    // it is and outlive the change. Tests wait for done before they return.
    std::optional<QCoro::Task<>> task;
    void start(DeviceAudioProvider& provider, bool muted) {
        // The lambda captures nothing and takes what it needs as parameters, because parameters
        // are copied into the coroutine frame. Captures would live in the temporary lambda, which
        // is gone at the end of this statement while the coroutine still runs.
        task.emplace([](BackgroundMute* self, DeviceAudioProvider* p, bool m) -> QCoro::Task<> {
            self->result = co_await p->setMusicMuted(m);
            self->done = true;
        }(this, &provider, muted));
    }
};
}  // namespace

// Each test builds its own Stage, so no device state, clock time or request log carries over to
// the next.
class TestDeviceAudioProvider : public QObject {
    Q_OBJECT
private slots:
    // Each goes out over the settings provider's command path, HTTP first.
    void audioCommandsAreSentByteExact() {
        Stage s;
        QVERIFY(s.start());
        // The status has to be set before loadAudioStatus, which reads it from the fake player.
        s.device.audioStatus = {{"volumeLockReason", 0}, {"currentAudioOutput", "XLR_RCA"}};
        QVERIFY(s.loadSettings());
        QVERIFY(s.loadAudioStatus());
        struct Case {
            const char* name;
            std::function<void(DeviceAudioProvider&)> act;
            QByteArray body;
        };
        // Bodies are compared byte for byte, so key order and value types count: the filter mode
        // is a number, the maximum volume a string and the volume control a boolean. DSD mode 2
        // goes out as "DOP".
        const QList<Case> cases = {
            {"dsd output", [](auto& a) { a.updateDsdOutputMode("speaker", 2); },
             R"({"type":"changeDevicesSettings","operate":"setAudioDSDOutput","output_type":"speaker","dsd_output":"DOP"})"},
            {"digital filter", [](auto& a) { a.updateDigitalFilterMode(3); },
             R"({"type":"changeDevicesSettings","operate":"changeNumFilterMode","changeNumFilterMode":3})"},
            {"fixed sampling", [](auto& a) { a.updateDecoderNumFilterMode("PCM_96000"); },
             R"({"type":"changeDevicesSettings","operate":"changeFixSamplingOutput","changeFixSamplingOutput":"PCM_96000"})"},
            {"max volume", [](auto& a) { a.updateMaxVolume("-12"); },
             R"({"type":"changeDevicesSettings","operate":"changeMaxVolume","changeMaxVolume":"-12"})"},
            {"digital volume control", [](auto& a) { a.modifyDigitalSignalVolumeControlStatus(false); },
             R"({"type":"changeDevicesSettings","operate":"modifyDigitalSignalVolumeControlStatus","modifyDigitalSignalVolumeControlStatus":false})"},
        };
        for (const Case& c : cases) {
            // With the log emptied for each case, the first command found is the one this case
            // sent. value(0) gives an empty array if there is none, so the comparison fails
            // instead of asserting.
            s.api.player.clearLog();
            c.act(*s.audio);
            QVERIFY2(s.api.player.waitForRequest("/settings/command"), c.name);
            QCOMPARE(s.commands().value(0), c.body);
        }
        // The record keeps what was sent.
        QCOMPARE(s.provider->settings()->data.dsd.fixSamplingOutput, QStringLiteral("PCM_96000"));
        QCOMPARE(s.provider->settings()->data.audio.maxVolumeLimit, QStringLiteral("-12"));
    }

    // The record's digital volume control outranks the audio status's, and a
    // settings read that changes it tells the audio's listeners.
    void theRecordsDigitalControlShowsAndTells() {
        Stage s;
        QVERIFY(s.start());
        // With no settings read yet, the audio status is the only source, and its true is what
        // shows.
        s.device.audioStatus = {{"digitalFixedVolumeEnabled", true}};
        QVERIFY(s.loadAudioStatus());
        QCOMPARE(s.audio->digitalVolumeControl(), std::optional<bool>(true));
        // The record now says the opposite of the status, so the value shown tells which of the
        // two wins.
        s.device.info.data.audio.digitalSignalOutputVolumeControl = false;
        QSignalSpy changed(s.audio.get(), &DeviceAudioProvider::changed);
        QVERIFY(s.loadSettings());
        QCOMPARE(s.audio->digitalVolumeControl(), std::optional<bool>(false));
        QVERIFY(!changed.isEmpty());
        // A settings change that leaves the audio's view alone is no change here.
        const qsizetype told = changed.size();
        // Brightness is changed through the same settings provider, but nothing in the audio's
        // view depends on it. The signal count must therefore stay where it was.
        s.provider->updateDeviceBrightness(7);
        QCOMPARE(changed.size(), told);
    }

    // A player the session makes current is bound and its audio status read
    // once, at its address; with no player the binding and the readings go.
    void aPlayerTheSessionMakesCurrentHasItsAudioRead() {
        Stage s;
        QVERIFY(s.start());
        s.device.audioStatus = FakeSettingsDevice::routeStatus("optical", "XLR_RCA");
        // Drops the requests made while the stage started, so the count below covers only what
        // following the session causes.
        s.api.player.clearLog();
        FakeCurrentDevice session;
        session.setPlayer(QStringLiteral("Den"), s.api.player.host(), 5000, QStringLiteral("SN-2"));
        s.provider->followSession(session);
        // The binding happens within followSession, so the key can be checked without waiting; the
        // audio status arrives later and needs QTRY.
        QCOMPARE(s.provider->deviceKey(), AudioDeviceProfile::buildDeviceKey(s.api.player.host(), {}, QStringLiteral("SN-2")));
        QTRY_COMPARE(s.audio->currentAudioOutput(), QStringLiteral("XLR_RCA"));
        QCOMPARE(s.api.player.requestCount("/settings/audio/status"), 1);
        session.move(DeviceLinkState::online, 1);  // the same player: no second read
        // Lets pending work finish first, since a second read still on its way would not be
        // counted yet.
        QVERIFY(s.settle());
        QCOMPARE(s.api.player.requestCount("/settings/audio/status"), 1);
        session.clearPlayer();
        QCOMPARE(s.provider->deviceKey(), QString());
        // Clearing the player empties the readings at once, with no event loop turn in between.
        QCOMPARE(s.audio->currentAudioOutput(), QString());
    }

    // The slider position is the volume in decibels plus 64: position 50 is -14, and the limit of
    // -10 is position 54. A request for 60 would be -4, over the limit, so both the slider and the
    // command stop at 54 and -10.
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
        // The limit is known only from the audio status, so it has to be loaded before the volume
        // is set.
        s.device.audioStatus = {{"currentVolume", "30"}, {"maxVolumeLimit", "-10"}};
        QVERIFY(s.loadAudioStatus());
        s.audio->updateDeviceVolume(true, raw);
        // The slider moves at once, before the command has gone out.
        QCOMPARE(s.audio->currentVolumeRaw(), shown);
        QVERIFY(s.api.player.waitForRequest("/settings/command"));
        QCOMPARE(s.commands().size(), 1);
        // The body is checked from both ends: the closing brace added here makes sure that no
        // field follows the direction.
        QVERIFY2(s.commands().first().endsWith(sent + "}"), s.commands().first().constData());
        QVERIFY(s.commands().first().startsWith(R"({"type":"changeDevicesSettings","operate":"changeVolume",)"));
    }

    void aBurstOfVolumeCallsSendsTheLast() {
        Stage s;
        QVERIFY(s.start());
        // The ten calls come without a return to the event loop, so the queue has not sent
        // anything yet and each call replaces the one before. Only position 19 is sent, as 19 - 64
        // = -45.
        for (int v = 10; v < 20; ++v) s.audio->updateDeviceVolume(true, v);
        // Waits until the queue has nothing left to send; counting earlier could miss a command.
        ApiTestFixture::await(s.audio->idleVolumeQueue());
        QCOMPARE(s.commands().size(), 1);
        QVERIFY(s.commands().first().contains(R"("volume_value":"-45")"));
    }

    void theSameVolumeWithinTheWindowIsSentOnce() {
        Stage s;
        QVERIFY(s.start());
        s.audio->updateDeviceVolume(true, 40);
        ApiTestFixture::await(s.audio->idleVolumeQueue());
        // 100 ms after the first send, the same value is taken as a repeat and dropped. The next
        // advance brings it to 300 ms, when the same value counts as a new request.
        s.api.clock.advance(100);
        s.audio->updateDeviceVolume(true, 40);
        ApiTestFixture::await(s.audio->idleVolumeQueue());
        QCOMPARE(s.commands().size(), 1);
        s.api.clock.advance(200);  // past the window: sent again
        s.audio->updateDeviceVolume(true, 40);
        QTRY_COMPARE(s.commands().size(), 2);
    }

    void aVolumeQueuedBeforeADeviceSwitchIsDropped() {
        Stage s;
        QVERIFY(s.start());
        s.audio->updateDeviceVolume(true, 33);
        // The switch comes before the queue has had a chance to send. The volume was meant for the
        // old device and must not reach the new one.
        s.provider->bindAudioDevice(QStringLiteral("sn:OTHER"));
        // The queue still has to come to rest after the switch, so an empty log here means dropped
        // and not merely late.
        ApiTestFixture::await(s.audio->idleVolumeQueue());
        QVERIFY(s.commands().isEmpty());
    }

    void realtimeFramesUpdateTheState() {
        Stage s;
        QVERIFY(s.start());
        auto& p = *s.audio;
        // Emitting the service's signal directly delivers a frame as if the socket had received
        // it.
        s.ws.service.messageReceived(QStringLiteral(R"({"numFilter":"3"})"));
        QVERIFY(!p.audio().numFilter);  // flags count only next to a route key
        s.ws.service.messageReceived(QStringLiteral(R"({"currentAudioInput":"usb_b","numFilter":"3"})"));
        QCOMPARE(p.audio().numFilter, QStringLiteral("3"));
        // Some frames are plain "key: value" text instead of JSON, and the spaces around the value
        // are not part of it.
        s.ws.service.messageReceived(QStringLiteral("currentAudioOutput: XLR_RCA "));
        QCOMPARE(p.currentAudioOutput(), QStringLiteral("XLR_RCA"));
        s.ws.service.messageReceived(QStringLiteral(R"({"type":"returnCurrentVolumeAboutInfo","currentVolume":"40"})"));
        // An empty volume is no reading, so the 40 from the frame before must stay.
        s.ws.service.messageReceived(QStringLiteral(R"({"type":"returnCurrentVolumeAboutInfo","currentVolume":""})"));
        QCOMPARE(p.currentVolumeRaw(), 40);
        // Text that is neither JSON nor a known key has to be passed over without effect.
        s.ws.service.messageReceived(QStringLiteral("not json"));
        s.api.player.clearLog();
        // A DSD result leads to a status read after a delay. Two results within that delay, one
        // true and one false, share a single read.
        s.ws.service.messageReceived(QStringLiteral("successAudioDSDOutput: TRUE "));
        s.ws.service.messageReceived(QStringLiteral("successAudioDSDOutput:false"));
        s.api.clock.advance(DeviceAudioProvider::kDsdResultReadMs);
        QVERIFY(s.api.player.waitForRequest("/settings/audio/status"));
        // Gives a second read time to show up before the reads are counted.
        QVERIFY(s.settle());
        QCOMPARE(s.api.player.requestCount("/settings/audio/status"), 1);
    }

    // Choosing the USB input while the output is also on USB takes two steps: the input is
    // switched and confirmed by a status read, and only then is the output moved to XLR_RCA. Each
    // step waits on the fake clock, so the test can look at the state in between.
    void inputUsbSwitchesTheOutputAfterConfirmation() {
        Stage s;
        QVERIFY(s.start());
        s.device.audioStatus = FakeSettingsDevice::routeStatus("optical", "USB_DAC");
        QVERIFY(s.loadAudioStatus());
        s.api.player.clearLog();
        auto done = WebSocketServiceHarness::start(s.audio->updateAudioInputPort("usb_b"));
        QVERIFY(s.api.player.waitForRequest("/settings/audio/input"));
        QCOMPARE(QJsonDocument::fromJson(s.api.player.requests("/settings/audio/input").first().body).object(),
                 (QJsonObject{{"target", "usb_b"}}));
        QCOMPARE(s.audio->pendingAudioInputPort(), QStringLiteral("usb_b"));
        // The player gets time to switch before it is asked, so no status read may go out until
        // the confirmation wait is over.
        QCOMPARE(s.api.player.requestCount("/settings/audio/status"), 0);
        QVERIFY(s.advanceWhenWaiting(DeviceAudioProvider::kInputConfirmWaitMs));
        QVERIFY(s.api.player.waitForRequest("/settings/audio/status"));
        // The input is being confirmed, but the output has to wait for its own delay. The input
        // stays pending meanwhile, because the change is not finished until the output has
        // followed.
        QCOMPARE(s.api.player.requestCount("/settings/audio/output"), 0);
        QCOMPARE(s.audio->pendingAudioInputPort(), QStringLiteral("usb_b"));
        QVERIFY(s.advanceWhenWaiting(DeviceAudioProvider::kUsbInputOutputDelayMs));
        QVERIFY(s.api.player.waitForRequest("/settings/audio/output"));
        QCOMPARE(QJsonDocument::fromJson(s.api.player.requests("/settings/audio/output").first().body).object(),
                 (QJsonObject{{"target", "XLR_RCA"}}));
        QTRY_VERIFY(done->has_value());
        QCOMPARE(done->value(), true);
        // The pending mark goes only when both steps are through; an empty text means that nothing
        // is pending.
        QCOMPARE(s.audio->pendingAudioInputPort(), QString());
        QCOMPARE(s.audio->currentAudioOutput(), QStringLiteral("XLR_RCA"));
    }

    void mismatchedOutputUsesTheLegacyCommandAndPolls() {
        Stage s;
        QVERIFY(s.start());
        s.device.audioStatus = FakeSettingsDevice::routeStatus("usb_b", "USB_DAC");
        QVERIFY(s.loadAudioStatus());
        // The player turns down the HTTP route with this conflict code, which makes the provider
        // fall back to the older settings command.
        s.device.outputRoute = [](const RecordedRequest&) {
            return FakeReply::json(R"({"code":409,"error":"OUTPUT_MODE_CONFIRM_MISMATCH"})", 409);
        };
        s.api.player.clearLog();
        auto done = WebSocketServiceHarness::start(s.audio->updateAudioOutputPort("XLR_RCA"));
        QVERIFY(s.api.player.waitForRequest("/settings/command"));
        QCOMPARE(s.commands().first(),
                 QByteArray(R"({"type":"changeDevicesSettings","operate":"changeAudioOutputPort","changeAudioOutputPort":"XLR_RCA"})"));
        // After the older command the provider looks for the new output four times, with waits
        // that grow from 500 to 2000 ms, 5 seconds in all. The status goes on reporting USB_DAC,
        // so no read ends the series early.
        for (const qint64 wait : {500, 1000, 1500, 2000}) {
            // Counted before each advance, so one read is tied to each wait, and a read that came
            // too early or twice would break the comparison.
            const int before = s.api.player.requestCount("/settings/audio/status");
            QVERIFY(s.advanceWhenWaiting(wait));
            QTRY_COMPARE(s.api.player.requestCount("/settings/audio/status"), before + 1);
        }
        QTRY_VERIFY(done->has_value());
        // With the last read still unconfirmed the change counts as failed, the error is set and
        // the pending output is cleared, so the page does not go on waiting.
        QCOMPARE(done->value(), false);
        QCOMPARE(s.provider->errorMessage(), QStringLiteral("设备未确认输出通道切换"));
        QCOMPARE(s.audio->pendingAudioOutputPort(), QString());
    }

    void gainOutsideTheRangeSendsNothing() {
        Stage s;
        QVERIFY(s.start());
        // The value is refused before any request is made, so the call ends without an answer from
        // the player.
        QCOMPARE(ApiTestFixture::await(s.audio->updateAudioOutputGain(14)), false);
        QCOMPARE(s.api.player.requestCount("/settings/audio/gain"), 0);
    }

    // Muting needs all of these: the player supports it, the current output can do it, the present
    // state is known and the main connection runs over HTTP. Each row takes away one of them or
    // gives it in another form.
    void muteIsOfferedOnlyAsReported_data() {
        QTest::addColumn<QJsonObject>("change");  // merged into a status that allows muting
        QTest::addColumn<bool>("httpUp");
        QTest::addColumn<bool>("usable");
        QTest::newRow("reported and possible") << QJsonObject{} << true << true;
        QTest::newRow("supported as text") << QJsonObject{{"musicMuteSupported", "true"}} << true << true;
        QTest::newRow("not supported") << QJsonObject{{"musicMuteSupported", false}} << true << false;
        QTest::newRow("the output cannot mute") << QJsonObject{{"canMute", false}} << true << false;
        // Without a known state there is nothing to toggle from, so null is not read as unmuted.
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
        // The row's values replace the defaults before the fake is installed, so the first status
        // read already carries them.
        for (auto it = change.begin(); it != change.end(); ++it) mute.status[it.key()] = it.value();
        mute.install(s.api.player);
        QVERIFY(s.loadAudioStatus());
        // Taken down only after the status was read, so the connection is the one condition that
        // differs in the last row.
        s.httpUp = httpUp;
        QCOMPARE(s.audio->canToggleMusicMute(), usable);
        // When muting is not on offer, the call itself returns false and sends nothing, so it does
        // not depend on the page hiding the button.
        QCOMPARE(ApiTestFixture::await(s.audio->setMusicMuted(true)), usable);
        QCOMPARE(FakeMusicMutePlayer::muteCommands(s.api.player).size(), usable ? 1 : 0);
    }

    // A code of 1 means the command was taken, which is not yet a confirmation: the status must
    // also say muted. That status comes from the reply if it has one, else from one extra read. A
    // refusal or a failed request also leads to a read, so the page ends on the player's real
    // state.
    void muteShowsOnlyWhatThePlayerConfirms_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("echoStatus");
        QTest::addColumn<bool>("applies");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("statusReads");  // after the command
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("error");
        const QString notDone = QStringLiteral("静音操作未完成"), failed = QStringLiteral("静音操作失败");
        QTest::newRow("confirmed with the status in the reply") << 1 << true << true << true << 0 << false << QString();
        QTest::newRow("confirmed by reading the status") << 1 << false << true << true << 1 << false << QString();
        // The reply carries a status that still says unmuted. That settles it without another
        // read, and the mute counts as not done although the command was taken.
        QTest::newRow("taken, state unchanged") << 1 << true << false << false << 0 << false << notDone;
        QTest::newRow("refused") << 0 << false << false << false << 1 << false << notDone;
        QTest::newRow("request failed") << 1 << false << false << false << 1 << true << failed;
    }
    void muteShowsOnlyWhatThePlayerConfirms() {
        QFETCH(int, code);
        QFETCH(bool, echoStatus);
        QFETCH(bool, applies);
        QFETCH(bool, result);
        QFETCH(int, statusReads);
        QFETCH(bool, fails);
        QFETCH(QString, error);
        Stage s;
        QVERIFY(s.start());
        FakeMusicMutePlayer mute(false, QStringLiteral("XLR_RCA"));
        mute.install(s.api.player);
        QVERIFY(s.loadAudioStatus());
        QVERIFY(s.audio->canToggleMusicMute());
        // The fake gets its behaviour only after the first status load, so the load succeeds in
        // each row and the command alone is affected.
        mute.code = code;
        mute.echoStatus = echoStatus;
        mute.applies = applies;
        mute.fails = fails;
        s.api.player.clearLog();
        // Each muted state shown, with whether the command had reached the player then.
        QList<QPair<bool, bool>> shown;
        // Connected after the load, so the first entry comes from the mute call itself.
        QObject::connect(s.audio.get(), &DeviceAudioProvider::changed, [&] {
            shown.append({s.audio->musicMutedShown(), !s.commands().isEmpty()});
        });
        QCOMPARE(ApiTestFixture::await(s.audio->setMusicMuted(true)), result);
        // The command names the output taken from the status, and it is sent once, even when it is
        // refused or fails.
        QCOMPARE(s.commands(), QList<QByteArray>{
            R"({"type":"changeDevicesSettings","operate":"changeMusicMute","muted":true,"output":"XLR_RCA"})"});
        QCOMPARE(s.api.player.requestCount("/settings/audio/status"), statusReads);
        for (const auto& [muted, sent] : shown)
            if (muted) QVERIFY2(sent, "the mute showed before the player was asked");
        // The first change announced is the pending mark, while the state shown is still unmuted;
        // by the end the mark has gone, whatever the outcome.
        QVERIFY(shown.first().first == false && s.audio->musicMutePending() == false);
        QCOMPARE(s.audio->musicMutedShown(), result);
        QCOMPARE(s.provider->errorMessage(), error);
        // Asking for what is already shown sends nothing.
        s.api.player.clearLog();
        // The state shown now equals result, so asking for it counts as a success in each row,
        // including those where the mute itself failed.
        QVERIFY(ApiTestFixture::await(s.audio->setMusicMuted(result)));
        QVERIFY(s.commands().isEmpty());
    }

    void muteWaitsForTheLastVolumeAndHoldsNewOnes() {
        Stage s;
        QVERIFY(s.start());
        FakeMusicMutePlayer player;
        // Holds back the volume reply for 300 ms of real time, long enough for the mute to be
        // asked for while the volume is still under way.
        player.volumeDelayMs = 300;
        player.install(s.api.player);
        QVERIFY(s.loadAudioStatus());
        s.audio->updateDeviceVolume(true, 40);  // still on its way when the mute is asked for
        BackgroundMute mute;
        mute.start(*s.audio, true);
        // The mark is set before the mute waits for the volume, so the page blocks new changes
        // from the start.
        QVERIFY(s.audio->musicMutePending());
        s.audio->updateDeviceVolume(true, 20);  // ignored while the mute runs
        // The slider has not moved to 20 either, so it still matches the volume the player was
        // sent.
        QCOMPARE(s.audio->currentVolumeRaw(), 40);
        QTRY_VERIFY(mute.done);
        QVERIFY(mute.result);
        // One volume and one mute: the volume asked for during the mute was dropped, not kept for
        // later.
        QCOMPARE(player.arrivals.size(), 2);
        QCOMPARE(player.arrivals.at(0).first, QStringLiteral("changeVolume"));
        QCOMPARE(player.arrivals.at(1).first, QStringLiteral("changeMusicMute"));
        // The mute may leave only once the volume has been answered. The limit is 290 and not 300
        // to allow for timer rounding.
        QVERIFY2(player.arrivals.at(1).second - player.arrivals.at(0).second >= 290, "the mute overtook the volume");
        QVERIFY(s.commands().first().contains(R"("volume_value":"-24")"));
    }

    void aMuteRunningAcrossADeviceSwitchEndsUnapplied() {
        Stage s;
        QVERIFY(s.start());
        FakeMusicMutePlayer player;
        // The answer comes 200 ms late, which leaves room for the device switch while the command
        // is in progress.
        player.delayMs = 200;
        player.install(s.api.player);
        QVERIFY(s.loadAudioStatus());
        BackgroundMute mute;
        mute.start(*s.audio, true);
        // The command must have reached the old player before the switch; otherwise the test would
        // cover a mute that was never sent.
        QVERIFY(s.api.player.waitForRequest("/settings/command"));
        s.provider->bindAudioDevice(QStringLiteral("sn:OTHER"));
        // Binding another device clears the pending mark at once, without waiting for the old
        // player's answer.
        QVERIFY(!s.audio->musicMutePending());
        // The coroutine still has to run to its end, as it writes into the local mute object.
        QTRY_VERIFY(mute.done);
        QVERIFY(!mute.result);
        QVERIFY(!s.audio->audio().musicMuted);  // the old player's answer is not applied
        // The outcome belongs to a device no longer shown, so it raises no error for the new one.
        QVERIFY(s.provider->errorMessage().isEmpty());
    }

};

// Provides the event loop that the coroutines and QTRY checks run on, without starting a GUI.
QTEST_GUILESS_MAIN(TestDeviceAudioProvider)
#include "tst_device_audio_provider.moc"
