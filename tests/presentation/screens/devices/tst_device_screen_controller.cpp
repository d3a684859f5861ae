#include "app_localizations.h"
#include "fake_clock.h"
#include "presentation/screens/devices/device_screen_controller.h"
#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {
QJsonObject savedPlayer(const QString& name, const QString& address, const QString& sn) {
    return {{"name", name}, {"address", address}, {"port", 5000}, {"sn", sn}, {"lastConnectedTime", "2026-03-01T10:00:00.000"}};
}

// The tab's world: saved devices, a session and probes the test scripts.
struct TabWorld {
    FakeClock clock;
    QObject session;
    QList<QJsonObject> saved;
    QList<QJsonObject> dacs;
    std::optional<QJsonObject> last;
    std::optional<ServiceInfo> current;
    bool currentOnline = false;
    bool scanning = false;
    QList<ServiceInfo> discovered;
    QStringList scanStops;
    int scanStarts = 0;
    int disconnects = 0;
    QStringList probed;
    QSet<QString> reachable;
    QStringList toasts;

    DeviceScreenController::Services services() {
        DeviceScreenController::Services s;
        s.savedDevices = [this] { return saved; };
        s.saveSavedDevices = [this](const QList<QJsonObject>& l) { saved = l; return true; };
        s.lastConnected = [this] { return last; };
        s.saveLastConnected = [this](const QJsonObject& o) { last = o; };
        s.clearLastConnected = [this] { last.reset(); };
        s.configuredDacs = [this] { return dacs; };
        s.currentDevice = [this] { return current; };
        s.currentOnline = [this] { return current && currentOnline; };
        s.sessionBusy = [] { return false; };
        s.discovered = [this] { return discovered; };
        s.isScanning = [this] { return scanning; };
        s.startScan = [this](QString) -> QCoro::Task<std::optional<qint64>> {
            ++scanStarts;
            scanning = true;
            co_return 7;
        };
        s.stopScan = [this](QString reason, qint64 lease) {
            scanning = false;
            scanStops << reason + ":" + QString::number(lease);
        };
        s.localAddress = [] { return std::optional<QString>("10.0.0.100"); };
        s.probe = [this](ServiceInfo d, bool, std::optional<QString>) -> QCoro::Task<bool> {
            probed << d.name;
            co_return reachable.contains(d.name);
        };
        s.disconnectSession = [this]() -> QCoro::Task<> {
            ++disconnects;
            current.reset();
            co_return;
        };
        s.toast = [this](const QString& t) { toasts << t; };
        s.catalogue = [] { return lookupS("en"); };
        s.session = &session;
        return s;
    }
};

QStringList names(const DeviceScreenController& tab) {
    QStringList out;
    for (const auto& e : tab.managedDevices()) out << e.name + (e.isOnline ? "+" : "");
    return out;
}
}  // namespace

class TestDeviceScreenController : public QObject {
    Q_OBJECT
private slots:
    void loadSkipsAnUnreadableEntryAndShowsTheCurrentPlayerFirst() {
        TabWorld world;
        world.saved = {savedPlayer("Den", "10.0.0.1", "A"),
                       QJsonObject{{"name", "Broken"}, {"address", "10.0.0.2"}, {"port", "x"}},
                       savedPlayer("Hall", "10.0.0.3", "B")};
        world.dacs = {QJsonObject{{"alias", "Desk DAC"}, {"ip", "10.0.0.4"}, {"model", "DAC-ZOD1"}}};
        world.current = ServiceInfo({}, "Live", "_vsnctrl._tcp", "10.0.0.9", "10.0.0.9", 5000, {}, "L");
        world.currentOnline = true;
        world.reachable = {"Hall"};
        DeviceScreenController tab;
        QAbstractItemModelTester tester(tab.devices(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        tab.setServices(world.services(), world.clock);
        tab.handleTabBecameVisible();
        QTRY_COMPARE(names(tab), (QStringList{"Live+", "Hall+", "Den", "Desk DAC"}));
        QCOMPARE(world.probed, (QStringList{"Den", "Hall"}));  // not the DAC, not the current player
        QCOMPARE(tab.devices()->data(tab.devices()->index(0), ManagedDeviceListModel::CardRole).toString(),
                 QString("connectedPlayer"));
        QCOMPARE(tab.devices()->data(tab.devices()->index(3), ManagedDeviceListModel::CardRole).toString(),
                 QString("idleDac"));
    }

    void statusScanRunsEightSecondsOnlyFromTheFirstRefreshAndTheForeground() {
        TabWorld world;
        world.saved = {savedPlayer("Den", "10.0.0.1", "A")};
        DeviceScreenController tab;
        tab.setServices(world.services(), world.clock);
        tab.handleTabBecameVisible();
        QTRY_COMPARE(world.scanStarts, 1);
        world.clock.advance(7999);
        QVERIFY(world.scanStops.isEmpty());
        world.clock.advance(1);
        QCOMPARE(world.scanStops, (QStringList{"managed_device_status_timeout:7"}));

        tab.handleTabBecameVisible();  // switching back: no new scan
        QTest::qWait(0);
        QCOMPARE(world.scanStarts, 1);

        tab.setAppActive(true);
        QTRY_COMPARE(world.scanStarts, 2);
        tab.setAppActive(false);  // the background stops it at once
        QCOMPARE(world.scanStops.last(), QString("managed_device_status_background:7"));
        world.clock.advance(10000);
        QCOMPARE(world.scanStops.size(), 2);
    }

    void sessionNotificationsProbeOnlyWhenTheTopologyChanged() {
        TabWorld world;
        world.saved = {savedPlayer("Den", "10.0.0.1", "A")};
        DeviceScreenController tab;
        tab.setServices(world.services(), world.clock);
        tab.handleTabBecameVisible();
        QTRY_COMPARE(world.probed.size(), 1);
        tab.deviceScreenSessionChanged();
        QCOMPARE(world.probed.size(), 1);
        world.discovered = {ServiceInfo({}, "Den", "_vsnctrl._tcp", "10.0.0.20", "10.0.0.20", 5000, {}, "A")};
        world.reachable = {"Den"};
        tab.deviceScreenSessionChanged();
        QTRY_COMPARE(names(tab), QStringList{"Den+"});
        QCOMPARE(tab.managedDevices().first().address, QString("10.0.0.20"));
    }

    void deleteDevice_data() {
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("lastBefore");
        QTest::addColumn<QStringList>("savedAfter");
        QTest::addColumn<QString>("lastAfter");
        QTest::addColumn<bool>("modelSelection");
        QTest::addColumn<int>("disconnects");
        QTest::newRow("last connected, others saved") << "Den" << "Den" << QStringList{"Hall", "Loft"} << "Hall" << false << 0;
        QTest::newRow("another one") << "Loft" << "Den" << QStringList{"Den", "Hall"} << "Den" << false << 0;
        QTest::newRow("the session's offline current device") << "Hall" << "Hall" << QStringList{"Den", "Loft"} << "Den"
                                                              << false << 1;
    }
    void deleteDevice() {
        QFETCH(QString, deleted);
        QFETCH(QString, lastBefore);
        TabWorld world;
        const QMap<QString, QJsonObject> players{{"Den", savedPlayer("Den", "10.0.0.1", "A")},
                                                  {"Hall", savedPlayer("Hall", "10.0.0.2", "B")},
                                                  {"Loft", savedPlayer("Loft", "10.0.0.3", "C")}};
        world.saved = {players["Den"], players["Hall"], players["Loft"]};
        world.last = players[lastBefore];
        world.current = ServiceInfo({}, "Hall", "_vsnctrl._tcp", "10.0.0.2", "10.0.0.2", 5000, {}, "B");
        DeviceScreenController tab;
        QSignalSpy modelSelection(&tab, &DeviceScreenController::openModelSelection);
        tab.setServices(world.services(), world.clock);
        tab.handleTabBecameVisible();
        QTRY_COMPARE(tab.managedDevices().size(), 3);
        const int row = int(std::find_if(tab.managedDevices().begin(), tab.managedDevices().end(),
                                         [&](const ServiceInfo& e) { return e.name == deleted; }) -
                            tab.managedDevices().begin());
        tab.runOption(row, "buttonDeleteDevice");
        QTRY_COMPARE(world.toasts.size(), 1);
        QCOMPARE(world.toasts.first(), "Device " + deleted + " deleted");
        QStringList saved;
        for (const auto& o : world.saved) saved << o.value("name").toString();
        QTEST(saved, "savedAfter");
        QVERIFY(world.last);
        QTEST(world.last->value("name").toString(), "lastAfter");
        // A new last device is written afresh from the saved fields only.
        if (world.last->value("name").toString() != lastBefore) QVERIFY(!world.last->contains("lastConnectedTime"));
        QTEST(bool(modelSelection.size()), "modelSelection");
        QTEST(world.disconnects, "disconnects");
        QCOMPARE(tab.managedDevices().size(), 2);
    }

    void deletingTheOnlyDeviceOpensModelSelectionUnlessADacIsConfigured_data() {
        QTest::addColumn<bool>("withDac");
        QTest::newRow("only device") << false;
        QTest::newRow("a DAC remains") << true;
    }
    void deletingTheOnlyDeviceOpensModelSelectionUnlessADacIsConfigured() {
        QFETCH(bool, withDac);
        TabWorld world;
        world.saved = {savedPlayer("Den", "10.0.0.1", "A")};
        world.last = world.saved.first();
        if (withDac) world.dacs = {QJsonObject{{"alias", "Desk DAC"}, {"ip", "10.0.0.4"}, {"model", "DAC-ZOD1"}}};
        DeviceScreenController tab;
        QSignalSpy modelSelection(&tab, &DeviceScreenController::openModelSelection);
        tab.setServices(world.services(), world.clock);
        tab.handleTabBecameVisible();
        QTRY_VERIFY(!tab.managedDevices().isEmpty());
        tab.runOption(0, "buttonDeleteDevice");
        QTRY_COMPARE(world.toasts.size(), 1);
        QVERIFY(world.saved.isEmpty());
        QVERIFY(!world.last);
        QCOMPARE(modelSelection.size(), withDac ? 0 : 1);
    }
};

QTEST_MAIN(TestDeviceScreenController)
#include "tst_device_screen_controller.moc"
