/*
 * Drives the player's settings page, its sheets and its clock dialogs in a real window over a fake
 * settings device, and checks the drawn rows, the exact commands sent and the layout in both
 * reading directions. Each test builds a Stage, which fills the fake, creates the providers on the
 * test's own clock, pushes the page and then hands those providers to its controller. Requests
 * flow from a press through a provider to the fake player, whose log the tests clear just before
 * the action they watch. Because the clock moves only when a test advances it, timed refreshes do
 * not disturb the counts.
 */
#include "api_test_fixture.h"
#include "drawn_pixels.h"
#include "data/services/device_api/device_settings_api.h"
#include "domain/settings/standby_timer_preset.h"
#include "presentation/screens/device/dmp_device_settings_controller.h"
#include "fake_settings_device.h"
#include "my_app.h"
#include "presentation/widgets/app_clock.h"
#include "providers/device_audio_provider.h"
#include "providers/device_output_switches_provider.h"
#include "providers/device_settings_provider.h"
#include "providers/pcm_upsampling_provider.h"
#include "providers/theme_provider.h"
#include "qml_screen_stage.h"
#include "quick_item_lookup.h"
#include "quick_items.h"
#include "screen_probe.h"
#include "screen_capture.h"
#include "web_socket_service_harness.h"
#include "generated/l10n/qml_catalogue.h"
#include "generated/l10n/message_catalogue.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

namespace {
// Besides the stack for the page, the window carries the two power sheets, which do not belong to
// the settings page. Their choice is kept in lastChoice, where powerSheets reads it.
const QByteArray kWindow = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany
ApplicationWindow {
    visible: true
    color: "#081721"
    // As the app's window: the theme follows the app's, the accent is the style's settings' own.
    Material.theme: ThemeProvider.isLight ? Material.Light : Material.Dark
    property alias stack: stack
    function pushPage(url, properties) { return stack.push(url, properties, StackView.Immediate) }
    StackView { id: stack; objectName: "stack"; anchors.fill: parent }
    ToastHost {}
    DeviceManagementBottomSheet { id: management; onChosen: action => lastChoice = action }
    StandbyTimerBottomSheet { id: standby; onChosen: preset => lastChoice = preset }
    property string lastChoice: ""
    function openManagement() { management.open() }
    function openStandby(preset) { standby.selectedPreset = preset; standby.open() }
}
)";

// A player with something in every section.
void fillSettings(FakeSettingsDevice& device) {
    // `d` is a reference, so everything below changes the fake device itself. The tests rely on
    // many of these values, so a change here has to be followed there.
    auto& d = device.info.data;
    d.about.deviceName = QStringLiteral("Living Room");
    d.audio.jump = true;
    // Given as text and shown with its unit, "-14dB"; the max-volume sheet must open at the number
    // -14.
    d.audio.maxVolumeLimit = QStringLiteral("-14");
    d.audio.volumeShowMode = 0;
    d.audio.playListMaxNum = QStringLiteral("2000");
    d.audio.digitalSignalOutputVolumeControl = false;
    d.audio.vuMeterAlgorithm = QStringLiteral("analog");
    // Shown on its row as "44.1kHz".
    d.dsd.fixSamplingOutput = QStringLiteral("PCM_44100");
    // The starting point of the brightness slider: two steps of the mouse wheel take it to 67.
    d.display.brightness = 65;
    d.display.standByTime = 300000;
    // The page names this style "Retro Clock".
    d.display.screenSaverStyle = 7;
    d.display.currentHdmiResolution = QStringLiteral("1920x1080");
    d.display.hdmiResolutionList = QStringList{"1280x720", "1920x1080", "3840x2160"};
    // The mode whose row text is compared with the catalogue's "ambientLightModeBreath" after each
    // change of language.
    d.display.ambientLightMode = 2;
    d.common.language = QStringLiteral("English");
    d.common.languageList = {"简体中文", "English", "Deutsch"};
    d.common.timeZone = QStringLiteral("GMT+08:00");
    d.common.autoTime = 0;
    // The rows show time and date in a form of their own: "23:05:10" becomes "23:05", and
    // "2024.2.29" becomes "2024-02-29", with the month filled up to two digits. The time dialog
    // opens at hour 23 and minute 5.
    d.common.timeNow = QStringLiteral("23:05:10");
    d.common.dataNow = QStringLiteral("2024.2.29");
    d.common.otgmode = QStringLiteral("Host");
    device.info.code = 1;  // what the switch reads accept
    // One switch starts off and the other on, so a test can tell them apart and sees a press go in
    // both directions.
    device.audioExtras = {{"relay_mute_supported", true}, {"relay_mute_enabled", false},
                          {"mqa_unfold_supported", true}, {"mqa_unfold_enabled", true}};
    // The factor appears on the upsampling row as "4×".
    device.upsampling = {{"mode", "pcm"}, {"factor", 4}, {"algorithm", "kaiser"}};
    device.audioStatus = {{"volumeLockReason", 0}, {"currentAudioOutput", "XLR_RCA"}, {"maxVolumeLimit", "-14"}};
}
}  // namespace

class TestScreenDeviceSettings : public QObject {
    Q_OBJECT

    struct Stage {
        // The order of the members matters, since they are destroyed from the last to the first.
        // The screen, whose page points at the providers, goes before them; the providers, which
        // are built on the api's clients, its clock and the socket service, go before those. The
        // three later providers are built on `provider` and so stand below it.
        ApiTestFixture api;
        FakeSettingsDevice device;
        WebSocketServiceHarness ws;
        std::unique_ptr<DeviceSettingsProvider> provider;
        std::unique_ptr<DeviceAudioProvider> audio;
        std::unique_ptr<DeviceOutputSwitchesProvider> switches;
        std::unique_ptr<PcmUpsamplingProvider> upsampling;
        QmlScreenStage screen;
        QQuickWindow* window = nullptr;
        QQuickItem* page = nullptr;
        // The name the page is opened with and the one the player's settings give.
        QString pushedName = QStringLiteral("Fallback name");
        // Both names are put to use inside start(), so a test that wants others must set them
        // first.
        QString reportedName = QStringLiteral("Living Room");

        // Builds everything in the order it depends on: the fake player, the providers, the
        // window, the page. False means that some step failed or that the data did not arrive
        // within 5 s, and the test must not go on.
        bool start(QSize size) {
            if (!api.start()) return false;
            fillSettings(device);
            // Replaces the name fillSettings() has just written, so a test can choose it without
            // changing the rest.
            device.info.data.about.deviceName = reportedName;
            device.install(api.player);
            provider = std::make_unique<DeviceSettingsProvider>(DeviceSettingsProvider::Services{
                *api.clients->deviceSettings, *api.api, ws.service, api.clock});
            // The stage sets up no device session, so the question is answered with a fixed yes.
            provider->setHttpMainConnectionChecker([] { return true; });
            audio = std::make_unique<DeviceAudioProvider>(DeviceAudioProvider::Services{*provider, ws.service, api.clock});
            switches = std::make_unique<DeviceOutputSwitchesProvider>(*provider);
            upsampling = std::make_unique<PcmUpsamplingProvider>(*provider);
            provider->bindAudioDevice(QStringLiteral("sn:SN-1"));
            window = screen.show(kWindow, size);
            if (!window) return false;
            QVariant pushed;
            const QVariant url = QUrl(QStringLiteral("qrc:/Vessany/presentation/screens/device/DmpDeviceSettingsScreen.qml"));
            const QVariant properties = QVariantMap{{"deviceName", pushedName}};
            {
                const AppClock served(api.clock);  // the page's controller runs on this test's clock
                QMetaObject::invokeMethod(window, "pushPage", Q_RETURN_ARG(QVariant, pushed), Q_ARG(QVariant, url),
                                          Q_ARG(QVariant, properties));
            }
            page = qobject_cast<QQuickItem*>(pushed.value<QObject*>());
            if (!page) return false;
            // The page's controller runs over this test's providers.
            QObject* controller = page->property("controller").value<QObject*>();
            // From here the controller works with the stage's providers, which answer from the
            // fake player. It gets plain pointers; the unique_ptr members remain the owners.
            controller->setProperty("settings", QVariant::fromValue(provider.get()));
            controller->setProperty("audio", QVariant::fromValue(audio.get()));
            controller->setProperty("switches", QVariant::fromValue(switches.get()));
            controller->setProperty("upsampling", QVariant::fromValue(upsampling.get()));
            // Waits for the settings and for the volume limit to become adjustable, as they are
            // two separate conditions and the rows depend on both.
            return QTest::qWaitFor([&] { return provider->hasSettings() && audio->canAdjustMaxVolume(); }, 5000);
        }
        // Sheets are popups (not items) and the window's own sheets hang off it.
        // Delegates and open popups are found through the visual tree.
        QObject* object(const QString& name) const { return QuickItemLookup::find(window, name); }
        // A sheet or dialog is a popup and not an item, so it comes back as null here; object()
        // finds it.
        QQuickItem* item(const QString& name) const { return qobject_cast<QQuickItem*>(object(name)); }
        bool click(const QString& name) { return QuickItemLookup::click(window, name); }
        QString shot(const QString& name) { return ScreenCapture::save(window, name, 500); }
        // start() with the app in `language`.
        bool startIn(const QString& language, QSize size) {
            // The language is set before the page exists, so the page opens in it.
            // rowsFollowALanguageSwitch covers a change while the page is open.
            screen.app().localeProvider().setLanguageTag(language);
            return start(size);
        }
        // The newest command body, or an empty array if none has come, so a comparison fails
        // plainly. Tests first wait for the request, because it arrives some time after the press.
        QByteArray lastCommand() const {
            const QList<QByteArray> bodies = FakeSettingsDevice::commandBodies(api.player);
            return bodies.isEmpty() ? QByteArray() : bodies.last();
        }
    };

private slots:
    // The "Audio Input/Output Settings" header opens the input/output sheet.
    void audioIoHeaderOpensTheSheet() {
        Stage s;
        QVERIFY2(s.start(QSize(1180, 820)), qPrintable(s.screen.errorString()));
        QTRY_VERIFY(s.item("sectionHeader_audioIo") && s.item("sectionHeader_audioIo")->isEnabled());
        QObject* sheet = s.object("audio-io-settings-sheet");
        QVERIFY(sheet);
        // Proves that the sheet was closed before the press, so its opening can be put down to the
        // header.
        QVERIFY(!sheet->property("opened").toBool());
        QVERIFY(s.click("sectionHeader_audioIo"));
        QTRY_VERIFY(sheet->property("opened").toBool());
    }

    // A header's press highlight ends with the press: once the refused entry's
    // toast shows (a player without sound processing) and once the sheet it
    // opened is closed by Escape, its card is drawn as before the press.
    void pressHighlightEndsWithThePress_data() {
        // The column holds the header's object name, which also decides below how the press is
        // expected to end.
        QTest::addColumn<QString>("header");
        QTest::newRow("refused sound optimization") << "sectionHeader_soundOptimization";
        QTest::newRow("audio sheet closed by Escape") << "sectionHeader_audioIo";
    }
    void pressHighlightEndsWithThePress() {
        QFETCH(QString, header);
        Stage s;
        QVERIFY2(s.start(QSize(1180, 820)), qPrintable(s.screen.errorString()));
        QQuickItem* entry = nullptr;
        // The assignment is repeated on every try, so `entry` ends up as the item that was at last
        // found and enabled.
        QTRY_VERIFY((entry = s.item(header)) && entry->isEnabled());
        QVERIFY(QuickItems::waitAtRest(s.window));
        // The header, and the page's top-left corner with its back arrow, where the disc
        // stood; the pointer stays over the header, as a hand leaves it.
        QQuickItem* back = s.item("backButton");
        QVERIFY(back);
        // The areas are measured once, before the press, so that all pictures are compared over
        // the same parts of the window.
        const QList<QRectF> areas{DrawnPixels::areaOf(s.window, entry), DrawnPixels::areaOf(s.window, back)};
        const auto grounds = [&] {
            const QImage shot = s.window->grabWindow();
            QList<QColor> out;
            for (const QRectF& area : areas) out << DrawnPixels::read(shot, area).ground;
            return out;
        };
        const QList<QColor> before = grounds();
        // Gives an empty text if both areas look as they did, or else names the first one that
        // differs and its two colours. Each colour channel may differ by up to 8: a red of 30 that
        // becomes 38 still counts as the same, 39 does not.
        const auto drawnAsBefore = [&] {
            const QList<QColor> now = grounds();
            for (int i = 0; i < areas.size(); ++i)
                if (std::abs(now[i].red() - before[i].red()) > 8 || std::abs(now[i].green() - before[i].green()) > 8 ||
                    std::abs(now[i].blue() - before[i].blue()) > 8)
                    return QStringLiteral("%1 drawn %2, before the press %3")
                        .arg(i == 0 ? QStringLiteral("the header") : QStringLiteral("the back arrow"), now[i].name(), before[i].name());
            return QString();
        };
        // Held as a finger holds it: until its highlight shows.
        const QPoint at = ScreenProbe::pointIn(entry, 0.3, 0.5);
        // The pointer is placed first and is not moved again, so at the end the header is compared
        // with the pointer still over it.
        QTest::mouseMove(s.window, at);
        QTest::mousePress(s.window, Qt::LeftButton, {}, at);
        // Without this the last check would prove nothing, since a header that never changes its
        // look would pass it too.
        QTRY_VERIFY2(!drawnAsBefore().isEmpty(), "the press shows no highlight");
        QTest::mouseRelease(s.window, Qt::LeftButton, {}, at);
        if (header.endsWith(QLatin1String("soundOptimization"))) {
            // The refused entry opens no sheet, so its toast is the sign that the press has been
            // dealt with.
            QTRY_VERIFY(s.item("toast"));
        } else {
            QObject* sheet = s.object("audio-io-settings-sheet");
            QTRY_VERIFY(sheet->property("opened").toBool());
            // Escape reaches the sheet in the window that has the keyboard.
            s.window->requestActivate();
            QVERIFY(QTest::qWaitForWindowActive(s.window));
            QTest::keyClick(s.window, Qt::Key_Escape);
            // Waits for `visible` and not for `opened`: `opened` already turns false when the
            // closing transition begins, while the sheet is still being drawn.
            QTRY_VERIFY(!sheet->property("visible").toBool());
        }
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(!s.shot("device_settings_after_press_" + QString(header).remove(QStringLiteral("sectionHeader_"))).isEmpty());
        // Tried repeatedly, because the highlight may take a moment to fade; if it stays, the text
        // says which area and which colours.
        QTRY_VERIFY2(drawnAsBefore().isEmpty(), qPrintable(drawnAsBefore()));
    }

    // A language switch redraws the rows' texts at once, without waiting for
    // the next settings read; the date and time rows show the player's clock.
    void rowsFollowALanguageSwitch() {
        Stage s;
        QVERIFY2(s.start(QSize(1180, 820)), qPrintable(s.screen.errorString()));
        QTRY_VERIFY(s.item("value_ambientLight"));
        QCOMPARE(s.item("value_date")->property("text").toString(), QStringLiteral("2024-02-29"));
        QCOMPARE(s.item("value_time")->property("text").toString(), QStringLiteral("23:05"));
        // The count is taken before the language changes and compared after it. If it is
        // unchanged, the new texts were made from the settings already held and not from another
        // read.
        const int reads = s.api.player.requestCount("/settings/get_info");
        for (const char* language : {"ar", "en"}) {
            s.screen.app().localeProvider().setLanguageTag(QString::fromLatin1(language));
            // Fetched after the switch, so the expected text is already in the new language.
            const QString breath = s.screen.app().catalogue().message("ambientLightModeBreath");
            QTRY_COMPARE(s.item("value_ambientLight")->property("text").toString(), breath);
        }
        QCOMPARE(s.api.player.requestCount("/settings/get_info"), reads);
    }

    // Every 3 s the page reads the player's settings again, once for both output switches.
    void eachRefreshReadsTheSettingsOnce() {
        Stage s;
        QVERIFY2(s.start(QSize(1440, 900)), qPrintable(s.screen.errorString()));
        QTRY_VERIFY(s.switches->canToggleRelayMute() && s.switches->canToggleMqaUnfold());
        const auto idle = [&] { return !s.switches->relayMute().loading && !s.switches->mqaUnfold().loading; };
        // The reads made on opening must be over before the log is cleared, or they would be
        // counted in the first round.
        QTRY_VERIFY(idle());
        s.api.player.clearLog();
        for (int round = 1; round <= 3; ++round) {
            s.api.clock.advance(DmpDeviceSettingsController::kRefreshIntervalMs);
            // First waits for the round's read to arrive, then for both switches to finish, and
            // only then compares exactly. In round 2 the total must be 2; a separate read for each
            // switch would push it higher.
            QTRY_VERIFY(s.api.player.requestCount("/settings/get_info") >= round);
            QTRY_VERIFY(idle());
            QCOMPARE(s.api.player.requestCount("/settings/get_info"), round);
        }
        // What the round read still shows.
        QVERIFY(s.switches->canToggleRelayMute() && s.switches->canToggleMqaUnfold());
        // These are the values from fillSettings(), so the repeated reads must not have dropped or
        // swapped them.
        QVERIFY(s.item("switch_mqaUnfold")->property("checked").toBool());
        QVERIFY(!s.item("switch_relayMute")->property("checked").toBool());
    }

    // A player that does not know its clock says so on the date and time rows: they never stand empty.
    void anUnknownClockReadsUnknown_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void anUnknownClockReadsUnknown() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY2(s.startIn(language, size), qPrintable(s.screen.errorString()));
        QTRY_COMPARE(s.item("value_date")->property("text").toString(), QStringLiteral("2024-02-29"));
        // The player itself sends this word in place of a date or time. The page has to recognise
        // it and show its own text for it, in the language of the app.
        s.device.info.data.common.dataNow = QStringLiteral("未知");
        s.device.info.data.common.timeNow = QStringLiteral("未知");
        // Asks for a read at once instead of moving the clock to the next refresh.
        s.provider->refreshSettings();
        const QString unknown = s.screen.app().catalogue().message("unknown");
        QTRY_COMPARE(s.item("value_date")->property("text").toString(), unknown);
        QCOMPARE(s.item("value_time")->property("text").toString(), unknown);
        auto* scroller = s.item("settingsScroller");
        // The row's position is taken within the scrolled content, so it does not depend on how
        // far the page is scrolled at this moment.
        const double rowTop = s.item("row_date")->mapToItem(scroller->property("contentItem").value<QQuickItem*>(), QPointF()).y();
        // Puts the row half a view below the top, but never beyond either end. With the row at
        // 1500, a view of 800 and 2000 of content this gives 1100, under the limit of 1200; a row
        // at 1900 would be held at 1200.
        scroller->setProperty("contentY", qBound(0.0, rowTop - scroller->height() / 2,
                                                 scroller->property("contentHeight").toReal() - scroller->height()));
        QVERIFY(!s.shot("device_settings_clock_unknown_" + suffix).isEmpty());
    }

    // The page reads from the language's side: in Arabic the back button stands at the right edge,
    // a section's icon right of its title, and a row's switch at its left end, after its words.
    void thePageReadsFromTheLanguagesSide_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void thePageReadsFromTheLanguagesSide() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY2(s.startIn(language, size), qPrintable(s.screen.errorString()));
        // Arabic is the language here that reads from the right; the same checks run for both
        // directions with this flag.
        const bool rtl = language == u"ar";
        QTRY_VERIFY(s.item("switch_rememberPlay"));
        // The helper gives an empty text when the items stand where they should, and otherwise a
        // description that serves as the failure message.
        const QString back = QuickItems::notFromLeadingEdge(s.window, {s.item("backButton")}, 16, rtl);
        QVERIFY2(back.isEmpty(), qPrintable(back));
        // The app's back icon, pointing the way back: to the right in Arabic. Its pixels, not a typed glyph.
        QQuickItem* chevron = QuickItems::findVisible(s.item("backButton"), QStringLiteral("back-chevron"));
        QVERIFY2(chevron, "the back button draws no back icon");
        QVERIFY(QuickItems::waitAtRest(s.window));
        // 1 stands for an arrow pointing right and -1 for one pointing left. The window must be at
        // rest, as the pixels are compared with the icon's present place.
        QCOMPARE(DrawnPixels::chevronPointing(s.window->grabWindow(), DrawnPixels::areaOf(s.window, chevron)), rtl ? 1 : -1);
        auto* header = s.item("sectionHeader_playback")->property("contentItem").value<QQuickItem*>();
        // The icon and the title are taken by their position among the header's children, so both
        // must exist. A change in their order in the QML would change what is tested.
        QVERIFY(header && header->childItems().size() >= 2);
        QQuickItem* switchRow = s.item("switch_rememberPlay")->parentItem();
        // Likewise, the row's words are its first child. Both pairs are checked by the same loop,
        // in reading order.
        QQuickItem* words = switchRow->childItems().first();
        // Along the reading direction: the icon, then the title; the row's words, then its switch.
        for (const QList<QQuickItem*>& run : {QList<QQuickItem*>{header->childItems().at(0), header->childItems().at(1)},
                                              QList<QQuickItem*>{words, s.item("switch_rememberPlay")}}) {
            const QString order = QuickItems::notFromLeadingEdge(s.window, run, size.width(), rtl);
            QVERIFY2(order.isEmpty(), qPrintable(order));
        }
        QVERIFY(!s.shot("device_settings_reading_side_" + suffix).isEmpty());
    }

    // The time dialog in the app's language: its buttons say OK and Cancel in
    // Arabic too, OK holds the focus as it opens, and Enter sets the player's clock.
    void theTimeDialogAnswersInTheLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("ar") << "ar";
    }
    void theTimeDialogAnswersInTheLanguage() {
        QFETCH(QString, language);
        Stage s;
        QVERIFY2(s.startIn(language, QSize(1180, 820)), qPrintable(s.screen.errorString()));
        QTRY_VERIFY(s.item("row_time") && s.item("row_time")->isEnabled());
        // The row can lie below the visible part of the page, where a click would not reach it;
        // the page must then stop moving before it is pressed.
        QuickItems::scrollIntoView(s.item("row_time"));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(s.click("row_time"));
        QObject* picker = nullptr;
        QTRY_VERIFY((picker = s.object("settingsTimePicker")) && picker->property("opened").toBool());
        QVERIFY(QuickItems::waitAtRest(s.window));
        // The texts are looked up by the language tag, not through the running app, so an app that
        // stayed in another language would be noticed.
        const MessageCatalogue texts = MessageCatalogue::lookup(language, {});
        QStringList shown;
        auto* footer = picker->property("footer").value<QQuickItem*>();
        QVERIFY(footer);
        for (QQuickItem* button : QuickItems::findAllVisible(footer, QString()))
            if (button->inherits("QQuickAbstractButton")) shown << button->property("text").toString();
        // Both lists are sorted because the order of the buttons is not what is tested here, only
        // which ones there are.
        shown.sort();
        QStringList wanted{texts.message("ok"), texts.message("cancel")};
        wanted.sort();
        QCOMPARE(shown, wanted);
        // Return is pressed further down with no click before it, so it matters which button has
        // the focus: were it Cancel, no command would be sent.
        QQuickItem* focused = s.window->activeFocusItem();
        QVERIFY(focused && focused->inherits("QQuickAbstractButton"));
        QCOMPARE(focused->property("text").toString(), texts.message("ok"));
        QVERIFY(!s.shot("device_settings_time_dialog_" + language).isEmpty());
        s.api.player.clearLog();
        QTest::keyClick(s.window, Qt::Key_Return);
        QVERIFY(s.api.player.waitForRequest("/settings/command"));
        // The body is compared byte for byte, the order of its fields included. The dialog was not
        // touched, so it sends the player's own 23 and 5; the seconds are not part of the command.
        QCOMPARE(s.lastCommand(), QByteArray(R"({"type":"changeDevicesSettings","operate":"changeSystemTime","changeHour":23,"changeMinute":5})"));
        QTRY_VERIFY(!picker->property("visible").toBool());
    }

    // The clock dialogs' buttons are drawn in the app's accent blue on the dark and the
    // white theme: the style's own pink accent never shows.
    void theClockDialogsDrawTheAppsAccent_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("white");
        // Two themes times two dialogs make four rows, each with its own name in the test log.
        for (const bool white : {false, true}) {
            QTest::addRow("date %s", white ? "white" : "dark") << "row_date" << "settingsDatePicker" << white;
            QTest::addRow("time %s", white ? "white" : "dark") << "row_time" << "settingsTimePicker" << white;
        }
    }
    void theClockDialogsDrawTheAppsAccent() {
        QFETCH(QString, row);
        QFETCH(QString, dialog);
        QFETCH(bool, white);
        Stage s;
        // Set before start(), so the window and the page are created in the theme that is tested.
        if (white) s.screen.app().themeProvider().setTheme(ThemeProvider::AppTheme::White);
        QVERIFY2(s.start(QSize(1440, 900)), qPrintable(s.screen.errorString()));
        QTRY_VERIFY(s.item(row) && s.item(row)->isEnabled());
        QuickItems::scrollIntoView(s.item(row));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(s.click(row));
        QObject* picker = nullptr;
        QTRY_VERIFY((picker = s.object(dialog)) && picker->property("opened").toBool());
        QVERIFY(QuickItems::waitAtRest(s.window));
        auto* footer = picker->property("footer").value<QQuickItem*>();
        QVERIFY(footer);
        const QImage shot = s.window->grabWindow();
        int buttons = 0;
        for (QQuickItem* button : QuickItems::findAllVisible(footer, QString())) {
            // The footer also holds visible items that are not buttons; those are passed over.
            if (!button->inherits("QQuickAbstractButton")) continue;
            ++buttons;
            // The colour is looked for in the area of the button's words, not over the whole
            // button.
            auto* words = button->property("contentItem").value<QQuickItem*>();
            const QString off = DrawnPixels::notLit(shot, DrawnPixels::areaOf(s.window, words), 0.02, QColor(0x2A73FF));
            QVERIFY2(off.isEmpty(), qPrintable(button->property("text").toString() + ": " + off));
        }
        // Guards the loop: if no button had been found, none would have been checked and the test
        // would pass without looking at anything.
        QCOMPARE(buttons, 2);
        QVERIFY(!s.shot(QStringLiteral("device_settings_%1_%2").arg(dialog, white ? "white" : "dark")).isEmpty());
    }

    // A clock time reads hours, colon, minutes from left to right in Arabic too, its digits
    // running left to right; the date dialog's month arrows still stand on the reading side.
    void theClockDialogsReadInTheirOrder_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void theClockDialogsReadInTheirOrder() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        const bool rtl = language == u"ar";
        Stage s;
        QVERIFY2(s.startIn(language, size), qPrintable(s.screen.errorString()));
        QTRY_VERIFY(s.item("row_time") && s.item("row_time")->isEnabled());
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(s.click("row_time"));
        QObject* picker = nullptr;
        QTRY_VERIFY((picker = s.object("settingsTimePicker")) && picker->property("opened").toBool());
        // The dialog opens on the player's time (23:05), not spinning up to it.
        for (const char* wheel : {"hourTumbler", "minuteTumbler"})
            QVERIFY2(!QuickItems::wheelTurning(s.item(wheel)), wheel);
        // Compared at once and without retrying, because the dialog has to stand on the player's
        // time from the moment it has opened.
        QCOMPARE(s.item("hourTumbler")->property("currentIndex").toInt(), 23);
        QCOMPARE(s.item("minuteTumbler")->property("currentIndex").toInt(), 5);
        QVERIFY(QuickItems::waitAtRest(s.window));
        // The direction is given as left to right whatever the language, since the order of hours,
        // colon and minutes must not be mirrored. The month arrows below use the language's own
        // direction instead.
        const QString clock = QuickItems::notFromLeadingEdge(
            s.window, {s.item("hourTumbler"), s.item("timeSeparator"), s.item("minuteTumbler")}, size.width(), false);
        QVERIFY2(clock.isEmpty(), qPrintable(clock));
        QVERIFY(!s.shot("device_settings_time_order_" + suffix).isEmpty());
        // Closes the dialog without setting the clock. It must be gone before the date row behind
        // it can be pressed.
        QMetaObject::invokeMethod(picker, "reject");
        QTRY_VERIFY(!picker->property("visible").toBool());

        QuickItems::scrollIntoView(s.item("row_date"));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(s.click("row_date"));
        QTRY_VERIFY((picker = s.object("settingsDatePicker")) && picker->property("opened").toBool());
        QVERIFY(QuickItems::waitAtRest(s.window));
        const QString arrows =
            QuickItems::notFromLeadingEdge(s.window, {s.item("previousMonth"), s.item("nextMonth")}, size.width(), rtl);
        QVERIFY2(arrows.isEmpty(), qPrintable(arrows));
        QVERIFY(!s.shot("device_settings_date_order_" + suffix).isEmpty());
    }

    // The wheel turns the time picker's wheels and moves the brightness
    // slider; a turn of the slider reports once, when it rests.
    void wheelMovesThePickerAndTheSlider() {
        Stage s;
        QVERIFY2(s.start(QSize(1180, 820)), qPrintable(s.screen.errorString()));
        // Sends the window a wheel event at the middle of the item, so the window finds the
        // receiver as it does for a real mouse. 120 is one step of an ordinary wheel, and a
        // negative value turns it towards the user.
        const auto wheel = [&](QQuickItem* item, int dy) {
            const QPointF p = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            QWheelEvent e(p, s.window->mapToGlobal(p.toPoint()), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(s.window, &e);
        };
        QTRY_VERIFY(s.item("row_time") && s.item("row_time")->isEnabled());
        QVERIFY(s.click("row_time"));
        QTRY_VERIFY(s.object("settingsTimePicker")->property("opened").toBool());
        QQuickItem* hours = s.item("hourTumbler");
        // The hour must stand at 23 before the wheel is turned, as the results below count from
        // there.
        QTRY_COMPARE(hours->property("currentIndex").toInt(), 23);
        wheel(hours, -120);
        // One step down from 23 gives 0: the hours run round and do not stop at the end.
        QTRY_COMPARE(hours->property("currentIndex").toInt(), 0);
        wheel(hours, 120);
        wheel(hours, 120);
        // Two steps up from 0 pass 23 and end at 22, so the way round works in this direction too.
        QTRY_COMPARE(hours->property("currentIndex").toInt(), 22);
        QMetaObject::invokeMethod(s.object("settingsTimePicker"), "reject");
        QTRY_VERIFY(!s.object("settingsTimePicker")->property("visible").toBool());

        // Cleared here so that the count at the end covers only the slider.
        s.api.player.clearLog();
        QVERIFY(s.click("row_brightness"));
        QTRY_VERIFY(s.object("brightnessSheet")->property("opened").toBool());
        QTRY_VERIFY(s.item("sheetSlider"));
        wheel(s.item("sheetSlider"), 120);
        wheel(s.item("sheetSlider"), 120);
        // Each step moves the slider by one: 65, 66, 67.
        QTRY_COMPARE(s.item("sheetSliderValue")->property("text").toString(), QStringLiteral("67"));
        QVERIFY(s.api.player.waitForRequest("/settings/command"));
        QVERIFY2(s.lastCommand().contains("67"), s.lastCommand().constData());
        // A single command that contains 67 shows that the value passed on the way, 66, was not
        // sent to the player.
        QCOMPARE(FakeSettingsDevice::commandBodies(s.api.player).size(), 1);
    }

    // A player without a name is titled in the app's language: its settings say
    // "未知" and the page was opened without a name.
    void aPlayerWithoutANameIsTitledInTheAppsLanguage() {
        Stage s;
        // Both sources of a name have to be without one: the page is opened with an empty name,
        // and the player reports the word it uses for "unknown". With only one of them changed,
        // the other could still supply a title.
        s.pushedName.clear();
        s.reportedName = QStringLiteral("未知");
        QVERIFY2(s.start(QSize(720, 900)), qPrintable(s.screen.errorString()));
        for (const char* language : {"ar", "en"}) {
            s.screen.app().localeProvider().setLanguageTag(QString::fromLatin1(language));
            // The title must follow each switch, so the expected text is fetched anew in every
            // turn of the loop.
            QTRY_COMPARE(s.page->property("pageTitle").toString(), s.screen.app().catalogue().message("unknownDevice"));
            if (QByteArray(language) == "ar") QVERIFY(!s.shot("device_settings_unnamed_ar_720x900").isEmpty());
        }
    }

    void settingsScreen_data() { QmlScreenStage::addWindowSizes(); }
    // One long walk down the page at every window size: first the rows, then the switches, then a
    // sheet of each kind. The log is cleared before an action whose command is checked, so that
    // the wait cannot be met by an earlier request.
    void settingsScreen() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY2(s.start(size), qPrintable(s.screen.errorString()));
        QTRY_COMPARE(s.page->property("pageTitle").toString(), QStringLiteral("Living Room"));
        // These rows show the player's raw values in readable form: "-14", "PCM_44100" and screen
        // saver 7 from fillSettings().
        QTRY_COMPARE(s.item("value_maxVolume")->property("text").toString(), QStringLiteral("-14dB"));
        QCOMPARE(s.item("value_fixedSampleRate")->property("text").toString(), QStringLiteral("44.1kHz"));
        QCOMPARE(s.item("value_screensaver")->property("text").toString(), QStringLiteral("Retro Clock"));
        // The switches and the upsampling row get their data apart from the settings start() waits
        // for, so they need their own wait.
        QTRY_VERIFY(s.switches->canToggleRelayMute() && s.switches->canToggleMqaUnfold());
        QTRY_COMPARE(s.item("value_upsampling")->property("text").toString(), QStringLiteral("4×"));
        QVERIFY(!s.shot("device_settings_top_" + suffix).isEmpty());
        auto* scroller = s.item("settingsScroller");
        scroller->setProperty("contentY", scroller->property("contentHeight").toReal() / 2 - 200);
        QVERIFY(!s.shot("device_settings_middle_" + suffix).isEmpty());
        // The furthest the page can scroll: the height of the content less that of the view.
        scroller->setProperty("contentY", scroller->property("contentHeight").toReal() - scroller->height());
        QVERIFY(!s.shot("device_settings_bottom_" + suffix).isEmpty());

        // A switch asks the provider; the request reaches the player.
        s.api.player.clearLog();
        // What a press does to a Switch: it flips, then reports toggled.
        QVERIFY(QMetaObject::invokeMethod(s.item("switch_rememberPlay"), "toggle"));
        // toggle() changes `checked` without sending `toggled`, which the control emits only for
        // input by the user. The signal is therefore raised by hand, or the page would not hear of
        // the change.
        QVERIFY(QMetaObject::invokeMethod(s.item("switch_rememberPlay"), "toggled"));
        QVERIFY(s.api.player.waitForRequest("/settings/command"));
        QCOMPARE(s.lastCommand(), QByteArray(R"({"type":"changeDevicesSettings","operate":"changeRememberPlay","changeRememberPlay":true})"));

        // The relay switch shows the device's answer, not the press.
        s.api.player.clearLog();
        QVERIFY(QMetaObject::invokeMethod(s.item("switch_relayMute"), "toggle"));
        QVERIFY(QMetaObject::invokeMethod(s.item("switch_relayMute"), "toggled"));
        // Checked before the test waits for anything, so the player's answer cannot have been
        // shown yet: the switch must have been put back to off.
        QVERIFY(!s.item("switch_relayMute")->property("checked").toBool());
        QVERIFY(s.api.player.waitForRequest("/settings/command"));
        QCOMPARE(s.lastCommand(), QByteArray(R"({"type":"changeDevicesSettings","operate":"changeRelayMute","changeRelayMute":true})"));
        QTRY_VERIFY(s.item("switch_relayMute")->property("checked").toBool());
        // At least one settings read came after the press, so the new position rests on what the
        // player reported.
        QVERIFY(s.api.player.requestCount("/settings/get_info") >= 1);
        s.api.player.clearLog();
        QVERIFY(QMetaObject::invokeMethod(s.item("switch_mqaUnfold"), "toggle"));
        QVERIFY(QMetaObject::invokeMethod(s.item("switch_mqaUnfold"), "toggled"));
        QVERIFY(s.api.player.waitForRequest("/settings/command"));
        // This switch starts on, so the same two calls ask for false.
        QCOMPARE(s.lastCommand(), QByteArray(R"({"type":"changeDevicesSettings","operate":"changeMqaUnfold","changeMqaUnfold":false})"));
        QTRY_VERIFY(!s.item("switch_mqaUnfold")->property("checked").toBool());

        // An option sheet: USB function, "Device" goes out as "USB".
        s.api.player.clearLog();
        QVERIFY(s.click("row_otg"));
        QTRY_VERIFY(s.item("option_Device"));
        QVERIFY(!s.shot("device_settings_option_sheet_" + suffix).isEmpty());
        QVERIFY(s.click("option_Device"));
        QVERIFY(s.api.player.waitForRequest("/settings/command"));
        QCOMPARE(s.lastCommand(), QByteArray(R"({"type":"changeDevicesSettings","operate":"changeOtgMode","changeOtgMode":"USB"})"));

        // The max-volume sheet starts at the limit.
        QTRY_VERIFY(!s.object("settingsOptionSheet")->property("visible").toBool());
        QVERIFY(s.click("row_maxVolume"));
        QTRY_VERIFY(s.object("maxVolumeSheet")->property("opened").toBool());
        QCOMPARE(s.object("maxVolumeSheet")->property("value").toReal(), -14.0);
        QVERIFY(!s.shot("device_settings_max_volume_" + suffix).isEmpty());
        QMetaObject::invokeMethod(s.object("maxVolumeSheet"), "close");
        QTRY_VERIFY(!s.object("maxVolumeSheet")->property("visible").toBool());

        // The time picker starts at the device's time.
        QVERIFY(s.click("row_time"));
        QTRY_VERIFY(s.object("settingsTimePicker")->property("opened").toBool());
        QCOMPARE(s.item("hourTumbler")->property("currentIndex").toInt(), 23);
        QCOMPARE(s.item("minuteTumbler")->property("currentIndex").toInt(), 5);
        QVERIFY(!s.shot("device_settings_time_picker_" + suffix).isEmpty());
        s.api.player.clearLog();
        // Accepts without turning a wheel, so the command must carry back the very time the dialog
        // opened with.
        QMetaObject::invokeMethod(s.object("settingsTimePicker"), "accept");
        QVERIFY(s.api.player.waitForRequest("/settings/command"));
        QCOMPARE(s.lastCommand(), QByteArray(R"({"type":"changeDevicesSettings","operate":"changeSystemTime","changeHour":23,"changeMinute":5})"));
    }

    void powerSheets_data() { QmlScreenStage::addWindowSizes(); }
    // Checks the two sheets that belong to the window and not to the settings page: opened through
    // the window's functions, they report a choice into lastChoice.
    void powerSheets() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY2(s.start(size), qPrintable(s.screen.errorString()));
        QMetaObject::invokeMethod(s.window, "openManagement");
        QTRY_VERIFY(s.item("device-management-timer"));
        QVERIFY(!s.shot("device_management_sheet_" + suffix).isEmpty());
        QVERIFY(s.click("device-management-timer"));
        QCOMPARE(s.window->property("lastChoice").toString(), QStringLiteral("timer"));
        // An active 45-minute timer matches no preset: "off" is marked.
        const QString current = StandbyTimerPreset::name(StandbyTimerPreset::fromDelayMilliseconds(2'700'000));
        // 2'700'000 ms are 45 minutes, for which there is no preset, so the name passed on is that
        // of "none". The argument is a QVariant because openStandby is a QML function.
        QMetaObject::invokeMethod(s.window, "openStandby", Q_ARG(QVariant, current));
        QTRY_VERIFY(s.item("standby-timer-none") && s.item("standby-timer-none")->property("marked").toBool());
        // A neighbouring preset must not be marked in its place: 45 minutes are not rounded down
        // to 30.
        QVERIFY(!s.item("standby-timer-minutes30")->property("marked").toBool());
        QVERIFY(!s.shot("standby_timer_sheet_" + suffix).isEmpty());
        QVERIFY(s.click("standby-timer-minutes90"));
        QCOMPARE(s.window->property("lastChoice").toString(), QStringLiteral("minutes90"));
        // 90 minutes times 60 seconds times 1000 are 5'400'000 ms, so the name chosen in the sheet
        // and its duration belong together.
        QCOMPARE(StandbyTimerPreset::durationMs(StandbyTimerPreset::Value::minutes90), 5'400'000);
    }
};

QTEST_MAIN(TestScreenDeviceSettings)
#include "tst_screen_device_settings.moc"
