/*
 * Covers the DAC side of the device tab: which card a DAC gets, what a tap or menu option does to
 * it, and when the tab refuses to connect. Two configured DACs, Desk and Hall DAC-X1, are loaded
 * from a scripted gateway that also records connects, disconnects, removals and toasts. A tap
 * passes the network check first, then ends the other kind of session, then connects. A refused
 * tap leaves a toast and, when the networks differ, opens the set-up for the DAC's model. Rows are
 * mostly found by name, because cards change places as devices connect.
 */
#include "app_localizations.h"
#include "fake_clock.h"
#include "fake_devices_gateway.h"
#include "presentation/screens/devices/device_connect_flow.h"
#include "presentation/screens/devices/device_screen_controller.h"
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {
// The tab with configured DACs and a scripted DAC service.
struct DacTabWorld : FakeDevicesGateway {
    FakeClock clock;
    std::unique_ptr<DevicesServices> servicesObject;

    DacTabWorld() {
        dacs = {QJsonObject{{"displayAlias", "Desk"}, {"address", "10.0.0.4"}, {"model", "DAC-X1"}},
                QJsonObject{{"name", "Hall DAC-X1"}, {"address", "10.0.0.5"}, {"model", "DAC-X1"}}};
        scanning = true;
        local = QStringLiteral("10.0.0.20");
    }
    DevicesServices* services() {
        if (!servicesObject) servicesObject = FakeDevicesGateway::services(clock);
        return servicesObject.get();
    }
};

// Each card as name and role joined by a colon, in display order, such as Desk:idleDac.
QStringList dacTabCards(DeviceScreenController& tab) {
    QStringList out;
    auto* m = tab.devices();
    for (int i = 0; i < m->rowCount(); ++i)
        out << m->data(m->index(i), ManagedDeviceListModel::NameRole).toString() + ":" +
                   m->data(m->index(i), ManagedDeviceListModel::CardRole).toString();
    return out;
}

// The tab shown over `world`, once both configured DACs are listed.
bool showBoth(DacTabWorld& world, DeviceScreenController& tab) {
    // The services must be set before the tab is shown, as the load reads through them. The result
    // is false if two cards are not listed within five seconds.
    tab.setServices(world.services());
    tab.handleTabBecameVisible();
    return QTest::qWaitFor([&] { return tab.managedDevices().size() == 2; }, 5000);
}

// Looks up the row afresh at each call, since a connect can reorder the cards. Gives -1 when no
// card has the name.
int dacTabRow(DeviceScreenController& tab, const QString& name) {
    const auto& list = tab.managedDevices();
    for (int i = 0; i < list.size(); ++i)
        if (list[i].name == name) return i;
    return -1;
}
}  // namespace

class TestDeviceScreenDacEntries : public QObject {
    Q_OBJECT
private slots:
    void routesTheConnectedDacToItsCardOnlyWithoutAnOnlinePlayer_data() {
        QTest::addColumn<bool>("playerOnline");
        QTest::addColumn<QStringList>("cards");
        // The connected DAC comes first although it is configured second. The session's player is
        // offline and not saved, so it has no card.
        QTest::newRow("no player") << false << QStringList{"Hall DAC-X1:connectedDac", "Desk:idleDac"};
        // The same DAC is still connected here, but an online player takes the connected card and
        // the DAC falls back to idleDac in its configured place.
        QTest::newRow("player online") << true << QStringList{"Live:connectedPlayer", "Desk:idleDac", "Hall DAC-X1:idleDac"};
    }
    void routesTheConnectedDacToItsCardOnlyWithoutAnOnlinePlayer() {
        QFETCH(bool, playerOnline);
        QFETCH(QStringList, cards);
        DacTabWorld world;
        world.connectedDac = "10.0.0.5";
        world.current = ServiceInfo({}, "Live", "_vsnctrl._tcp", "10.0.0.9", "10.0.0.9", 5000, {}, "L");
        world.playerOnline = playerOnline;
        DeviceScreenController tab{world.clock};
        QAbstractItemModelTester tester(tab.devices(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        tab.setServices(world.services());
        tab.handleTabBecameVisible();
        QTRY_COMPARE(dacTabCards(tab), cards);
        const QVariantMap attributes = tab.devices()->data(tab.devices()->index(dacTabRow(tab, "Desk")),
                                                           ManagedDeviceListModel::AttributesRole).toMap();
        QCOMPARE(attributes.value("dacDisplayAlias").toString(), QStringLiteral("Desk"));
        QCOMPARE(attributes.value("dacConfigured").toString(), QStringLiteral("true"));
    }

    void tappingAnIdleDacConnectsItThroughTheDacService_data() {
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("connected") << true << "" << QStringList{};
        // The service's reason in the user's language (English here).
        QTest::newRow("service error") << false << "DAC设备暂时不可达，请确认手机和设备在同一WiFi后重试"
                                       << QStringList{"DAC temporarily unreachable. Please make sure phone and device "
                                                      "are on the same Wi-Fi and try again"};
        // With no reason from the service the toast falls back to a fixed text, so the failure
        // still shows.
        QTest::newRow("no error text") << false << "" << QStringList{"DAC连接失败"};
    }
    void tappingAnIdleDacConnectsItThroughTheDacService() {
        QFETCH(bool, succeeds);
        QFETCH(QString, error);
        QFETCH(QStringList, toasts);
        DacTabWorld world;
        world.dacConnectSucceeds = succeeds;
        world.dacError = error;
        DeviceScreenController tab{world.clock};
        QVERIFY(showBoth(world, tab));
        tab.tapDevice(dacTabRow(tab, "Desk"));
        QTRY_COMPARE(world.dacConnects, QStringList{"10.0.0.4"});
        QTRY_COMPARE(world.toasts, toasts);
        if (succeeds) QTRY_VERIFY(dacTabCards(tab).contains("Desk:connectedDac"));
        // A tap on the connected DAC does nothing.
        if (succeeds) {
            // The row is looked up again because connecting can move the card. The count must stay
            // at the one connect made above.
            tab.tapDevice(dacTabRow(tab, "Desk"));
            QCOMPARE(world.dacConnects.size(), 1);
        }
    }

    // Before a reconnect the computer must be on the DAC's network: the Wi-Fi names when
    // both are known, else the /24 of the LAN address.
    void aTapChecksTheNetworkBeforeConnecting_data() {
        QTest::addColumn<bool>("lan");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("wifi");
        QTest::addColumn<bool>("connects");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<bool>("setUp");  // the DAC's set-up opens to join it to this network
        const QStringList offline{"Please connect phone Wi-Fi before connecting DAC"};
        const QStringList otherNetwork{"Phone Wi-Fi and DAC are not on the same network. Please configure network again"};
        // The addresses share a /24, yet without a LAN the check stops at once. Set-up stays
        // closed, as there is no network to join the DAC to.
        QTest::newRow("no LAN") << false << "10.0.0.20" << QVariant() << "" << false << offline << false;
        QTest::newRow("names unknown, same /24") << true << "10.0.0.20" << QVariant() << "" << true << QStringList{} << false;
        // Here the stored name carries the quotes and the current one does not; they are the same
        // network once the quotes are stripped.
        QTest::newRow("same quoted name") << true << "10.0.0.20" << QVariant("\"Home\"") << "Home" << true << QStringList{}
                                          << false;
        // The /24 matches, but two known names that differ outweigh it.
        QTest::newRow("other name") << true << "10.0.0.20" << QVariant("Home") << "Office" << false << otherNetwork << true;
        QTest::newRow("other /24") << true << "10.0.1.20" << QVariant() << "" << false << otherNetwork << true;
        QTest::newRow("no LAN address") << true << "" << QVariant() << "Home" << false << otherNetwork << true;
    }
    void aTapChecksTheNetworkBeforeConnecting() {
        QFETCH(bool, lan);
        QFETCH(QString, local);
        QFETCH(QVariant, stored);
        QFETCH(QString, wifi);
        QFETCH(bool, connects);
        QFETCH(QStringList, toasts);
        QFETCH(bool, setUp);
        DacTabWorld world;
        world.lan = lan;
        world.local = local.isEmpty() ? std::nullopt : std::optional(local);
        world.storedSsid = stored;
        world.wifi = wifi.isEmpty() ? std::nullopt : std::optional(wifi);
        DeviceScreenController tab{world.clock};
        QVERIFY(showBoth(world, tab));
        QSignalSpy setup(&tab, &DeviceScreenController::openBluetoothSetup);
        tab.tapDevice(dacTabRow(tab, "Desk"));
        // Waits on the one thing each outcome is sure to produce. When connecting, the expected
        // toast list is empty and would match before anything had happened.
        if (connects) QTRY_COMPARE(world.dacConnects, QStringList{"10.0.0.4"});
        else QTRY_COMPARE(world.toasts, toasts);
        // Whatever the answer, the tab is free again for the next tap.
        QTRY_VERIFY(!tab.connectFlow()->connecting());
        // Checked again now that the flow has ended, so a late toast or a connect after a refusal
        // is caught.
        QCOMPARE(world.toasts, toasts);
        QCOMPARE(world.dacConnects.isEmpty(), !connects);
        QCOMPARE(setup.size(), setUp ? 1 : 0);
        if (setUp) QCOMPARE(setup.at(0).at(0).toString(), QString("DAC-X1"));
    }

    // One session at a time: a DAC connect ends the player's first, a player's
    // connect the DAC's, each before the other's connect goes out.
    void aConnectEndsTheOtherKindsSession() {
        // Notes which disconnects of the other kind had gone out at the moment of each connect.
        // Totals read afterwards could not show the order.
        struct World : DacTabWorld {
            // Both records start at values no real run gives, so a connect that was not made
            // cannot pass for one made in the right order.
            int disconnectsAtDacConnect = -1;
            QStringList dacDisconnectsAtSwitch{"not switched"};
            QCoro::Task<bool> connect(ServiceInfo entry) override {
                disconnectsAtDacConnect = disconnects;
                return DacTabWorld::connect(std::move(entry));
            }
            QCoro::Task<bool> switchToDevice(ServiceInfo device) override {
                dacDisconnectsAtSwitch = dacDisconnects;
                return DacTabWorld::switchToDevice(std::move(device));
            }
        } world;
        world.current = ServiceInfo({}, "Live", "_vsnctrl._tcp", "10.0.0.9", "10.0.0.9", 5000, {}, "L");
        world.playerOnline = true;
        DeviceScreenController tab{world.clock};
        tab.setServices(world.services());
        tab.handleTabBecameVisible();
        QTRY_COMPARE(tab.managedDevices().size(), 3);
        tab.tapDevice(dacTabRow(tab, "Desk"));
        QTRY_COMPARE(world.dacConnects, QStringList{"10.0.0.4"});
        QCOMPARE(world.disconnectsAtDacConnect, 1);
        QTRY_VERIFY(!tab.connectFlow()->connecting());

        // The player, left behind online, is connected again: the DAC goes first.
        world.connectAnswer = true;
        QTRY_VERIFY(dacTabCards(tab).contains("Desk:connectedDac"));
        tab.tapDevice(dacTabRow(tab, "Live"));
        QTRY_COMPARE(world.switches.size(), 1);
        QCOMPARE(world.switches.first().address, QString("10.0.0.9"));
        QCOMPARE(world.dacDisconnectsAtSwitch, QStringList{"10.0.0.4"});
    }

    void optionsOfTheConnectedDacDisconnectAndDelete() {
        DacTabWorld world;
        world.connectedDac = "10.0.0.4";
        DeviceScreenController tab{world.clock};
        QVERIFY(showBoth(world, tab));
        const int row = dacTabRow(tab, "Desk");
        QStringList keys;
        for (const QVariant& o : tab.optionsFor(row)) keys << o.toMap().value("key").toString();
        // A connected DAC offers to disconnect but not to connect; the idle one further down has
        // the connect entry.
        QCOMPARE(keys, (QStringList{"buttonDisconnect", "reconfigureNetwork", "buttonDeleteDevice"}));
        tab.runOption(row, "buttonDeleteDevice");
        QTRY_COMPARE(world.dacRemovals, QStringList{"10.0.0.4"});
        // Deleting the connected DAC also closes its session, so none is left on a device the tab
        // no longer lists.
        QCOMPARE(world.dacDisconnects, QStringList{"10.0.0.4"});
        QTRY_COMPARE(tab.managedDevices().size(), 1);
        // An idle configured DAC can be connected from its options.
        QStringList idleKeys;
        // Row 0 is now Hall DAC-X1, the only card left.
        for (const QVariant& o : tab.optionsFor(0)) idleKeys << o.toMap().value("key").toString();
        QVERIFY(idleKeys.contains("buttonConnectDevice"));
    }

    void reconfiguringClosesTheDacSessionThenOpensTheScan() {
        DacTabWorld world;
        world.connectedDac = "10.0.0.4";
        DeviceScreenController tab{world.clock};
        QVERIFY(showBoth(world, tab));
        QSignalSpy setup(&tab, &DeviceScreenController::openBluetoothSetup);
        tab.runOption(dacTabRow(tab, "Desk"), "reconfigureNetwork");
        // By the time the set-up opens the DAC session must already be closed, so the disconnect
        // is checked without waiting.
        QTRY_COMPARE(setup.size(), 1);
        QCOMPARE(world.dacDisconnects, QStringList{"10.0.0.4"});
        QCOMPARE(setup.at(0).at(0).toString(), QString("DAC-X1"));
    }
};

QTEST_GUILESS_MAIN(TestDeviceScreenDacEntries)
#include "tst_device_screen_dac_entries.moc"
