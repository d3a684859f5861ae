#include "fake_netremote_dac.h"
#include "loopback_session.h"
#include "platform/preferences_plugin.h"
#include "delegating_devices_gateways.h"
#include "presentation/screens/devices/app_devices_gateway.h"
#include "presentation/screens/devices/device_screen_controller.h"
#include "presentation/shell/main_tab_controller.h"
#include "providers/dac_device_provider.h"
#include "providers/dac_volume_provider.h"
#include "providers/theme_provider.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
QQuickItem* findDacCardItem(QQuickItem* root, const QString& name) {
    if (!root) return nullptr;
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* hit = findDacCardItem(child, name)) return hit;
    return nullptr;
}

QQuickItem* findDacSettingsPage(QQuickItem* root) {
    if (!root) return nullptr;
    if (root->objectName() == u"dacSettingsScreen" && root->isVisible()) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* hit = findDacSettingsPage(child)) return hit;
    return nullptr;
}

const QByteArray kDacCardsScene = R"(
import QtQuick
import QtQuick.Controls
import Vessany
ApplicationWindow {
    visible: true
    color: ThemeProvider.pageBackgroundColor
    AppStackView {
        isRoot: true
        anchors.fill: parent
        initialItem: MainTabView { objectName: "shell"; initialIndex: 2 }
    }
}
)";
}  // namespace

// The Devices tab's DAC cards in the real shell, over a fake NetRemote DAC on loopback.
class TestScreenDacCards : public QObject {
    Q_OBJECT
private slots:
    void states_data() { QmlScreenStage::addWindowSizes(); }
    void states() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        FakeNetRemoteDac dac;
        QVERIFY(dac.start());  // any free loopback address: fixed ones are taken by other tests
        QmlScreenStage stage;
        QJsonArray records{
            QJsonObject{{"name", "DAC-ZOD1 4F2A"}, {"address", dac.host()}, {"port", 80}, {"netRemotePort", 80},
                        {"fsapiPath", "/fsapi"}, {"model", "DAC-ZOD1"}, {"displayAlias", "Study DAC"},
                        {"modelName", "DAC-ZOD1 PRO"}, {"modelFamily", "DAC-ZOD1"}, {"sn", "ZOD1-0042"}},
            // Out of reach: no fake takes 127.0.1.x, so another test's DAC cannot answer for it.
            QJsonObject{{"name", "Hall DAC-ZOD3"}, {"address", "127.0.1.231"}, {"port", 80}, {"model", "DAC-ZOD3"}}};
        stage.app().preferenceStore().setValue("dac_configured_devices",
                                               QString::fromUtf8(QJsonDocument(records).toJson(QJsonDocument::Compact)));
        QQuickWindow* window = stage.show(kDacCardsScene, size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        auto item = [window](const char* name) { return findDacCardItem(window->contentItem(), name); };
        QTRY_VERIFY(item("deviceScreen"));
        auto* tab = qobject_cast<DeviceScreenController*>(item("deviceScreen")->property("controller").value<QObject*>());
        QVERIFY(tab);
        LoopbackSession loopback;
        // The test's namespace has only loopback: it stands for the DAC's LAN.
        struct LoopbackLan : DelegatingDacGateway {
            bool lanActive() const override { return true; }
            QCoro::Task<std::optional<QString>> wifiName() override { co_return std::nullopt; }
        } lan;
        struct LoopbackAddress : DelegatingConnectionGateway {
            std::optional<QString> localAddress() const override { return QStringLiteral("127.0.0.1"); }
        } address;
        DevicesServices::Parts overrides;
        overrides.dac = &lan;
        overrides.connection = &address;
        auto devices = AppDevicesGateway::wire(stage.app(), *loopback.session, *loopback.session,
            *loopback.session, loopback.clock, overrides);
        lan.inner = devices.gateway.get();
        address.inner = devices.gateway.get();
        tab->setServices(devices.services.get());
        qvariant_cast<MainTabController*>(item("shell")->property("controller"))->setSessionObject(loopback.session.get());
        tab->handleTabBecameVisible();

        // Two configured DACs, neither connected: idle cards saying their network is set up
        // (on a busy machine the second card can take longer than the default wait).
        QTRY_COMPARE_WITH_TIMEOUT(tab->managedDevices().size(), 2, 20'000);
        QTRY_VERIFY(item("deviceCard1"));
        QQuickItem* study = item("deviceCard0");
        QCOMPARE(study->findChild<QQuickItem*>("dacCardName")->property("text").toString(), QString("Study DAC"));
        QCOMPARE(study->findChild<QQuickItem*>("dacCardStatus")->property("text").toString(), QString("Network set up"));
        QCOMPARE(study->findChild<QQuickItem*>("dacCardModel")->property("text").toString(), QString("DAC-ZOD1 PRO"));
        QVERIFY(QuickItems::waitAtRest(window));
        QVERIFY(!ScreenCapture::save(window, "dac_cards_idle_" + suffix).isEmpty());

        // A tap connects the DAC: its card turns into the connected card with the volume row.
        tab->tapDevice(0);
        QTRY_VERIFY(stage.app().dacDeviceProvider().isConnected());
        QTRY_VERIFY(item("dacVolumeRow"));
        QCOMPARE(item("dacVolumeLabel")->property("text").toString(), QString("-30 dB"));
        QCOMPARE(item("dacCardStatus")->property("text").toString(), QString("Connected"));
        QVERIFY(QuickItems::waitAtRest(window));
        QVERIFY(!ScreenCapture::save(window, "dac_cards_connected_" + suffix).isEmpty());

        // Mute goes to the DAC's mute node.
        QMetaObject::invokeMethod(item("dacMuteButton"), "clicked");
        // The mute waits its turn behind the connection's tunnel queries, which this DAC leaves unanswered.
        QTRY_VERIFY_WITH_TIMEOUT(stage.app().dacVolumeProvider().muted(), 15'000);
        QCOMPARE(dac.sets("netRemote.sys.audio.mute").last().values, QStringList{"1"});
        QVERIFY(QuickItems::waitAtRest(window));
        QVERIFY(!ScreenCapture::save(window, "dac_cards_muted_" + suffix).isEmpty());
        // The white theme: dark tint, dark text and icons.
        stage.app().themeProvider().setTheme(ThemeProvider::AppTheme::White);
        // The tint's colour change runs out before the shot (the capture waits for it).
        QVERIFY(!ScreenCapture::save(window, "dac_cards_connected_white_" + suffix).isEmpty());

        // The settings button opens the DAC settings page.
        QMetaObject::invokeMethod(item("dacSettingsButton"), "clicked");
        QTRY_VERIFY(findDacSettingsPage(window->contentItem()));
        // It shows the DAC the card showed.
        QTRY_COMPARE(findDacSettingsPage(window->contentItem())->property("pageTitle").toString(), QString("Study DAC"));
        // Its one read of the DAC ends before the root goes.
        QObject* settings = findDacSettingsPage(window->contentItem())->property("controller").value<QObject*>();
        QTRY_VERIFY(!settings->property("loading").toBool());
        stage.app().dacDeviceProvider().dispose();
    }
};

QTEST_MAIN(TestScreenDacCards)
#include "tst_screen_dac_cards.moc"
