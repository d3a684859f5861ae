#include "api_test_probes.h"
#include "connected_shell_stage.h"
#include "drawn_pixels.h"
#include "fake_remote_peer.h"
#include "fake_settings_device.h"
#include "fake_webrtc_device.h"
#include "features/remote_screen/presentation/remote_control_manager.h"
#include "features/remote_screen/providers/remote_control_provider.h"
#include "generated/l10n/message_catalogue.h"
#include "generated/l10n/qml_catalogue.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/navigation/app_route_chrome.h"
#include "providers/toast_utils.h"
#include "quick_items.h"
#include "data/services/session/device_session.h"
#include <QColor>
#include <QCoroTask>
#include <QFont>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

// The remote control screen in the real shell, mirroring a sending fake
// player on loopback: its signalling rides the loopback player's WebSocket,
// its picture is a solid colour, and a press on the picture arrives on the
// player's control channel at the mapped point.
class TestScreenRemoteControl : public QObject {
    Q_OBJECT

    struct Stage : ConnectedShellStage {
        FakeSettingsDevice settings;
        FakeSignalingLink deviceSide;
        std::unique_ptr<FakeWebRtcDevice> device;

        ~Stage() {
            device.reset();
            player.stop();
        }
        // `holdSession`: hold the player's realtime session as the entries do.
        bool start(bool holdSession = true) {
            if (!serveHandshake("SN-RC")) return false;
            // The player's frames both ways: the app's remote-screen messages
            // reach the fake sender, its answers go out on the socket.
            QObject::connect(&player, &FakePlayer::frameReceived, &deviceSide, [this](const QString& frame) {
                const QJsonObject m = QJsonDocument::fromJson(frame.toUtf8()).object();
                if (m.value("type").toString() == u"phoneControllerDeviceScreen") deviceSide.sendText(frame);
            });
            QObject::connect(&deviceSide, &FakeSignalingLink::textReceived, &player,
                             [this](const QString& text) { player.pushFrame(text); });
            // The player's volume, for the screen's volume control: −40 dB of 0.
            settings.install(player);
            settings.audioStatus = FakeSettingsDevice::routeStatus("optical", "USB_DAC");
            settings.audioStatus.insert("currentVolume", "24");
            settings.audioStatus.insert("maxVolumeLimit", "0");
            settings.audioStatus.insert("canAdjustVolume", true);
            device = std::make_unique<FakeWebRtcDevice>(deviceSide, 0x2060C0);
            if (!device->isValid() || !showAndConnect()) return false;
            if (!holdSession) return true;
            // What the mirroring entries hold while the page is open.
            return QCoro::waitFor(screen.app().deviceSession().ensureRealtimeSession(QStringLiteral("remote_control_start")));
        }
        // A player that refuses every start of its screen.
        bool startRefusing() {
            if (!serveHandshake("SN-RC")) return false;
            QObject::connect(&player, &FakePlayer::frameReceived, &player, [this](const QString& frame) {
                const QJsonObject m = QJsonDocument::fromJson(frame.toUtf8()).object();
                if (m.value("type").toString() != u"phoneControllerDeviceScreen" || m.value("operate").toString() != u"start_webrtc")
                    return;
                const QJsonObject refusal{{"type", "phoneControllerDeviceScreen"}, {"operate", "start_webrtc_fail"},
                                          {"session_id", m.value("session_id")}, {"message", "capture busy"}};
                player.pushFrame(QString::fromUtf8(QJsonDocument(refusal).toJson(QJsonDocument::Compact)));
            });
            if (!showAndConnect()) return false;
            return QCoro::waitFor(screen.app().deviceSession().ensureRealtimeSession(QStringLiteral("remote_control_start")));
        }
        // The refusing player's error page in `language`, in a window of `size`.
        bool openRefusedIn(const QString& language, QSize size) {
            if (!startRefusing()) return false;
            screen.app().localeProvider().setLanguageTag(language);
            if (!resizeTo(size) || !open()) return false;
            return QTest::qWaitFor([this] { return page() == u"error"; }, 15000);
        }
        QObject* controller() const {
            QQuickItem* page = item("remote-control-screen");
            if (!page) return nullptr;
            for (QObject* child : page->children())
                if (child->inherits("RemoteControlScreenController")) return child;
            return nullptr;
        }
        QString page() const {
            QObject* c = controller();
            return c ? c->property("page").toString() : QString();
        }
        // The Devices tab with the player's card, not holding the realtime session.
        bool startOnTheDevicesTab() {
            return start(false) && waitFor("home-screen") && click("bottom-chrome-tab-2") && waitFor("deviceCard0", 15000);
        }
        // The player card's options, then its mirroring option.
        bool pressMirroring() {
            QMetaObject::invokeMethod(item("deviceScreen"), "showOptions", Q_ARG(QVariant, 0), Q_ARG(QVariant, QString("Player")));
            return waitFor("option_buttonScreenMirroringDevice") && click("option_buttonScreenMirroringDevice");
        }
        bool open() {
            if (!waitFor("home-screen")) return false;
            screen.app().appNavigator().push(item("home-screen"), QStringLiteral("RemoteControlScreen"),
                                             {{"chrome", int(AppRouteChrome::Immersive)}});
            return waitFor("remote-control-screen");
        }
        QStringList framesWith(const QString& text) const {
            QStringList out;
            for (const QString& frame : player.framesReceived())
                if (frame.contains(text)) out << frame;
            return out;
        }
        // Rests the pointer on a control and waits until its tooltip shows `tip`.
        // (`tip` is asked again at each look: a reading changes while the pointer rests.)
        bool showsTooltip(const QString& name, const std::function<QString()>& tip) {
            QQuickItem* target = item(name);
            if (!target) return false;
            const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
            QTest::mouseMove(window, centre - QPoint(6, 6));
            QTest::mouseMove(window, centre);
            const auto shown = [&] {
                return QuickItems::visibleTexts(window->contentItem(), QRegularExpression("^" + QRegularExpression::escape(tip()) + "$"));
            };
            if (QTest::qWaitFor([&] { return !shown().isEmpty(); }, 5000)) return true;
            qWarning().noquote() << "tooltip" << tip() << "not shown; shown:"
                                 << QuickItems::visibleTexts(window->contentItem(), QRegularExpression(".")).join(" | ");
            return false;
        }
        bool showsTooltip(const QString& name, const QString& tip) {
            return showsTooltip(name, std::function<QString()>([tip] { return tip; }));
        }
        QList<QJsonObject> control(const QString& type) const {
            QList<QJsonObject> out;
            for (const auto& m : device->controlMessages)
                if (m.value("type").toString() == type) out.append(m);
            return out;
        }
    };

private slots:
    void mirrorsThePlayerAndTouchesIt() {
        Stage s;
        QVERIFY(s.start());
        QVERIFY(s.open());
        QVERIFY(!s.shot("remote_control_connecting").isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(s.page(), QStringLiteral("video"), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.control("touch_init").isEmpty(), 5000);
        s.device->sendControl(QJsonObject{{"type", "touch_ready"}, {"width", 1920}, {"height", 1080}});
        QVERIFY(QuickItems::waitForFrame(s.window));
        QVERIFY(!s.shot("remote_control_video_folded").isEmpty());

        // The picture fills the window's height or width: its centre is the player's centre.
        QQuickItem* area = s.item("remote-video-touch");
        QVERIFY(area);
        const QPointF centre = area->mapToScene(QPointF(area->width() / 2, area->height() / 2));
        QTest::mouseClick(s.window, Qt::LeftButton, {}, centre.toPoint());
        QTRY_COMPARE_WITH_TIMEOUT(s.control("touch_stream").size(), 2, 5000);
        const auto touches = s.control("touch_stream");
        QCOMPARE(touches[0].value("action").toString(), QStringLiteral("down"));
        QVERIFY2(qAbs(touches[0].value("x").toDouble() - 960) < 8 && qAbs(touches[0].value("y").toDouble() - 540) < 8,
                 qPrintable(QJsonDocument(touches[0]).toJson(QJsonDocument::Compact)));
        QCOMPARE(touches[1].value("action").toString(), QStringLiteral("up"));

        // A double tap writes the stream's parameters to the log, the picture's size among them.
        {
            LogCapture log;
            QTest::mouseDClick(s.window, Qt::LeftButton, {}, centre.toPoint());
            QTRY_VERIFY_WITH_TIMEOUT(log.contains("分辨率: 设定"), 5000);
        }

        // The folded panel's round button stands whole in the window, its ring clear of the edge.
        QQuickItem* restore = s.item("remote-panel-restore");
        QVERIFY(restore);
        const QRectF ring = restore->mapRectToScene(QRectF(0, 0, restore->width(), restore->height()));
        QVERIFY2(ring.left() >= 8 && ring.right() <= s.window->width() - 8,
                 qPrintable(QStringLiteral("%1..%2 of %3").arg(ring.left()).arg(ring.right()).arg(s.window->width())));
        // Unfolded panel; back reaches the player as its key.
        QVERIFY(s.click("remote-panel-restore"));
        QVERIFY(s.waitFor("remote-panel"));
        QVERIFY(!s.shot("remote_control_video_panel").isEmpty());
        // The quality indicator's tooltip is the stream's reading, once a sample is in.
        RemoteControlProvider& provider = s.screen.app().remoteControlProvider();
        QTRY_VERIFY_WITH_TIMEOUT(provider.screenQuality().framesPerSecond.has_value(), 15000);
        const QString reading = provider.screenQuality().localizedTooltip(s.screen.app().catalogue().catalogue());
        QVERIFY2(reading.contains("FPS "), qPrintable(reading));
        QVERIFY(s.showsTooltip("remote-quality", std::function<QString()>([&] {
            return provider.screenQuality().localizedTooltip(s.screen.app().catalogue().catalogue());
        })));
        QVERIFY(!s.shot("remote_control_quality_tooltip").isEmpty());
        QVERIFY(s.click("remote-back"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.control("back_key").isEmpty(), 5000);

        // The menu's settings dialog: a card sends that profile's settings to
        // this older player (20 fps whatever the card says) and stays open.
        QVERIFY(s.click("remote-menu"));
        QVERIFY(s.waitFor("remote-profile-high"));
        QVERIFY(QuickItems::waitForFrame(s.window));
        QVERIFY(!s.shot("remote_control_settings").isEmpty());
        QVERIFY(s.click("remote-profile-high"));
        QTRY_VERIFY_WITH_TIMEOUT(s.framesWith("UpdateDeviceVideoBitrate").last().contains(R"("bitrate_bps":6000000)"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(s.framesWith("UpdateDeviceVideoQp").last().contains(R"("qp":28)"), 5000);
        const QStringList fps = s.framesWith("UpdateDeviceFrameRate");
        QVERIFY2(fps.last().contains(R"("capture_fps":20)"), qPrintable(fps.last()));
        QVERIFY(s.item("remote-settings-dialog"));
        QVERIFY(s.click("remote-settings-close"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("remote-settings-dialog"), 5000);

        // The volume control opens at the player's level; a step reaches the player.
        QVERIFY(s.click("remote-volume"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("remote-volume-control"), 10000);
        QVERIFY(QuickItems::waitForFrame(s.window));
        QVERIFY(!s.shot("remote_control_volume").isEmpty());
        QVERIFY(s.click("remote_volume_increase"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.settings.commandBodies(s.player).isEmpty(), 5000);
        QVERIFY2(s.settings.commandBodies(s.player).last().contains(R"("volume_value":"-39")"),
                 s.settings.commandBodies(s.player).last().constData());

        // Narrow window: the smaller panel, the volume control beside it.
        QVERIFY(s.resizeTo(QSize(420, 860)));
        QVERIFY(QuickItems::waitForFrame(s.window));
        QCOMPARE(s.item("remote-panel")->width(), 40.0);
        QVERIFY(!s.shot("remote_control_volume_narrow").isEmpty());
        QVERIFY(s.click("remote-volume"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("remote-volume-control"), 5000);
        QVERIFY(!s.shot("remote_control_video_panel_narrow").isEmpty());
        QVERIFY(s.click("remote-menu"));
        QVERIFY(s.waitFor("remote-profile-fast"));
        QVERIFY(QuickItems::waitForFrame(s.window));
        QCOMPARE(s.item("remote-settings-dialog")->width(), 336.0);
        QVERIFY(!s.shot("remote_control_settings_narrow").isEmpty());
        QVERIFY(s.click("remote-settings-close"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("remote-settings-dialog"), 5000);

        // The stop button ends the session with the player and closes the page.
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.click("remote-stop"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("remote-control-screen"), 5000);
        bool stopped = false;
        for (const QString& frame : s.player.framesReceived()) stopped |= frame.contains("stop_screen_controller");
        QVERIFY(stopped);
    }

    // A refused start: the error page in the user's language, never the
    // player's raw text; Retry asks again. The connecting page has its way back.
    void aRefusedStartReadsInTheUsersLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        for (const char* language : {"en", "de"})
            for (const QSize size : {QSize(1180, 820), QSize(420, 860)})
                QTest::newRow(qPrintable(QStringLiteral("%1_%2x%3").arg(language).arg(size.width()).arg(size.height())))
                    << QString::fromLatin1(language) << size;
    }
    void aRefusedStartReadsInTheUsersLanguage() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        Stage s;
        QVERIFY(s.openRefusedIn(language, size));
        QVERIFY(s.waitFor("remote-error-text"));
        const QString expected = s.screen.app().catalogue().message("remoteControlStartFailed");
        QCOMPARE(s.item("remote-error-text")->property("text").toString(), expected);
        // The troubleshooting dialog over it says the same, for a desktop.
        QVERIFY(s.waitAtRest("appConfirmationConfirm"));
        QCOMPARE(QuickItems::visibleHanTexts(s.window->contentItem()), QStringList{});
        const QStringList shown = QuickItems::visibleTexts(s.window->contentItem(), QRegularExpression("."));
        QVERIFY2(shown.filter(expected).size() >= 2, qPrintable(shown.join(" | ")));
        QVERIFY2(shown.filter(QRegularExpression("phone|Telefon", QRegularExpression::CaseInsensitiveOption)).isEmpty(),
                 qPrintable(shown.join(" | ")));
        QVERIFY(!s.shot(QStringLiteral("remote_control_error_%1_%2x%3").arg(language).arg(size.width()).arg(size.height())).isEmpty());
        // Retry asks the player again, which refuses again.
        const int starts = s.framesWith("\"start_webrtc\"").size();
        QVERIFY(s.click("appConfirmationConfirm"));
        QTRY_VERIFY_WITH_TIMEOUT(s.framesWith("\"start_webrtc\"").size() > starts, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(s.page(), QStringLiteral("error"), 15000);
    }

    // The troubleshooting dialog is the app's own: its whole text and both buttons on
    // one opaque card, the buttons filled and in the text's own case, over the dark veil.
    void theTroubleshootingDialogIsTheAppsOwn_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void theTroubleshootingDialogIsTheAppsOwn() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY(s.openRefusedIn(language, size));
        QVERIFY(s.waitAtRest("appConfirmationConfirm"));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QQuickItem* veil = s.item("modalVeil");
        QVERIFY(veil);
        QCOMPARE(veil->mapRectToScene(veil->boundingRect()), QRectF(QPointF(0, 0), QSizeF(size)));
        QQuickItem* title = s.item("appConfirmationTitle");
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), s.screen.app().catalogue().message("remoteControlStartupFailed"));
        // The card: the popup's background, under everything the dialog shows.
        QObject* popup = s.item("remote-control-screen")->findChild<QObject*>("remote-troubleshooting");
        QVERIFY(popup && popup->inherits("QQuickPopup"));
        auto* background = popup->property("background").value<QQuickItem*>();
        QVERIFY(background);
        QCOMPARE(background->property("color").value<QColor>().alpha(), 255);
        const QRectF cardBox = background->mapRectToScene(background->boundingRect());
        QVERIFY(QRectF(QPointF(0, 0), QSizeF(size)).contains(cardBox));
        for (const QString& name : {QStringLiteral("appConfirmationTitle"), QStringLiteral("appConfirmationMessage"),
                                    QStringLiteral("appConfirmationCancel"), QStringLiteral("appConfirmationConfirm")}) {
            QQuickItem* part = s.item(name);
            QVERIFY2(part, qPrintable(name));
            const QRectF box = part->mapRectToScene(QRectF(0, 0, part->width(), qMin(part->height(), cardBox.height())));
            QVERIFY2(cardBox.contains(box), qPrintable(name + " outside the card"));
        }
        QVERIFY(s.item("appConfirmationMessage")->property("text").toString().contains(
            s.screen.app().catalogue().message("remoteControlTroubleshootSteps")));
        for (const QString& name : {QStringLiteral("appConfirmationCancel"), QStringLiteral("appConfirmationConfirm")}) {
            QQuickItem* button = s.item(name);
            QVERIFY(!button->property("flat").toBool());
            QCOMPARE(button->property("font").value<QFont>().capitalization(), QFont::MixedCase);
        }
        QVERIFY(!s.shot("remote_control_troubleshooting_" + suffix).isEmpty());
        QVERIFY(s.pressAtRest("appConfirmationCancel"));
        QTRY_VERIFY(!s.item("appConfirmationCancel"));
        QVERIFY(s.waitAtRest("remote-error-back"));
    }

    // Not connected: the panel's player buttons say in the user's language
    // that they cannot be used, and the indicator that the stream is being checked.
    void thePanelSaysWhatItCannotDo_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void thePanelSaysWhatItCannotDo() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY(s.openRefusedIn(language, size));
        QVERIFY(s.pressAtRest("appConfirmationCancel"));
        QTRY_VERIFY(!s.item("appConfirmationCancel"));
        // The panel unfolds on the side its folded button stands on: the page's end, the left in Arabic.
        QQuickItem* folded = s.item("remote-panel-restore");
        QVERIFY(folded);
        const qreal foldedAt = folded->mapToScene(QPointF(folded->width() / 2, 0)).x();
        QVERIFY2((foldedAt < s.window->width() / 2) == (language == u"ar"), qPrintable(QString::number(foldedAt)));
        QVERIFY(s.click("remote-panel-restore"));
        QVERIFY(s.waitFor("remote-panel"));
        QQuickItem* panel = s.item("remote-panel");
        const qreal panelAt = panel->mapToScene(QPointF(panel->width() / 2, 0)).x();
        QVERIFY2((panelAt < s.window->width() / 2) == (foldedAt < s.window->width() / 2),
                 qPrintable(QStringLiteral("folded at %1, unfolded at %2").arg(foldedAt).arg(panelAt)));
        const MessageCatalogue& texts = s.screen.app().catalogue().catalogue();
        for (const char* name : {"remote-back", "remote-volume", "remote-menu"})
            QVERIFY(!s.item(name)->isEnabled());
        // Every glyph of the panel is drawn, the unusable ones dimmed.
        QVERIFY(QuickItems::waitAtRest(s.window));
        const QList<QQuickItem*> glyphs = QuickItems::findAllVisible(s.window->contentItem(), "remote-panel-icon");
        QVERIFY(glyphs.size() >= 4);
        for (QQuickItem* glyph : glyphs) {
            const auto drawn = [&] { return DrawnPixels::notLit(s.window->grabWindow(), DrawnPixels::areaOf(s.window, glyph), 0.03); };
            QTRY_VERIFY2(drawn().isEmpty(), qPrintable(drawn()));
        }
        const QString back = texts.message("uiUnavailableControl", {texts.message("back")});
        QVERIFY2(!back.contains(QStringLiteral("不可用")), qPrintable(back));
        QVERIFY(s.showsTooltip("remote-back", back));
        QVERIFY(!s.shot("remote_control_unavailable_" + suffix).isEmpty());
        QVERIFY(s.showsTooltip("remote-menu", texts.message("uiUnavailableControl", {texts.message("remoteControlMenu")})));
        const QString checking = RemoteScreenQualitySnapshot::unknown().localizedTooltip(texts);
        QCOMPARE(checking, texts.message("remoteSignalTitle", {texts.message("remoteSignalChecking")}));
        QVERIFY(s.showsTooltip("remote-quality", checking));
        QVERIFY(!s.shot("remote_control_quality_checking_" + suffix).isEmpty());
        QCOMPARE(QuickItems::visibleHanTexts(s.window->contentItem()), QStringList{});
    }

    // After a failed start the error page has its way back too, pressed once
    // the troubleshooting dialog over it is closed.
    void theErrorPageHasAWayBack_data() { QmlScreenStage::addWindowSizes(); }
    void theErrorPageHasAWayBack() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY(s.startRefusing());
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.open());
        QTRY_COMPARE_WITH_TIMEOUT(s.page(), QStringLiteral("error"), 15000);
        // The troubleshooting dialog's veil darkens the page, never lightens it.
        QVERIFY(s.waitAtRest("appConfirmationCancel"));
        QVERIFY(QuickItems::waitAtRest(s.window));
        const QPoint corner(4, 4);
        const int veiled = QColor(s.window->grabWindow().pixel(corner)).lightness();
        QVERIFY(s.pressAtRest("appConfirmationCancel"));
        QTRY_VERIFY(!s.item("appConfirmationCancel"));
        QVERIFY(s.waitAtRest("remote-error-back"));
        QVERIFY(QuickItems::waitAtRest(s.window));
        const int page = QColor(s.window->grabWindow().pixel(corner)).lightness();
        QVERIFY2(veiled <= page, qPrintable(QStringLiteral("page %1, under the veil %2").arg(page).arg(veiled)));
        QVERIFY(!s.shot("remote_control_error_page_" + suffix).isEmpty());
        QVERIFY(s.click("remote-error-back"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("remote-control-screen"), 10000);
        QVERIFY(s.item("home-screen"));
    }

    // While the start is under way the page offers its way back at once.
    void theConnectingPageHasAWayBack() {
        Stage s;
        QVERIFY(s.start());
        QVERIFY(s.open());
        QVERIFY(s.waitFor("remote-connecting-back"));
        QVERIFY(s.click("remote-connecting-back"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("remote-control-screen"), 10000);
    }

    void theDevicesTabsMirroringOptionOpensTheScreen() {
        Stage s;
        QVERIFY(s.startOnTheDevicesTab());
        QVERIFY(s.pressMirroring());
        // The entry holds the realtime session while the page is open.
        QVERIFY(s.waitFor("remote-control-screen", 15000));
        QVERIFY(s.screen.app().remoteControlProvider().remoteControlRouteActive());
        QTRY_COMPARE_WITH_TIMEOUT(s.page(), QStringLiteral("video"), 15000);
        QVERIFY(s.click("remote-panel-restore"));
        QVERIFY(s.waitFor("remote-stop"));
        QVERIFY(s.click("remote-stop"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("remote-control-screen"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.screen.app().remoteControlProvider().remoteControlRouteActive(), 10000);
    }

    // The Devices tab's mirroring option when the page cannot open: an app
    // without the provider shows the configuration dialog, a page with no
    // navigator to go to the mirroring toast, and the player's session is let go.
    void aStartThatCannotOpenThePageSaysSo() {
        Stage s;
        QVERIFY(s.startOnTheDevicesTab());
        const auto managers = s.item("deviceScreen")->findChildren<RemoteControlManager*>();
        QCOMPARE(managers.size(), 1);
        RemoteControlManager* manager = managers.first();

        manager->setProvider(nullptr);
        QVERIFY(s.pressMirroring());
        QVERIFY(s.waitFor("remote-control-config-error-text", 15000));
        QCOMPARE(s.item("remote-control-config-error-text")->property("text").toString(),
                 QStringLiteral("RemoteControlProvider not registered in app, please check Provider configuration"));
        QVERIFY(QuickItems::waitForFrame(s.window));
        QVERIFY(!s.shot("remote_control_config_error").isEmpty());
        QVERIFY(s.click("remote-control-config-error-confirm"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("remote-control-config-error-text"), 10000);
        QVERIFY(!s.screen.app().deviceSession().isRealtimeSessionRequested());

        manager->setProvider(&s.screen.app().remoteControlProvider());
        AppNavigator& navigator = s.screen.app().appNavigator();
        QPointer<QQuickItem> root = navigator.rootNavigator();
        navigator.setRootNavigator(nullptr);
        QVERIFY(s.pressMirroring());
        const QString toast = QStringLiteral("Failed to start screen mirroring: no navigator for the remote control page");
        QTRY_VERIFY_WITH_TIMEOUT(s.screen.app().toasts().messages().contains(toast), 15000);
        navigator.setRootNavigator(root);
        QVERIFY(!s.item("remote-control-screen"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.screen.app().remoteControlProvider().remoteControlRouteActive(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.screen.app().deviceSession().isRealtimeSessionRequested(), 10000);
    }
};

QTEST_MAIN(TestScreenRemoteControl)
#include "tst_screen_remote_control.moc"
