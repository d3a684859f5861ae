/*
 * Drives the device tab's controller against a scripted gateway and a hand-moved clock, from
 * loading saved entries to deleting one. A test fills the world's fields and hands its services to
 * the tab; making the tab visible then loads the list and probes saved players. The test goes on
 * to change the world, notify the tab or run a menu option, and reads back cards, signals, toasts
 * and recorded calls. Work can finish through the event loop, so such results are awaited with
 * QTRY macros. The world is declared before the tab, which is therefore destroyed while its
 * services still exist.
 */
#include "app_localizations.h"
#include "fake_clock.h"
#include "fake_devices_gateway.h"
#include "presentation/screens/devices/device_screen_controller.h"
#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {
// lastConnectedTime is filled in so that a copied record can be told from one written afresh;
// deleteDevice relies on this.
QJsonObject savedPlayerRecord(const QString& name, const QString& address, const QString& sn) {
    return {{"name", name}, {"address", address}, {"port", 5000}, {"sn", sn}, {"lastConnectedTime", "2026-03-01T10:00:00.000"}};
}

// The tab's world: saved devices, a session and probes the test scripts.
struct TabWorld : FakeDevicesGateway {
    FakeClock clock;
    // Declared after the clock it was built with, so it is destroyed before it.
    std::unique_ptr<DevicesServices> servicesObject;

    // Built on first use and kept, so repeated calls hand out the same object. The world keeps
    // ownership and the caller gets a bare pointer that must not outlive it.
    DevicesServices* services() {
        if (!servicesObject) servicesObject = FakeDevicesGateway::services(clock);
        return servicesObject.get();
    }
};

// "Hall", saved and connected, online.
void connectHall(TabWorld& world) {
    // The saved record and the session's entry agree on name, address and sn, so they come out as
    // one card, not two.
    world.saved = {savedPlayerRecord("Hall", "10.0.0.2", "B")};
    world.current = ServiceInfo({}, "Hall", "_vsnctrl._tcp", "10.0.0.2", "10.0.0.2", 5000, {}, "B");
    world.playerOnline = true;
}

// Cards in display order, with a plus after the name of an online one: an online Hall followed by
// an offline Den reads Hall+, Den.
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
        // The middle entry has text where a number belongs as its port. It must be dropped alone,
        // with the entries around it still loaded.
        world.saved = {savedPlayerRecord("Den", "10.0.0.1", "A"),
                       QJsonObject{{"name", "Broken"}, {"address", "10.0.0.2"}, {"port", "x"}},
                       savedPlayerRecord("Hall", "10.0.0.3", "B")};
        world.dacs = {QJsonObject{{"alias", "Desk DAC"}, {"ip", "10.0.0.4"}, {"model", "DAC-ZOD1"}}};
        world.current = ServiceInfo({}, "Live", "_vsnctrl._tcp", "10.0.0.9", "10.0.0.9", 5000, {}, "L");
        world.playerOnline = true;
        // Only Hall answers a probe, so it comes out online and moves ahead of Den, although it
        // was saved after it.
        world.reachable = {"Hall"};
        DeviceScreenController tab{world.clock};
        // Watches the model for the whole test and turns a breach of the item model contract, such
        // as rows inserted without notice, into a test failure.
        QAbstractItemModelTester tester(tab.devices(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        tab.setServices(world.services());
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
        world.saved = {savedPlayerRecord("Den", "10.0.0.1", "A")};
        DeviceScreenController tab{world.clock};
        tab.setServices(world.services());
        tab.handleTabBecameVisible();
        QTRY_COMPARE(world.scanStarts, 1);
        // One millisecond short of the eight seconds nothing may stop; the next advance reaches
        // 8000 and the scan ends.
        world.clock.advance(7999);
        QVERIFY(world.scanStops.isEmpty());
        world.clock.advance(1);
        QCOMPARE(world.scanStops, (QStringList{"managed_device_status_timeout:7"}));

        tab.handleTabBecameVisible();  // switching back: no new scan
        // Lets queued work run first, otherwise a scan started late would escape the check below.
        QTest::qWait(0);
        QCOMPARE(world.scanStarts, 1);

        tab.setAppActive(true);
        QTRY_COMPARE(world.scanStarts, 2);
        tab.setAppActive(false);  // the background stops it at once
        QCOMPARE(world.scanStops.last(), QString("managed_device_status_background:7"));
        // Runs past the eight seconds of the second scan. A timer left alive by the background
        // stop would add a third entry here.
        world.clock.advance(10000);
        QCOMPARE(world.scanStops.size(), 2);
    }

    void sessionNotificationsProbeOnlyWhenTheTopologyChanged() {
        TabWorld world;
        world.saved = {savedPlayerRecord("Den", "10.0.0.1", "A")};
        DeviceScreenController tab{world.clock};
        tab.setServices(world.services());
        tab.handleTabBecameVisible();
        QTRY_COMPARE(world.probed.size(), 1);
        tab.deviceScreenSessionChanged();
        QCOMPARE(world.probed.size(), 1);
        // Discovery reports the same name and sn at another address. That counts as a changed
        // topology: it leads to a new probe, and the card takes over 10.0.0.20.
        world.discoveredDevices = {ServiceInfo({}, "Den", "_vsnctrl._tcp", "10.0.0.20", "10.0.0.20", 5000, {}, "A")};
        world.reachable = {"Den"};
        tab.deviceScreenSessionChanged();
        QTRY_COMPARE(names(tab), QStringList{"Den+"});
        QCOMPARE(tab.managedDevices().first().address, QString("10.0.0.20"));
    }

    // The player left behind by a switch still answers: its card is probed
    // and shown online, not left with the session's last "offline".
    void aSwitchProbesThePlayerLeftBehind() {
        TabWorld world;
        world.saved = {savedPlayerRecord("Den", "10.0.0.1", "A"), savedPlayerRecord("Hall", "10.0.0.3", "B")};
        const ServiceInfo den({}, "Den", "_vsnctrl._tcp", "10.0.0.1", "10.0.0.1", 5000, {}, "A");
        const ServiceInfo hall({}, "Hall", "_vsnctrl._tcp", "10.0.0.3", "10.0.0.3", 5000, {}, "B");
        world.current = den;
        world.playerOnline = true;
        world.reachable = {"Den", "Hall"};
        DeviceScreenController tab{world.clock};
        tab.setServices(world.services());
        tab.handleTabBecameVisible();
        QTRY_COMPARE(names(tab), (QStringList{"Den+", "Hall+"}));
        // Den stays the current entry but is offline, so Hall, which answered its probe, moves to
        // the front.
        world.playerOnline = false;  // the session lets Den go
        tab.deviceScreenSessionChanged();
        QTRY_COMPARE(names(tab), (QStringList{"Hall+", "Den"}));
        // Marks the probes made so far, so the last check counts only those sent after the switch
        // to Hall.
        const qsizetype before = world.probed.size();
        world.current = hall;
        world.playerOnline = true;
        tab.deviceScreenSessionChanged();
        QTRY_COMPARE(names(tab), (QStringList{"Hall+", "Den+"}));
        QVERIFY(world.probed.mid(before).contains("Den"));
    }

    void deleteDevice_data() {
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("lastBefore");
        QTest::addColumn<QStringList>("savedAfter");
        QTest::addColumn<QString>("lastAfter");
        QTest::addColumn<bool>("modelSelection");
        QTest::addColumn<int>("disconnects");
        // Den was both deleted and last connected, so the first remaining saved player, Hall,
        // takes its place. The session's current entry is Hall, so no disconnect is due.
        QTest::newRow("last connected, others saved") << "Den" << "Den" << QStringList{"Hall", "Loft"} << "Hall" << false << 0;
        QTest::newRow("another one") << "Loft" << "Den" << QStringList{"Den", "Hall"} << "Den" << false << 0;
        // Hall is the session's current entry, so deleting it must also end the session once, even
        // though it is offline. Den, first of the remaining two, becomes the last connected.
        QTest::newRow("the session's offline current device") << "Hall" << "Hall" << QStringList{"Den", "Loft"} << "Den"
                                                              << false << 1;
    }
    void deleteDevice() {
        QFETCH(QString, deleted);
        QFETCH(QString, lastBefore);
        TabWorld world;
        const QMap<QString, QJsonObject> players{{"Den", savedPlayerRecord("Den", "10.0.0.1", "A")},
                                                  {"Hall", savedPlayerRecord("Hall", "10.0.0.2", "B")},
                                                  {"Loft", savedPlayerRecord("Loft", "10.0.0.3", "C")}};
        world.saved = {players["Den"], players["Hall"], players["Loft"]};
        world.last = players[lastBefore];
        world.current = ServiceInfo({}, "Hall", "_vsnctrl._tcp", "10.0.0.2", "10.0.0.2", 5000, {}, "B");
        DeviceScreenController tab{world.clock};
        QSignalSpy modelSelection(&tab, &DeviceScreenController::openModelSelection);
        tab.setServices(world.services());
        tab.handleTabBecameVisible();
        QTRY_COMPARE(tab.managedDevices().size(), 3);
        // Finds the row by name, since the tab orders its cards itself and the position in the
        // saved list is no guide.
        const int row = int(std::find_if(tab.managedDevices().begin(), tab.managedDevices().end(),
                                         [&](const ServiceInfo& e) { return e.name == deleted; }) -
                            tab.managedDevices().begin());
        tab.runOption(row, "buttonDeleteDevice");
        // The toast marks the end of the deletion; the stored lists are read only after it.
        QTRY_COMPARE(world.toasts.size(), 1);
        QCOMPARE(world.toasts.first(), "Device " + deleted + " deleted");
        QStringList saved;
        for (const auto& o : world.saved) saved << o.value("name").toString();
        QTEST(saved, "savedAfter");
        // Returns from the test when no last device is stored, so the dereference below is not
        // reached with an empty value.
        QVERIFY(world.last);
        QTEST(world.last->value("name").toString(), "lastAfter");
        // A new last device is written afresh from the saved fields only.
        if (world.last->value("name").toString() != lastBefore) QVERIFY(!world.last->contains("lastConnectedTime"));
        QTEST(bool(modelSelection.size()), "modelSelection");
        QTEST(world.disconnects, "disconnects");
        QCOMPARE(tab.managedDevices().size(), 2);
    }

    void theConnectedPlayerIsMirroredFromItsOptions() {
        TabWorld world;
        connectHall(world);
        DeviceScreenController tab{world.clock};
        QSignalSpy mirror(&tab, &DeviceScreenController::openRemoteControl);
        tab.setServices(world.services());
        tab.handleTabBecameVisible();
        QTRY_COMPARE(tab.managedDevices().size(), 1);
        QStringList keys;
        for (const QVariant& o : tab.optionsFor(0)) keys << o.toMap().value("key").toString();
        QVERIFY2(keys.contains("buttonScreenMirroringDevice"), qPrintable(keys.join(',')));
        tab.runOption(0, "buttonScreenMirroringDevice");
        QCOMPARE(mirror.size(), 1);
    }

    // The connected player's menu holds every entry; restart and standby go
    // to the player and tell their outcome, rename opens its dialog.
    void theConnectedPlayersMenuIsWhole_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("command");  // empty: none sent
        QTest::addColumn<QString>("toast");
        // accepted is the player's answer to the command. The command is sent either way and only
        // the toast differs.
        QTest::newRow("restart") << "buttonRestartDevice" << true << "restart:Hall" << "Restart command sent";
        QTest::newRow("restart refused") << "buttonRestartDevice" << false << "restart:Hall"
                                         << "Failed to send restart command, please check device connection";
        QTest::newRow("shutdown") << "buttonShutdownDevice" << true << "standby:Hall" << "Standby command sent";
        QTest::newRow("shutdown refused") << "buttonShutdownDevice" << false << "standby:Hall"
                                          << "Failed to send standby command, please check device connection";
        QTest::newRow("rename") << "buttonRename" << true << QString() << QString();
    }
    void theConnectedPlayersMenuIsWhole() {
        QFETCH(QString, key);
        QFETCH(bool, accepted);
        QFETCH(QString, command);
        QFETCH(QString, toast);
        TabWorld world;
        connectHall(world);
        world.powerAccepted = accepted;
        DeviceScreenController tab{world.clock};
        QSignalSpy rename(&tab, &DeviceScreenController::openRename);
        tab.setServices(world.services());
        tab.handleTabBecameVisible();
        QTRY_COMPARE(tab.managedDevices().size(), 1);
        QStringList keys;
        for (const QVariant& o : tab.optionsFor(0)) keys << o.toMap().value("key").toString();
        // Compares the full list, so a missing, extra or moved entry fails the test.
        QCOMPARE(keys, (QStringList{"buttonRestartDevice", "buttonShutdownDevice", "buttonScreenMirroringDevice",
                                    "buttonDisconnect", "buttonRename", "buttonNetworkDetection", "buttonDeleteDevice"}));
        // Drops earlier toasts, so the comparison below sees only the outcome of this option.
        world.toasts.clear();
        tab.runOption(0, key);
        if (command.isEmpty()) {
            QCOMPARE(rename.size(), 1);
            QCOMPARE(rename.first().first().toString(), QString("Hall"));
            QVERIFY(world.powerCommands.isEmpty());
            return;
        }
        // The toast follows the player's answer, so by then the command has been recorded.
        QTRY_COMPARE(world.toasts, QStringList{toast});
        QCOMPARE(world.powerCommands, QStringList{command});
        QCOMPARE(rename.size(), 0);
    }

    // Both rows delete the only saved player; the DAC alone decides whether the model selection
    // opens.
    void deletingTheOnlyDeviceOpensModelSelectionUnlessADacIsConfigured_data() {
        QTest::addColumn<bool>("withDac");
        QTest::newRow("only device") << false;
        QTest::newRow("a DAC remains") << true;
    }
    void deletingTheOnlyDeviceOpensModelSelectionUnlessADacIsConfigured() {
        QFETCH(bool, withDac);
        TabWorld world;
        world.saved = {savedPlayerRecord("Den", "10.0.0.1", "A")};
        // Den is also the last connected device, and with no player left to replace it the record
        // must be cleared.
        world.last = world.saved.first();
        if (withDac) world.dacs = {QJsonObject{{"alias", "Desk DAC"}, {"ip", "10.0.0.4"}, {"model", "DAC-ZOD1"}}};
        DeviceScreenController tab{world.clock};
        QSignalSpy modelSelection(&tab, &DeviceScreenController::openModelSelection);
        tab.setServices(world.services());
        tab.handleTabBecameVisible();
        QTRY_VERIFY(!tab.managedDevices().isEmpty());
        // Row 0 is Den even when the DAC is listed, as the saved player comes before the idle DAC.
        tab.runOption(0, "buttonDeleteDevice");
        QTRY_COMPARE(world.toasts.size(), 1);
        QVERIFY(world.saved.isEmpty());
        QVERIFY(!world.last);
        QCOMPARE(modelSelection.size(), withDac ? 0 : 1);
    }

    // A store that cannot be written or read is a failure toast, not an exception; the entry stays.
    void deleteReportsAStoreThatFails_data() {
        QTest::addColumn<bool>("savedWritable");
        QTest::addColumn<QString>("dacStoreError");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("toast");
        // The store's own words go to the log; the user reads a reason in their language.
        QTest::newRow("saved list not written, en") << false << QString() << "en"
                                                    << "Failed to delete device: Operation failed, please retry";
        // Here the saved list could be written, but reading the DAC records fails, and that alone
        // must keep the entry.
        QTest::newRow("DAC records unreadable, de")
            << true << "dac store unreadable" << "de"
            << "Gerät konnte nicht gelöscht werden: Vorgang fehlgeschlagen, bitte erneut versuchen";
        QTest::newRow("saved list not written, zh") << false << QString() << "zh" << "删除设备失败: 操作失败，请重试";
    }
    void deleteReportsAStoreThatFails() {
        QFETCH(bool, savedWritable);
        QFETCH(QString, dacStoreError);
        struct StubbornWorld : TabWorld {
            bool writable = true;
            bool saveSavedDevices(const QList<QJsonObject>& list) override {
                // Refuses before the base class is called, so the saved list keeps its old content
                // while the caller is told of the failure.
                return writable && TabWorld::saveSavedDevices(list);
            }
        } world;
        world.saved = {savedPlayerRecord("Den", "10.0.0.1", "A"), savedPlayerRecord("Hall", "10.0.0.2", "B")};
        QFETCH(QString, language);
        world.language = language;
        DeviceScreenController tab{world.clock};
        QSignalSpy modelSelection(&tab, &DeviceScreenController::openModelSelection);
        tab.setServices(world.services());
        tab.handleTabBecameVisible();
        QTRY_COMPARE(tab.managedDevices().size(), 2);
        // The failures start only after the list has loaded; a DAC store that fails during the
        // load would leave the tab empty, with no entry to delete.
        world.writable = savedWritable;
        if (!dacStoreError.isEmpty()) world.dacStoreError = dacStoreError;
        tab.runOption(0, "buttonDeleteDevice");
        QTRY_COMPARE(world.toasts.size(), 1);
        QTEST(world.toasts.first(), "toast");
        QCOMPARE(tab.managedDevices().size(), 2);
        QCOMPARE(modelSelection.size(), 0);
    }

    // A track the player sends without title or artist reads as unknown in the user's language.
    void nowPlayingFallbacksAreLocalised_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        QTest::newRow("en") << "en" << "Unknown Song" << "Unknown Artist";
        QTest::newRow("de") << "de" << "Unbekannter Song" << "Unbekannter Künstler";
        QTest::newRow("zh") << "zh" << "未知歌曲" << "未知艺术家";
    }
    void nowPlayingFallbacksAreLocalised() {
        QFETCH(QString, language);
        TabWorld world;
        world.language = language;
        MusicModel untitled;
        untitled.name = QStringLiteral("");
        world.local_track = untitled;  // a local track without artist
        DeviceScreenController tab{world.clock};
        tab.setServices(world.services());
        // The tab is not made visible here; setting the services is enough for it to read the
        // track.
        QTEST(tab.trackArtist(), "artist");
        // Cleared so that the title below can only come from the streaming track.
        world.local_track.reset();
        world.remote_track = ThirdPartyMusicInfo();  // a streaming track without title
        QTEST(tab.trackTitle(), "title");
    }

    void anUnreadableDacStoreLeavesTheListAsItWas() {
        TabWorld world;
        world.saved = {savedPlayerRecord("Den", "10.0.0.1", "A")};
        world.dacStoreError = QStringLiteral("dac store unreadable");
        DeviceScreenController tab{world.clock};
        tab.setServices(world.services());
        tab.handleTabBecameVisible();
        // Lets the load run into the store's error before the empty list is checked.
        QTest::qWait(0);
        QVERIFY(tab.managedDevices().isEmpty());
        // The load stops at the error, so the status scan that would follow it does not begin.
        QCOMPARE(world.scanStarts, 0);
    }
};

QTEST_MAIN(TestDeviceScreenController)
#include "tst_device_screen_controller.moc"
