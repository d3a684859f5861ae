/*
 * Drives the device search page's controller and its connect flow on a fake clock, so waits of
 * many seconds pass at once and can be checked to the millisecond. A test changes the fake
 * discovery or sets the fake session's answer, calls the controller as the page would, advances
 * the clock and reads step, selection, dialog, sheet and toasts. Page bundles the fakes, the
 * services over them and the controller for one test. Toasts and connect answers hang on the
 * clock, so a check made without an advance sees the state before them. The merge and picture
 * tests call their code directly, without the fakes.
 */
#include "app_localizations.h"
#include "fake_clock.h"
#include "fake_devices_gateway.h"
#include "presentation/screens/devices/connection_diagnostic_sheet_host.h"
#include "presentation/screens/devices/device_connect_flow.h"
#include "presentation/screens/devices/device_search_controller.h"
#include <QAbstractItemModelTester>
#include <QCoroSignal>
#include <QSignalSpy>
#include <QTest>

namespace {
// Leaving the serial out gives a null string and keeps sn absent, so the player is known by its
// address alone. Passing "" would set a present but empty serial, because the test is isNull and
// not isEmpty.
ServiceInfo player(const QString& name, const QString& address, const QString& serial = {}) {
    ServiceInfo d;
    d.name = name;
    d.address = address;
    d.port = 5000;
    if (!serial.isNull()) d.sn = serial;
    return d;
}

// The session as the page sees it: a list the test changes, a scan that runs
// until stopped, leases it counts.
struct FakeDiscovery : QObject, DeviceDiscoveryGateway {
    Q_OBJECT
public:
    QList<ServiceInfo> devices;
    bool scanning = false;
    QStringList stops;
    int selectionLeases = 0;
    // Changes the list and announces it. Writing to devices or scanning directly sends no signal,
    // so the controller can notice that only when it next looks; the row where the scan ends
    // depends on this.
    void publish(QList<ServiceInfo> next) {
        devices = std::move(next);
        emit changed();
    }
    QList<ServiceInfo> discovered() const override { return devices; }
    bool isScanning() const override { return scanning; }
    // The task finishes at once, but scanning stays true until stopScan or the test clears it, so
    // the end of the task is not the end of the scan.
    QCoro::Task<std::optional<qint64>> startScan(QString) override {
        scanning = true;
        co_return 7;
    }
    // The reasons are kept because they alone tell a stop by the time limit from a stop on
    // disposal.
    void stopScan(QString reason, qint64) override {
        stops << reason;
        scanning = false;
    }
    // Counts up on acquire and down on release: 1 means the page holds a lease, 0 that it gave it
    // back, and a double release would show as a negative number.
    int acquireSelectionLease() override { return ++selectionLeases; }
    void releaseSelectionLease(int) override { --selectionLeases; }
signals:
    void changed();
};

// What a connect asks of the session, answered by the test.
struct FakeSession : FakeDevicesGateway {
    std::optional<bool> answer;  // none: the connect waits until cancelled
    bool sessionBusy = false;
    QStringList addresses;
    QString cancelReason;
    ConnectionDiagnosticSheetHost sheet{nullptr};
    // Must be set before the first answered connect or toast, since both dereference it. Page does
    // this in its constructor; a test without a Page has to do it itself.
    FakeClock* clock = nullptr;
    bool loopbackLan = false;

    FakeSession() { language.clear(); }
    bool loopbackIsLan() const override { return loopbackLan; }
    // Both ways to connect end here, so the tests read one list of addresses for either. The
    // address is noted before any wait and can be checked without letting the 50 ms pass. With no
    // answer set, the task waits for the token to be cancelled and keeps the reason; it then
    // returns false just like a failed connect, so that value alone does not tell a dismissal from
    // a failure.
    QCoro::Task<bool> answerConnect(QString address, CancelToken handle) {
        addresses << address;
        if (!answer) {
            co_await qCoro(handle.notifier(), &CancelTokenState::cancelledNow);
            cancelReason = handle.reason();
            co_return false;
        }
        // Holds the connect open for 50 ms of fake time, so a test can look at the dialog first.
        // The answer is read after the wait, so a change made in between would count.
        co_await clock->sleep(50);
        co_return *answer;
    }
    QCoro::Task<bool> connectDevice(ServiceInfo d, CancelToken h) override { return answerConnect(d.address, h); }
    QCoro::Task<bool> connectAddress(QString a, CancelToken h) override { return answerConnect(a, h); }
    bool manualConnectBusy() const override { return sessionBusy; }
    QString failureReason() const override { return QStringLiteral("wsErrorConnectionTimeout"); }
    // The fixed last line lets a test see that the sheet shows this description and not only the
    // bare reason.
    QString describeFailure(const QString& reason, int) const override { return reason + QStringLiteral("\nRetry count: 2/3"); }
    // Even a delay of 0 goes through the clock, which is why tests advance by 0 before they read
    // toasts. The text is captured by value, because the reference may be gone when the timer
    // fires.
    void toast(const QString& text, qint64 delayMs) override {
        clock->singleShot(delayMs, &sheet, [this, text] { toasts << text; });
    }
};

// The page's services over the two fakes; the discovery's changes are the session's.
std::unique_ptr<DevicesServices> servicesOver(FakeDiscovery& discovery, FakeSession& session, Clock& clock) {
    // The parts are plain pointers to fakes that stay the caller's, so discovery and session must
    // outlive the services returned here.
    DevicesServices::Parts parts;
    parts.discovery = &discovery;
    parts.connection = &session;
    parts.feedback = &session;
    parts.diagnosticSheet = &session.sheet;
    auto services = std::make_unique<DevicesServices>(parts, clock);
    // Without this link a publish would change the list unheard; selectionFollowsTheList reads the
    // count straight after publishing, with no advance. The services object is the receiver, so
    // the connection ends with it.
    QObject::connect(&discovery, &FakeDiscovery::changed, services.get(), &DevicesServices::sessionChanged);
    return services;
}
}  // namespace

class TestDeviceSearchController : public QObject {
    Q_OBJECT

    struct Page {
        // The order of these members matters: services is built from the three before it,
        // controller from the clock and tester from the controller's model. They are destroyed in
        // reverse, so the controller goes while the services and fakes it uses still exist.
        FakeClock clock;
        FakeDiscovery discovery;
        FakeSession session;
        std::unique_ptr<DevicesServices> services = servicesOver(discovery, session, clock);
        DeviceSearchController controller{clock};
        // Watches the model in each test that uses Page and fails it when the change signals and
        // the rows disagree, even if the test itself only reads a name.
        QAbstractItemModelTester tester{controller.devices(), QAbstractItemModelTester::FailureReportingMode::QtTest};
        Page() {
            session.clock = &clock;
            controller.setServices(services.get());
        }
    };

private slots:
    // Each result card draws its device's model and the no-devices view the chosen
    // category's; a picture that cannot load gives way to the player's.
    void picturesFollowTheModel_data() {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("picture");
        QTest::newRow("player") << "VSN-DMP" << "player.svg";
        QTest::newRow("all-in-one, lower case with blanks") << " vsn-aio " << "all_in_one.svg";
        QTest::newRow("rest of the all-in-one series") << "VSN-AIO2" << "all_in_one.svg";
        QTest::newRow("compact all-in-one") << "VSN-AIO MINI" << "all_in_one_compact.svg";
        QTest::newRow("other brand's player") << "TRM-DMP PRO" << "player_wide.svg";
        QTest::newRow("streamer") << "VSN-STREAMER" << "streamer.svg";
        QTest::newRow("DAC with a suffix") << "DAC-ZOD3-B" << "dac_stack.svg";
        QTest::newRow("unknown") << "XYZ-1" << "generic_player.svg";
        QTest::newRow("none") << "" << "generic_player.svg";
    }
    // Sends one model down two routes, the card's ImageRole and the page's noDevicesPicture, and
    // expects the same file from both, so the two cannot drift apart.
    void picturesFollowTheModel() {
        QFETCH(QString, model);
        QFETCH(QString, picture);
        const QString url = "qrc:/Vessany/assets/images/models/" + picture;
        DiscoveredDeviceListModel list;
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        ServiceInfo device = player("Den", "10.0.0.2", "SN-DEN");
        // The row without a model leaves the field absent on the device, as for a player that did
        // not name one.
        if (!model.isEmpty()) device.model = model;
        list.setDevices({device});
        QCOMPARE(list.data(list.index(0), DiscoveredDeviceListModel::ImageRole).toString(), url);
        DeviceSearchController page;
        QSignalSpy changed(&page, &DeviceSearchController::selectedDeviceModelChanged);
        page.setSelectedDeviceModel(model);
        QCOMPARE(page.noDevicesPicture(), url);
        // The controller starts with an empty model, so setting an empty one changes nothing and
        // must not signal.
        QCOMPARE(changed.size(), model.isEmpty() ? 0 : 1);
        QCOMPARE(DeviceSearchController::noDevicesFallbackPicture(), QString("qrc:/Vessany/assets/images/models/player.svg"));
        QCOMPARE(DeviceSearchController::cardFallbackPicture(),
                 QString("qrc:/Vessany/assets/images/models/generic_player.svg"));
    }
    void mergeKeepsOneEntryPerPlayer_data() {
        QTest::addColumn<QList<ServiceInfo>>("found");
        QTest::addColumn<QStringList>("shown");  // name@address
        QTest::newRow("serial in two cases at two addresses: the later")
            << QList<ServiceInfo>{player("A", "10.0.0.1", "abc"), player("B", "10.0.0.2", "ABC ")}
            << QStringList{"B@10.0.0.2"};
        QTest::newRow("no serial, then a serial at that address: first place, second player")
            << QList<ServiceInfo>{player("Bare", "10.0.0.1"), player("Other", "10.0.0.3", "x1"),
                                  player("Named", "10.0.0.1", "s9")}
            << QStringList{"Named@10.0.0.1", "Other@10.0.0.3"};
        QTest::newRow("same serial twice: the first") << QList<ServiceInfo>{player("A", "10.0.0.1", "s"), player("B", "10.0.0.2", "s")}
                                                      << QStringList{"A@10.0.0.1"};
        QTest::newRow("same bare address twice") << QList<ServiceInfo>{player("A", "10.0.0.1"), player("B", "10.0.0.1")}
                                                 << QStringList{"A@10.0.0.1"};
    }
    void mergeKeepsOneEntryPerPlayer() {
        QFETCH(QList<ServiceInfo>, found);
        QFETCH(QStringList, shown);
        QStringList order;
        QStringList names;
        // Name and address together show which duplicate won; a count would not.
        for (const auto& d : DeviceSearchController::mergeForDisplay(found, order)) names << d.name + u'@' + d.address;
        QCOMPARE(names, shown);
    }

    void mergeKeepsPlacesAcrossRounds() {
        // Each call reads and updates this list, which carries the places from round to round.
        // After A, B a round that finds C, B, A still shows A, B, C: known players keep their
        // place and a new one goes to the end. When A is gone, B and C move up in the same order.
        QStringList order;
        DeviceSearchController::mergeForDisplay({player("A", "1.1.1.1", "a"), player("B", "1.1.1.2", "b")}, order);
        const auto next = DeviceSearchController::mergeForDisplay(
            {player("C", "1.1.1.3", "c"), player("B", "1.1.1.2", "b"), player("A", "1.1.1.1", "a")}, order);
        // Beyond the end, value() gives a default player with an empty name, so a result that is
        // too short fails the comparison instead of reading out of range.
        QCOMPARE(next.value(0).name + next.value(1).name + next.value(2).name, QString("ABC"));
        const auto gone = DeviceSearchController::mergeForDisplay({player("C", "1.1.1.3", "c"), player("B", "1.1.1.2", "b")}, order);
        QCOMPARE(gone.value(0).name + gone.value(1).name, QString("BC"));
    }

    // The searching view stays 3 s however early a player answers; with none
    // it stays until the scan ends or 20 s have passed.
    void searchingStepTiming_data() {
        QTest::addColumn<qint64>("announceAtMs");  // -1: nobody answers
        QTest::addColumn<qint64>("scanEndsAtMs");  // -1: scan runs on
        QTest::addColumn<qint64>("resultsAtMs");
        QTest::addColumn<int>("count");
        // A player found after 1 s waits for the 3 s minimum. Later the controller looks every 200
        // ms: a player at 7,100 has missed the look at 7,000 and is seen at 7,200.
        QTest::newRow("player after 1 s") << qint64(1'000) << qint64(-1) << qint64(3'000) << 1;
        QTest::newRow("player after 7.1 s: next 200 ms check") << qint64(7'100) << qint64(-1) << qint64(7'200) << 1;
        // The limit and the scan's end are seen by the next 200 ms check.
        QTest::newRow("nobody, scan runs on") << qint64(-1) << qint64(-1) << qint64(20'200) << 0;
        QTest::newRow("nobody, scan ends at 5 s") << qint64(-1) << qint64(5'000) << qint64(5'200) << 0;
    }
    void searchingStepTiming() {
        QFETCH(qint64, announceAtMs);
        QFETCH(qint64, scanEndsAtMs);
        QFETCH(qint64, resultsAtMs);
        QFETCH(int, count);
        Page page;
        page.controller.pageShown();
        QCOMPARE(page.discovery.selectionLeases, 1);
        // Planned after pageShown with the clock still at 0, so the column's times count from the
        // moment the page opened. The lambda refers to locals, which is fine because the clock is
        // advanced only within this function.
        if (announceAtMs >= 0)
            page.clock.singleShot(announceAtMs, &page.discovery, [&] { page.discovery.publish({player("Fake", "127.0.0.5", "abc")}); });
        if (scanEndsAtMs >= 0) page.clock.singleShot(scanEndsAtMs, &page.discovery, [&] { page.discovery.scanning = false; });
        // Stops 1 ms short and then steps over it, which pins the change from both sides: in the
        // second row still searching at 7,199 and results at 7,200.
        page.clock.advance(resultsAtMs - 1);
        QCOMPARE(page.controller.step(), DeviceSearchController::Step::searching);
        page.clock.advance(1);
        QCOMPARE(page.controller.step(), DeviceSearchController::Step::results);
        QCOMPARE(page.controller.count(), count);
        // The first player found is selected without a tap; with nobody found the index is -1.
        QCOMPARE(page.controller.selectedIndex(), count ? 0 : -1);
        // The expected time picks out the row in which the limit ended the search. If that time is
        // changed in the table, it has to change here as well, or the check is silently skipped.
        if (resultsAtMs == 20'200) QVERIFY(page.discovery.stops.contains("device_search_timeout"));
    }

    void selectionFollowsTheList() {
        Page page;
        page.discovery.publish({player("A", "10.0.0.1", "a"), player("B", "10.0.0.2", "b")});
        page.controller.pageShown();
        page.clock.advance(3'000);
        page.controller.select(1);
        page.discovery.publish({player("A", "10.0.0.1", "a"), player("B", "10.0.0.2", "b"), player("C", "10.0.0.3", "c")});
        QCOMPARE(page.controller.count(), 3);
        QCOMPARE(page.controller.selectedName(), QString("B"));  // a newcomer does not move the selection
        // B was at index 1, and after it leaves C stands there. The selection still goes to A, the
        // first entry, so it follows the player and not the position.
        page.discovery.publish({player("A", "10.0.0.1", "a"), player("C", "10.0.0.3", "c")});
        QCOMPARE(page.controller.selectedName(), QString("A"));
        page.discovery.publish({});
        QVERIFY(!page.controller.hasSelection());
    }

    void backgroundRestartsOnlyARunningSearch_data() {
        QTest::addColumn<qint64>("hiddenAtMs");
        QTest::addColumn<bool>("restarts");
        QTest::newRow("while searching") << qint64(1'000) << true;
        // At 5 s the results are already shown, but the 20 s limit is still running, so the search
        // counts as unfinished and goes back to the searching step on resume. At 21 s the limit
        // has passed and the results stay.
        QTest::newRow("results, limit still running") << qint64(5'000) << true;
        QTest::newRow("after the 20 s limit") << qint64(21'000) << false;
    }
    void backgroundRestartsOnlyARunningSearch() {
        QFETCH(qint64, hiddenAtMs);
        QFETCH(bool, restarts);
        Page page;
        page.discovery.publish({player("A", "10.0.0.1", "a"), player("B", "10.0.0.2", "b")});
        page.controller.pageShown();
        page.clock.advance(3'000);
        page.controller.select(1);
        page.clock.advance(hiddenAtMs - 3'000);
        page.controller.appHidden();
        page.controller.appResumed();
        QCOMPARE(page.controller.step() == DeviceSearchController::Step::searching, restarts);
        // Gives a restarted search its 3 s before the results return. B is not the first entry, so
        // finding it selected shows that the choice was kept and not made anew.
        page.clock.advance(3'000);
        QCOMPARE(page.controller.selectedName(), QString("B"));  // the choice survives a restart
    }

    void disposalHandsEverythingBack() {
        FakeClock clock;
        FakeDiscovery discovery;
        FakeSession session;
        session.clock = &clock;
        auto services = servicesOver(discovery, session, clock);
        // Held by pointer and not in a Page, so it can be destroyed while the clock and fakes
        // remain to be read.
        auto controller = std::make_unique<DeviceSearchController>(clock);
        controller->setServices(services.get());
        controller->pageShown();
        // 100 ms is well inside the search, so scan, lease and timers are all still open when the
        // controller goes.
        clock.advance(100);
        controller.reset();
        // Comparing the whole list also rules out a second stop. No timer may remain either, since
        // it would fire for a controller that no longer exists.
        QCOMPARE(discovery.stops, QStringList{"device_search_dispose"});
        QCOMPARE(discovery.selectionLeases, 0);
        QCOMPARE(clock.activeTimerCount(), 0);
    }

    void manualAddressValidation_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("connectsTo");
        // Each kind of mistake has its text: nothing typed, a wrong form, or a part above 255.
        // "1.2.3.1234" fails on its four digits whatever their value, while 256 has the right form
        // and fails only on its range. Addresses that no player can have get the text for a wrong
        // form.
        QTest::newRow("empty") << "  " << "Please enter device IP address" << QString();
        QTest::newRow("three parts") << "192.168.1" << "Please enter correct IP address format" << QString();
        QTest::newRow("five parts") << "1.2.3.4.5" << "Please enter correct IP address format" << QString();
        QTest::newRow("four digits") << "1.2.3.1234" << "Please enter correct IP address format" << QString();
        QTest::newRow("above 255") << "192.168.1.256" << "IP address format incorrect, each segment should be 0-255" << QString();
        // Leading zeros are dropped and the parts read as decimal, so 010 is 10 and not octal 8;
        // the session receives the shortened form.
        QTest::newRow("leading zeros: canonical") << "192.168.010.002" << QString() << "192.168.10.2";
        QTest::newRow("plain") << " 10.0.0.7 " << QString() << "10.0.0.7";
        // No player has these: they would aim the app at itself or at everyone.
        QTest::newRow("this network") << "0.0.0.0" << "Please enter correct IP address format" << QString();
        QTest::newRow("loopback") << "127.0.0.1" << "Please enter correct IP address format" << QString();
        QTest::newRow("broadcast") << "255.255.255.255" << "Please enter correct IP address format" << QString();
        QTest::newRow("multicast") << "239.255.255.250" << "Please enter correct IP address format" << QString();
        QTest::newRow("reserved") << "240.0.0.1" << "Please enter correct IP address format" << QString();
        // Multicast begins at 224, so this address must still pass; the row catches a limit set
        // one too low.
        QTest::newRow("last before multicast") << "223.255.255.254" << QString() << "223.255.255.254";
    }
    void manualAddressValidation() {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QFETCH(QString, connectsTo);
        Page page;
        page.session.answer = true;
        QCOMPARE(page.controller.submitManualAddress(typed), error);
        page.clock.advance(0);
        // The whole list is compared, so a refused address must not reach the session at all, and
        // an accepted one reaches it just once.
        QCOMPARE(page.session.addresses, connectsTo.isEmpty() ? QStringList() : QStringList{connectsTo});
        if (!error.isEmpty()) QCOMPARE(page.session.toasts, QStringList{error});
    }

    // Where this computer's own address is loopback (a test's players), a loopback player is on its network.
    void loopbackPlayersOnlyWhereTheLanIsLoopback() {
        Page page;
        page.session.answer = true;
        page.session.loopbackLan = true;
        QCOMPARE(page.controller.submitManualAddress("127.0.0.9"), QString());
        page.clock.advance(0);
        QCOMPARE(page.session.addresses, QStringList{"127.0.0.9"});
        QCOMPARE(page.controller.submitManualAddress("0.0.0.0"), QString("Please enter correct IP address format"));
    }

    void lettersCannotBeTyped() {
        Page page;
        // Only ASCII digits and dots survive. The full-width 8 is a digit to Unicode, so a test
        // with QChar::isDigit would let it through. The comma is dropped and not turned into a
        // dot, which leaves "1" and "1" side by side as "11".
        QCOMPARE(page.controller.filterTypedAddress("19a2.16８ 8.1,x1"), QString("192.168.11"));
    }

    // A manual connect: home and the toast 300 ms later; or the sheet; or,
    // when the user taps outside the dialog, nothing at all.
    void manualConnectOutcomes_data() {
        QTest::addColumn<std::optional<bool>>("answer");
        QTest::addColumn<bool>("home");
        QTest::addColumn<bool>("sheet");
        QTest::newRow("success") << std::optional<bool>(true) << true << false;
        QTest::newRow("failure") << std::optional<bool>(false) << false << true;
        QTest::newRow("dismissed by a tap outside") << std::optional<bool>() << false << false;
    }
    void manualConnectOutcomes() {
        QFETCH(std::optional<bool>, answer);
        QFETCH(bool, home);
        QFETCH(bool, sheet);
        Page page;
        page.session.answer = answer;
        DeviceConnectFlow* flow = page.controller.connectFlow();
        QSignalSpy navigated(flow, &DeviceConnectFlow::navigateHome);
        QCOMPARE(page.controller.submitManualAddress("10.0.0.7"), QString());
        // The dialog opens and the flow is busy before the clock moves, so the user sees it during
        // the whole wait for an answer.
        QVERIFY(flow->dialogOpen());
        QVERIFY(flow->busy());
        // The dismissal cancels the token, the one thing that ends a connect without an answer.
        // The flow must then close in silence although the connect reports false, which otherwise
        // opens the sheet.
        if (!answer) flow->dismissDialogByUser();
        page.clock.advance(50);
        QVERIFY(!flow->dialogOpen());
        QVERIFY(!flow->busy());
        QCOMPARE(navigated.size(), home ? 1 : 0);
        QCOMPARE(page.session.sheet.isVisible(), sheet);
        if (sheet) QVERIFY(page.session.sheet.description().endsWith("Retry count: 2/3"));
        if (!answer) QCOMPARE(page.session.cancelReason, QString("device_list_connecting_dialog_dismissed"));
        // The delay counts from the answer at 50 ms, when the page has already gone home. One step
        // short there is no toast, one more brings it. The other rows wait just as long to show
        // that nothing arrives late.
        page.clock.advance(DeviceConnectFlow::kSuccessToastDelayMs - 1);
        QVERIFY(page.session.toasts.isEmpty());
        page.clock.advance(1);
        QCOMPARE(page.session.toasts, home ? QStringList{"Connected successfully"} : QStringList());
    }

    void sheetRetryConnectsTheSameAddressAgain() {
        Page page;
        page.session.answer = false;
        page.controller.submitManualAddress("10.0.0.7");
        page.clock.advance(50);
        QVERIFY(page.session.sheet.isVisible());
        // Changed only after the first connect has ended, because the fake reads its answer at the
        // end of the 50 ms. The sheet closes on the tap itself, before the new answer is in.
        page.session.answer = true;
        page.session.sheet.reconnect();
        QVERIFY(!page.session.sheet.isVisible());
        page.clock.advance(50);
        QCOMPARE(page.session.addresses, QStringList({"10.0.0.7", "10.0.0.7"}));
    }

    void busySessionRefusesWithAToast() {
        Page page;
        // The address itself is valid, so the refusal can come only from the busy session: no
        // connect is started, and the toast tells the user why.
        page.session.sessionBusy = true;
        page.controller.submitManualAddress("10.0.0.7");
        page.clock.advance(0);
        QVERIFY(page.session.addresses.isEmpty());
        QCOMPARE(page.session.toasts, QStringList{"Connecting..."});
    }

    void connectAndDetectionNeedASelection() {
        Page page;
        page.controller.connectSelected();
        // This call is more than a question: when the answer is no, it also sends its own toast,
        // so asking twice would show the message twice. The final comparison expects both toasts
        // in the order of the calls.
        QVERIFY(!page.controller.canRunNetworkDetection());
        page.clock.advance(0);
        QCOMPARE(page.session.toasts, QStringList({"Please select a device to connect first", "No device available for network detection"}));
    }
};

// Both FakeDiscovery and the test class use Q_OBJECT in this .cpp, so the generated code has to
// come after the two of them.
QTEST_MAIN(TestDeviceSearchController)
#include "tst_device_search_controller.moc"
