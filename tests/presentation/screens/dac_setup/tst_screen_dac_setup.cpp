/*
 * Drives the set-up pages in a real window from the scan page to the Device tab. A Stage ties one
 * fake clock to the fake radio, the fake DAC and the scripted hand-over, and its open pushes the
 * scan page; a test then moves fake time forward, clicks items by object name, and checks both
 * what the pages show and what the fakes recorded. Controller work is awaited with drive, which
 * moves the fake clock, while layout, transitions and popups are awaited in real time. The fakes
 * are scripted before the step that meets them, for the adapter even before the page opens.
 */
#include "app_localizations.h"
#include "ble_task_probe.h"
#include "data/services/ble/ble_service.h"
#include "fake_ble_central.h"
#include "fake_clock.h"
#include "fake_dac_ble_peripheral.h"
#include "fake_dac_setup_hand_over.h"
#include "presentation/app/app_root_state.h"
#include "presentation/screens/dac_setup/ble_device_scan_controller.h"
#include "presentation/screens/dac_setup/dac_setup_flow.h"
#include "presentation/widgets/app_clock.h"
#include "presentation/screens/dac_setup/dac_setup_services.h"
#include "presentation/screens/dac_setup/wifi_network_list_controller.h"
#include "qml_screen_stage.h"
#include "quick_item_lookup.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {
// Shared by the registered peripheral, the fake DAC behind it and the isConnected checks, which
// have to speak of the same device.
const QString kSetupDacId = QStringLiteral("AA:BB:CC:DD:EE:21");

// Stage::open calls openScan by name, so the function's name and its two arguments must match that
// call. The navigator starts on an empty item, so the scan page arrives by a push, and openScan
// hands back the route, which is null for a refused push.
const QByteArray kSetupWindow = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany
ApplicationWindow {
    visible: true
    color: "#081721"
    Material.theme: Material.Dark
    Material.accent: "#2A73FF"
    AppStackView {
        id: nav
        objectName: "rootNavigator"
        isRoot: true
        anchors.fill: parent
        initialItem: Item {}
    }
    ToastHost {}
    function openScan(services, seriesName) {
        return AppNavigator.push(nav, "BleDeviceScanScreen", { rootNavigator: true, properties:
            { services: services, deviceModel: "DAC-X1", seriesName: seriesName } })
    }
}
)";
}  // namespace

// The three set-up pages in the real QML over a fake central, a fake DAC in
// set-up mode behind it and a scripted LAN hand-over, on the fake clock.
class TestScreenDacSetup : public QObject {
    Q_OBJECT

    struct Stage {
        // Declaration order matters: the central takes the clock, the DAC and the services take
        // the central, so the clock has to be built first. Destruction runs backwards, which takes
        // the screen down while the services and fakes its pages use still exist.
        FakeClock clock;
        FakeBleCentral central{clock};
        FakeBleCentral::Peripheral& peripheral = central.addPeripheral(kSetupDacId, "DAC-X1 Study");
        FakeDacBlePeripheral dac{central, kSetupDacId};
        FakeDacSetupHandOver handOver;
        DacSetupServices services{central, handOver};
        QmlScreenStage screen;
        // Null until open has run. The helpers flow and scan use scanPage without a check, so they
        // may be called only after open has returned true.
        QQuickWindow* window = nullptr;
        QQuickItem* scanPage = nullptr;

        // False means the window did not load, the push was not taken or the page did not turn up
        // in time; tests then print the screen's error text. An empty series name is allowed and
        // selects a more general searching text.
        bool open(QSize size, const QString& seriesName = "X Series") {
            window = screen.show(kSetupWindow, size);
            if (!window) return false;
            // Declared before the push so that it is in force while the page is being created; it
            // lasts until open returns.
            const AppClock served(clock);  // the flow's link to the DAC runs on the test's clock
            // A push is refused while the navigator is still in a transition: pushed again until taken.
            const bool pushed = QTest::qWaitFor([&] {
                // A new variable on each attempt, so a refused push reads as null and the wait
                // tries again.
                QVariant route;
                // Untyped QML parameters and results are QVariants to invokeMethod. The services
                // therefore travel as a QObject pointer inside a QVariant, and the route is
                // unwrapped the same way.
                QMetaObject::invokeMethod(window, "openScan", Q_RETURN_ARG(QVariant, route),
                                          Q_ARG(QVariant, QVariant::fromValue<QObject*>(&services)), Q_ARG(QVariant, seriesName));
                return route.value<QObject*>() != nullptr;
            }, 15'000);
            // A route in hand does not yet mean that the page can be found by name, so the lookup
            // is polled as well. The assignment inside the condition keeps the page for flow.
            return pushed && QTest::qWaitFor([&] { return (scanPage = item("bleDeviceScanScreen")) != nullptr; }, 15'000);
        }
        // Runs the page on fake time: the 10 s scan, the 1 s and 2 s polls pass at once.
        bool drive(const std::function<bool()>& done, qint64 maxMs = 120'000) { return driveFakeTime(clock, done, maxMs); }
        // Returns a QObject because dialogs are popups, and a popup is no QQuickItem. For those,
        // item gives null, so visible and text go through this lookup instead.
        QObject* object(const QString& name) const { return QuickItemLookup::find(window, name); }
        QQuickItem* item(const QString& name) const { return qobject_cast<QQuickItem*>(object(name)); }
        // Items and popups alike.
        bool visible(const QString& name) const {
            // A missing object counts as not visible. A check such as !visible("wifiLock1")
            // therefore passes both for a hidden lock and for one that was never created.
            QObject* o = object(name);
            return o && o->property("visible").toBool();
        }
        QString text(const QString& name) const {
            // A missing object reads as an empty text, so a comparison with a non-empty text also
            // proves that the object exists.
            QObject* o = object(name);
            return o ? o->property("text").toString() : QString();
        }
        // Presses until `done`: a push is refused while the page below is still
        // coming in, and a list row exists only once the list has been laid out.
        bool press(const QString& name, const std::function<bool()>& done) {
            // The condition is tested before each click, so no further click follows once an
            // earlier one has worked. The click's own result is ignored, as a row not yet laid out
            // is expected here. The fake clock is not moved, so the condition must be one that
            // comes true without it.
            return QTest::qWaitFor([&] {
                if (done()) return true;
                QuickItemLookup::click(window, name);
                return done();
            }, 15'000);
        }
        // The tests take an empty result for a failed capture.
        QString shot(const QString& name) { return ScreenCapture::save(window, name, 400); }
        DacSetupFlow* flow() const { return qobject_cast<DacSetupFlow*>(scanPage->property("flow").value<QObject*>()); }
        BleDeviceScanController* scan() const { return flow()->scan(); }
        // Callers wait for isScanning first, so the advertisement falls into a running scan.
        void advertiseDac() {
            BleScanResult r;
            r.device = peripheral.device;
            r.serviceUuids = {BleService::kSetupServiceUuid};
            central.advertise(r);
        }
        // Scan → the DAC listed → its Wi-Fi list, with the key on the DAC pressed.
        bool reachWifiList() {
            // The steps depend on each other: the advertisement needs a running scan, the row
            // needs a listed device, and the key is pressed once the page asks for it. False tells
            // that one of them did not come about in its time.
            if (!drive([&] { return central.isScanning(); })) return false;
            advertiseDac();
            // Waiting for the end of the scan as well as for the device lets the page reach its
            // results view before the row is clicked.
            if (!drive([&] { return !scan()->scanning() && scan()->deviceCount() == 1; })) return false;
            if (!press("bleConfigure0", [&] { return flow()->wifiList() != nullptr; })) return false;
            if (!drive([&] { return flow()->wifiList()->loadingText() == S().deviceSetupConfirmInstruction(); }))
                return false;
            dac.pressKey();
            // Loading also ends on an error, so it is the caller's next step, finding a network
            // row, that shows the list has arrived.
            return drive([&] { return !flow()->wifiList()->loading(); });
        }
    };

private slots:
    // Qt Test runs the test of the same name once for each row added here. The rows carry the
    // window size and a suffix that keeps the pictures of the sizes apart.
    void setsUpAJoinedDac_data() { QmlScreenStage::addWindowSizes(); }
    void setsUpAJoinedDac() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        // The order here gives the row numbers: Home becomes row 0 and Cafe Guest row 1. The byte
        // decides the lock: 1 draws it, 0 leaves it out. QByteArray(1, '\0') holds one zero byte,
        // whereas a "\0" literal would make an empty array.
        s.dac.addNetwork("Home", QByteArray(1, '\x01'));
        s.dac.addNetwork("Cafe Guest", QByteArray(1, '\0'));
        s.handOver.ready = DacSetupHandOver::Ready{"192.168.1.10", 80, "http"};
        QVERIFY2(s.open(size), qPrintable(s.screen.errorString()));

        // Driving stops as soon as the scan runs, so its 10 s have not passed and the searching
        // view is still there to be checked and pictured.
        QVERIFY(s.drive([&] { return s.central.isScanning(); }));
        QVERIFY(s.visible("bleSearchingView"));
        QCOMPARE(s.text("bleSearchingText"), S().searchingDeviceSeries("X Series"));
        QCOMPARE(s.scanPage->property("pageTitle").toString(), S().searchingDevice());
        QVERIFY(!s.shot("dac_setup_scan_searching_" + suffix).isEmpty());

        s.advertiseDac();
        QVERIFY(s.drive([&] { return !s.scan()->scanning(); }));
        QCOMPARE(s.text("bleFoundCount"), S().foundDevicesCount(1));
        // The scan's end is a matter of fake time, but the row's label comes with the list's
        // layout, hence the real-time wait.
        QTRY_COMPARE_WITH_TIMEOUT(s.text("bleDeviceLabel0"), QString("DAC-X1 Study"), 15'000);
        QCOMPARE(s.scanPage->property("pageTitle").toString(), S().selectDevice());
        QVERIFY(!s.shot("dac_setup_scan_results_" + suffix).isEmpty());

        QVERIFY(s.press("bleConfigure0", [&] { return s.flow()->wifiList() != nullptr; }));
        QVERIFY(s.drive([&] { return s.flow()->wifiList()->loadingText() == S().deviceSetupConfirmInstruction(); }));
        // The page asks for the key over a link that is already up.
        QVERIFY(s.central.isConnected(kSetupDacId));
        s.dac.pressKey();
        QVERIFY(s.drive([&] { return !s.flow()->wifiList()->loading(); }));
        // The second row is the last one, so once it shows the list has been laid out and the
        // checks below need no wait of their own.
        QTRY_VERIFY_WITH_TIMEOUT(s.visible("wifiRow1"), 15'000);
        // The tip appears because an open network is among those listed; a list of encrypted ones
        // has none.
        QVERIFY(s.visible("openHotspotTip"));
        QVERIFY(s.visible("wifiLock0"));
        QVERIFY(!s.visible("wifiLock1"));
        QCOMPARE(s.text("wifiDeviceTitle"), QString("DAC-X1 Study"));
        QVERIFY(!s.shot("dac_setup_wifi_listed_" + suffix).isEmpty());

        // Home is encrypted, so its row leads to the password page rather than straight to
        // joining.
        QVERIFY(s.press("wifiRow0", [&] { return s.flow()->password() != nullptr; }));
        QTRY_VERIFY_WITH_TIMEOUT(s.visible("passwordField"), 15'000);
        QCOMPARE(s.text("passwordPrompt"), S().enterPasswordFor("Home"));
        // Blank is refused before anything reaches the DAC.
        s.dac.frames.clear();
        // Three spaces instead of an empty text show that blank input is refused too, not just
        // missing input.
        s.item("passwordField")->setProperty("text", "   ");
        QVERIFY(QuickItemLookup::click(s.window, "passwordConnect"));
        // Read right after the click, with no time driven: the refusal happens before a run
        // begins.
        QVERIFY(!s.flow()->password()->connecting());
        QVERIFY(s.dac.frames.isEmpty());

        // The inner space has to reach the DAC unchanged, as the passphrase comparison after the
        // success dialog shows.
        s.item("passwordField")->setProperty("text", "secret 123");
        s.central.setHoldWrites(true);  // holds the run at its first frame for the picture
        QVERIFY(QuickItemLookup::click(s.window, "passwordConnect"));
        QTRY_VERIFY_WITH_TIMEOUT(s.visible("passwordProgress"), 15'000);
        QVERIFY(!s.item("passwordConnect")->isEnabled());
        QVERIFY(!s.shot("dac_setup_password_connecting_" + suffix).isEmpty());
        // Holding ends first, so that a write set off by an acknowledgement is not held in its
        // turn. The loop then acknowledges the writes already waiting, and the run can go on.
        s.central.setHoldWrites(false);
        while (s.central.heldWrites() > 0) s.central.ackNextWrite();

        QVERIFY(s.drive([&] { return s.visible("setupSuccessDialog"); }));
        QCOMPARE(s.dac.passphrase, QString("secret 123"));
        QCOMPARE(s.dac.ssid, QString("Home"));
        QCOMPARE(s.text("setupSuccessAddress"), S().deviceIpAddress("192.168.1.10"));
        // Comparing the whole list fixes the order as well as the calls: a missing, extra or
        // swapped step fails. The ready call carries the advertised name, DAC-X1 Study, while the
        // register call carries the model given to openScan, DAC-X1, with the port and the network
        // joined.
        QCOMPARE(s.handOver.calls, QStringList({"ready 192.168.1.10 DAC-X1 Study", "register 192.168.1.10 DAC-X1 80 Home",
                                                "reload", "release player", "connect"}));
        // After the hand-over the DAC is reached over the LAN, and the Bluetooth link has been let
        // go.
        QVERIFY(!s.central.isConnected(kSetupDacId));
        QVERIFY(!s.shot("dac_setup_password_success_" + suffix).isEmpty());

        // "Done" opens the Device tab of a fresh shell.
        QSignalSpy deviceTab(&s.screen.app().rootState(), &AppRootState::deviceTabRequested);
        QVERIFY(QuickItemLookup::click(s.window, "setupSuccessDone"));
        // The request may follow the click with a delay, so it is awaited; its argument, checked
        // next, is the index of the tab to open.
        QTRY_COMPARE_WITH_TIMEOUT(deviceTab.size(), 1, 15'000);
        QCOMPARE(deviceTab.at(0).at(0).toInt(), 2);
    }

    void failuresStayOnTheirPage_data() { QmlScreenStage::addWindowSizes(); }
    // The DAC joins the network but registering it is scripted to fail. The password page has to
    // stay, explain the failure and take another try, which then succeeds.
    void failuresStayOnTheirPage() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        s.dac.addNetwork("Home", QByteArray(1, '\x01'));
        s.handOver.registers = false;
        QVERIFY2(s.open(size, QString()), qPrintable(s.screen.errorString()));
        QVERIFY(s.reachWifiList());

        QVERIFY(s.press("wifiRow0", [&] { return s.flow()->password() != nullptr; }));
        QTRY_VERIFY_WITH_TIMEOUT(s.visible("passwordField"), 15'000);
        s.item("passwordField")->setProperty("text", "secret123");
        QVERIFY(QuickItemLookup::click(s.window, "passwordConnect"));
        QVERIFY(s.drive([&] { return s.visible("setupErrorDialog"); }));
        // The address was read over Bluetooth, so the save is what failed.
        QCOMPARE(s.text("setupErrorMessage"), S().deviceConnectedWifiSaveFailed());
        // The button was disabled during the run; being enabled again shows that the run has ended
        // and a retry is possible.
        QVERIFY(s.item("passwordConnect")->isEnabled());
        QVERIFY(!s.shot("dac_setup_password_failure_" + suffix).isEmpty());

        // The retry starts on the LAN side and reaches the DAC.
        QVERIFY(QuickItemLookup::click(s.window, "setupErrorConfirm"));
        s.handOver.registers = true;
        // Cleared so that the first and last calls checked below belong to the retry alone.
        s.handOver.calls.clear();
        QVERIFY(QuickItemLookup::click(s.window, "passwordConnect"));
        QVERIFY(s.drive([&] { return s.visible("setupSuccessDialog"); }));
        // The retry still has the address and the name from the first run, so it can begin by
        // looking for the DAC on the LAN.
        QCOMPARE(s.handOver.calls.first(), QString("ready 192.168.1.10 DAC-X1 Study"));
        QCOMPARE(s.handOver.calls.last(), QString("connect"));
    }

    // An open network is joined from the list itself: no password page, no key
    // sent, and the set-up goes on to the Device tab.
    void anOpenNetworkIsJoinedFromTheList() {
        Stage s;
        s.dac.addNetwork("Home", QByteArray(1, '\x01'));
        s.dac.addNetwork("Cafe Guest", QByteArray(1, '\0'));
        s.handOver.ready = DacSetupHandOver::Ready{"192.168.1.10", 80, "http"};
        QVERIFY2(s.open(QSize(420, 860), QString()), qPrintable(s.screen.errorString()));
        QVERIFY(s.reachWifiList());
        QTRY_VERIFY_WITH_TIMEOUT(s.visible("wifiRow1"), 15'000);
        QVERIFY(!s.visible("wifiLock1"));

        // Set up before the row is pressed, because this path has no success dialog to stop at:
        // the tab request can follow the hand-over by itself.
        QSignalSpy deviceTab(&s.screen.app().rootState(), &AppRootState::deviceTabRequested);
        // Drops the frames that came from connecting and listing the networks, so that what is
        // recorded next belongs to the join.
        s.dac.frames.clear();
        QVERIFY(s.press("wifiRow1", [&] { return s.flow()->openNetwork() != nullptr; }));
        // Connect is the closing step of the hand-over, so its arrival marks the end of the run.
        // The emptiness test has to come first, as last() must not be called on an empty list.
        QVERIFY(s.drive([&] { return !s.handOver.calls.isEmpty() && s.handOver.calls.last() == "connect"; }));
        QCOMPARE(s.dac.ssid, QString("Cafe Guest"));
        QVERIFY(s.dac.passphrase.isEmpty());
        // With no passphrase to protect, no command naming an rsa. node may go out.
        for (const QString& line : s.dac.log()) QVERIFY2(!line.contains("rsa."), qPrintable(line));
        QCOMPARE(s.handOver.calls, QStringList({"ready 192.168.1.10 DAC-X1 Study", "register 192.168.1.10 DAC-X1 80 Cafe Guest",
                                                "reload", "release player", "connect"}));
        QVERIFY(!s.flow()->password());
        // Looks for the page itself, beside the controller checked above: neither of the two may
        // have been created.
        QVERIFY(!s.object("wifiPasswordScreen"));
        QTRY_COMPARE_WITH_TIMEOUT(deviceTab.size(), 1, 15'000);
        QCOMPARE(deviceTab.at(0).at(0).toInt(), 2);
    }

    void aKeyNeverPressedEndsInTheErrorView_data() { QmlScreenStage::addWindowSizes(); }
    void aKeyNeverPressedEndsInTheErrorView() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY2(s.open(size, QString()), qPrintable(s.screen.errorString()));
        QVERIFY(s.drive([&] { return s.central.isScanning(); }));
        s.advertiseDac();
        QVERIFY(s.drive([&] { return !s.scan()->scanning(); }));
        QVERIFY(s.press("bleConfigure0", [&] { return s.flow()->wifiList() != nullptr; }));
        // The 120 s of fake time that drive allows outlast the page's wait for the key, so the
        // error comes without anyone waiting a real minute.
        QVERIFY(s.drive([&] { return !s.flow()->wifiList()->errorMessage().isEmpty(); }));
        QTRY_VERIFY_WITH_TIMEOUT(s.visible("wifiErrorView"), 15'000);
        QCOMPARE(s.text("wifiErrorText"), S().deviceSetupConfirmRequiredRetry());
        QVERIFY(!s.shot("dac_setup_wifi_failed_" + suffix).isEmpty());

        // Leaving the page lets the link go.
        QVERIFY(s.central.isConnected(kSetupDacId));
        // A signal can be invoked by name like a method, so this leaves the page without looking
        // for its back button.
        QMetaObject::invokeMethod(s.item("wifiNetworkListScreen"), "backRequested");
        QTRY_VERIFY_WITH_TIMEOUT(!s.central.isConnected(kSetupDacId), 15'000);
    }

    void anEmptyScanSaysSo_data() { QmlScreenStage::addWindowSizes(); }
    // Nothing is advertised, so the scan runs its full fake 10 s and ends with a count of 0.
    void anEmptyScanSaysSo() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY2(s.open(size, QString()), qPrintable(s.screen.errorString()));
        QVERIFY(s.drive([&] { return s.central.isScanning(); }));
        // Without a series name the page uses its general text; with "X Series" it names the
        // series.
        QCOMPARE(s.text("bleSearchingText"), S().searchingYourDeviceBle());
        QVERIFY(s.drive([&] { return !s.scan()->scanning(); }));
        QCOMPARE(s.text("bleFoundCount"), S().foundDevicesCount(0));
        QTRY_VERIFY_WITH_TIMEOUT(s.visible("bleEmptyView"), 15'000);
        QVERIFY(!s.shot("dac_setup_scan_empty_" + suffix).isEmpty());
        // "Rescan" starts another scan.
        const int starts = s.central.scanStarts();
        // Compared with the count taken before, and with "greater than", because press may click
        // more than once before the new scan is seen.
        QVERIFY(s.press("bleRescan", [&] { return s.central.scanStarts() > starts; }));
    }

    void bluetoothOffAsksFirst() {
        Stage s;
        // Switched off before the page opens, so that the page meets the adapter in this state
        // from the start.
        s.central.setAdapterOn(false);
        QVERIFY2(s.open(QSize(1180, 820)), qPrintable(s.screen.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(s.visible("bluetoothOffDialog"), 15'000);
        QCOMPARE(s.central.scanStarts(), 0);
        QVERIFY(!s.shot("dac_setup_scan_bluetooth_off_1180x820").isEmpty());
        // The adapter is on by the time the button is clicked, so the click leads to a scan. The
        // exact count of 1 shows that none was started behind the dialog.
        s.central.setAdapterOn(true);
        QVERIFY(QuickItemLookup::click(s.window, "bluetoothOffEnable"));
        QVERIFY(s.drive([&] { return s.central.scanStarts() == 1; }));
    }

    // No adapter or no Bluetooth service: the dialog says Bluetooth is
    // unavailable and offers only the way back.
    void noAdapterSaysUnavailable_data() { QmlScreenStage::addWindowSizes(); }
    void noAdapterSaysUnavailable() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        // Presence and power are scripted apart. An adapter that is present but off gets the
        // dialog with the enable button, as in the test above; a missing one must not offer it.
        s.central.adapterPresent = false;
        s.central.setAdapterOn(false);
        QVERIFY2(s.open(size), qPrintable(s.screen.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(s.visible("bluetoothOffDialog"), 15'000);
        QCOMPARE(s.text("bluetoothOffTitle"), QString("Bluetooth Unavailable"));
        QVERIFY(s.text("bluetoothOffHint").contains("no Bluetooth adapter"));
        QVERIFY(!s.visible("bluetoothOffEnable"));
        QVERIFY(s.visible("bluetoothOffCancel"));
        QVERIFY(!s.shot("dac_setup_scan_bluetooth_unavailable_" + suffix).isEmpty());
        QCOMPARE(s.central.scanStarts(), 0);
    }

    // The set-up pages draw the DAC as it stands on a shelf, in every language: its display towards
    // the left and the knob at the right, clear of each other.
    void theDacIsDrawnAsItLooks_data() {
        QTest::addColumn<bool>("mirrored");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }
    void theDacIsDrawnAsItLooks() {
        QFETCH(bool, mirrored);
        QmlScreenStage screen;
        // The picture sits inside an item whose mirroring children inherit, as a page in a
        // right-to-left language would have it. The row's flag is spliced into the QML as the word
        // true or false.
        const QByteArray qml = QByteArrayLiteral("import QtQuick\nimport QtQuick.Controls\nimport Vessany\n"
                                                 "ApplicationWindow { visible: true; color: \"black\"\n"
                                                 "  Item { anchors.fill: parent; LayoutMirroring.childrenInherit: true\n"
                                                 "    LayoutMirroring.enabled: ") +
                               (mirrored ? "true" : "false") + "\n    DacSetupPicture { anchors.centerIn: parent } } }";
        QQuickWindow* window = screen.show(qml, QSize(400, 300));
        QVERIFY2(window, qPrintable(screen.errorString()));
        auto* display = qobject_cast<QQuickItem*>(QuickItemLookup::find(window, "dacPictureDisplay"));
        auto* knob = qobject_cast<QQuickItem*>(QuickItemLookup::find(window, "dacPictureKnob"));
        QVERIFY(display && knob);
        // Scene coordinates include the effect of mirroring, so the same comparison holds for both
        // rows.
        const QRectF d = display->mapRectToScene(QRectF(0, 0, display->width(), display->height()));
        const QRectF k = knob->mapRectToScene(QRectF(0, 0, knob->width(), knob->height()));
        // The strict comparison asks for a gap. A display ending at 180 with a knob from 200
        // passes; a mirrored picture would put the knob on the left and fail.
        QVERIFY2(d.right() < k.left(), qPrintable(QStringLiteral("display ends at %1, knob starts at %2").arg(d.right()).arg(k.left())));
    }

    // In a laptop's window at 150 % and 200 % the password page opens with its field in sight above
    // Cancel and Connect, holding the keys: what the user types lands in the field they see.
    void aLowWindowShowsThePasswordField_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("910x472") << QSize(910, 472);
        QTest::newRow("683x344") << QSize(683, 344);
    }
    void aLowWindowShowsThePasswordField() {
        QFETCH(QSize, size);
        Stage s;
        s.dac.addNetwork("Home", QByteArray(1, '\x01'));
        QVERIFY2(s.open(size), qPrintable(s.screen.errorString()));
        // Keyboard focus is checked and keys are sent further down, which calls for an active
        // window, so activation is awaited before anything else.
        s.window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(s.window));
        QVERIFY(s.reachWifiList());
        QTRY_VERIFY_WITH_TIMEOUT(s.visible("wifiRow0"), 15'000);
        QVERIFY(s.press("wifiRow0", [&] { return s.flow()->password() != nullptr; }));
        QQuickItem* field = nullptr;
        // The lookup is repeated until the page has come in, and the item found is kept for the
        // measurements below.
        QTRY_VERIFY_WITH_TIMEOUT((field = s.item("passwordField")) && field->isVisible(), 15'000);
        QTRY_VERIFY(field->hasActiveFocus());
        // Positions taken during the page's transition would be those of a moving page, so the
        // measuring waits until things are at rest.
        QVERIFY(QuickItems::waitAtRest(s.window));
        // Gives an item's rectangle in scene coordinates, so that items with different parents can
        // be compared.
        const auto box = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
        const QRectF cancel = box(s.item("passwordCancel"));
        QVERIFY(QRectF(QPointF(0, 0), s.window->size()).contains(cancel));
        QVERIFY(QRectF(QPointF(0, 0), s.window->size()).contains(box(s.item("passwordConnect"))));
        const QRectF seen = box(field);
        // The field must lie between the title and Cancel, touching allowed. With a title ending
        // at 60 and Cancel from 200, a field at 150..190 passes and one at 190..230 does not.
        QVERIFY2(seen.top() >= box(s.item("pageTitle")).bottom() && seen.bottom() <= cancel.top(),
                 qPrintable(QStringLiteral("the field at %1..%2, Cancel from %3").arg(seen.top()).arg(seen.bottom()).arg(cancel.top())));
        // The keys go to the window, not to the field, so it is the focus that decides where they
        // land. The byte array yields just the six letters, whereas looping over a plain literal
        // would add its closing zero.
        for (const char key : QByteArrayLiteral("secret")) QTest::keyClick(s.window, key);
        QCOMPARE(field->property("text").toString(), QString("secret"));
        QVERIFY(!s.shot("dac_setup_password_low_" + QString::number(size.height())).isEmpty());
    }
};

// Creates a GUI application, which the windows here need.
QTEST_MAIN(TestScreenDacSetup)
#include "tst_screen_dac_setup.moc"
