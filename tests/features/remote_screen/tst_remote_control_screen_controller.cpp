/*
 * Drives the remote control screen's controller against a scripted player and a clock that moves
 * only when a test advances it, so delays and timeouts are exact to the millisecond. Each test
 * builds its own stage, starts the page, lets the player deliver video and a touch size, then acts
 * as user or player. Results are read from three places: the controller's page, flags and signals,
 * the messages recorded on the link, and those recorded on the data channel. Order matters: the
 * player's traits, answers and stored preferences are set before the start that depends on them,
 * and video comes only after that start.
 */
#include "api_test_probes.h"
#include "features/remote_screen/presentation/remote_control_screen_controller.h"
#include "generated/l10n/message_catalogue.h"
#include "platform/preferences_plugin.h"
#include "remote_session_stage.h"
#include <QSignalSpy>
#include <QTest>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <QRegularExpression>

// The remote control screen over a scripted player: what the page shows
// through a session's life, where pointer input lands on the player, the
// mirrored text field and the one stop when the page goes.
namespace {
// Covers U+3400 to U+9FFF, the range that holds the common Chinese ideographs. The error tests use
// it to prove that no Chinese text leaks into a page shown in another language.
const QRegularExpression kHan(QStringLiteral("[\\x{3400}-\\x{9FFF}]"));
// The controller is declared last and so destroyed first, before the sink and preferences it was
// wired to and before the clock and provider, which belong to the base.
struct ScreenStage : RemoteSessionStage {
    PreferencesPlugin preferences;
    QVideoSink sink;
    RemoteControlScreenController controller{clock};

    // nullopt leaves the profile key unset, which differs from storing an empty text. The value is
    // written before the provider gets the store, so the first start already finds it.
    explicit ScreenStage(std::optional<QString> storedProfile = std::nullopt) {
        if (storedProfile) preferences.setValue(RemoteControlProvider::kAutoProfileKey, *storedProfile);
        provider.setPreferenceStore(&preferences);
        controller.setProvider(&provider);
        controller.setVideoSink(&sink);
    }
    // Runs before any member is destroyed, so a test that ends in mid-session still takes the page
    // down while everything it uses is alive. Tests that have already left the page leave it again
    // here, so a repeated leave() has to be harmless.
    ~ScreenStage() { controller.leave(); }

    // Advancing by 0 runs what is due now without letting time pass, so tests can count their
    // delays from the start.
    void startPage() {
        controller.start();
        clock.advance(0);
    }
    // The player's video plays, its touch session is ready and a frame is drawn.
    void play(QSize frame = {1280, 720}, QJsonObject touch = {{"type", "touch_ready"}, {"width", 1920}, {"height", 1080}}) {
        // Call this only after a start: the channel used on the next line belongs to a running
        // session. Tests call it again after each restart to bring the new session to its first
        // frame.
        video(false);
        // An empty object stands for a player whose touch session never becomes ready, so no touch
        // size is reported.
        if (!touch.isEmpty()) channel->receive(QJsonDocument(touch).toJson());
        // Only the size and the format matter here; the pixels are never filled in or looked at.
        QVideoFrame picture(QVideoFrameFormat(frame, QVideoFrameFormat::Format_RGBA8888));
        sink.setVideoFrame(picture);
        clock.advance(0);
    }
    // The newer protocol: settings travel only inside a start's config.
    void atomicPlayer() {
        // Call this before startPage(): the first start's config already depends on it, with 30
        // fps instead of the 20 fps an older player gets.
        link.platform = QStringLiteral("rk3576");
        link.protocolVersion = 2;
    }
    // Keeps the order of sending, and repeats stay in the list, so tests can check both the
    // sequence and how often the settings went out.
    QStringList settingsSent() const {
        QStringList out;
        for (const auto& m : link.sent)
            if (m.value("operate").toString().startsWith(u"UpdateDevice")) out << m.value("operate").toString();
        return out;
    }
    // Reads the data channel, where messages are told apart by "type". Starts, stops and settings
    // travel on the link instead and are told apart by "operate".
    QList<QJsonObject> sentOfType(const QString& type) const {
        QList<QJsonObject> out;
        for (const auto& m : channel->sent)
            if (m.value("type").toString() == type) out.append(m);
        return out;
    }
};
}  // namespace

class TestRemoteControlScreenController : public QObject {
    Q_OBJECT
private slots:
    // A button that needs the player says in the page's language that it cannot be used now.
    void unavailableButtonsSaySoInTheirLanguage_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("tip");
        QTest::newRow("en") << "en" << "Back" << "Back (unavailable)";
        QTest::newRow("de") << "de" << "Zurück" << "Zurück (nicht verfügbar)";
        QTest::newRow("ar") << "ar" << "رجوع" << "رجوع (غير متاح)";
        QTest::newRow("zh") << "zh" << "返回" << "返回（不可用）";
    }
    void unavailableButtonsSaySoInTheirLanguage() {
        QFETCH(QString, locale);
        QFETCH(QString, label);
        QFETCH(QString, tip);
        // The locale is passed in, so the result does not depend on the language of the machine
        // that runs the test. The Chinese row expects full-width brackets with no space before
        // them.
        QCOMPARE(RemoteControlScreenController::unavailableTooltip(label, locale), tip);
    }

    void startsWithTheStandardProfileAndShowsTheFirstFrame() {
        ScreenStage s;
        QCOMPARE(s.controller.page(), QStringLiteral("connecting"));
        s.startPage();
        QCOMPARE(s.starts().size(), 1);
        // No player size known yet: 2:1 capture, and 20 fps on an older player.
        const QJsonObject config = s.starts().first().value("config").toObject();
        QCOMPARE(config.value("width").toInt(), 1280);
        QCOMPARE(config.value("height").toInt(), 640);
        QCOMPARE(config.value("capture_fps").toInt(), 20);
        // A start that has been sent is not enough to leave "connecting"; the page changes only
        // after play() has delivered the video and a frame.
        QCOMPARE(s.controller.page(), QStringLiteral("connecting"));

        s.play();
        QCOMPARE(s.controller.page(), QStringLiteral("video"));
        QVERIFY(s.provider.firstFrameRendered());
        QCOMPARE(s.provider.state(), RemoteControlState::Streaming);
        QVERIFY(!s.controller.reconnecting());
        QVERIFY(s.controller.connected());
        // The touch session was asked for once the channel opened.
        QVERIFY(!s.sentOfType("touch_init").isEmpty());
    }

    void pointerInputLandsOnThePlayer() {
        ScreenStage s;
        s.startPage();
        s.play();
        // The 1280x720 picture fits into the 1000x500 view by height: 500 / 720 = 0.694, so it is
        // 888.9 wide with a bar of 55.6 on each side. The view's centre is therefore the picture's
        // centre, and on the 1920x1080 touch surface that is 960, 540.
        s.controller.pointerDown(500, 250, 1000, 500);
        s.clock.advance(20);
        s.controller.pointerMove(520, 250, 1000, 500);
        s.clock.advance(20);
        s.controller.pointerUp(520, 250, 1000, 500);
        const auto touches = s.sentOfType("touch_stream");
        QCOMPARE(touches.size(), 3);
        QCOMPARE(touches[0].value("action").toString(), QStringLiteral("down"));
        QCOMPARE(touches[0].value("x").toDouble(), 960.0);
        QCOMPARE(touches[0].value("y").toDouble(), 540.0);
        QCOMPARE(touches[2].value("action").toString(), QStringLiteral("up"));
        // The sequence number counts messages from 1 over the whole contact: down 1, move 2, up 3.
        QCOMPARE(touches[2].value("seq").toInt(), 3);

        // In the bar beside the picture: nothing; let go there: a cancel.
        s.controller.pointerDown(30, 250, 1000, 500);
        // x = 30 lies inside the 55.6 wide left bar, so the contact never begins and the count
        // stays at 3.
        QCOMPARE(s.sentOfType("touch_stream").size(), 3);
        // This contact begins on the picture, so the player has seen a down and must be told how
        // it ends. Letting go at x = 20, in the bar, has no place on the player, hence a cancel
        // instead of an up. Down and cancel bring the count from 3 to 5.
        s.controller.pointerDown(500, 250, 1000, 500);
        s.clock.advance(20);
        s.controller.pointerUp(20, 250, 1000, 500);
        const auto after = s.sentOfType("touch_stream");
        QCOMPARE(after.size(), 5);
        QCOMPARE(after.last().value("action").toString(), QStringLiteral("cancel"));
    }

    void beforeTheTouchSizeThePictureScalesOntoTheAskedSize() {
        ScreenStage s;
        s.startPage();
        // Without "touch_ready" the 1920x1080 surface is unknown, yet a press must still be sent.
        // The view's centre then becomes 640, 360, the centre of 1280x720, and not the 960, 540 of
        // the test above.
        s.play({1280, 720}, {});
        QVERIFY(!s.provider.touch().touchReady());
        s.controller.pointerDown(500, 250, 1000, 500);
        const auto touches = s.sentOfType("touch_stream");
        QCOMPARE(touches.size(), 1);
        QCOMPARE(touches[0].value("x").toDouble(), 640.0);
        QCOMPARE(touches[0].value("y").toDouble(), 360.0);
    }

    void typedTextFollowsThePlayersField() {
        ScreenStage s;
        s.startPage();
        s.play();
        QSignalSpy focus(&s.controller, &RemoteControlScreenController::inputFocusRequested);
        QSignalSpy clear(&s.controller, &RemoteControlScreenController::inputClearRequested);
        // Nothing goes while no field on the player is focused.
        s.controller.inputTextChanged("early");
        QVERIFY(s.sentOfType("input_text").isEmpty());

        s.channel->receive(R"({"type":"input_focus","field_id":"user"})");
        // The focus request is delayed, so the clock has to pass the delay before the signal can
        // be seen.
        s.clock.advance(RemoteControlScreenController::kFocusDelayMs);
        QVERIFY(!focus.isEmpty() && focus.last().first().toBool());
        // The whole text is sent each time and not just the new letter. The second "abc" changes
        // nothing and must not be sent again.
        for (const QString& text : {"a", "ab", "abc", "abc"}) s.controller.inputTextChanged(text);
        QStringList sent;
        for (const auto& m : s.sentOfType("input_text")) sent << m.value("text").toString();
        QCOMPARE(sent, QStringList({"a", "ab", "abc"}));

        // Another field: the local text goes without being sent, "x" goes alone.
        connect(&s.controller, &RemoteControlScreenController::inputClearRequested, &s.controller,
                [&] { s.controller.inputTextChanged(QString()); });
        // The lambda above acts like the real text field, which reports an empty text once it is
        // cleared. That report arrives while the field change is being handled and must not reach
        // the player, or it would wipe the newly focused field.
        s.channel->receive(R"({"type":"input_focus","field_id":"password"})");
        // Once for the text typed before any field, once now.
        QCOMPARE(clear.size(), 2);
        s.controller.inputTextChanged("x");
        sent.clear();
        for (const auto& m : s.sentOfType("input_text")) sent << m.value("text").toString();
        // The list covers the whole session, so an empty text sent by the clearing would show up
        // between "abc" and "x".
        QCOMPARE(sent, QStringList({"a", "ab", "abc", "x"}));
    }

    void twoFocusChangesAskForFocusOnce() {
        ScreenStage s;
        s.startPage();
        s.play();
        QSignalSpy focus(&s.controller, &RemoteControlScreenController::inputFocusRequested);
        s.channel->receive(R"({"type":"input_focus","field_id":"a"})");
        s.clock.advance(20);
        s.channel->receive(R"({"type":"input_focus","field_id":"a"})");
        // This is 69 ms after the first change and 49 ms after the second. Had the second not
        // restarted the wait, the request would have come at 50 ms and be counted here.
        s.clock.advance(49);
        int asked = 0;
        for (const auto& call : focus) asked += call.first().toBool();
        QCOMPARE(asked, 0);
        s.clock.advance(1);
        // The spy keeps its earlier calls, but asked is still 0, so nothing is counted twice. Only
        // calls that carry true count as a request for focus.
        for (const auto& call : focus) asked += call.first().toBool();
        QCOMPARE(asked, 1);
    }

    void stopSendsOneStopAndClosesThePage() {
        ScreenStage s;
        s.startPage();
        s.play();
        // Read before stopping, since the stop message has to name the session that was running.
        const QString id = s.service.currentSessionId().value_or(QString());
        QVERIFY(!id.isEmpty());
        QSignalSpy closed(&s.controller, &RemoteControlScreenController::closeRequested);
        // The close button and the page's removal both end the session, one after the other.
        // Together they may send one stop and ask once for the page to close.
        s.controller.stop();
        s.controller.leave();
        const auto stops = s.link.sentOf("stop_screen_controller");
        QCOMPARE(stops.size(), 1);
        QCOMPARE(stops.first().value("session_id").toString(), id);
        QCOMPARE(closed.size(), 1);
        QCOMPARE(s.provider.state(), RemoteControlState::Disconnected);
    }

    void leavingWhileDisconnectedSendsNoStop() {
        ScreenStage s;
        s.playerAnswers = false;
        s.startPage();
        // The player never answered the start, so there is no running session to stop; a message
        // here would refer to nothing.
        s.controller.leave();
        QVERIFY(s.link.sentOf("stop_screen_controller").isEmpty());
        QCOMPARE(s.provider.state(), RemoteControlState::Disconnected);
    }

    // The error page reads in the user's language: the failure itself where
    // it reads there (Chinese), else the catalogue's "failed to start".
    void aFailedStartShowsItsTextInTheUsersLanguage_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zh") << "zh" << "WebRTC启动失败：服务端响应失败或超时";
        QTest::newRow("en") << "en" << "Failed to start remote control";
        // Taken from the catalogue, so a reworded German text does not break the row. The English
        // row spells its text out and so also pins the wording.
        QTest::newRow("de") << "de" << MessageCatalogue::lookup(QLocale("de")).message("remoteControlStartFailed");
    }
    void aFailedStartShowsItsTextInTheUsersLanguage() {
        QFETCH(QString, locale);
        QFETCH(QString, shown);
        ScreenStage s;
        s.controller.setLocaleName(locale);
        s.playerAnswers = false;
        s.startPage();
        // The whole timeout is let pass, because a player that stays silent is noticed only by the
        // clock.
        s.clock.advance(RemoteWebRTCService::kStartResponseTimeoutMs);
        QCOMPARE(s.controller.page(), QStringLiteral("error"));
        // Compares only the end, so the page may put words of its own before the failure text.
        QVERIFY2(s.controller.errorText().endsWith(shown), qPrintable(s.controller.errorText()));
        // In the other languages neither the page's text nor the provider's own error may contain
        // Chinese, even ahead of the expected ending.
        QVERIFY2(locale == u"zh" || !s.controller.errorText().contains(kHan), qPrintable(s.controller.errorText()));
        QVERIFY2(locale == u"zh" || !s.controller.providerError().contains(kHan), qPrintable(s.controller.providerError()));
    }

    void aFailedStartKeepsItsTextOnTheErrorPage() {
        ScreenStage s;
        s.controller.setLocaleName(QStringLiteral("zh"));
        s.playerAnswers = false;
        QSignalSpy troubleshooting(&s.controller, &RemoteControlScreenController::troubleshootingRequested);
        s.startPage();
        s.clock.advance(RemoteWebRTCService::kStartResponseTimeoutMs);
        QCOMPARE(s.controller.page(), QStringLiteral("error"));
        QVERIFY(s.controller.errorText().endsWith(QStringLiteral("WebRTC启动失败：服务端响应失败或超时")));
        QCOMPARE(troubleshooting.size(), 1);

        // Retry starts again; the player answers this time.
        s.playerAnswers = true;
        s.controller.retry();
        s.clock.advance(0);
        // Both attempts reached the link: the one that timed out and the retry. The next test
        // differs, as its first attempt sends nothing.
        QCOMPARE(s.starts().size(), 2);
        s.play();
        QCOMPARE(s.controller.page(), QStringLiteral("video"));
    }

    // A system without the receiver's package: the error page names it in the
    // user's language, nothing is asked of the player and no troubleshooting
    // about it is offered; once the package is installed Retry starts.
    void aMissingPackageIsNamedOnTheErrorPage_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("en") << "en";
        QTest::newRow("zh") << "zh";
        QTest::newRow("ar") << "ar";
    }
    void aMissingPackageIsNamedOnTheErrorPage() {
        QFETCH(QString, locale);
        ScreenStage s;
        s.controller.setLocaleName(locale);
        // Set before the start, because the package is looked for before anything is sent to the
        // player.
        s.factory.missing = QStringLiteral("gstreamer1.0-plugins-bad");
        QSignalSpy troubleshooting(&s.controller, &RemoteControlScreenController::troubleshootingRequested);
        s.startPage();
        s.clock.advance(0);
        QCOMPARE(s.controller.page(), QStringLiteral("error"));
        QCOMPARE(s.controller.errorText(), MessageCatalogue::lookup(QLocale(locale))
                                               .message("appNotInstalled", {QStringLiteral("gstreamer1.0-plugins-bad")}));
        // The comparison above would also pass if the catalogue's text had no place for the name,
        // since both sides would lack it. This line makes sure the user really sees which package
        // to install.
        QVERIFY(s.controller.errorText().contains(u"gstreamer1.0-plugins-bad"));
        QCOMPARE(troubleshooting.size(), 0);
        QCOMPARE(s.starts().size(), 0);

        s.factory.missing.clear();
        s.controller.retry();
        s.clock.advance(0);
        // This is the first start that reaches the player, as the failed attempt sent none; hence
        // 1 and not 2.
        QCOMPARE(s.starts().size(), 1);
        s.play();
        QCOMPARE(s.controller.page(), QStringLiteral("video"));
        QCOMPARE(s.controller.errorText(), QString());
    }

    void aRestartKeepsTheLastPictureUnderTheBadge() {
        ScreenStage s;
        s.startPage();
        s.play();
        // No frame decoded for long: the watchdogs restart the session.
        s.provider.restartRemoteControl(std::nullopt, QStringLiteral("test_restart")).then([](bool) {});
        QVERIFY(s.provider.isRestarting() || s.provider.state() != RemoteControlState::Streaming);
        // The clock has not moved since the restart was asked for, so the picture and the badge
        // must be right at once, with no flash of the connecting page.
        QCOMPARE(s.controller.page(), QStringLiteral("video"));
        QVERIFY(s.controller.reconnecting());
        s.clock.advance(0);
        // The badge goes once the new session has drawn its first frame.
        s.play();
        QVERIFY(!s.controller.reconnecting());
    }
    void theStoredProfileStartsTheSessionAndAnOlderPlayerGetsItsSettings() {
        ScreenStage s(QStringLiteral("high"));
        s.startPage();
        QCOMPARE(s.controller.autoProfileId(), QStringLiteral("high"));
        const QJsonObject config = s.starts().first().value("config").toObject();
        // With no touch size known, the profile's width of 1792 is used at 2:1, which gives a
        // height of 896.
        QCOMPARE(config.value("width").toInt(), 1792);
        QCOMPARE(config.value("height").toInt(), 896);
        // "high" says 30 fps; a player without the newer protocol captures at 20.
        QCOMPARE(config.value("capture_fps").toInt(), 20);
        QCOMPARE(config.value("bitrate_bps").toInteger(), 6'000'000);
        QCOMPARE(config.value("qp").toInt(), 28);
        QVERIFY(s.settingsSent().isEmpty());

        // The player's touch size reshapes the capture and the four settings go.
        s.play();
        // At 1920x1080 the height follows as 1792 x 1080 / 1920 = 1008, so the resolution that was
        // started with no longer fits and has to be sent again.
        s.clock.advance(RemoteControlScreenController::kInitialSettingsSyncMs);
        QCOMPARE(s.controller.resolution(), QStringLiteral("1792x1008"));
        const QStringList order{"UpdateDeviceResolution", "UpdateDeviceFrameRate", "UpdateDeviceVideoBitrate",
                                "UpdateDeviceVideoQp"};
        // Only the first four are compared, so a repeated sync would not fail the test; what
        // counts is the order, with the resolution first.
        QCOMPARE(s.settingsSent().mid(0, 4), order);
        const auto resolution = s.link.sentOf("UpdateDeviceResolution").first();
        QCOMPARE(resolution.value("width").toInt(), 1792);
        QCOMPARE(resolution.value("height").toInt(), 1008);
        QCOMPARE(resolution.value("screen_casting").toInt(), 2);
        QCOMPARE(s.link.sentOf("UpdateDeviceFrameRate").first().value("capture_fps").toInt(), 20);
        QCOMPARE(s.link.sentOf("UpdateDeviceVideoBitrate").first().value("bitrate_bps").toInteger(), 6'000'000);

        // A card sends the new values and stores the choice; no restart.
        const int before = s.settingsSent().size();
        s.controller.applyAutoProfile(QStringLiteral("fast"));
        // One more set of four, counted from what was there before, since the first sync has
        // already sent its own.
        QCOMPARE(s.settingsSent().size(), before + 4);
        // last() is needed here, because the first resolution message is the one for "high". At
        // 16:9 a width of 864 would give 486; the expected 480 is the next lower multiple of 16.
        QCOMPARE(s.link.sentOf("UpdateDeviceResolution").last().value("width").toInt(), 864);
        QCOMPARE(s.link.sentOf("UpdateDeviceResolution").last().value("height").toInt(), 480);
        QCOMPARE(s.preferences.value(RemoteControlProvider::kAutoProfileKey).toString(), QStringLiteral("fast"));
        QCOMPARE(s.starts().size(), 1);

        // 1.5 s after the settings the log compares what was asked with what arrives.
        LogCapture log;
        // The clock has stood still since the profile was applied, so 1499 and then 1 measure the
        // delay from that moment.
        s.clock.advance(1499);
        QVERIFY(!log.contains("当前设置"));
        s.clock.advance(1);
        QVERIFY(log.contains("当前设置: 20fps, fast 864x480, 2 Mbps, QP 32"));
    }

    void anUnknownStoredProfileLoadsAsStandard() {
        ScreenStage s(QStringLiteral("ultra"));
        s.startPage();
        // A name that no profile has must neither stop the page from starting nor reach the
        // player; the standard values are used in its place.
        QCOMPARE(s.controller.autoProfileId(), QStringLiteral("standard"));
        QCOMPARE(s.starts().first().value("config").toObject().value("width").toInt(), 1280);
        // The stored text stays until the user picks a profile.
        QCOMPARE(s.preferences.value(RemoteControlProvider::kAutoProfileKey).toString(), QStringLiteral("ultra"));
    }

    void withoutATouchSessionTheSettingsGoOnceAfterTwoSeconds() {
        ScreenStage s;
        s.startPage();
        s.play({1280, 720}, {});
        // Three steps pass with nothing sent, because the touch size that would settle the
        // resolution may still come. The fourth step gives up waiting and sends all four settings.
        for (int i = 0; i < 3; ++i) s.clock.advance(RemoteControlScreenController::kInitialSettingsSyncMs);
        QCOMPARE(s.settingsSent().size(), 0);
        s.clock.advance(RemoteControlScreenController::kInitialSettingsSyncMs);
        QCOMPARE(s.settingsSent().size(), 4);
        // Five more steps send nothing: without a touch size the settings go out a single time and
        // are not repeated at every attempt.
        for (int i = 0; i < 5; ++i) s.clock.advance(RemoteControlScreenController::kInitialSettingsSyncMs);
        QCOMPARE(s.settingsSent().size(), 4);
        // The attempts went on: the touch session's arrival syncs them for good.
        s.channel->receive(R"({"type":"touch_ready","width":1920,"height":1080})");
        s.clock.advance(RemoteControlScreenController::kInitialSettingsSyncMs);
        const int synced = s.settingsSent().size();
        // Four from before and at least one full set for the new touch size. The bound is open
        // because the arrival may lead to more than one set; the loop below checks that the
        // sending then ends.
        QVERIFY(synced >= 8);
        for (int i = 0; i < 5; ++i) s.clock.advance(RemoteControlScreenController::kInitialSettingsSyncMs);
        QCOMPARE(s.settingsSent().size(), synced);
    }

    void aProfileOnTheNewerProtocolRestartsTheSession() {
        ScreenStage s;
        s.atomicPlayer();
        s.startPage();
        QCOMPARE(s.starts().first().value("config").toObject().value("capture_fps").toInt(), 30);
        // The player's 16:9 touch size does not fit the 2:1 capture it was started with: a restart
        // once the first frame is drawn.
        s.play();
        // The first start asked for 1280x640, but a 1920x1080 player needs 1280x720. This protocol
        // takes no separate settings, so only a second start can correct the height.
        s.clock.advance(0);
        QCOMPARE(s.starts().size(), 2);
        QCOMPARE(s.starts().last().value("restart_reason").toString(), QStringLiteral("profile_changed_while_connecting"));
        QCOMPARE(s.starts().last().value("config").toObject().value("height").toInt(), 720);
        s.play();
        s.controller.applyAutoProfile(QStringLiteral("high"));
        s.clock.advance(0);
        // The touch size is known by now, so the config has 1792x1008 straight away and no further
        // start is needed to correct it.
        QCOMPARE(s.starts().size(), 3);
        const QJsonObject restart = s.starts().last();
        QCOMPARE(restart.value("restart_reason").toString(), QStringLiteral("profile_changed_high"));
        QCOMPARE(restart.value("config").toObject().value("capture_fps").toInt(), 30);
        QCOMPARE(restart.value("config").toObject().value("width").toInt(), 1792);
        QCOMPARE(restart.value("config").toObject().value("height").toInt(), 1008);
        // A single settings message here would mean that the path for older players was taken as
        // well.
        QVERIFY(s.settingsSent().isEmpty());
        // The last picture stays under the badge until the new stream plays.
        QVERIFY(s.controller.reconnecting());
        s.play();
        QVERIFY(!s.controller.reconnecting());
        QVERIFY(s.settingsSent().isEmpty());
    }

    void aPlayersTouchSizeSizesTheNextSessionBeforeItsTouchSession() {
        ScreenStage s;
        // The touch size is remembered for each host, so the host has to be set before the session
        // that learns it.
        s.link.host = QStringLiteral("10.0.0.7");
        s.startPage();
        // A portrait player: the frame and the touch surface are both 1080x1920.
        s.play({1080, 1920}, {{"type", "touch_ready"}, {"width", 1080}, {"height", 1920}});
        s.controller.stop();
        s.controller.leave();

        // The same player again: its portrait size is known before "touch_ready".
        RemoteControlScreenController again(s.clock);
        // A new controller on the same provider, so the size must outlive the page that learned
        // it. It is declared after the stage and thus destroyed before the clock and provider it
        // uses.
        again.setProvider(&s.provider);
        again.start();
        s.clock.advance(0);
        QCOMPARE(s.starts().size(), 2);
        // The standard profile's 1280 goes to the longer side, here the height, and the width
        // follows as 1280 x 1080 / 1920 = 720.
        QCOMPARE(s.starts().last().value("config").toObject().value("width").toInt(), 720);
        QCOMPARE(s.starts().last().value("config").toObject().value("height").toInt(), 1280);
        again.leave();

        // Another player: unknown again.
        s.link.host = QStringLiteral("10.0.0.8");
        RemoteControlScreenController other(s.clock);
        other.setProvider(&s.provider);
        other.start();
        s.clock.advance(0);
        // 640 is the 2:1 default, which shows that the size learned from the first host is not
        // applied to another.
        QCOMPARE(s.starts().last().value("config").toObject().value("height").toInt(), 640);
        other.leave();
    }

    void aResumeWithAHealthyStreamOnlyReattaches() {
        ScreenStage s;
        s.startPage();
        s.play();
        // Going to the background raises the badge at once, while the session itself keeps
        // running.
        s.controller.setAppInForeground(false);
        QVERIFY(s.controller.reconnecting());
        QCOMPARE(s.controller.page(), QStringLiteral("video"));
        s.clock.advance(5'000);
        s.controller.setAppInForeground(true);
        s.clock.advance(0);
        QVERIFY(!s.controller.reconnecting());
        // The one start is the original. No new frame was drawn either, so the stream that was
        // still running is enough to clear the badge.
        QCOMPARE(s.starts().size(), 1);
    }

    void aResumeAfterTheSessionEndedReconnects() {
        ScreenStage s;
        s.startPage();
        s.play();
        s.controller.setAppInForeground(false);
        // The player's WebSocket drops for longer than its grace while in the background.
        s.link.setConnected(false);
        // The grace period alone does not end the session; the recheck after it has to find the
        // link still down.
        s.clock.advance(RemoteControlProvider::kWebSocketGraceMs + RemoteControlProvider::kWebSocketRecheckMs);
        QVERIFY(!s.provider.hasRemoteStream());
        s.link.setConnected(true);
        s.clock.advance(0);
        // The link is back, but the page is still in the background, so nothing may start until
        // the user returns.
        QCOMPARE(s.starts().size(), 1);
        // Two resumes in a row run one after the other.
        s.controller.setAppInForeground(true);
        s.controller.setAppInForeground(true);
        s.clock.advance(0);
        // Two resumes but one new start: the second finds the session begun by the first and must
        // not start another over it.
        QCOMPARE(s.starts().size(), 2);
        s.play();
        QCOMPARE(s.controller.page(), QStringLiteral("video"));
        QVERIFY(!s.controller.reconnecting());
    }
};

// Builds the application object and runs the private slots in order, calling each "_data" slot
// first for its rows. The moc file is included below because the Q_OBJECT class lives in this
// source file.
QTEST_MAIN(TestRemoteControlScreenController)
#include "tst_remote_control_screen_controller.moc"
