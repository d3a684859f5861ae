#include "delegating_devices_gateways.h"
#include "data/services/preferences/preferences_utils.h"
#include "fake_netremote_dac.h"
#include "fake_player.h"
#include "loopback_session.h"
#include "platform/preferences_plugin.h"
#include "presentation/screens/devices/app_devices_gateway.h"
#include "presentation/screens/devices/device_connect_flow.h"
#include "presentation/screens/devices/device_screen_controller.h"
#include "presentation/shell/main_tab_controller.h"
#include "providers/dac_device_provider.h"
#include "providers/toast_utils.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
const QString kOtherNetworkToast = QStringLiteral("Phone Wi-Fi and DAC are not on the same network. Please configure network again");

// The Devices tab in the real shell over a loopback session, with two
// configured DACs: "Study DAC" on a fake NetRemote DAC in this computer's /24
// and "Hall DAC" out in 127.0.1.x, another /24.
struct DacConnectTab {
    FakeNetRemoteDac dac;
    QmlScreenStage stage;
    LoopbackSession loopback;
    // The test's namespace has only loopback: it stands for the DAC's LAN. The
    // Wi-Fi name answers once the fake clock has run `wifiAnswerMs`.
    struct LoopbackLan : DelegatingDacGateway {
        Clock* clock = nullptr;
        qint64 wifiAnswerMs = 0;
        bool lanActive() const override { return true; }
        QCoro::Task<std::optional<QString>> wifiName() override {
            if (wifiAnswerMs > 0) co_await clock->sleep(wifiAnswerMs);
            co_return std::nullopt;
        }
    } lan;
    struct LoopbackAddress : DelegatingConnectionGateway {
        std::optional<QString> localAddress() const override { return QStringLiteral("127.0.0.1"); }
    } address;
    AppDevicesGateway::Wiring devices;
    QQuickWindow* window = nullptr;
    DeviceScreenController* tab = nullptr;

    bool show(QSize size, const QList<QJsonObject>& savedPlayers = {}) {
        if (!dac.start()) return false;  // any free loopback address: fixed ones are taken by other tests
        const QJsonArray records{
            QJsonObject{{"name", "DAC-ZOD1 4F2A"}, {"address", dac.host()}, {"port", 80}, {"netRemotePort", 80},
                        {"fsapiPath", "/fsapi"}, {"model", "DAC-ZOD1"}, {"displayAlias", "Study DAC"},
                        {"modelFamily", "DAC-ZOD1"}, {"sn", "ZOD1-0042"}},
            // No fake takes 127.0.1.x, so another test's DAC cannot answer for it.
            QJsonObject{{"name", "Hall DAC-ZOD3"}, {"address", "127.0.1.231"}, {"port", 80}, {"model", "DAC-ZOD3"},
                        {"displayAlias", "Hall DAC"}}};
        stage.app().preferenceStore().setValue("dac_configured_devices",
                                               QString::fromUtf8(QJsonDocument(records).toJson(QJsonDocument::Compact)));
        stage.app().preferences().saveRecentDevices(savedPlayers);
        window = stage.show(QmlScreenStage::mirroringShellWindow(2), size);
        if (!window) {
            qWarning() << stage.errorString();
            return false;
        }
        QQuickItem* page = nullptr;
        if (!QTest::qWaitFor([&] { return (page = QuickItems::findAny(window->contentItem(), "deviceScreen")); }))
            return false;
        tab = qobject_cast<DeviceScreenController*>(page->property("controller").value<QObject*>());
        if (!tab) return false;
        DevicesServices::Parts overrides;
        overrides.dac = &lan;
        overrides.connection = &address;
        devices = AppDevicesGateway::wire(stage.app(), *loopback.session, *loopback.session, *loopback.session,
                                          loopback.clock, overrides);
        lan.inner = devices.gateway.get();
        lan.clock = &loopback.clock;
        address.inner = devices.gateway.get();
        tab->setServices(devices.services.get());
        QQuickItem* shell = QuickItems::findAny(window->contentItem(), "shell");
        qvariant_cast<MainTabController*>(shell->property("controller"))->setSessionObject(loopback.session.get());
        tab->handleTabBecameVisible();
        return QTest::qWaitFor([&] { return card("Hall DAC") && card("Study DAC"); }, 20'000);
    }

    // The card that shows `name`, whichever kind it is.
    QQuickItem* card(const QString& name) const {
        for (int i = 0; i < 4; ++i) {
            QQuickItem* c = QuickItems::findVisible(window->contentItem(), "deviceCard" + QString::number(i));
            if (!c) continue;
            for (const char* label : {"dacCardName", "deviceCardName", "connectedDeviceName"})
                if (QQuickItem* n = QuickItems::findVisible(c, label); n && n->property("text").toString() == name) return c;
        }
        return nullptr;
    }
    // A press on the card of `name`, left of its buttons, where it is drawn.
    bool press(const QString& name) {
        if (!QuickItems::waitForFrame(window)) return false;
        QQuickItem* c = card(name);
        if (!c) return false;
        QTest::mouseClick(window, Qt::LeftButton, {}, c->mapToScene(QPointF(c->width() / 3, c->height() / 2)).toPoint());
        return true;
    }
    QQuickItem* shown(const char* name) const { return QuickItems::findVisible(window->contentItem(), name); }
    bool toasted(const QString& text) { return stage.app().toasts().messages().contains(text); }
};

FakeReply playerIdentity() { return FakeReply::json(R"({"code":1,"sn":"SN-LIVE","deviceName":"Living Room"})"); }

void servePlayer(FakePlayer& player) {
    player.setRoute("GET", "/service/connection", playerIdentity());
    player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200,"sn":"SN-LIVE","deviceName":"Living Room"})"));
    player.setRoute("GET", "/service/capabilities", FakeReply::json(R"({"code":200,"sn":"SN-LIVE","phoneIp":"127.0.0.1"})"));
    player.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success"})"));
}
}  // namespace

// Connecting a DAC from its card on the Devices tab, pressed where the user
// meets it: the network check, the connecting dialog and the one session.
class TestScreenDevicesDacConnect : public QObject {
    Q_OBJECT
private slots:
    // A DAC set up on another network: the toast says so and its set-up opens
    // to join it to this one; nothing is connected.
    void aDacOnAnotherNetworkOpensItsSetUp_data() { QmlScreenStage::addDesktopSizes(); }
    void aDacOnAnotherNetworkOpensItsSetUp() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        DacConnectTab t;
        QVERIFY(t.show(size));
        QVERIFY(t.press("Hall DAC"));
        QTRY_VERIFY(t.toasted(kOtherNetworkToast));
        QTRY_VERIFY_WITH_TIMEOUT(t.shown("bleDeviceScanScreen"), 10'000);
        QVERIFY(!t.stage.app().dacDeviceProvider().isConnected());
        QVERIFY(!t.tab->connectFlow()->connecting());
        QVERIFY(!t.shown("connectingDialogText"));
        QVERIFY(!ScreenCapture::save(t.window, "devices_dac_other_network_setup_" + suffix, 300).isEmpty());
        t.stage.app().dacDeviceProvider().dispose();
    }

    // The connecting dialog stands for the whole DAC connect, whatever is pressed
    // meanwhile; the connected card follows.
    void theConnectingDialogHoldsThroughADacConnect() {
        DacConnectTab t;
        t.lan.wifiAnswerMs = 1'000;
        QVERIFY(t.show(QSize(1440, 900)));
        QVERIFY(t.press("Study DAC"));
        QTRY_VERIFY(t.shown("connectingDialogText"));
        QCOMPARE(t.shown("connectingDialogText")->property("text").toString(), QString("Connecting..."));
        QVERIFY(!ScreenCapture::save(t.window, "devices_dac_connecting_1440x900", 300).isEmpty());
        // A press outside, on another card, neither closes it nor reaches the card.
        QVERIFY(t.press("Hall DAC"));
        QVERIFY(QuickItems::waitForFrame(t.window));
        QVERIFY(t.shown("connectingDialogText"));
        QVERIFY(t.tab->connectFlow()->connecting());
        QCOMPARE(t.dac.createSessionCount(), 0);

        t.loopback.clock.advance(1'000);
        QTRY_VERIFY(t.stage.app().dacDeviceProvider().isConnected());
        QTRY_VERIFY(!t.shown("connectingDialogText"));
        QTRY_VERIFY(t.shown("dacVolumeRow"));
        // The Hall DAC was never tried.
        QVERIFY(!t.toasted(kOtherNetworkToast));
        t.stage.app().dacDeviceProvider().dispose();
    }

    // One session at a time: pressing the DAC ends the connected player's
    // session, pressing the player again ends the DAC's.
    void aConnectEndsTheOtherKindsSession_data() { QmlScreenStage::addDesktopSizes(); }
    void aConnectEndsTheOtherKindsSession() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        FakePlayer player;
        QVERIFY(player.start());
        servePlayer(player);
        DacConnectTab t;
        const QJsonObject saved{{"name", "Living Room"}, {"address", player.host()}, {"port", 5000}, {"sn", "SN-LIVE"},
                                {"model", "VSN-DMP"}, {"lastConnectedTime", "2026-03-01T10:00:00.000"}};
        QVERIFY(t.show(size, {saved}));
        QVERIFY(t.loopback.connect(player));
        QTRY_VERIFY(t.shown("connectedDeviceName"));
        QVERIFY(!ScreenCapture::save(t.window, "devices_tab_player_and_dac_" + suffix, 600).isEmpty());

        QVERIFY(t.press("Study DAC"));
        QTRY_VERIFY_WITH_TIMEOUT(t.stage.app().dacDeviceProvider().isConnected(), 10'000);
        QVERIFY(!t.loopback.session->hasCurrentDevice());
        QTRY_VERIFY(t.shown("dacVolumeRow"));
        QTRY_VERIFY(!t.shown("connectedDeviceName"));
        QVERIFY(!ScreenCapture::save(t.window, "devices_tab_dac_connected_" + suffix, 600).isEmpty());

        player.clearLog();
        QVERIFY(t.press("Living Room"));
        QTRY_VERIFY_WITH_TIMEOUT(t.loopback.session->hasCurrentDevice() && t.shown("connectedDeviceName"), 10'000);
        QVERIFY(player.requestCount("/service/connection") > 0);
        QVERIFY(!t.stage.app().dacDeviceProvider().isConnected());
        QTRY_VERIFY(!t.shown("dacVolumeRow"));
        t.stage.app().dacDeviceProvider().dispose();
    }
};

QTEST_MAIN(TestScreenDevicesDacConnect)
#include "tst_screen_devices_dac_connect.moc"
