/*
 * Runs the whole app against a FakePlayer and checks both ends of the audio path: the items drawn
 * in the window and the requests that reach the player's log. status() builds the audio reply,
 * startAudioIoPlayer() installs it, and openNowPlaying() or openSheet() then connect the app and
 * bring the screen up, so the routes have to stand before the app connects. State travels from the
 * JSON through the device audio provider to the page, and a click or a released slider travels
 * back as a request. The tests share no state: each builds its own player, settings device and
 * stage.
 */
#include "data/services/session/device_session.h"
#include "domain/device/audio_route_icon_resolver.h"
#include "fake_player.h"
#include "fake_settings_device.h"
#include "layout_check.h"
#include "generated/l10n/qml_catalogue.h"
#include "my_app.h"
#include "playing_player_routes.h"
#include "presentation/navigation/player_navigator.h"
#include "presentation/navigation/root_popup_route_provider.h"
#include "providers/device_audio_provider.h"
#include "providers/music_provider.h"
#include "providers/toast_utils.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include "screen_probe.h"
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

// The audio input and output sheet of the real now-playing page over a fake
// player's audio routes: what it shows for an output, and the switches and
// the gain it sends.
using namespace ScreenProbe;

namespace {
// Outputs listed HDMI first, as some players do; the fixed digital volume off.
QJsonObject status(const QString& output) {
    // The id is what the app sends back when a port is chosen, while the tile's object name
    // carries a label: the port XLR_RCA is found as output_port_XLR/RCA and posted as XLR_RCA.
    auto port = [](const QString& id, const QString& ui) { return QJsonObject{{"id", id}, {"uiType", ui}, {"available", true}}; };
    // Assertions further down depend on these values: the gain of -4 in the range -20 to 0 gives
    // the slider's three labels, and 20 is the divisor in the slider arithmetic. `output` is not
    // checked against the port list, so pass one of the four ids listed here. Tests that need
    // another shape overwrite a top-level key of the returned object.
    return QJsonObject{
        {"deviceModel", "FAKE-1"},
        {"decoderConnected", true},
        {"currentVolume", "40"},
        {"maxVolumeLimit", "0"},
        {"dsdOutputMode", "2"},
        {"numFilter", "3"},
        {"digitalFixedVolumeEnabled", false},
        {"input", QJsonObject{{"current", "LOCAL"}, {"confirmed", true},
                              {"ports", QJsonArray{port("LOCAL", "internal_player"), port("USB_B", "usb_b"),
                                                   port("BT", "bluetooth")}}}},
        {"output", QJsonObject{{"current", output}, {"confirmed", true},
                               {"ports", QJsonArray{port("HDMI_AUDIO", "hdmi_audio"), port("XLR_RCA", "xlr_rca"),
                                                    port("COAXIAL_FIBER", "coaxial_fiber"), port("USB_DAC", "usb_dac")}}}},
        {"outputGain", QJsonObject{{"visible", true}, {"supported", true}, {"currentDb", -4}, {"minDb", -20}, {"maxDb", 0}}},
    };
}

// A fake player serving `audioStatus` and playing a track.
void startAudioIoPlayer(FakePlayer& player, FakeSettingsDevice& settings, const QJsonObject& audioStatus) {
    // The field can be assigned again after install: outputIconFollowsTheAudioState does so and
    // expects the next status request to report the new output. Keep `settings` alive as long as
    // `player`.
    settings.audioStatus = audioStatus;
    settings.install(player);
    // The path has to stay the one openNowPlaying() gives its track, so that player and app name
    // the same song.
    installPlayingPlayerRoutes(player, QStringLiteral("/music/kind_of_blue/03.flac"));
    // Left unanswered: a read that the root's teardown would wake into freed clients.
    player.setRoute("GET", "/music/play_mode", FakeReply::hang());
    // Answers requests that have no route of their own with a plain success, so the tests need to
    // set up just the routes whose content matters to them.
    player.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success"})"));
}

// The now-playing page over the connected player, come to rest; null when it did not come.
QQuickWindow* openNowPlaying(QmlScreenStage& stage, FakePlayer& player, QSize size) {
    // Failure is reported as null and not with QVERIFY, because that macro returns without a value
    // and cannot be used in a function that returns a pointer. Callers check the result with
    // QVERIFY2 and print the stage's error string.
    MyApp& app = stage.app();
    // The app's own window: mirrored in a right-to-left language.
    QQuickWindow* window = stage.show(QmlScreenStage::mirroringShellWindow(0), size);
    if (!window) return nullptr;
    // Comparing with an optional that holds true rejects two outcomes at once: a connection that
    // ended in false, and an empty optional, which carries no result at all.
    if (awaitTask(app.deviceSession().connectToDeviceByIp(player.host())) != std::optional<bool>(true)) return nullptr;
    MusicModel track;
    track.title = QStringLiteral("Blue in Green");
    track.path = QStringLiteral("/music/kind_of_blue/03.flac");
    // The track is handed to the provider directly, before the page is opened, so the page does
    // not depend on a poll of the player to have a song to show.
    app.musicProvider().setCurrentPlayingMusic(track);
    QQuickItem* content = window->contentItem();
    app.playerNavigator().openNowPlaying(findVisible(content, "shell"));
    // The control appears while the page is still sliding in. The page is looked up after this
    // wait, and the next one holds until its top lies within half a pixel of the window's top; a
    // click computed earlier would land where the control no longer is.
    if (!QTest::qWaitFor([&] { return findVisible(content, "player-output-port-control") != nullptr; }, 15'000)) return nullptr;
    QQuickItem* page = findVisible(content, "music-screen");
    if (!QTest::qWaitFor([&] { return qAbs(page->mapToScene(QPointF(0, 0)).y()) < 0.5; }, 15'000)) return nullptr;
    return window;
}

// The now-playing page with its audio sheet opened; null when it did not come.
QQuickWindow* openSheet(QmlScreenStage& stage, FakePlayer& player, QSize size) {
    QQuickWindow* window = openNowPlaying(stage, player, size);
    if (!window) return nullptr;
    QQuickItem* content = window->contentItem();
    // The click point is worked out from the control's position at this moment, which is final
    // because openNowPlaying() returned after the page had come to rest.
    QTest::mouseClick(window, Qt::LeftButton, {}, ScreenProbe::pointIn(findVisible(content, "player-output-port-control")));
    if (!QTest::qWaitFor([&] { return findVisible(content, "audio-output-card") != nullptr; }, 10'000)) return nullptr;
    return window;
}
}  // namespace

// Qt Test runs each private slot as a test and repeats it for each row of the slot with the same
// name plus _data. The names given to QFETCH must match the columns added there.
class TestScreenAudioIo : public QObject {
    Q_OBJECT
private slots:
    // The route row draws the current output's own picture, taken from the
    // player's audio state, and follows a switch the player reports.
    void outputIconFollowsTheAudioState_data() {
        QTest::addColumn<QSize>("size");
        // A wide and a narrow window. The size also goes into the screenshot's name, so the rows
        // do not overwrite each other's picture.
        QTest::newRow("1180x820") << QSize(1180, 820);
        QTest::newRow("420x860") << QSize(420, 860);
    }
    void outputIconFollowsTheAudioState() {
        QFETCH(QSize, size);
        // Player and settings are declared before the stage, and locals are destroyed in reverse
        // order: the app goes down first, while the player it talks to still exists. Keep this
        // order in the other tests too.
        FakePlayer player;
        FakeSettingsDevice settings;
        QVERIFY(player.start());
        startAudioIoPlayer(player, settings, status("XLR_RCA"));
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        MyApp& app = stage.app();
        QQuickWindow* window = openNowPlaying(stage, player, size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QQuickItem* content = window->contentItem();
        // The page can be on screen before the audio status has arrived. This wait also makes sure
        // there is a current output before expected() dereferences it.
        QTRY_COMPARE_WITH_TIMEOUT(app.deviceAudioProvider().currentAudioOutput(), QString("XLR_RCA"), 10'000);

        // Asks the resolver for the asset that belongs to the provider's present state. It is
        // evaluated anew at each retry, so it keeps up with the state; an output without an asset
        // gives a path ending in "none".
        const auto expected = [&] {
            const DeviceAudioState& state = app.deviceAudioProvider().audio();
            return QStringLiteral("qrc:/Vessany/") +
                   AudioRouteIconResolver::outputAsset(*state.currentAudioOutput, state.audioOutputPorts).value_or("none");
        };
        QQuickItem* control = findVisible(content, "player-output-port-control");
        QVERIFY(control);
        // The picture has no object name, so it is found as the first visible child without one.
        // With no such child the result is an empty string, which matches no expected path and
        // lets the retry go on.
        const auto drawn = [&]() -> QString {
            for (QQuickItem* child : control->childItems())
                if (child->isVisible() && child->objectName().isEmpty()) return child->property("source").toUrl().toString();
            return {};
        };
        QTRY_COMPARE_WITH_TIMEOUT(drawn(), expected(), 10'000);
        // drawn() and expected() could agree on a wrong file, since the page may use the same
        // resolver. The literal file name settles which picture it is.
        QVERIFY(drawn().endsWith("audio_io_output_xlr_rca.svg"));
        QVERIFY(!findVisible(control, "player-output-speaker-glyph"));
        QVERIFY(!ScreenCapture::save(window, QStringLiteral("now_playing_output_icon_%1x%2").arg(size.width()).arg(size.height()), 600)
                     .isEmpty());

        // The player reports another output: the icon follows.
        settings.audioStatus = status("USB_DAC");
        // Changing the fake's status does not reach the app by itself: a status read has to be
        // requested, and has to succeed, before the icon can follow.
        QCOMPARE(awaitTask(app.deviceAudioProvider().requestAudioStatus()), std::optional<bool>(true));
        QTRY_COMPARE_WITH_TIMEOUT(app.deviceAudioProvider().currentAudioOutput(), QString("USB_DAC"), 10'000);
        QTRY_COMPARE_WITH_TIMEOUT(drawn(), expected(), 10'000);
        QVERIFY(drawn().endsWith("audio_io_output_usb_dac.svg"));
    }

    void routesAndGain_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1180x820") << QSize(1180, 820);
        QTest::newRow("420x860") << QSize(420, 860);
    }
    void routesAndGain() {
        QFETCH(QSize, size);
        FakePlayer player;
        FakeSettingsDevice settings;
        QVERIFY(player.start());
        startAudioIoPlayer(player, settings, status("HDMI_AUDIO"));
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        MyApp& app = stage.app();
        QQuickWindow* window = openSheet(stage, player, size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QQuickItem* content = window->contentItem();

        // HDMI audio: OPT/COA listed first, two DSD modes, the lower rate limits, D2P locked with its hint.
        QQuickItem* outputs = findVisible(content, "audio_output_port_list");
        QVERIFY(outputs);
        QTRY_VERIFY(findVisible(outputs, "output_port_OPT/COA") && findVisible(outputs, "output_port_HDMI"));
        // The fake lists HDMI_AUDIO first and COAXIAL_FIBER third, so OPT/COA standing to the left
        // shows that the sheet puts the ports in its own order.
        QVERIFY(findVisible(outputs, "output_port_OPT/COA")->x() < findVisible(outputs, "output_port_HDMI")->x());
        QVERIFY(findVisible(outputs, "output_port_HDMI")->property("modelData").toMap().value("selected").toBool());
        QVERIFY(!findVisible(content, "audio-dsd-mode-Native"));
        QQuickItem* d2p = findVisible(content, "audio-dsd-mode-D2P");
        QVERIFY(d2p && findVisible(content, "audio-dsd-mode-DOP"));
        QVERIFY(d2p->property("modelData").toMap().value("selected").toBool());
        QVERIFY(!d2p->isEnabled());
        QVERIFY(findVisible(content, "audio-dsd-hint"));
        const QString pcm = findVisible(content, "audio-pcm-spec-row")->property("value").toString();
        const QString dsd = findVisible(content, "audio-dsd-spec-row")->property("value").toString();
        // Both halves count: the expected limit must be there, and the higher figure must be
        // absent, so a text that lists every rate would fail.
        QVERIFY2(pcm.contains("192") && !pcm.contains("768"), qPrintable(pcm));
        QVERIFY2(dsd.contains("64") && !dsd.contains("512"), qPrintable(dsd));
        QVERIFY(!ScreenCapture::save(window, QStringLiteral("audio_io_hdmi_%1x%2").arg(size.width()).arg(size.height()), 600)
                     .isEmpty());

        // A tap on XLR/RCA switches the output on the player; the analog card follows.
        player.clearLog();
        QTest::mouseClick(window, Qt::LeftButton, {}, ScreenProbe::pointIn(findVisible(outputs, "output_port_XLR/RCA")));
        // The log was cleared just before the tap, so a count of one belongs to this tap alone.
        QTRY_COMPARE_WITH_TIMEOUT(player.requestCount("/settings/audio/output"), 1, 5000);
        QVERIFY(player.requests("/settings/audio/output").first().body.contains("XLR_RCA"));
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(content, "audio-output-gain-slider"), 10'000);
        QVERIFY(findVisible(content, "audio-digital-filter-row"));
        // The strings are compared exactly, spacing included: the zero end is written "0 dB", the
        // negative values without a space.
        QCOMPARE(textOf(content, "audio-output-gain-min"), QString("-20dB"));
        QCOMPARE(textOf(content, "audio-output-gain-max"), QString("0 dB"));
        QCOMPARE(textOf(content, "audio-output-gain-value"), QString("-4dB"));

        QVERIFY(!ScreenCapture::save(window, QStringLiteral("audio_io_analog_%1x%2").arg(size.width()).arg(size.height()), 600)
                     .isEmpty());

        // A release at -10.6 dB sends -11.
        QQuickItem* slider = findVisible(content, "audio-output-gain-slider");
        QTRY_VERIFY(slider->isEnabled());
        // The sheet has grown to the analog card: the slider lies inside the window.
        QTRY_VERIFY(slider->mapToScene(QPointF(0, slider->height())).y() <= window->height());
        // On a loaded machine the sheet can still be moving: press once it has stood still for a frame.
        QPointF lastAt(-1, -1);
        // lastAt starts at a point outside the window, so the first pass normally fails and two
        // equal positions, a frame apart, are needed. A press aimed at a moving slider would give
        // another gain.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     QuickItems::waitForFrame(window);
                                     const QPointF now = slider->mapToScene(QPointF(0, 0));
                                     const bool still = now == lastAt;
                                     lastAt = now;
                                     return still;
                                 })(),
                                 5000);
        auto* handle = qvariant_cast<QQuickItem*>(slider->property("handle"));
        QVERIFY(handle);
        // The handle's centre travels from half a handle inside the left padding over the
        // available width less one handle. At 9.4/20, or 0.47 of that travel, the value is -20 +
        // 9.4 = -10.6. Rounding gives -11 where cutting off the fraction would give -10, so the
        // point tells the two apart.
        const double left = slider->property("leftPadding").toDouble() + handle->width() / 2;
        const double span = slider->property("availableWidth").toDouble() - handle->width();
        const QPoint at = slider->mapToScene(QPointF(left + span * (9.4 / 20.0), slider->height() / 2)).toPoint();
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        QTRY_COMPARE_WITH_TIMEOUT(player.requestCount("/settings/audio/gain"), 1, 5000);
        // The gain travels as a JSON string, quotes included; a bare number would not match.
        QVERIFY2(player.requests("/settings/audio/gain").first().body.contains(R"("target":"-11")"),
                 player.requests("/settings/audio/gain").first().body.constData());
        QTRY_COMPARE_WITH_TIMEOUT(textOf(content, "audio-output-gain-value"), QString("-11dB"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(app.deviceAudioProvider().audio().outputGainDb, std::optional<qint64>(-11), 5000);
    }

    // Inputs the player gives only a broad kind ("local", "usb") read as the
    // ports they are, in the window's language.
    void inputTilesNameBroadKinds_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void inputTilesNameBroadKinds() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        FakePlayer player;
        FakeSettingsDevice settings;
        QVERIFY(player.start());
        QJsonObject audio = status("XLR_RCA");
        auto port = [](const QString& id, const QString& ui) { return QJsonObject{{"id", id}, {"uiType", ui}, {"available", true}}; };
        // Two ports share the kind "usb", so the kind alone cannot name them: usb_b must read as
        // the USB-B name and USB_IN as plain USB.
        audio["input"] = QJsonObject{{"current", "LOCAL"}, {"confirmed", true},
                                     {"ports", QJsonArray{port("LOCAL", "local"), port("usb_b", "usb"), port("USB_IN", "usb")}}};
        startAudioIoPlayer(player, settings, audio);
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{language, {}});
        QQuickWindow* window = openSheet(stage, player, size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QQuickItem* inputs = findVisible(window->contentItem(), "audio_input_port_list");
        QVERIFY(inputs);
        QmlCatalogue& s = stage.app().catalogue();
        // The expected names come from the running app's catalogue, so the same check holds in
        // whichever language the row sets.
        const QStringList names{s.message("audioPortThisDeviceShort"), s.message("audioPortUsbBShort"), "USB"};
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(inputs, "input_port_USB"), 10'000);
        const QStringList shown = QuickItems::visibleTexts(inputs, QRegularExpression("."));
        // QStringList::contains compares whole strings, so a tile reading "USB-B" does not count
        // as the "USB" one.
        for (const QString& name : names) QVERIFY2(shown.contains(name), qPrintable(name + " not in " + shown.join(", ")));
        QVERIFY(!findVisible(inputs, "input_port_local") && !findVisible(inputs, "input_port_usb"));
        QVERIFY(!ScreenCapture::save(window, "audio_io_broad_inputs_" + suffix, 600).isEmpty());

        // The analog card's labels and values share their rows without overlapping; right to left
        // the sections start on the reading side and the filter's chevron points the reading way.
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window->contentItem(), "audio-output-gain-slider"), 10'000);
        // The sheet is taken from the popup provider, and its object name is checked so that the
        // layout is not read from some other popup on top.
        QObject* sheet = stage.app().rootPopupRoutes().topPopup();
        QVERIFY(sheet && sheet->objectName() == "audio-io-settings-sheet");
        auto* body = sheet->property("contentItem").value<QQuickItem*>();
        QVERIFY(body);
        // An empty list means that nothing was still moving. Positions read during a movement
        // could show overlaps that are gone a moment later.
        const QStringList moved = LayoutCheck::restWithin(window, body);
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join(u'\n')));
        QVERIFY(!ScreenCapture::save(window, "audio_io_analog_card_" + suffix, 0).isEmpty());
        const QStringList found = LayoutRules::findings(LayoutCheck::read(window, body, LayoutCheck::Covers::None));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    // A player that gives its gain but no range to choose from: the slider
    // shows the player's own value and cannot be moved, and nothing is sent.
    void aGainWithoutARangeCannotBeMoved() {
        FakePlayer player;
        FakeSettingsDevice settings;
        QVERIFY(player.start());
        QJsonObject audio = status("XLR_RCA");
        // minDb is left out while maxDb stays: one end alone is not a range, and the sheet is
        // expected to show neither end label.
        audio["outputGain"] = QJsonObject{{"visible", true}, {"supported", true}, {"currentDb", -6}, {"maxDb", 0}};
        startAudioIoPlayer(player, settings, audio);
        QmlScreenStage stage(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"});
        MyApp& app = stage.app();
        QQuickWindow* window = openSheet(stage, player, QSize(420, 860));
        QVERIFY2(window, qPrintable(stage.errorString()));
        QQuickItem* content = window->contentItem();
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(content, "audio-output-gain-slider"), 10'000);
        QQuickItem* slider = findVisible(content, "audio-output-gain-slider");
        QCOMPARE(textOf(content, "audio-output-gain-value"), QString("-6dB"));
        QVERIFY(!slider->isEnabled());
        QVERIFY(!findVisible(content, "audio-output-gain-min") && !findVisible(content, "audio-output-gain-max"));
        QVERIFY(!ScreenCapture::save(window, QStringLiteral("audio_io_gain_without_range_420x860"), 600).isEmpty());

        // The settings refuse it too, before anything leaves for the player.
        player.clearLog();
        // -6 is the value the player already reports, and it is refused all the same. The expected
        // optional holds false: the task did finish, with a refusal.
        QCOMPARE(awaitTask(app.deviceAudioProvider().updateAudioOutputGain(-6)), std::optional<bool>(false));
        QCOMPARE(player.requestCount("/settings/audio/gain"), 0);
    }
};

// The class declares Q_OBJECT inside a .cpp file, so its generated moc code has to be included
// after it.
QTEST_MAIN(TestScreenAudioIo)
#include "tst_screen_audio_io.moc"
