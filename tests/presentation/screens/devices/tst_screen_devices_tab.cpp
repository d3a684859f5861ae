/*
 * Loads the app's tab shell in a QML window and checks the Devices tab there: card states, the
 * options menu, power commands, the standby hold and the mirrored now-playing strip. Stage carries
 * each test in a fixed order: load builds the app, engine and window, attach points the tab and
 * shell at a loopback session, and only then does the session connect to a fake player. Tests act
 * by mouse clicks, invoked methods or direct controller calls, and read back item properties,
 * toasts and the player's request log. The session's clock is a fake one, shared with the tab's
 * services, so the standby test moves time by hand.
 */
#include "data/models/library/music_model.h"
#include "data/services/commands/device_command_transport.h"
#include "data/services/commands/remote_key_commands.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/device_api_clients.h"
#include "data/services/preferences/scan_sync_settings.h"
#include "data/services/discovery/dual_mdns_scanner.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/services/realtime/web_socket_service.h"
#include "loopback_session.h"
#include "fake_clock.h"
#include "fake_datagram_transport.h"
#include "fake_player.h"
#include "fake_service_discovery_plugin.h"
#include "my_app.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "presentation/screens/devices/device_connect_flow.h"
#include "presentation/screens/devices/app_devices_gateway.h"
#include "presentation/screens/devices/device_screen_controller.h"
#include "presentation/shell/main_tab_controller.h"
#include "data/services/session/device_session.h"
#include "providers/music_provider.h"
#include "providers/toast_utils.h"
#include "qml_warning_guard.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
// Loader-made pages have no QObject parent: search the item tree.
QQuickItem* findTabItem(QQuickItem* root, const QString& name) {
    // Depth first, testing an item before its children, so the first match in child order wins.
    // Where several cards hold an item of the same name, start from the card and not from the
    // window.
    if (!root) return nullptr;
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* hit = findTabItem(child, name)) return hit;
    return nullptr;
}

// The shell opens on index 2, the tab whose deviceScreen item load() waits for. The window must be
// visible from the start, because load() also waits for it to be exposed; its size here is
// replaced by the one each test asks for.
const char kTabScene[] = R"(
import QtQuick
import QtQuick.Controls
import Vessany
ApplicationWindow {
    width: 1180; height: 820; visible: true
    color: ThemeProvider.pageBackgroundColor
    // Mirrored by the language, as the app's window does.
    locale: Qt.locale(LocaleProvider.localeName)
    LayoutMirroring.enabled: LocaleProvider.rightToLeft
    LayoutMirroring.childrenInherit: true
    AppStackView {
        objectName: "rootNavigator"
        isRoot: true
        anchors.fill: parent
        initialItem: MainTabView { objectName: "shell"; initialIndex: 2 }
    }
    ToastHost {}
}
)";

// All entries share one port and one last-connected time, so the time cannot order them: a test
// that expects an order gets it from the list it saved.
QJsonObject savedPlayerWithModel(const QString& name, const QString& address, const QString& sn, const QString& model) {
    return {{"name", name}, {"address", address}, {"port", 5000}, {"sn", sn}, {"model", model},
            {"lastConnectedTime", "2026-03-01T10:00:00.000"}};
}
}  // namespace

// The Devices tab in the real shell over the real root and a loopback fake player.
class TestScreenDevicesTab : public QObject {
    Q_OBJECT

    struct Stage {
        // Members are destroyed in reverse order, so their order here matters: the window's QML
        // objects must go before the engine that made them, and the registry must outlive the app
        // built on it.
        PluginRegistry registry;
        std::unique_ptr<MyApp> app;
        QQmlEngine engine;
        std::unique_ptr<QQuickWindow> window;
        // Borrowed pointers into the loaded scene, null until load() has found the page and its
        // controller.
        QQuickItem* page = nullptr;
        DeviceScreenController* tab = nullptr;
        AppDevicesGateway::Wiring devices;  // the tab's services over the loopback session

        // Returns false at the first step that fails. The preferences plugin is registered before
        // the app is built on the registry, and language and saved players are set before any QML
        // exists, so the first layout already has them.
        bool load(QSize size, const QList<QJsonObject>& saved, const QString& language = QStringLiteral("en")) {
            registry.registrarFor(QStringLiteral("preferences"))->addPlugin(std::make_unique<PreferencesPlugin>());
            app = std::make_unique<MyApp>(registry, LocaleProvider::Locale{"en", "US"});
            app->localeProvider().setLanguageTag(language);
            app->preferences().saveRecentDevices(saved);
            engine.addImportPath(QStringLiteral("qrc:/"));
            // Installed before the scene is created, so that warnings raised while it loads come
            // under the guard too.
            QmlWarningGuard::install();
            QQmlComponent component(&engine);
            component.setData(kTabScene, QUrl());
            // The window takes ownership of the created root. It stays null if the QML has errors,
            // and errorString() then tells why.
            window.reset(qobject_cast<QQuickWindow*>(component.create()));
            if (!window) {
                qWarning() << component.errorString();
                return false;
            }
            window->resize(size);
            if (!QTest::qWaitForWindowExposed(window.get())) {
                qWarning() << "window not exposed";
                return false;
            }
            // The page is made by a Loader, so it may appear some time after the window is
            // exposed.
            if (!QTest::qWaitFor([&] { return item("deviceScreen") != nullptr; }, 3000)) return false;
            page = item("deviceScreen");
            // The cast gives null both when the page has no such property and when it holds
            // another type; the warning prints the value to tell these apart.
            tab = qobject_cast<DeviceScreenController*>(page->property("controller").value<QObject*>());
            if (!tab) qWarning() << "no tab controller" << page->property("controller");
            return tab != nullptr;
        }
        // `keys`: power commands over the loopback session, whose local effects the test looks at.
        void attach(LoopbackSession& loopback, RemoteKeyCommands* keys = nullptr) {
            // One loopback session fills three of the parameters, so all those roles report the
            // same connection. The clock is the session's own, so advancing it moves time for the
            // services as well.
            devices = AppDevicesGateway::wire(*app, *loopback.session, *loopback.session, *loopback.session, loopback.clock,
                                              {}, keys);
            // The tab gets a bare pointer; ownership stays in the devices member, which is why the
            // wiring is kept and not left as a local.
            tab->setServices(devices.services.get());
            auto* shell = item("shell");
            // The shell has a controller of its own. It gets the same session, or shell and tab
            // would follow different connections.
            qvariant_cast<MainTabController*>(shell->property("controller"))->setSessionObject(loopback.session.get());
            // The tab was already showing when load() ended, before it had these services, so the
            // notice is given again by hand.
            tab->handleTabBecameVisible();
        }
        // The item tree is searched first, so an item in the page wins over one of the same name
        // in a popup. Null when neither search finds it; callers poll or check for that.
        QQuickItem* item(const char* name) const {
            if (QQuickItem* hit = findTabItem(window->contentItem(), name)) return hit;
            return window->findChild<QQuickItem*>(name);  // popups on the overlay
        }
        QString shot(const QString& name) { return ScreenCapture::save(window.get(), name); }
    };

    // Fits the two sizes of states_data only: a width of 1180 gives the first name, 420 the
    // second.
    static QString sizeName(QSize size) { return size.width() > 600 ? "1180x820" : "420x860"; }

    // The tab at `size` with the `saved` players, connected to a player on 127.0.0.`octet`
    // that takes every command; true once its card shows it connected.
    static bool showConnected(FakePlayer& player, int octet, LoopbackSession& loopback, Stage& stage, QSize size,
                              const QList<QJsonObject>& saved, RemoteKeyCommands* keys = nullptr) {
        // The octet picks the player's loopback address, so 66 means 127.0.0.66. Each test in this
        // class uses its own number, which keeps their players apart.
        if (!player.start(octet)) return false;
        routes(player);
        // Command paths have no route of their own; this reply is what makes them succeed.
        player.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success"})"));
        if (!stage.load(size, saved)) return false;
        // Must come before the connect: the tab has to be on the loopback session to show the card
        // waited for below.
        stage.attach(loopback, keys);
        return loopback.connect(player) && QTest::qWaitFor([&] { return stage.item("connectedDeviceName") != nullptr; });
    }

    // Opens the first card's menu and presses `entry` in it, once the sheet is open.
    static bool pressCardOption(Stage& stage, const QString& entry) {
        QQuickItem* card = stage.item("deviceCard0");
        // Searched from the card and not from the window, so the button of another card cannot be
        // pressed by mistake.
        QQuickItem* more = card ? findTabItem(card, "deviceMoreButton") : nullptr;
        if (!more || !QTest::qWaitFor([&] { return more->isVisible() && more->isEnabled(); })) return false;
        QTest::mouseClick(stage.window.get(), Qt::LeftButton, {}, more->mapToScene(more->boundingRect().center()).toPoint());
        QQuickItem* option = nullptr;
        // The entry is looked up again on each poll, since it may not exist until the sheet has
        // been built.
        if (!QTest::qWaitFor([&] { return (option = stage.item(qPrintable(entry))) && option->isVisible(); })) return false;
        auto* sheet = stage.page->findChild<QObject*>("deviceOptionsSheet");
        // A popup reports opened only once its enter transition is over. Clicking earlier could
        // miss, as the entry's position is still moving.
        if (!sheet || !QTest::qWaitFor([&] { return sheet->property("opened").toBool(); })) return false;
        QTest::mouseClick(stage.window.get(), Qt::LeftButton, {}, option->mapToScene(option->boundingRect().center()).toPoint());
        return true;
    }

    // The identity is SN-LIVE on both routes that carry a serial, and the name comes from the
    // connection reply alone. Saved entries or a ServiceInfo meant to be this player must use the
    // same serial.
    static void routes(FakePlayer& player) {
        player.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-LIVE","deviceName":"Living Room"})"));
        player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
        player.setRoute("GET", "/service/capabilities", FakeReply::json(R"({"code":200,"sn":"SN-LIVE","phoneIp":"127.0.0.1"})"));
    }

private slots:
    void states_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("default") << QSize(1180, 820);
        QTest::newRow("narrow") << QSize(420, 860);
    }
    void states() {
        QFETCH(QSize, size);
        FakePlayer player;
        QVERIFY(player.start(61));
        routes(player);
        // No player is started at addresses 62 to 64, so these three have nothing to answer for
        // them and must read Offline.
        const QList<QJsonObject> saved{savedPlayerWithModel("Study", "127.0.0.62", "SN-STUDY", "TRM-DMP"),
                                       savedPlayerWithModel("Kitchen", "127.0.0.63", "SN-KITCHEN", "VSN-AIO"),
                                       savedPlayerWithModel("Bedroom", "127.0.0.64", "SN-BED", "VSN-DMP")};
        LoopbackSession loopback;
        Stage stage;
        QVERIFY(stage.load(size, saved));
        stage.attach(loopback);

        // Several saved players, none connected: all offline, in saved order.
        QTRY_COMPARE(stage.tab->managedDevices().size(), 3);
        QTRY_VERIFY(stage.item("deviceCard2"));
        QCOMPARE(stage.item("deviceCard0")->findChild<QQuickItem*>("deviceCardStatus")->property("text").toString(),
                 QString("Offline"));
        QVERIFY(!stage.shot("devices_tab_saved_" + sizeName(size)).isEmpty());

        // A tap on an offline card says so and opens nothing.
        QMetaObject::invokeMethod(stage.tab, "tapDevice", Q_ARG(int, 1));
        // The tapped index 1 is Kitchen, the second saved player. The toast is polled because the
        // tap may have to find out first that nobody answers.
        QTRY_VERIFY(stage.app->toasts().messages().contains("Offline"));

        // The fake player connects and plays: it leads the list with its strip.
        QVERIFY(loopback.connect(player));
        // The connected player was not among the saved ones, yet it must come before all three.
        QTRY_COMPARE(stage.tab->managedDevices().first().address, player.host());
        QTRY_VERIFY(stage.item("connectedDeviceName"));
        // Playback is set on the app's music provider and not served by the fake player, so the
        // strip is tested without any player state being read.
        MusicModel track;
        track.title = "So What";
        track.artist = "Miles Davis";
        stage.app->musicProvider().setCurrentPlayingMusic(track);
        stage.app->musicProvider().setPlayingState(true);
        QTRY_COMPARE(stage.item("nowPlayingTitle")->property("text").toString(), QString("So What"));
        QCOMPARE(stage.item("nowPlayingArtist")->property("text").toString(), QString("Miles Davis"));
        // The track has no cover set, and the cover item must still end up with a loaded image.
        QTRY_COMPARE(stage.item("nowPlayingCover")->property("status").toInt(), 1);  // Image.Ready
        // The card grows for the strip with a 250 ms animation: let it finish.
        QVERIFY(!ScreenCapture::save(stage.window.get(), "devices_tab_playing_" + sizeName(size), 600).isEmpty());

        // The connected player's options.
        QMetaObject::invokeMethod(stage.page, "showOptions", Q_ARG(QVariant, 0), Q_ARG(QVariant, QString("Living Room")));
        // Only this entry is polled. Once it exists the sheet has been built, so the others are
        // checked a single time.
        QTRY_VERIFY(stage.item("option_buttonDisconnect"));
        QVERIFY(stage.item("option_buttonNetworkDetection"));
        // The whole menu: the power entries and rename too.
        for (const char* entry : {"option_buttonRestartDevice", "option_buttonShutdownDevice", "option_buttonRename",
                                  "option_buttonScreenMirroringDevice", "option_buttonDeleteDevice"})
            QVERIFY2(stage.item(entry), entry);
        QVERIFY(QuickItems::waitAtRest(stage.window.get()));  // the sheet has slid in
        QVERIFY(!stage.shot("devices_tab_options_" + sizeName(size)).isEmpty());
        // Rename opens its dialog on the player's name.
        QMetaObject::invokeMethod(stage.item("option_buttonRename"), "clicked");
        // The dialog is found as a QObject child of the page, because item() returns only
        // QQuickItems.
        QObject* rename = stage.page->findChild<QObject*>("deviceTabRenameDialog");
        QVERIFY(rename);
        QTRY_VERIFY(rename->property("opened").toBool());
        QCOMPARE(rename->property("text").toString(), QString("Living Room"));
        QMetaObject::invokeMethod(rename, "close");
        // Waits until the dialog has gone from view and not just for the call to close(), so that
        // the options sheet does not open under it.
        QTRY_VERIFY(!rename->property("visible").toBool());
        QMetaObject::invokeMethod(stage.page, "showOptions", Q_ARG(QVariant, 0), Q_ARG(QVariant, QString("Living Room")));
        QTRY_VERIFY(stage.item("option_buttonDisconnect"));
        // The signal is raised directly, with no mouse involved. The standby and restart tests go
        // through real clicks instead.
        QMetaObject::invokeMethod(stage.item("option_buttonDisconnect"), "clicked");
        QTRY_VERIFY(!loopback.session->hasCurrentDevice());
        QTRY_VERIFY(stage.app->toasts().messages().contains("Device disconnected"));

        // Connecting to a player that never answers keeps the dialog up.
        FakeReply stalled = FakeReply::json(R"({"code":1,"sn":"SN-LIVE"})");
        // A minute is far longer than the polls below wait, so the connect is still pending while
        // the dialog is checked and captured.
        stalled.delayMs = 60'000;
        player.setRoute("GET", "/service/connection", stalled);
        stage.tab->connectFlow()->connectToDevice(ServiceInfo({}, "Living Room", "_vsnctrl._tcp", player.host(),
                                                              player.host(), 5000, {}, "SN-LIVE"));
        QTRY_VERIFY(stage.tab->connectFlow()->dialogOpen());
        QVERIFY(QuickItems::waitAtRest(stage.window.get()));
        QVERIFY(!stage.shot("devices_tab_connecting_" + sizeName(size)).isEmpty());
        // The connect is still unanswered here, so the flow is told that its page is going before
        // the test's locals are destroyed.
        stage.tab->connectFlow()->disposePage();
    }

    // The connected player's Restart and Shutdown, pressed in its menu: the player
    // gets the one command and the toast says it went.
    void powerEntriesReachThePlayer_data() {
        // Each row ties a menu entry to the path the player must see and the toast the user must
        // see. The two commands use different paths, and the shutdown entry is announced as
        // standby.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("toast");
        QTest::newRow("restart") << "option_buttonRestartDevice" << "/settings/command" << "Restart command sent";
        QTest::newRow("shutdown") << "option_buttonShutdownDevice" << "/device/shutdown" << "Standby command sent";
    }
    void powerEntriesReachThePlayer() {
        QFETCH(QString, entry);
        QFETCH(QString, path);
        QFETCH(QString, toast);
        FakePlayer player;
        LoopbackSession loopback;
        Stage stage;
        QVERIFY(showConnected(player, 66, loopback, stage, QSize(420, 860), {}));
        // Drops the requests made while connecting, so that what is counted below comes after the
        // press.
        player.clearLog();
        QVERIFY(pressCardOption(stage, entry));
        QTRY_VERIFY_WITH_TIMEOUT(stage.app->toasts().messages().contains(toast), 5000);
        QCOMPARE(player.requestCount(path), 1);
        // Collects every POST and not just those to the expected path, so a repeated command or a
        // stray second one fails the comparison. GET requests are left out, as status reads may
        // happen at any time.
        QStringList posted;
        for (const RecordedRequest& r : player.requests())
            if (r.method == "POST") posted << r.path;
        QCOMPARE(posted, QStringList{path});
    }

    // A player put into standby from its card still answers for a few seconds
    // as it goes down: its card says Offline through the 30 s the session
    // holds it so, pulls included, and then shows what the player answers.
    void standbyCardStaysOfflineThroughItsHold() {
        FakePlayer player;
        LoopbackSession loopback;
        // The card's Standby acts on the loopback session, as the root's keys act on the root's.
        const ScanSyncSettings scan;
        // Each object is handed to the next: clients to transport, transport to keys, keys to the
        // stage. Declared in this order and before the stage, they are destroyed after whatever
        // uses them.
        DeviceApiClients clients(*loopback.api, scan);
        DeviceCommandTransport transport(*loopback.session, *loopback.session, loopback.router, clients, *loopback.ws,
                                         loopback.clock);
        RemoteKeyCommands keys(transport);
        Stage stage;
        // The saved entry has the address and serial of the fake player, so deviceCard0 stands for
        // the same player before and after it goes into standby.
        QVERIFY(showConnected(player, 67, loopback, stage, QSize(1180, 820),
                              {savedPlayerWithModel("Living Room", "127.0.0.67", "SN-LIVE", "VSN-DMP")}, &keys));
        QVERIFY(pressCardOption(stage, "option_buttonShutdownDevice"));
        QTRY_VERIFY_WITH_TIMEOUT(stage.app->toasts().messages().contains("Standby command sent"), 5000);
        // Looks the card up on each call, as the list may be rebuilt between checks. A missing
        // card gives an empty string, which matches neither Offline nor Online.
        const auto status = [&] {
            QQuickItem* card = stage.item("deviceCard0");
            QQuickItem* label = card ? card->findChild<QQuickItem*>("deviceCardStatus") : nullptr;
            return label ? label->property("text").toString() : QString();
        };
        QTRY_COMPARE(status(), QString("Offline"));
        qint64 elapsed = 0;
        // The values are times since the standby, while the clock takes steps: it moves by 5000,
        // then 6000, then 18900 ms. The last one stops 100 ms before the hold ends.
        for (const qint64 at : {5'000, 11'000, 29'900}) {
            loopback.clock.advance(at - elapsed);
            elapsed = at;
            // Runs the event loop until the pull has finished, so the status read next already
            // includes the player's answer. That is why it is compared once and not polled.
            QCoro::waitFor(stage.tab->refreshFromPull());
            QCOMPARE(status(), QString("Offline"));
        }
        QVERIFY(!stage.shot("devices_tab_standby_held_1180x820").isEmpty());
        // The remaining 100 ms bring the clock to exactly 30 000, where the hold must be over. The
        // player has been answering all along, so one more pull is enough to bring the card back.
        loopback.clock.advance(30'000 - elapsed);
        QCoro::waitFor(stage.tab->refreshFromPull());
        QTRY_COMPARE(status(), QString("Online"));
    }

    void arabicNowPlayingStrip_data() {
        QTest::addColumn<QSize>("size");
        // The third size is a small window, where the room beside the cover is tightest and the
        // text is most likely to be cut.
        QTest::newRow("default") << QSize(1180, 820);
        QTest::newRow("narrow") << QSize(420, 860);
        QTest::newRow("small") << QSize(720, 520);
    }
    // Mirrored, the strip keeps its title and artist, beside the cover on the right.
    void arabicNowPlayingStrip() {
        QFETCH(QSize, size);
        FakePlayer player;
        QVERIFY(player.start(65));
        routes(player);
        LoopbackSession loopback;
        Stage stage;
        // Arabic is written right to left, so the scene's LayoutMirroring turns the layout round.
        // No players are saved, so the connected one is the only card.
        QVERIFY(stage.load(size, {}, QStringLiteral("ar")));
        stage.attach(loopback);
        QVERIFY(loopback.connect(player));
        QTRY_VERIFY(stage.item("connectedDeviceName"));
        MusicModel track;
        track.title = "So What";
        track.artist = "Miles Davis";
        stage.app->musicProvider().setCurrentPlayingMusic(track);
        stage.app->musicProvider().setPlayingState(true);
        QQuickItem* title = nullptr;
        // The pointer is assigned inside the polled condition, so once it passes, title is the
        // very item that showed the text. The null test keeps an early poll from dereferencing
        // nothing.
        QTRY_VERIFY((title = stage.item("nowPlayingTitle")) && title->property("text").toString() == "So What");
        QQuickItem* artist = stage.item("nowPlayingArtist");
        QQuickItem* cover = stage.item("nowPlayingCover");
        QVERIFY(artist && cover);
        // Cover and texts have different parents, so their edges can be compared only after
        // mapping both to scene coordinates.
        const QRectF coverRect = cover->mapRectToScene(cover->boundingRect());
        for (QQuickItem* text : {title, artist}) {
            const QRectF rect = text->mapRectToScene(text->boundingRect());
            // boundingRect() of a Text is its painted text: the item itself spans the room beside the cover.
            QVERIFY2(text->width() > 100, qPrintable(QString::number(text->width())));
            // Together these two checks leave a 24 pixel band: with the cover's left edge at 900,
            // the text must end after 876 and no later than 900.
            QVERIFY(rect.right() <= coverRect.left());  // the painted text sits beside the cover, on its left
            QVERIFY(rect.right() > coverRect.left() - 24);  // right-aligned against it
            QVERIFY(!text->property("truncated").toBool());
            // The effective alignment is the one after mirroring; horizontalAlignment would still
            // give the value set in the QML.
            QCOMPARE(text->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
        }
        // The 600 ms wait lets the card finish growing for the strip. The size is spelled out in
        // the name, as in devices_tab_ar_720x520, because sizeName() does not know the small
        // window.
        QVERIFY(!ScreenCapture::save(stage.window.get(),
                                     QStringLiteral("devices_tab_ar_%1x%2").arg(size.width()).arg(size.height()), 600)
                     .isEmpty());
    }
};

QTEST_MAIN(TestScreenDevicesTab)
#include "tst_screen_devices_tab.moc"
