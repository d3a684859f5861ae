/*
 * Checks how device settings travel between provider and player: HTTP first, the WebSocket as
 * fallback or as the only road, and nothing at all when both are down. The stage joins the
 * providers to a scripted player whose answers, HTTP availability and clock each test controls.
 * Tests load the settings, clear the player's log, act, and then look at the requests and frames
 * that arrived. Binding another device key is covered too: it must drop late replies and whatever
 * the related providers had cached.
 */
#include "core/async/async_latch.h"
#include "device_settings_stage.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace {
using Stage = DeviceSettingsStage;
const QString kKey = DeviceSettingsStage::kKey;

// The URL is taken by value because a coroutine may suspend and resume after the caller's
// temporary is gone. The service is held by reference and must outlive the task.
QCoro::Task<bool> openLink(WebSocketService& ws, QUrl url) { co_return co_await ws.connect(url.toString()); }
// A link whose handshake never ends.
QCoro::Task<bool> linkNeverOpens(std::shared_ptr<AsyncLatch> never, Clock& clock) {
    // The latch is shared, so the suspended coroutine keeps it alive itself. The wait ends only
    // when a test opens the latch, and even then the link is reported as not open.
    co_await AsyncLatch::wait(never, clock, -1);
    co_return false;
}
}  // namespace

class TestDeviceSettingsProvider : public QObject {
    Q_OBJECT
private slots:
    // Compares whole command bodies byte for byte, so key order and number formatting count as
    // well as the values.
    void commandsAreSentByteExact() {
        Stage s;
        QVERIFY(s.start());
        // Starts from a mode other than the one asked for, as asking for the current one sends
        // nothing.
        s.device.info.data.common.otgmode = QStringLiteral("Host");
        QVERIFY(s.loadSettings());
        struct Case {
            const char* name;
            std::function<void(DeviceSettingsProvider&)> act;
            QByteArray body;
        };
        // Each case has an input that is changed on its way out: "Device" becomes "USB", display
        // mode 2 becomes 0, and blanks around the zone id and the meter name are trimmed, the
        // latter also being lower-cased.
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
        };
        for (const Case& c : cases) {
            // Clearing per case makes the first logged command the one this case caused.
            s.api.player.clearLog();
            c.act(*s.provider);
            QVERIFY2(s.api.player.waitForRequest("/settings/command"), c.name);
            // value(0) yields an empty body when nothing was logged, so a missing command fails
            // the comparison instead of reading past the list.
            QCOMPARE(s.commands().value(0), c.body);
        }
        // The cached OTG mode keeps "Device", so asking again sends nothing.
        QCOMPARE(s.provider->settings()->data.common.otgmode, QStringLiteral("Device"));
        s.api.player.clearLog();
        s.provider->updateOtgMode("Device");
        // Lets pending work finish before the empty log is trusted; checked at once, a command
        // still on its way would be missed.
        QVERIFY(s.settle());
        QVERIFY(s.commands().isEmpty());
    }

    void refusedHttpFallsBackToOneWebSocketFrame() {
        Stage s;
        // Starts with the WebSocket link already up, so the fallback needs no link on demand.
        QVERIFY(s.start(true));
        QVERIFY(s.loadSettings());
        s.device.acceptCommands = false;
        s.provider->updateJumpWithPlay(true);
        QVERIFY(s.api.player.waitForFrame([](const QString& f) { return f.contains(u"changeJumpWithPlay"); }));
        QCOMPARE(s.settingsFrames(),
                 QStringList{R"({"type":"changeDevicesSettings","operate":"changeJumpWithPlay","changeJumpWithPlay":true})"});
        // The refused HTTP command is not retried: one request, then one frame with the same body.
        QCOMPARE(s.commands().size(), 1);
    }

    // A message with no HTTP form opens the closed link, sends one frame and
    // lets the link go unless another holder asked for it first; a link that
    // does not come up within the budget gets nothing.
    void realtimeOnlyMessagesOpenTheLinkOnDemand_data() {
        // linkComesUp chooses which opener the provider gets; heldBefore is what it hears when it
        // asks whether someone already holds the link.
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("linkComesUp");
        QTest::addColumn<bool>("heldBefore");
        QTest::newRow("close") << "close" << true << false;
        QTest::newRow("factory reset") << "restoreFactory" << true << false;
        QTest::newRow("held link is left to its holder") << "close" << true << true;
        QTest::newRow("budget runs out: close") << "close" << false << false;
        QTest::newRow("budget runs out: factory reset") << "restoreFactory" << false << false;
    }
    void realtimeOnlyMessagesOpenTheLinkOnDemand() {
        QFETCH(QString, type);
        QFETCH(bool, linkComesUp);
        QFETCH(bool, heldBefore);
        Stage s;
        QVERIFY(s.start());
        QVERIFY(s.loadSettings());
        // Created for every row, but waited on only where the link is to stay down.
        const auto never = AsyncLatch::create();
        QStringList opened;
        int released = 0;
        // The three callbacks are, in order: is the link already held, open it for a reason, and
        // let it go. The test counts the last two to see that they are paired.
        s.provider->setRealtimeLinkOnDemand(DeviceSettingsProvider::RealtimeLinkOnDemand{
            [&] { return heldBefore; },
            [&](QString reason) {
                opened << reason;
                return linkComesUp ? openLink(s.ws.service, s.api.player.webSocketUrl())
                                   : linkNeverOpens(never, s.ws.clock);
            },
            [&](const QString&) {
                ++released;
                // Letting go really closes the socket.
                s.ws.service.disconnect();
            }});
        QSignalSpy reset(s.provider.get(), &DeviceSettingsProvider::restoreFactoryFinished);
        const auto framesOfType = [&] {
            int n = 0;
            // Compares the whole parsed object, so a frame with the right type but an extra key is
            // not counted.
            for (const QString& f : s.api.player.framesReceived())
                if (QJsonDocument::fromJson(f.toUtf8()).object() == QJsonObject{{"type", type}}) ++n;
            return n;
        };
        s.api.player.clearLog();
        if (type == u"close") s.provider->sendCloseCommand();
        else s.provider->restoreFactory();
        // Checked without waiting: the provider asks for the link within the call itself, whether
        // or not it will come up, and even when another holder has it.
        QCOMPARE(opened.size(), 1);
        if (linkComesUp) {
            QTRY_COMPARE(framesOfType(), 1);
            // A link that was held before is not released here, since closing it would cut off its
            // other holder.
            QTRY_COMPARE(released, heldBefore ? 0 : 1);
            QVERIFY(s.provider->errorMessage().isEmpty());
        } else {
            // The budget runs on the stage's clock, so the timeout is reached by moving that clock
            // rather than by real waiting.
            QVERIFY(s.advanceWhenWaiting(DeviceSettingsProvider::kRealtimeLinkBudgetMs));
            // A failed opening is released too, otherwise the request for the link would stay in
            // force.
            QTRY_COMPARE(released, 1);
            QCOMPARE(s.provider->errorMessage(), QStringLiteral("WebSocket未连接，无法发送设置查询指令"));
            // Gives a late frame time to show up before the count of 0 is taken.
            QVERIFY(s.settle());
            QCOMPARE(framesOfType(), 0);
        }
        QVERIFY(s.commands().isEmpty());  // no HTTP form
        if (type == u"restoreFactory") {
            QTRY_COMPARE(reset.size(), 1);
            // The factory reset reports its outcome through the signal's first argument: true once
            // its frame could go out, false when the budget ran out.
            QCOMPARE(reset.at(0).at(0).toBool(), linkComesUp);
        }
        // Ends the wait in linkNeverOpens, so the coroutine is not left suspended on the latch.
        never->open();
    }

    // With the link down, each road that ends on the WebSocket opens it for
    // its frame and keeps it for the answer before letting it go.
    void webSocketFallbacksOpenTheLinkOnDemand_data() {
        // The second column is a piece of text that marks the expected frame; the rest of its body
        // is not compared here.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("frameHas");
        QTest::newRow("settings command HTTP refused") << "command" << "changeDevicesSettings";
        QTest::newRow("volume query") << "volume" << "queryCurrentVolumeAboutInfo";
        QTest::newRow("fixed sampling query") << "sampling" << "queryCanSettingsFixSamplingOutput";
    }
    void webSocketFallbacksOpenTheLinkOnDemand() {
        QFETCH(QString, kind);
        QFETCH(QString, frameHas);
        Stage s;
        QVERIFY(s.start());
        QVERIFY(s.loadSettings());
        QStringList opened;
        int released = 0;
        // The link is never held by anyone else in these rows, so the provider has to release what
        // it opened.
        s.provider->setRealtimeLinkOnDemand(DeviceSettingsProvider::RealtimeLinkOnDemand{
            [] { return false; },
            [&](QString reason) {
                opened << reason;
                return openLink(s.ws.service, s.api.player.webSocketUrl());
            },
            [&](const QString&) {
                ++released;
                s.ws.service.disconnect();
            }});
        // Makes sure the link is down at the start, otherwise the opener would have no reason to
        // be called.
        QVERIFY(!s.provider->isWebSocketConnected());
        const auto frames = [&] {
            int n = 0;
            for (const QString& f : s.api.player.framesReceived()) n += f.contains(frameHas) ? 1 : 0;
            return n;
        };
        s.api.player.clearLog();
        if (kind == u"command") {
            // HTTP stays up but refuses the command, which sends the provider down its fallback
            // road.
            s.device.acceptCommands = false;
            s.provider->updateDeviceBrightness(9);
        } else {
            s.httpUp = false;  // no HTTP read: the query has only its frame
            if (kind == u"volume") s.audio->queryCurrentVolumeAboutInfo();
            else s.audio->queryCanSettingsFixSamplingOutput();
        }
        QTRY_COMPARE(frames(), 1);
        QCOMPARE(opened.size(), 1);
        // Still 0 after the frame has arrived: a release at this point would close the socket
        // before the player could answer.
        QCOMPARE(released, 0);  // kept for the answer
        // No answer comes in this test, so the link is let go when the budget has passed.
        QVERIFY(s.advanceWhenWaiting(DeviceSettingsProvider::kRealtimeLinkBudgetMs));
        QTRY_COMPARE(released, 1);
        // A missing answer is not reported as an error, as the frame itself was delivered.
        QVERIFY(s.provider->errorMessage().isEmpty());
    }

    // With HTTP off and no link on demand set, neither the settings nor the volume command has a
    // road out.
    void bothChannelsDownSendsNothing() {
        Stage s;
        QVERIFY(s.start());
        QVERIFY(s.loadSettings());
        // Turned off only after the settings were loaded, because that load needs HTTP.
        s.httpUp = false;
        s.api.player.clearLog();
        s.provider->updateDeviceBrightness(5);
        s.audio->updateDeviceVolume(true, 40);
        QVERIFY(s.settle());
        QCOMPARE(s.provider->errorMessage(), QStringLiteral("设备未连接，无法发送设置指令"));
        // Looks at every request, not only commands, so a stray read would fail the test as well.
        QVERIFY(s.api.player.requests().isEmpty());
        QVERIFY(s.settingsFrames().isEmpty());
    }

    // A change is shown before the player has agreed to it, so a refusal must lead to a fresh read
    // that puts the true value back.
    void refusedCommandRereadsTheSettings() {
        Stage s;
        QVERIFY(s.start());
        s.device.info.data.display.brightness = 3;
        QVERIFY(s.loadSettings());
        s.device.acceptCommands = false;
        s.api.player.clearLog();
        s.provider->updateDeviceBrightness(9);
        // Read before the event loop runs again: the 9 is shown by the call itself, not by a
        // reply.
        QCOMPARE(s.provider->settings()->data.display.brightness, 9);  // shown at once
        QVERIFY(s.api.player.waitForRequest("/settings/get_info"));
        // The scripted device still holds 3 because it refused the command, so the re-read
        // replaces the 9 with 3.
        QTRY_COMPARE(s.provider->settings()->data.display.brightness, 3);
        // Both outcomes are accepted: no message, or one that starts with the text for a failed
        // send.
        QVERIFY(s.provider->errorMessage().isEmpty() || s.provider->errorMessage().startsWith(u"设置命令发送失败"));
    }

    // A sent frame is not yet a rename: the result stays empty until the player answers.
    void renameOverWebSocketWaitsForTheDevice() {
        Stage s;
        QVERIFY(s.start(true));
        // With HTTP off and the link up, the WebSocket is the only road for the new name.
        s.httpUp = false;
        s.provider->updateDeviceName(QStringLiteral("Den"));
        QVERIFY(s.api.player.waitForFrame([](const QString& f) { return f.contains(u"modifyDeviceName"); }));
        QVERIFY(s.commands().isEmpty());
        QCOMPARE(s.provider->modifyDeviceNameResult(), QString());
        // The answer is plain text, not JSON: the command's name followed by its outcome, which
        // becomes the result.
        s.api.player.pushFrame(QStringLiteral("modifyDeviceName success"));
        QTRY_COMPARE(s.provider->modifyDeviceNameResult(), QStringLiteral("success"));
    }

    void bindingResetsOnlyOnANewKey() {
        Stage s;
        QVERIFY(s.start());
        QSignalSpy changed(s.provider.get(), &DeviceSettingsProvider::changed);
        // Blanks around the key are trimmed, which leaves the key already bound, and an empty key
        // is ignored. Neither may reset the provider or signal a change.
        s.provider->bindAudioDevice("  " + kKey + " ");
        s.provider->bindAudioDevice(QString());
        QCOMPARE(changed.size(), 0);
        s.provider->clearAudioDeviceBinding();
        s.provider->clearAudioDeviceBinding();
        // The second clear finds nothing bound and still signals, so two calls give two signals.
        QCOMPARE(changed.size(), 2);  // a clear always tells
    }

    void aLateSettingsReplyOfTheOldDeviceIsDropped() {
        Stage s;
        QVERIFY(s.start());
        // Gives the old device a time zone that would be visible if its reply were taken.
        s.device.info.data.common.timeZone = QStringLiteral("GMT+08:00");
        // The reply cannot arrive before the switch made in the same turn.
        auto read = WebSocketServiceHarness::start(s.provider->requestDeviceSettings());
        // Rebinds while the read is under way, so its reply belongs to a device that is no longer
        // bound.
        s.provider->bindAudioDevice(QStringLiteral("sn:OTHER"));
        QTRY_VERIFY(read->has_value());
        // The read does finish, so its caller is not left waiting, but it reports false and stores
        // nothing.
        QCOMPARE(read->value(), false);
        QVERIFY(!s.provider->hasSettings());
        QVERIFY(!s.provider->deviceTimeZone());
    }

    // Fills three providers from the first device, then binds another key on the settings
    // provider. None of the three is told directly by the test, so the reset has to reach them
    // from that one call.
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

        // The spies are created after the first loads, so they count only the signals caused by
        // the new binding.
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
        // The second device gives the opposite answer, so a value left over from the first would
        // be noticed.
        s.device.interceptInput = false;
        QCOMPARE(ApiTestFixture::await(s.splitScreen->getInputMethodStatus()), std::optional<bool>(false));
        // The log was not cleared, so 2 means one request for each device: the new binding made
        // the cached answer invalid.
        QCOMPARE(s.api.player.requestCount("/accessibility/intercept-input"), 2);
        // Clearing the binding must forget the flag as well, here a known false rather than a
        // true.
        s.provider->clearAudioDeviceBinding();
        QVERIFY(!s.splitScreen->inputMethodEnabled());
    }

};

QTEST_GUILESS_MAIN(TestDeviceSettingsProvider)
#include "tst_device_settings_provider.moc"
