/*
 * Tests the about, firmware, device info and factory reset pages on two levels. Table rows drive
 * the plain functions versionsOf, isShown and infoOf directly, while the QML pages are opened on a
 * stage and read back item by item. A page stage gets its player data through device.info before
 * start(), and a later change is followed by an awaited requestDeviceSettings so that the page
 * sees it. The last test runs the connected shell instead, goes from the about page to the reset
 * and counts the frames the player received.
 */
#include "connected_shell_stage.h"
#include "data/services/session/device_session.h"
#include "dialog_keys.h"
#include "generated/l10n/qml_catalogue.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/navigation/root_popup_route_provider.h"
#include "presentation/screens/device/about_filing_line.h"
#include "presentation/screens/device/device_info_controller.h"
#include "presentation/screens/device/firmware_version_controller.h"
#include "providers/toast_utils.h"
#include "qml_item_search.h"
#include "quick_items.h"
#include "settings_page_stage.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

namespace {
// These are plain strings to the compiler: a QML file that moves or is renamed shows up here only
// when the page fails to start.
const QString kAbout = QStringLiteral("qrc:/Vessany/presentation/screens/device/AboutScreen.qml");
const QString kFirmware = QStringLiteral("qrc:/Vessany/presentation/screens/device/FirmwareUpgradeScreen.qml");
const QString kAboutDeviceInfoPage = QStringLiteral("qrc:/Vessany/presentation/screens/device/DeviceInfoScreen.qml");
const QString kRestore = QStringLiteral("qrc:/Vessany/presentation/screens/device/RestoreFactoryScreen.qml");
}  // namespace

// Qt Test pairs a slot with its rows by name, so firmwareVersions and firmwareVersions_data have
// to be renamed together or QFETCH finds no data. Each test builds its own stage, so nothing
// carries over from one row to the next.
class TestScreenAboutPages : public QObject {
    Q_OBJECT

private slots:
    // Software version wins over firmware version, and firmware is used only when software is
    // absent: "2.0", "1.2" gives 2.0, while "-", "1.2" gives 1.2. The newer flag compares the
    // chosen version with the latest one, so 1.3 against 1.3 is false.
    void firmwareVersions_data() {
        QTest::addColumn<QStringList>("reported");  // software, firmware, latest; "-" when absent
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("newer");
        QTest::newRow("firmware only, newer published") << QStringList{"-", "1.2", "1.3"} << "1.2" << true;
        QTest::newRow("software first") << QStringList{"2.0", "1.2", "2.1"} << "2.0" << true;
        QTest::newRow("same as latest") << QStringList{"1.3", "-", "1.3"} << "1.3" << false;
        QTest::newRow("empty latest") << QStringList{"1.3", "-", ""} << "1.3" << false;
        // Without a current version there is nothing to compare 1.3 with, so no update is
        // announced although a latest version is known.
        QTest::newRow("nothing known") << QStringList{"-", "-", "1.3"} << "Unknown" << false;
        // Here the player sends the word itself. It has to end like the row above, as no version
        // at all, and not as a version that differs from 1.3.
        QTest::newRow("player says unknown") << QStringList{"Unknown", "-", "1.3"} << "Unknown" << false;
    }
    void firmwareVersions() {
        QFETCH(QStringList, reported);
        QFETCH(QString, current);
        QFETCH(bool, newer);
        DeviceSettingsInfo info{200, QStringLiteral("getInfo"), DeviceInfoData::empty()};
        // The optional type is spelled out because nullopt and a QString have no common type in a
        // conditional expression. Only "-" turns into an absent field; other text is passed on as
        // reported. Each row needs all three entries, since they are indexed without a size check.
        const auto field = [&](int i) { return reported[i] == u"-" ? std::nullopt : std::optional<QString>(reported[i]); };
        info.data.about.softwareVersion = field(0);
        info.data.about.firmwareVersion = field(1);
        info.data.about.latestVersion = field(2);
        // The extra parentheses are needed: QCOMPARE is a macro, and braces do not stop the
        // preprocessor from splitting its arguments at the comma between current and newer.
        QCOMPARE(FirmwareVersionController::versionsOf(info, QStringLiteral("Unknown")),
                 (FirmwareVersionController::Versions{current, newer}));
        // With no device info at all the label passed in is shown and nothing counts as newer.
        // This does not depend on the row and is simply repeated with each.
        QCOMPARE(FirmwareVersionController::versionsOf(std::nullopt, QStringLiteral("Unknown")),
                 (FirmwareVersionController::Versions{QStringLiteral("Unknown"), false}));
    }

    // The line needs both the locale zh and a number in the filing form. The rows for other
    // locales reuse the accepted number, so a false there can only come from the locale.
    void filingLine_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("shown");
        const QString real = QStringLiteral("粤ICP备20231234号-1");
        QTest::newRow("mainland, real number") << "zh" << real << true;
        QTest::newRow("mainland, no number") << "zh" << QString() << false;
        QTest::newRow("mainland, template placeholder") << "zh" << QStringLiteral("粤ICP备00000000号-1") << false;
        // The text is not empty but lacks the filing form, so presence alone must not be enough to
        // show the line.
        QTest::newRow("mainland, not a filing") << "zh" << QStringLiteral("ICP 1234") << false;
        // This row and the next fail if the locale is matched by its "zh" prefix instead of as a
        // whole.
        QTest::newRow("Hong Kong") << "zh_HK" << real << false;
        QTest::newRow("Taiwan") << "zh_TW" << real << false;
        QTest::newRow("English") << "en" << real << false;
        QTest::newRow("German") << "de" << real << false;
    }
    void filingLine() {
        QFETCH(QString, locale);
        QFETCH(QString, number);
        QFETCH(bool, shown);
        QCOMPARE(AboutFilingLine::isShown(locale, number), shown);
    }

    void pages_data() { QmlScreenStage::addLanguageWindowSizes(); }
    void pages() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        {
            // This stage is destroyed at the end of the block, before the firmware stage below is
            // built, so the two do not exist side by side.
            SettingsPageStage s;
            QVERIFY(s.start(kAbout, size, language));
            // Waiting for these three items first gives the absence check below its meaning: the
            // page has been built by then, so a missing filing line is not just one that has yet
            // to appear.
            QTRY_VERIFY(s.item("about-firmware") && s.item("about-restore") && s.item("about-device-info"));
            // No real filing number is configured, and only mainland readers are asked for one.
            QVERIFY(!s.item("aboutFilingNumber"));
            // A Han character in a visible text would be a string left untranslated. The list must
            // be empty in each row, so a language written with Han characters cannot be added to
            // the rows without changing this check.
            QCOMPARE(QuickItems::visibleHanTexts(s.window->contentItem()), QStringList{});
            QVERIFY(!s.shot("about_" + suffix).isEmpty());
        }
        SettingsPageStage s;
        // The software version has to go, because it would win over the firmware version and the
        // page would not show 1.2. All three fields are set before start() so that the page's
        // first read finds them.
        s.device.info.data.about.softwareVersion.reset();
        s.device.info.data.about.firmwareVersion = QStringLiteral("1.2");
        s.device.info.data.about.latestVersion = QStringLiteral("1.3");
        QVERIFY(s.start(kFirmware, size, language));
        QTRY_COMPARE(s.item("firmwareCurrent")->property("text").toString(), QString("1.2"));
        // The expected text comes from the app's catalogue, so it follows the language of the row.
        // Version 1.2 against a latest 1.3 must give both this status and the dot.
        QCOMPARE(s.item("firmwareLatest")->property("text").toString(),
                 s.screen.app().catalogue().message("versionStatusNewAvailable"));
        QVERIFY(s.item("firmwareNewDot"));
        QVERIFY(!s.shot("firmware_" + suffix).isEmpty());
    }

    // The about column may stop after four entries; used storage and ram then default to 12 and 4
    // in the test body. That is where "12 GB" and "4 GB" in the expected texts come from.
    void deviceInfo_data() {
        QTest::addColumn<bool>("read");
        QTest::addColumn<QStringList>("about");  // software, firmware, total, storage[, used, ram]; "-" when absent
        QTest::addColumn<QStringList>("shown");  // version, storage, ram
        // With read false the info stays nullopt and the about list is not indexed, which is why
        // it can be empty here.
        QTest::newRow("nothing read: no version made up") << false << QStringList{} << QStringList{"Unknown", "Unknown", "Unknown"};
        // Total storage is preferred over storage when both are there: 128 is shown and 64 is
        // ignored.
        QTest::newRow("firmware stands in") << true << QStringList{"-", "1.2", "128", "64"} << QStringList{"1.2", "12 GB / 128 GB", "4 GB"};
        QTest::newRow("storage stands in for total") << true << QStringList{"2.0", "-", "-", "64"} << QStringList{"2.0", "12 GB / 64 GB", "4 GB"};
        QTest::newRow("no total known") << true << QStringList{"2.0", "-", "-", "-"} << QStringList{"2.0", "12 GB", "4 GB"};
        // The player's own word for unknown counts as an absent value. It must not be printed
        // after the slash, so only the used part remains.
        QTest::newRow("player's own unknown total") << true << QStringList{"2.0", "-", "未知", "-"} << QStringList{"2.0", "12 GB", "4 GB"};
        // When used storage is unknown the whole storage text becomes the label, without a unit or
        // a slash, and ram does the same.
        QTest::newRow("player's own unknowns") << true << QStringList{"2.0", "-", "-", "-", "未知", "未知"}
                                               << QStringList{"2.0", "Unknown", "Unknown"};
    }
    void deviceInfo() {
        QFETCH(bool, read);
        QFETCH(QStringList, about);
        QFETCH(QStringList, shown);
        std::optional<DeviceSettingsInfo> info;
        if (read) {
            info = DeviceSettingsInfo{200, QStringLiteral("getInfo"), DeviceInfoData::empty()};
            const auto field = [&](int i) { return about[i] == u"-" ? std::nullopt : std::optional<QString>(about[i]); };
            info->data.about.softwareVersion = field(0);
            info->data.about.firmwareVersion = field(1);
            info->data.about.totalStorage = field(2);
            info->data.about.storage = field(3);
            // Entries 4 and 5 bypass field(), so a "-" there would be taken as literal text and
            // not as an absent value.
            info->data.about.useStorage = about.size() > 4 ? about[4] : QStringLiteral("12");
            info->data.about.ram = about.size() > 5 ? about[5] : QStringLiteral("4");
        }
        const QVariantMap shownInfo = DeviceInfoController::infoOf(info, QStringLiteral("Unknown"));
        // The three values are compared as one list, so a failure in any of them fails the row.
        // The parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE((QStringList{shownInfo["softwareVersion"].toString(), shownInfo["storage"].toString(), shownInfo["ram"].toString()}),
                 shown);
    }

    // The decoder's chips show only when the player has its decoder connected.
    void deviceInfoPage_data() { QmlScreenStage::addLanguageWindowSizes(); }
    void deviceInfoPage() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        SettingsPageStage s;
        // A reference into the stage's device, not a copy: setting decoderConnect through it
        // further down changes what the next settings read finds.
        auto& about = s.device.info.data.about;
        about.deviceModel = QStringLiteral("VSN-X1");
        about.deviceName = QStringLiteral("Living Room");
        about.softwareVersion = QStringLiteral("2.4.1");
        about.arm = QStringLiteral("RK3588");
        about.decoderConnect = true;
        about.soundChip = QStringLiteral("XMOS XU316");
        about.decoderChip = QStringLiteral("ES9039PRO");
        about.useStorage = QStringLiteral("12");
        about.totalStorage = QStringLiteral("64");
        about.ram = QStringLiteral("8");
        s.device.info.data.network.ipAddress = QStringLiteral("192.168.1.20");
        s.device.info.data.network.ethMacAddress = QStringLiteral("3C:7A:8A:10:22:02");
        QVERIFY(s.start(kAboutDeviceInfoPage, size, language));
        QTRY_COMPARE(s.item("deviceInfoVersion")->property("text").toString(), QString("2.4.1"));
        QVERIFY(s.item("deviceInfoDecoderChip"));
        QCOMPARE(s.item("deviceInfoStorage-value")->property("text").toString(), QString("12 GB / 64 GB"));
        // Outside Chinese and Japanese the labels take the language's own colon.
        QCOMPARE(s.item("deviceInfoNetwork-value")->property("text").toString(),
                 QStringLiteral("IP: 192.168.1.20\nMAC: 3C:7A:8A:10:22:02"));
        // Both format logos are drawn; a missing picture would leave its place empty.
        for (QQuickItem* logo : s.item("deviceInfoFormats")->childItems())
            QTRY_COMPARE(logo->property("status").toInt(), 1 /* Image.Ready */);
        QCOMPARE(s.item("deviceInfoWebsite")->property("text").toString(), QString("www.vessany.com"));
        QVERIFY(!s.shot("device_info_" + suffix).isEmpty());
        about.decoderConnect = false;
        // This read carries the cleared decoderConnect to the open page. A page that decided on
        // its chips only while loading would fail the next check.
        QCOMPARE(QmlItemSearch::awaitTask(s.provider->requestDeviceSettings()), std::optional<bool>(true));
        // Only the first chip is waited for. The audio chip is then checked at once, so both have
        // to disappear in the same update.
        QTRY_VERIFY(!s.item("deviceInfoDecoderChip"));
        QVERIFY(!s.item("deviceInfoAudioChip"));

        // What the player does not know reads in the page's language, the name as the user gave it.
        s.device.info.data = DeviceInfoData::empty();
        s.device.info.data.about.deviceName = QStringLiteral("客厅");
        QCOMPARE(QmlItemSearch::awaitTask(s.provider->requestDeviceSettings()), std::optional<bool>(true));
        // The new name is awaited first because the scan below looks at the window once, without
        // retrying, and could otherwise meet texts from the previous data.
        QTRY_COMPARE(s.item("deviceInfoName-value")->property("text").toString(), QStringLiteral("客厅"));
        // The list must hold the name and nothing else: a Chinese word standing in for one of the
        // now unknown values would add a second entry.
        QCOMPARE(QuickItems::visibleHanTexts(s.window->contentItem()), QStringList{QStringLiteral("客厅")});
    }

    // On a desktop window the reset page's text and its button share the page's axis,
    // the text a reading column as wide as fits, left to right or right to left, and
    // the button right under it.
    void resetPageStandsOnOneAxis_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void resetPageStandsOnOneAxis() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        SettingsPageStage s;
        QVERIFY(s.start(kRestore, size, language));
        QQuickItem* body = s.item("restoreFactoryBody");
        QQuickItem* button = s.item("restoreFactoryButton");
        QVERIFY(body && button);
        // Page, text and button have different parents, so their rectangles are mapped to scene
        // coordinates before any edges or centres are compared.
        const QRectF page = s.page->mapRectToScene(s.page->boundingRect());
        const QRectF text = body->mapRectToScene(body->boundingRect());
        const QRectF press = button->mapRectToScene(button->boundingRect());
        // The column is the page width less 32, capped at 720: a page 700 wide would give 668, one
        // 1440 wide gives 720.
        QCOMPARE(qRound(text.width()), qMin(qRound(page.width()) - 32, 720));
        // Less than one pixel of difference is allowed, since centring an odd width in an even one
        // lands on half a pixel.
        QVERIFY2(qAbs(text.center().x() - page.center().x()) < 1 && qAbs(press.center().x() - page.center().x()) < 1,
                 qPrintable(QString("text at %1..%2, button at %3..%4 in %5..%6")
                                .arg(text.left()).arg(text.right()).arg(press.left()).arg(press.right())
                                .arg(page.left()).arg(page.right())));
        QVERIFY(text.bottom() < press.top());
        // Together with the check above this keeps the gap over 0 and at most 41, so the button
        // neither overlaps the text nor drifts to the bottom of the page.
        QVERIFY2(press.top() - text.bottom() <= 41, qPrintable(QString("button %1 under the text").arg(press.top() - text.bottom())));
        QVERIFY(!s.shot("restore_factory_axis_" + suffix).isEmpty());
    }

    // Without a realtime link the reset cannot be sent: the page says so and stays.
    void resetWithoutRealtimeLinkStays_data() { QmlScreenStage::addLanguageWindowSizes(); }
    void resetWithoutRealtimeLinkStays() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        SettingsPageStage s;
        QVERIFY(s.start(kRestore, size, language));
        s.page->setProperty("settings", QVariant::fromValue(s.provider.get()));
        QVERIFY(!s.shot("restore_factory_" + suffix).isEmpty());
        QVERIFY(s.click("restoreFactoryButton"));
        QTRY_VERIFY(s.item("appConfirmationConfirm"));
        // The confirmation takes the keys on Cancel, ringed; Tab rings the reset, Shift+Tab comes back.
        QObject* dialog = nullptr;
        // The assignment sits inside the condition so that each retry fetches the top popup again,
        // and the null test comes before the property is read. Keys are sent only once the dialog
        // reports itself opened.
        QTRY_VERIFY((dialog = s.screen.app().rootPopupRoutes().topPopup()) && dialog->property("opened").toBool());
        QTRY_COMPARE(s.window->activeFocusItem()->objectName(), QString("appConfirmationCancel"));
        QVERIFY(s.window->activeFocusItem()->property("visualFocus").toBool());
        QCOMPARE(DialogKeys::press(s.window, dialog, Qt::Key_Tab), QStringList());
        QCOMPARE(s.window->activeFocusItem()->objectName(), QString("appConfirmationConfirm"));
        QVERIFY(s.window->activeFocusItem()->property("visualFocus").toBool());
        // Qt reports Shift+Tab as Key_Backtab with the shift modifier, so that is what has to be
        // sent.
        QCOMPARE(DialogKeys::press(s.window, dialog, Qt::Key_Backtab, Qt::ShiftModifier), QStringList());
        QCOMPARE(s.window->activeFocusItem()->objectName(), QString("appConfirmationCancel"));
        // The focus goes back to the reset button so that the screenshot shows the ring there.
        QCOMPARE(DialogKeys::press(s.window, dialog, Qt::Key_Tab), QStringList());
        QVERIFY(!s.shot("restore_factory_dialog_" + suffix).isEmpty());
        QVERIFY(s.click("appConfirmationConfirm"));
        QTRY_VERIFY(s.screen.app().toasts().messages().contains(s.screen.app().catalogue().message("operationFailedRetry")));
        QVERIFY(s.item("restoreFactoryButton"));
        QVERIFY(s.ws.service.status() != WebSocketConnectionStatus::connected);
        // The refused reset must not turn into an ordinary command by another way.
        QVERIFY(s.commands().isEmpty());
    }

    // Over the real root: the link is closed while HTTP works, so the reset
    // opens it, sends its one frame and lets it go; a player whose realtime
    // port is shut gets nothing and the page stays with its message.
    void resetOpensTheRealtimeLink_data() {
        QTest::addColumn<bool>("realtimePortOpen");
        QTest::newRow("link comes up") << true;
        QTest::newRow("realtime port shut") << false;
    }
    void resetOpensTheRealtimeLink() {
        QFETCH(bool, realtimePortOpen);
        ConnectedShellStage s;
        QVERIFY(s.serveHandshake(QStringLiteral("SN-R")));
        QVERIFY(s.showAndConnect());
        DeviceSession& session = s.screen.app().deviceSession();
        // The starting point for what follows: the shell is connected with no socket open, so a
        // client or realtime request seen later comes from the reset.
        QCOMPARE(s.player.webSocketClientCount(), 0);
        QVERIFY(!session.isWebSocketConnected());
        // The port is shut only after the shell has connected, so both rows reach this point in
        // the same way.
        if (!realtimePortOpen) s.player.stopWebSocket();

        // A push is refused while the navigator still moves: pushed again until taken.
        AppNavigator& navigator = s.screen.app().appNavigator();
        QTRY_VERIFY(navigator.rootNavigator());
        const int depth = navigator.rootNavigator()->property("depth").toInt();
        // The depth is tested before each push, and a push itself returns false. An accepted push
        // is therefore noticed on the next poll, which ends the wait instead of stacking another
        // about page.
        QVERIFY(QTest::qWaitFor([&] {
            if (navigator.rootNavigator()->property("depth").toInt() > depth) return true;
            navigator.push(navigator.rootNavigator(), QStringLiteral("AboutScreen"), QVariantMap{{"rootNavigator", true}});
            return false;
        }));
        QVERIFY(s.waitClick("about-restore"));
        QVERIFY(s.waitClick("restoreFactoryButton"));
        QVERIFY(s.pressAtRest("appConfirmationConfirm"));

        // Frames are compared as parsed objects, so key order and spacing do not matter, but a
        // frame with an extra key is not counted. Text that is not JSON parses to an empty object
        // and is passed over.
        const auto resetFrames = [&] {
            int n = 0;
            for (const QString& frame : s.player.framesReceived())
                if (QJsonDocument::fromJson(frame.toUtf8()).object() == QJsonObject{{"type", "restoreFactory"}}) ++n;
            return n;
        };
        if (realtimePortOpen) {
            QTRY_COMPARE(resetFrames(), 1);
            QTRY_VERIFY(s.item("splashPage"));
            // Checked without waiting: once the splash page is there, the reset page must already
            // be gone.
            QVERIFY(!s.item("restoreFactoryScreen"));
            // Opened for the reset alone, the link is let go again: the player can see the
            // socket close before the session has put its request down, or after.
            QTRY_VERIFY(s.player.webSocketClientCount() == 0 && !session.isRealtimeSessionRequested());
        } else {
            const QString failed = s.screen.app().catalogue().message("operationFailedRetry");
            QTRY_VERIFY(s.screen.app().toasts().messages().contains(failed));
            QVERIFY(s.item("restoreFactoryButton"));
            // The button has to become usable again after the failure, so that the reset can be
            // tried once more.
            QTRY_VERIFY(s.item("restoreFactoryButton")->isEnabled());
            // Counted after the failure message has appeared; before that, zero would only mean
            // that nothing had been tried yet.
            QCOMPARE(resetFrames(), 0);
            QVERIFY(!session.isRealtimeSessionRequested());
        }
    }
};

// The class is declared in a .cpp file, so its moc output has to be included below, after the full
// class definition.
QTEST_MAIN(TestScreenAboutPages)
#include "tst_screen_about_pages.moc"
