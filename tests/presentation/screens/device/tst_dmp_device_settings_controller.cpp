/*
 * Tests the rows, commands and refresh timing of the device settings page's controller.
 * DmpSettingsStage runs the real providers against a fake player over HTTP; answers flow from the
 * player through the providers into rows, which the tests read by id, and changes flow back as
 * commands in the player's log. Timers hang on the fixture's clock and are advanced by hand, while
 * requests take real time and are awaited. The value texts and the refresh rule are static
 * functions, tested as tables.
 */
#include "api_test_fixture.h"
#include "data/services/device_api/device_settings_api.h"
#include "domain/settings/player_settings_texts.h"
#include "fake_settings_device.h"
#include "presentation/screens/device/dmp_device_settings_controller.h"
#include "providers/device_audio_provider.h"
#include "providers/device_output_switches_provider.h"
#include "providers/device_settings_provider.h"
#include "providers/pcm_upsampling_provider.h"
#include "web_socket_service_harness.h"
#include <QSignalSpy>
#include <QTest>

using Text = PlayerSettingsTexts::Text;
// Lets Text travel in a QVariant, as the data columns need. The macro has to stand outside any
// namespace and before the first use.
Q_DECLARE_METATYPE(Text)

namespace {
struct DmpSettingsStage {
    // The last three providers hold a reference to the settings provider, and the controller is
    // given pointers to all four. Declared in this order, the controller is destroyed first and
    // the settings provider after those that refer to it.
    ApiTestFixture api;
    FakeSettingsDevice device;
    WebSocketServiceHarness ws;
    std::unique_ptr<DeviceSettingsProvider> provider;
    std::unique_ptr<DeviceAudioProvider> audio;
    std::unique_ptr<DeviceOutputSwitchesProvider> switches;
    std::unique_ptr<PcmUpsamplingProvider> upsampling;
    DmpDeviceSettingsController controller{api.clock};

    // The fixture has to be running before its clients are used to build the providers, so a
    // failed start returns at once. Settings are not read here: a test can first see the defaults,
    // or script the fake, and then call load.
    bool start() {
        if (!api.start()) return false;
        device.install(api.player);
        provider = std::make_unique<DeviceSettingsProvider>(DeviceSettingsProvider::Services{
            *api.clients->deviceSettings, *api.api, ws.service, api.clock});
        // Tells the provider that its HTTP connection is there, so no connection has to be set up
        // in the test.
        provider->setHttpMainConnectionChecker([] { return true; });
        audio = std::make_unique<DeviceAudioProvider>(DeviceAudioProvider::Services{*provider, ws.service, api.clock});
        switches = std::make_unique<DeviceOutputSwitchesProvider>(*provider);
        upsampling = std::make_unique<PcmUpsamplingProvider>(*provider);
        // Results count for the bound player. A test that binds another one halfway uses this to
        // show that late answers are dropped.
        provider->bindAudioDevice(QStringLiteral("sn:SN-1"));
        controller.setSettings(provider.get());
        controller.setAudio(audio.get());
        controller.setSwitches(switches.get());
        controller.setUpsampling(upsampling.get());
        return true;
    }
    bool load() { return ApiTestFixture::await(provider->requestDeviceSettings()); }
    // An unknown id gives an empty map, whose values read as false or an empty text. Checks for
    // those values therefore do not prove that a row exists.
    QVariantMap row(const char* id) const { return controller.rows().value(id).toMap(); }
    int statusReads() const { return api.player.requestCount(QStringLiteral("/settings/audio/status")); }
};
}  // namespace

class TestDmpDeviceSettingsController : public QObject {
    Q_OBJECT
private slots:
    void valueTexts_data() {
        // Both columns hold finished Text values: the function under test runs while the table is
        // being built, and the test compares. Text::plain is shown as it is, Text::key names a
        // text to be translated.
        QTest::addColumn<Text>("actual");
        QTest::addColumn<Text>("expected");
        // The second argument picks the form: 1 gives a volume number, 0 decibels. A limit of 14
        // is shown as 50, which agrees with 64 - 14, or as -14dB.
        QTest::newRow("limit 14, integer") << PlayerSettingsTexts::maxVolume(QStringLiteral("14"), 1) << Text::plain("50");
        QTest::newRow("limit 14, dB") << PlayerSettingsTexts::maxVolume(QStringLiteral("14"), 0) << Text::plain("-14dB");
        // The sign does not matter: 14 and -14 both mean 14 dB below full volume.
        QTest::newRow("limit -14, dB") << PlayerSettingsTexts::maxVolume(QStringLiteral("-14"), 0) << Text::plain("-14dB");
        // 70 lies beyond the range and is held at 64, so the text is -64dB.
        QTest::newRow("limit 70 clamps") << PlayerSettingsTexts::maxVolume(QStringLiteral("70"), 0) << Text::plain("-64dB");
        // A limit that is no number is shown as it came; a missing one, in the next row, gives an
        // empty text.
        QTest::newRow("limit not a number") << PlayerSettingsTexts::maxVolume(QStringLiteral("max"), 0) << Text::plain("max");
        QTest::newRow("no limit") << PlayerSettingsTexts::maxVolume(std::nullopt, 1) << Text::plain("");
        QTest::newRow("44.1 kHz") << PlayerSettingsTexts::sampleRate(QStringLiteral("PCM_44100")) << Text::plain("44.1kHz");
        QTest::newRow("48 kHz") << PlayerSettingsTexts::sampleRate(QStringLiteral("PCM_48000")) << Text::plain("48kHz");
        QTest::newRow("other rate text") << PlayerSettingsTexts::sampleRate(QStringLiteral("DSD64")) << Text::plain("DSD64");
        // The time is in milliseconds: 45000 is 45 s, which has no text of its own and becomes
        // unknown, while 3600000 is one hour.
        QTest::newRow("standby 45 s") << PlayerSettingsTexts::standbyTime(45000) << Text::key("unknown");
        QTest::newRow("standby 1 h") << PlayerSettingsTexts::standbyTime(3600000) << Text::key("time1Hour");
        QTest::newRow("screensaver 7") << PlayerSettingsTexts::screensaverStyle(7) << Text::key("screensaverStyleWarmGlow");
        QTest::newRow("upsampling factor 4") << PlayerSettingsTexts::upsamplingValue(QStringLiteral("pcm"), 4) << Text::plain("4×");
        QTest::newRow("otg USB") << PlayerSettingsTexts::otgMode("USB") << Text::plain("Device");
        QTest::newRow("otg none") << PlayerSettingsTexts::otgMode("") << Text::plain("OTG");
        QTest::newRow("date") << PlayerSettingsTexts::deviceDate("2026.3.7") << Text::plain("2026-03-07");
        // The form is right but February has no 30th, so the text is left alone rather than turned
        // into another day.
        QTest::newRow("date not a day, as sent") << PlayerSettingsTexts::deviceDate("2026.2.30") << Text::plain("2026.2.30");
        // This form is not rewritten, but the blanks around it are removed.
        QTest::newRow("date another form, as sent") << PlayerSettingsTexts::deviceDate(" 2026-03-07 ") << Text::plain("2026-03-07");
        QTest::newRow("date unknown") << PlayerSettingsTexts::deviceDate("未知") << Text::key("unknown");
        QTest::newRow("date missing") << PlayerSettingsTexts::deviceDate("") << Text::key("unknown");
        // The hour is padded to two digits and the seconds are dropped.
        QTest::newRow("time with seconds") << PlayerSettingsTexts::deviceTime("9:05:12") << Text::plain("09:05");
        // There is no hour 25, so the text stays as sent.
        QTest::newRow("time not a time, as sent") << PlayerSettingsTexts::deviceTime("25:10") << Text::plain("25:10");
        QTest::newRow("time unknown") << PlayerSettingsTexts::deviceTime("未知") << Text::key("unknown");
    }
    void valueTexts() {
        QFETCH(Text, actual);
        QFETCH(Text, expected);
        QCOMPARE(actual, expected);
    }

    // No settings are loaded here, so each value is what the controller shows before the player
    // has answered.
    void rowsWithoutSettingsShowTheDefaults() {
        DmpSettingsStage s;
        QVERIFY(s.start());
        s.controller.setDeviceName(QStringLiteral("Living Room"));
        QCOMPARE(s.controller.title(), QStringLiteral("Living Room"));
        QCOMPARE(s.row("jumpWithPlay").value("checked").toBool(), true);
        QCOMPARE(s.row("rememberPlay").value("checked").toBool(), false);
        QCOMPARE(s.row("playlistCount").value("value").toString(), QStringLiteral("1000"));
        QCOMPARE(s.row("brightness").value("value").toString(), QStringLiteral("80"));
        QCOMPARE(s.row("standby").value("value").toString(), QStringLiteral("unknown"));
        QCOMPARE(s.row("hdmi").value("enabled").toBool(), false);
        QCOMPARE(s.row("ambientLight").value("visible").toBool(), false);
        QCOMPARE(s.row("date").value("enabled").toBool(), true);
        QCOMPARE(s.row("otg").value("value").toString(), QStringLiteral("OTG"));
        QCOMPARE(s.row("maxVolume").value("enabled").toBool(), false);  // lock reason unknown
    }

    // The date and time rows show what the player says its clock reads.
    void dateAndTimeRowsShowThePlayersClock() {
        DmpSettingsStage s;
        // Set before load, as the fake player answers with what it holds when it is asked.
        s.device.info.data.common.dataNow = QStringLiteral("2026.12.19");
        s.device.info.data.common.timeNow = QStringLiteral("16:53:08");
        QVERIFY(s.start());
        QVERIFY(s.load());
        QCOMPARE(s.row("date").value("value").toString(), QStringLiteral("2026-12-19"));
        QCOMPARE(s.row("time").value("value").toString(), QStringLiteral("16:53"));
    }

    void outputSwitchRowsFollowTheDevice_data() {
        QTest::addColumn<QJsonObject>("audio");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("checked");
        // The state says on, but support is not reported, so the row stays hidden and disabled;
        // checked still follows the state.
        QTest::newRow("not supported") << QJsonObject{{"relay_mute_enabled", true}} << false << false << true;
        // The text "true" is not taken for a boolean. The switch is supported and so visible, but
        // its state is not known: it is disabled and unchecked.
        QTest::newRow("state as text") << QJsonObject{{"relay_mute_supported", true}, {"relay_mute_enabled", "true"}}
                                       << true << false << false;
        QTest::newRow("on") << QJsonObject{{"relay_mute_supported", true}, {"relay_mute_enabled", true}} << true << true << true;
    }
    void outputSwitchRowsFollowTheDevice() {
        QFETCH(QJsonObject, audio);
        QFETCH(bool, visible);
        QFETCH(bool, enabled);
        QFETCH(bool, checked);
        DmpSettingsStage s;
        QVERIFY(s.start());
        s.device.info.code = 1;
        s.device.audioExtras = audio;
        s.controller.tick();  // a full round reads both switches, in one settings read
        // Neither switch needs to be loading before the round begins, so the request count is what
        // shows that it has started. Exactly 1 also proves that both switches share one read.
        QTRY_VERIFY(s.api.player.requestCount(QStringLiteral("/settings/get_info")) == 1 && !s.switches->relayMute().loading
                    && !s.switches->mqaUnfold().loading);
        QCOMPARE(s.row("relayMute").value("visible").toBool(), visible);
        QCOMPARE(s.row("relayMute").value("enabled").toBool(), enabled);
        QCOMPARE(s.row("relayMute").value("checked").toBool(), checked);
        // No row of the table reports support for this switch, so it has to stay hidden
        // throughout.
        QCOMPARE(s.row("mqaUnfold").value("visible").toBool(), false);
    }

    void anUnconfirmedSwitchShowsItsFailureOnce() {
        DmpSettingsStage s;
        QVERIFY(s.start());
        s.device.info.code = 1;
        s.device.audioExtras = {{"relay_mute_supported", true}, {"relay_mute_enabled", false},
                                {"mqa_unfold_supported", true}, {"mqa_unfold_enabled", false}};
        // Both switches are read first, so that they are known to be supported and off before they
        // are changed.
        QVERIFY(ApiTestFixture::await(s.switches->refreshRelayMuteSettings()));
        QVERIFY(ApiTestFixture::await(s.switches->refreshMqaUnfoldSettings()));
        // From here on the player takes the command but keeps the old state, so the change is
        // never confirmed.
        s.device.applySwitchWrites = false;
        QSignalSpy failures(&s.controller, &DmpDeviceSettingsController::switchFailed);
        s.controller.setSwitch("relayMute", true);
        // The row is busy at once but does not show the new state ahead of the player's
        // confirmation.
        QVERIFY(s.row("relayMute").value("busy").toBool());
        QCOMPARE(s.row("relayMute").value("checked").toBool(), false);
        QTRY_COMPARE(failures.size(), 1);
        QCOMPARE(failures.at(0).at(0).toString(), QStringLiteral("operationFailedRetry"));
        QVERIFY(!s.row("relayMute").value("busy").toBool());
        s.controller.setSwitch("mqaUnfold", true);
        QTRY_COMPARE(failures.size(), 2);
        // The two switches have different failure texts, so the message tells which one did not
        // change.
        QCOMPARE(failures.at(1).at(0).toString(), QStringLiteral("mqaUnfoldUpdateFailed"));
        // A failure that belongs to a player no longer bound shows nothing.
        s.controller.setSwitch("relayMute", true);
        // Bound to another player while the change is still under way, so the failure comes back
        // to a player that is no longer shown.
        s.provider->bindAudioDevice(QStringLiteral("sn:OTHER"));
        QVERIFY(s.api.player.waitForRequest("/settings/command"));
        QTRY_COMPARE(s.api.openRequests(), 0);  // its answer has been taken
        // Still the two failures from before; the third change ended without a message.
        QCOMPARE(failures.size(), 2);
    }

    void upsamplingRowShowsTheDeviceSetting() {
        DmpSettingsStage s;
        QVERIFY(s.start());
        // Before the first read the value is empty and the description is the general one.
        QCOMPARE(s.row("upsampling").value("value").toString(), QString());
        QCOMPARE(s.row("upsampling").value("description").toString(), QStringLiteral("pcmUpsamplingSettingsDescription"));
        s.device.upsampling = {{"mode", "pcm"}, {"factor", 4}, {"algorithm", "kaiser"}};
        // Starting the controller reads the upsampling setting along with the rest.
        s.controller.start();
        QTRY_COMPARE(s.row("upsampling").value("value").toString(), QStringLiteral("4×"));
        s.device.upsampling = {{"mode", "bypass"}, {"factor", 1}, {"algorithm", "kaiser"}};
        // Refreshed through the provider, not the controller: the row has to follow a change from
        // there too.
        QVERIFY(ApiTestFixture::await(s.upsampling->refresh()));
        QCOMPARE(s.row("upsampling").value("value").toString(), QStringLiteral("pcmUpsamplingBypass"));
        QCOMPARE(s.row("upsampling").value("description").toString(), QStringLiteral("pcmUpsamplingBypassSummary"));
    }

    void playlistSheetRules() {
        DmpSettingsStage s;
        QVERIFY(s.start());
        // 300 is below the smallest count the sheet offers, so the sheet opens at 500.
        s.device.info.data.audio.playListMaxNum = QStringLiteral("300");
        QVERIFY(s.load());
        QCOMPARE(s.controller.playlistInitialCount(), 500);
        // 7000 is held at the upper limit of 5000. The 20 digits of the next line do not fit a
        // 64-bit integer and still end at 5000, not in an error or a wrapped number.
        QCOMPARE(s.controller.submitPlaylistText(QStringLiteral("7000"), 500), 5000);
        QCOMPARE(s.controller.submitPlaylistText(QStringLiteral("99999999999999999999"), 500), 5000);
        // With no text entered, the current count given as the second argument is kept.
        QCOMPARE(s.controller.submitPlaylistText(QString(), 1500), 1500);
        // A step is 500 from the current count, with no rounding to a multiple: 1234 + 500 = 1734.
        // Going down from 700 would give 200, which is held at 500.
        QCOMPARE(s.controller.stepPlaylist(1234, 1), 1734);
        QCOMPARE(s.controller.stepPlaylist(700, -1), 500);
        QVERIFY(s.api.player.waitForRequest("/settings/command"));
        // Each of the five calls above sends a command, the one with the empty text included.
        QTRY_COMPARE(FakeSettingsDevice::commandBodies(s.api.player).size(), 5);
        // Compares the exact body, so the count must go out as a JSON number, not as text.
        QVERIFY(FakeSettingsDevice::commandBodies(s.api.player).contains(
            R"({"type":"changeDevicesSettings","operate":"playListMaxNum","playListMaxNum":5000})"));
    }

    void fixedRatesAndTheirCommand() {
        // The choices depend on the highest rate: up to 192000 both rate families are listed in
        // ascending order, while for 384000 the entry after 44100 is 88200, with no 48000 between.
        QCOMPARE(DmpDeviceSettingsController::availableSampleRates("PCM_192000"),
                 (QStringList{"PCM_44100", "PCM_48000", "PCM_88200", "PCM_96000", "PCM_176400", "PCM_192000"}));
        QCOMPARE(DmpDeviceSettingsController::availableSampleRates("PCM_384000").first(), QStringLiteral("PCM_44100"));
        QCOMPARE(DmpDeviceSettingsController::availableSampleRates("PCM_384000").at(1), QStringLiteral("PCM_88200"));
        DmpSettingsStage s;
        QVERIFY(s.start());
        QVERIFY(s.load());
        // Empties the log after loading, so that the counts below start with the command.
        s.api.player.clearLog();
        // 5 is the zero-based place of PCM_192000 in the six-entry list above.
        s.controller.chooseOption("fixedSampleRate", 5, "PCM_192000");
        QVERIFY(s.api.player.waitForRequest("/settings/command"));
        // The command is not followed by a read straight away. The settings are read again only
        // when the controller's delay has passed on the fixture's clock, which gives the player
        // time to change over.
        QCOMPARE(s.api.player.requestCount("/settings/get_info"), 0);
        s.api.clock.advance(DmpDeviceSettingsController::kAfterFixSamplingMs);
        QVERIFY(s.api.player.waitForRequest("/settings/get_info"));
    }

    // The round is passed as an int, so the enum needs no registration as a column type.
    void refreshRounds_data() {
        QTest::addColumn<bool>("foreground");
        QTest::addColumn<bool>("onTop");
        QTest::addColumn<bool>("maxVolumeSheet");
        QTest::addColumn<int>("round");
        using R = DmpDeviceSettingsController::RefreshRound;
        // A page on top gets the full round. Under an open sheet nothing is read, except for the
        // maximum volume sheet, which needs the audio status. In the background nothing is read
        // even if the page is on top.
        QTest::newRow("on top") << true << true << false << int(R::full);
        QTest::newRow("option sheet open") << true << false << false << int(R::none);
        QTest::newRow("max volume sheet") << true << false << true << int(R::audioStatusOnly);
        QTest::newRow("background") << false << true << false << int(R::none);
    }
    void refreshRounds() {
        QFETCH(bool, foreground);
        QFETCH(bool, onTop);
        QFETCH(bool, maxVolumeSheet);
        QFETCH(int, round);
        QCOMPARE(int(DmpDeviceSettingsController::refreshRound(foreground, onTop, maxVolumeSheet)), round);
    }

    void ticksPauseInTheBackgroundAndResumeWithOneRound() {
        DmpSettingsStage s;
        QVERIFY(s.start());
        s.controller.start();
        // The shared read and the volume information read.
        QTRY_COMPARE(s.statusReads(), 2);
        // The baseline for the checks below, taken once the reads of the start have been counted.
        const int afterStart = s.statusReads();
        s.controller.setInForeground(false);
        // Three intervals pass in the background, in which a running timer would have caused
        // further reads.
        s.api.clock.advance(3 * DmpDeviceSettingsController::kRefreshIntervalMs);
        // On a busy machine the start's round may still be finishing once its requests are
        // answered, which the count of open requests does not show: a pause, as nothing is to come.
        QTest::qWait(100);
        QCOMPARE(s.statusReads(), afterStart);
        s.controller.setInForeground(true);
        // Coming back causes one round at once, without the clock being moved; the three missed
        // rounds are not made up for.
        QTRY_COMPARE(s.statusReads(), afterStart + 1);
        s.controller.setScreenOnTop(false);  // an option sheet is open
        // A full interval passes under the sheet. The count staying the same shows that the page
        // being covered pauses the rounds just as the background does.
        s.api.clock.advance(DmpDeviceSettingsController::kRefreshIntervalMs);
        QTest::qWait(100);
        QCOMPARE(s.statusReads(), afterStart + 1);
    }
};

// The controller is tested without a window, so a core application is enough.
QTEST_GUILESS_MAIN(TestDmpDeviceSettingsController)
#include "tst_dmp_device_settings_controller.moc"
