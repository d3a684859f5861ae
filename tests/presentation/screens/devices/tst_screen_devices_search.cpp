/*
 * Checks the pages a user meets before a player is connected: splash, first run, model selection,
 * search, manual address, pairing code and failure sheet. A test builds a Screen, which holds the
 * app, the QML engine and a window with a plain stack, pushes a page by its qrc address and reads
 * the controller from the page's property. Found players come from a list and a scanning flag that
 * the test changes, and connects may be answered by the test too. The page must be pushed before
 * its controller can be given these replacements. Time is a fake clock moved by hand, so a test
 * waits until the page has armed its timer and then advances to an exact millisecond.
 */
#include "app_localizations.h"
#include "connectable_player.h"
#include "fake_player.h"
#include "focus_walk.h"
#include "presentation/widgets/app_clock.h"
#include "delegating_devices_gateways.h"
#include "fake_clock.h"
#include "generated/l10n/message_catalogue.h"
#include "presentation/screens/devices/devices_services.h"
#include "my_app.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "platform/system_ui_stand_in.h"
#include "presentation/screens/devices/connection_diagnostic_sheet_host.h"
#include "presentation/screens/devices/device_connect_flow.h"
#include "presentation/screens/devices/device_search_controller.h"
#include "presentation/screens/devices/network_diagnostic_controller.h"
#include "presentation/screens/devices/qr_scanner_controller.h"
#include "presentation/screens/splash/splash_controller.h"
#include "providers/toast_utils.h"
#include "qml_screen_stage.h"
#include "qml_warning_guard.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSvgRenderer>
#include <QTest>
#include <optional>

namespace {
// A window with a plain stack, the test's stand-in tab shell and the toasts.
const char* kHarness = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany
ApplicationWindow {
    width: 1180; height: 820; visible: true
    color: "#0E0F13"
    LayoutMirroring.enabled: LocaleProvider.rightToLeft
    LayoutMirroring.childrenInherit: true
    Material.theme: Material.Dark
    Material.accent: "#4C8DFF"
    property alias stack: stack
    property alias home: home
    property var uiReady: []
    function reportUiReady(firstRun) { uiReady = uiReady.concat([firstRun]) }
    function pushPage(url, properties) { return stack.push(url, properties, StackView.Immediate) }
    StackView { id: stack; objectName: "stack"; anchors.fill: parent }
    Component { id: home; Page { objectName: "homePage"; property int initialIndex: -1; background: Rectangle { color: "#0E0F13" } } }
    ToastHost {}
}
)";

// Builds an announcement and no server: nothing listens at the address unless the test also starts
// a FakePlayer there. The model stays unset, so a test that depends on it assigns it afterwards,
// as picturesByModel does.
ServiceInfo fakePlayer(const QString& name, const QString& address, const QString& serial) {
    ServiceInfo d;
    d.name = name;
    d.address = address;
    d.port = 5000;
    d.sn = serial;
    return d;
}

// Three passed steps, with the figures that the dialog prints carried by the middle one. It never
// suspends, so the result is ready as soon as it is asked for.
QCoro::Task<QList<NetworkDiagnosticResult>> allPass() {
    co_return QList<NetworkDiagnosticResult>{
        {true, "step1_complete", {}, {}},
        {true, "step3_complete", {}, {{"avgLatency", 12.4}, {"packetLoss", 0.0}}},
        {true, "step4_complete", {}, {}}};
}
}  // namespace

// Qt Test runs each private slot as a test and takes the rows for it from the slot of the same
// name ending in _data. Each test builds its own Screen inside the slot, so no list, flag or clock
// position carries over from one row to the next.
class TestScreenDevicesSearch : public QObject {
    Q_OBJECT

    struct Screen {
        FakeClock clock;  // first: the pages' timers go before it
        PluginRegistry registry;
        // Created in the constructor body, because the preferences plugin has to be in the
        // registry before the app is built from it.
        std::unique_ptr<MyApp> app;
        std::optional<AppClock> pagesClock;  // the pages pushed are built on the test's clock
        QQmlEngine engine;
        // Declared after the engine so that it is destroyed before it: members go in reverse
        // order, and the QML items in the window must not outlive the engine that made them.
        std::unique_ptr<QQuickWindow> window;
        QQuickItem* stack = nullptr;
        // Read afresh through AnnouncedDevices::discovered() at each call, so assigning it in the
        // middle of a search changes what the next check finds.
        QList<ServiceInfo> devices;
        // Starts true, and stopScan() or the test turns it false. startScan() leaves it alone, so
        // a restarted search does not set it back to true.
        bool scanning = true;

        // `localAddress`: this computer's address towards a player (loopback players on the LAN).
        explicit Screen(QSize size, const QString& language = QStringLiteral("en"),
                        MyApp::LocalAddressLookup localAddress = {}) {
            // Everything below depends on this order: plugin, app, page clock, engine, window. The
            // page clock has to be in place before the first push, since a page takes its clock
            // when it is built.
            registry.registrarFor(QStringLiteral("preferences"))->addPlugin(std::make_unique<PreferencesPlugin>());
            app = std::make_unique<MyApp>(registry, LocaleProvider::Locale{language, {}}, std::move(localAddress));
            pagesClock.emplace(clock);
            // Lets the harness and the pages resolve "import Vessany" from the resources built
            // into the test; it has to be set before the harness is compiled.
            engine.addImportPath(QStringLiteral("qrc:/"));
            QmlWarningGuard::install();
            QQmlComponent component(&engine);
            // The harness gets no address of its own, so there is nothing for a relative page
            // address to resolve against; the tests push full qrc:/ addresses.
            component.setData(kHarness, QUrl());
            window.reset(qobject_cast<QQuickWindow*>(component.create()));
            if (!window) qWarning() << component.errorString();
            window->resize(size);
            stack = window->findChild<QQuickItem*>("stack");
        }
        // Pushes through the harness's own function, without a transition, so the returned page is
        // already the current one and no animation has to be waited for. The page belongs to the
        // stack; callers must not delete it or use it after the stack has replaced it.
        QQuickItem* push(const QString& url, const QVariantMap& properties = {}) {
            QVariant item;
            // An untyped QML function takes and returns QVariant. With any other argument type
            // here, such as a bare QUrl, invokeMethod would not find pushPage and the returned
            // item would be null.
            QMetaObject::invokeMethod(window.get(), "pushPage", Q_RETURN_ARG(QVariant, item), Q_ARG(QVariant, QUrl(url)),
                                      Q_ARG(QVariant, properties));
            return item.value<QQuickItem*>();
        }
        // Asked of the stack each time, because a routed or connected page replaces the one before
        // it. A test that waits for a new page calls this again inside the QTRY instead of keeping
        // the pointer.
        QQuickItem* current() const { return stack->property("currentItem").value<QQuickItem*>(); }
        // The search page over devices the test announces; the rest is the root's.
        struct AnnouncedDevices : DeviceDiscoveryGateway {
            // Set by useAnnounced() before the gateway is handed out; the calls that reach the
            // list or the flag follow this pointer without a check.
            Screen* screen = nullptr;
            QList<ServiceInfo> discovered() const override { return screen->devices; }
            bool isScanning() const override { return screen->scanning; }
            // Succeeds at once with a fixed number. stopScan() ignores the number it is given, so
            // the tests cannot tell one scan from another.
            QCoro::Task<std::optional<qint64>> startScan(QString) override { co_return 1; }
            void stopScan(QString, qint64) override { screen->scanning = false; }
            // One fixed lease that is never counted: taking it twice or not releasing it goes
            // unnoticed here.
            int acquireSelectionLease() override { return 1; }
            void releaseSelectionLease(int) override {}
        } announced;
        // The page's connects, answered by the test where it sets `connectAnswer`.
        struct ScriptedConnects : DelegatingConnectionGateway {
            // Empty passes the connect on to the app's own gateway, as the keyboard test needs for
            // its loopback players. False or true answers it without any network.
            std::optional<bool> connectAnswer;
            // Deliberately a plain function and not a coroutine: it can then return the inner
            // gateway's task unchanged. A function that uses co_return may not also use return, so
            // the ready answer comes from the small coroutine answer().
            QCoro::Task<bool> connectAddress(QString a, CancelToken h) override {
                if (!connectAnswer) return DelegatingConnectionGateway::connectAddress(std::move(a), h);
                return answer(*connectAnswer);
            }
            // The same reason however the connect was answered, so the failure sheet's text does
            // not depend on what the app's gateway last met.
            QString failureReason() const override { return QStringLiteral("wsErrorConnectionTimeout"); }
            bool loopbackIsLan() const override { return true; }  // the typed players are on loopback
            static QCoro::Task<bool> answer(bool ok) { co_return ok; }
        } connects;
        // Owned here because the controller is handed the bare pointer. A second useAnnounced()
        // destroys the set before it.
        std::unique_ptr<DevicesServices> services;
        // The controller comes into being with the page, so the page is first built on the app's
        // services and switched to the test's directly afterwards.
        DeviceSearchController* searchPage() {
            QQuickItem* page = push("qrc:/Vessany/presentation/screens/devices/DeviceSearchPage.qml");
            auto* controller = page->property("controller").value<DeviceSearchController*>();
            useAnnounced(controller);
            return controller;
        }
        // The page's search over the devices the test announces.
        void useAnnounced(DeviceSearchController* controller) {
            // Both pointers are filled in before setServices(), since the controller may call the
            // gateways from then on.
            announced.screen = this;
            // Taken from the app's services and not from `services`: after the first call the
            // connection in there is `connects` itself, and it would end up delegating to itself
            // without end.
            connects.inner = app->devicesServices().connection();
            // Starts from a copy of the app's parts, so discovery and connection are replaced
            // while the other parts stay the app's own.
            DevicesServices::Parts parts = app->devicesServices().parts();
            parts.discovery = &announced;
            parts.connection = &connects;
            // Built on the fake clock, which is why advancing screen.clock is what ends a search.
            services = std::make_unique<DevicesServices>(parts, clock);
            controller->setServices(services.get());
        }
        QString shot(const QString& name) { return ScreenCapture::save(window.get(), name); }
    };

    // Knows just two names: a width of 1180 gives the first and 420 the second. A row with a third
    // size would share one of them, and its pictures would take the same file name.
    static QString sizeName(QSize size) { return size.width() > 600 ? "1180x820" : "420x860"; }

private slots:
    void splashStates_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("default") << QSize(1180, 820);
        QTest::newRow("narrow") << QSize(420, 860);
    }
    // Looks at the splash in two moments and leaves the clock untouched, so the page has no reason
    // to move on while the pictures are taken.
    void splashStates() {
        QFETCH(QSize, size);
        Screen screen(size);
        // Held in an optional so that reset() can end it right after the push. The page keeps the
        // clock it was built with.
        std::optional<AppClock> served(std::in_place, screen.clock);  // the splash on the test's clock
        QQuickItem* splash = screen.push("qrc:/Vessany/presentation/screens/splash/SplashPage.qml");
        served.reset();
        QVERIFY(splash);
        auto* controller = splash->property("controller").value<SplashController*>();
        // Written straight into the page: 0.55 shows the reveal part-way and 1.0 shows it
        // finished, with no wait for the intro to play.
        splash->setProperty("progress", 0.55);
        QVERIFY(!screen.shot("splash_reveal_" + sizeName(size)).isEmpty());
        splash->setProperty("progress", 1.0);
        QVERIFY(!screen.shot("splash_" + sizeName(size)).isEmpty());
    }

    // An empty profile: nothing moves before 2,600 ms; then the first-run
    // page is the only route, reported one frame later; back leaves it there.
    void splashRoutesAnEmptyProfileToFirstRun() {
        Screen screen(QSize(1180, 820));
        std::optional<AppClock> served(std::in_place, screen.clock);  // the splash on the test's clock
        QQuickItem* splash = screen.push("qrc:/Vessany/presentation/screens/splash/SplashPage.qml",
                                         {{"homeComponent", screen.window->property("home")}});
        served.reset();
        auto* controller = splash->property("controller").value<SplashController*>();
        // The page expects a JavaScript function. The outer function captures the window and
        // returns one that forwards the first-run flag to reportUiReady(), which appends it to the
        // window's uiReady list.
        splash->setProperty("onUiReady", screen.engine.evaluate("(function(w){ return function(f){ w.reportUiReady(f) } })")
                                             .call({screen.engine.newQObject(screen.window.get())}).toVariant());
        QVERIFY(QTest::qWaitForWindowExposed(screen.window.get()));
        // The intro ends in real time while the fake clock still stands at zero, so the full 2,600
        // ms below are counted from a known point.
        QTRY_VERIFY(controller->property("introRunning").toBool() == false);
        screen.clock.advance(2'599);
        // Compared at once and not retried: at 2,599 ms the splash must still be there. The one
        // millisecond that follows makes 2,600, and the route is then given time to appear.
        QCOMPARE(screen.current()->objectName(), QString("splashPage"));
        screen.clock.advance(1);
        QTRY_COMPARE(screen.current()->objectName(), QString("deviceAddInitialPage"));
        // Depth 1 means the splash was replaced and does not lie under the new page.
        QCOMPARE(screen.stack->property("depth").toInt(), 1);
        // Compares the whole list, so a second report, or one with false, fails as well.
        QTRY_COMPARE(screen.window->property("uiReady").toList(), QVariantList{true});
        QVERIFY(!screen.shot("first_run_1180x820").isEmpty());
        QVERIFY(screen.current()->property("exitAppOnBack").toBool());
        // The desktop's back (Escape, the mouse's back button) never closes the app:
        // the first page has nothing behind it and stays.
        QVERIFY(QMetaObject::invokeMethod(screen.current(), "backRequested"));
        // Lets anything the back request has queued run now. The checks below expect that
        // something did not happen, and without this they could pass too early.
        QCoreApplication::processEvents();
        QVERIFY2(!screen.app->systemUi().calls().contains("closeApp"), qPrintable(screen.app->systemUi().calls().join(",")));
        QCOMPARE(screen.current()->objectName(), QString("deviceAddInitialPage"));
    }

    // The first-run hint speaks of this computer, and its picture draws one: a
    // screen wider than tall beside the player, not a phone.
    void theFirstRunPictureDrawsAComputer_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    // Checks the drawing itself and not how it looks on screen: the SVG's parts are found by their
    // ids, so a redrawn picture must keep the ids "computer" and "player".
    void theFirstRunPictureDrawsAComputer() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Screen screen(size, language);
        screen.push("qrc:/Vessany/presentation/screens/devices/DeviceAddInitialPage.qml", {{"exitAppOnBack", true}});
        QTRY_VERIFY(screen.current() && screen.current()->findChild<QQuickItem*>("firstRunIllustration"));
        QQuickItem* picture = screen.current()->findChild<QQuickItem*>("firstRunIllustration");
        QTRY_COMPARE(picture->property("status").toInt(), 1 /* Image.Ready */);
        // The expected text is looked up in the catalogue for the row's language, so a reworded
        // translation needs no change here.
        QCOMPARE(screen.current()->findChild<QQuickItem*>("hintText")->property("text").toString(),
                 MessageCatalogue::lookup(language, {}).message("ensureSameLocalNetwork"));
        const QString source = picture->property("source").toUrl().toString();
        QVERIFY(source.startsWith("qrc:/"));
        // Cutting three characters turns "qrc:/a.svg" into ":/a.svg", the form in which
        // QSvgRenderer opens a resource file.
        QSvgRenderer drawing(source.mid(3));
        QVERIFY2(drawing.isValid(), qPrintable(source));
        // Comes before the bounds are read: an id that is missing gives an empty rectangle, and
        // the comparisons below would then fail with a misleading message.
        QVERIFY(drawing.elementExists("computer") && drawing.elementExists("player"));
        const QRectF computer = drawing.boundsOnElement("computer");
        const QRectF player = drawing.boundsOnElement("player");
        QVERIFY2(computer.width() > computer.height(), "drawn upright, as a phone");
        // These are the drawing's own coordinates, so the computer stands left of the player in
        // the file even when a right-to-left language mirrors the window.
        QVERIFY(computer.right() < player.left());
        QVERIFY(!screen.shot("first_run_" + suffix).isEmpty());
    }

    void firstRunNarrow() {
        Screen screen(QSize(420, 860));
        screen.push("qrc:/Vessany/presentation/screens/devices/DeviceAddInitialPage.qml", {{"exitAppOnBack", true}});
        // The app runs on a desktop: the hint speaks of this computer, not a phone.
        QTRY_COMPARE(screen.current()->findChild<QQuickItem*>("hintText")->property("text").toString(),
                     QStringLiteral("Please ensure this computer and the device are on the same local network"));
        QVERIFY(!screen.shot("first_run_420x860").isEmpty());
        // Enter presses Next.
        QTRY_VERIFY(screen.current()->findChild<QQuickItem*>("nextButton")->hasActiveFocus());
        // The key goes to whatever has the focus, hence the wait for the Next button first; sent
        // earlier, it could be lost.
        QTest::keyClick(screen.window.get(), Qt::Key_Return);
        QTRY_COMPARE(screen.current()->objectName(), QString("deviceModelSelectionPage"));
        QVERIFY(!screen.shot("model_selection_420x860").isEmpty());
    }

    // Also supplies the rows of manualAddressAndFailure and failureSheet, so a size added here
    // runs in those tests too.
    void searchStates_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("default") << QSize(1180, 820);
        QTest::newRow("narrow") << QSize(420, 860);
    }
    void searchStates() {
        QFETCH(QSize, size);
        const QString suffix = sizeName(size);
        Screen screen(size);
        DeviceSearchController* search = screen.searchPage();
        QVERIFY(QTest::qWaitForWindowExposed(screen.window.get()));
        // A timer must already be armed on the fake clock. Advancing before that would move the
        // time without bringing the search any nearer to its end.
        QTRY_VERIFY(search->searching() && screen.clock.activeTimerCount() > 0);
        QVERIFY(!screen.shot("search_searching_" + suffix).isEmpty());
        // Fires inside the advance below, one second into the search, so the players turn up while
        // it is running and not before it.
        screen.clock.singleShot(1'000, search, [&] {
            screen.devices = {fakePlayer("Living Room", "127.0.0.5", "abc"), fakePlayer("Study", "127.0.0.6", "s2"),
                              fakePlayer("Living Room", "127.0.0.7", "ABC ")};
        });
        // Although the players have been there since 1,000 ms, the search holds until 3,000: still
        // searching at 2,999, finished one millisecond later.
        screen.clock.advance(2'999);
        QVERIFY(search->searching());
        screen.clock.advance(1);
        QVERIFY(!search->searching());
        QCOMPARE(search->count(), 2);  // "abc" and "ABC " are one player: the later address
        QCOMPARE(search->selectedAddress(), QString("127.0.0.7"));
        QVERIFY(!screen.shot("search_results_" + suffix).isEmpty());

        // Network detection of the selection: all pass.
        auto* dialog = screen.current()->findChild<QObject*>("networkDiagnosticDialog");
        auto* diagnostic = dialog->findChild<NetworkDiagnosticController*>();
        // Overrides the diagnosis alone. Other calls pass to screen.connects and from there to the
        // app's gateway.
        struct AllPass : DelegatingConnectionGateway {
            QCoro::Task<QList<NetworkDiagnosticResult>> diagnose(ServiceInfo) override { return allPass(); }
        } checks;
        checks.inner = &screen.connects;
        // A copy, so the detection gets its own services while the search page keeps those it has.
        DevicesServices::Parts parts = screen.services->parts();
        parts.connection = &checks;
        DevicesServices diagnosticServices(parts, screen.clock);
        // Has to come before the dialog opens, because opening it is what starts the detection.
        diagnostic->setServices(&diagnosticServices);
        QMetaObject::invokeMethod(dialog, "open");
        QTRY_VERIFY(diagnostic->hasResults());
        QCOMPARE(diagnostic->verdictTitle(), QString("Network Connected"));
        // The average of 12.4 is shown as whole milliseconds, "12ms", while the loss of 0.0 keeps
        // one decimal.
        QCOMPARE(diagnostic->latencyText(), QString("12ms"));
        QCOMPARE(diagnostic->packetLossText(), QString("0.0%"));
        QVERIFY(!screen.shot("diagnostic_dialog_" + suffix).isEmpty());
        QMetaObject::invokeMethod(dialog, "close");

        // Nobody answers a rescan: the no-devices view once the scan ends.
        screen.devices.clear();
        // The restart comes before the flag goes down; the check at 3,000 ms then meets both an
        // empty list and a scan that is over.
        search->restartSearch();
        screen.scanning = false;
        screen.clock.advance(3'000);
        QCOMPARE(search->count(), 0);
        QVERIFY(!screen.shot("search_no_devices_" + suffix).isEmpty());
    }

    void manualAddressAndFailure_data() { searchStates_data(); }
    void manualAddressAndFailure() {
        QFETCH(QSize, size);
        const QString suffix = sizeName(size);
        Screen screen(size);
        DeviceSearchController* search = screen.searchPage();
        QQuickItem* page = screen.current();
        QObject* sheet = page->property("manualSheet").value<QObject*>();
        QMetaObject::invokeMethod(sheet, "open");
        auto* field = sheet->findChild<QQuickItem*>("addressField");
        QTRY_VERIFY(field && field->hasActiveFocus());
        // Real key presses, so the field's own filter is tested: "a" and "b" are dropped, and the
        // dots and digits stay.
        for (const char c : QByteArray("192a.168.b1.256")) QTest::keyClick(screen.window.get(), c);
        QCOMPARE(field->property("text").toString(), QString("192.168.1.256"));  // letters cannot be typed
        // The field accepts 256, because it filters characters and not values. The range is
        // checked on submit, where 256 exceeds 255 and the message comes back as the return value.
        QCOMPARE(search->submitManualAddress(field->property("text").toString()),
                 QString("IP address format incorrect, each segment should be 0-255"));
        QVERIFY(!screen.shot("manual_ip_error_" + suffix).isEmpty());
    }

    // A connect that fails: the one sheet with the retry count.
    void failureSheet_data() { searchStates_data(); }
    void failureSheet() {
        QFETCH(QSize, size);
        const QString suffix = sizeName(size);
        Screen screen(size);
        DeviceSearchController* search = screen.searchPage();
        // Stays false for the whole test, so the first connect and each reconnect fail without
        // touching the network.
        screen.connects.connectAnswer = false;
        search->submitManualAddress("127.0.0.9");
        QTRY_VERIFY(screen.app->connectionDiagnosticSheet().isVisible());
        QVERIFY(screen.app->connectionDiagnosticSheet().description().contains("Retry count: 0/3"));
        QVERIFY(!screen.shot("failure_sheet_" + suffix).isEmpty());

        // Each Reconnect that fails again counts, up to the limit.
        for (const char* count : {"Retry count: 1/3", "Retry count: 2/3", "Retry count: 3/3", "Retry count: 3/3"}) {
            // Four reconnects for three counted retries: the last one must leave "3/3" as it is
            // and not show "4/3".
            screen.app->connectionDiagnosticSheet().reconnect();
            // Waits for the flow to be idle as well as for the sheet, so that the text read is
            // that of the new failure and not of the one before.
            QTRY_VERIFY(!search->connectFlow()->busy() && screen.app->connectionDiagnosticSheet().isVisible());
            QVERIFY2(screen.app->connectionDiagnosticSheet().description().contains(count),
                     qPrintable(screen.app->connectionDiagnosticSheet().description()));
        }
        // A new connect starts the count again.
        screen.app->connectionDiagnosticSheet().dismissIfVisible();
        // The old sheet has to be gone first, or the wait after the next submit could be met by
        // it.
        QTRY_VERIFY(!screen.app->connectionDiagnosticSheet().isVisible());
        // The same address on purpose: the count returns to 0/3 because this is a new connect, not
        // because the target changed.
        search->submitManualAddress("127.0.0.9");
        QTRY_VERIFY(!search->connectFlow()->busy() && screen.app->connectionDiagnosticSheet().isVisible());
        QVERIFY(screen.app->connectionDiagnosticSheet().description().contains("Retry count: 0/3"));
    }

    // A pairing code read by the scanner page shows the device it names.
    void qrPairingShowsTheDevice() {
        Screen screen(QSize(420, 860));
        QQuickItem* page = screen.push("qrc:/Vessany/presentation/screens/devices/QrScannerPage.qml");
        auto* qr = page->property("controller").value<QrScannerController*>();
        // Reports a camera, so the test does not depend on the machine having one.
        qr->setCameraCheck([] { return true; });
        // The code carries a name and an address but no model. "%20" must come out as a space, and
        // the model line below stays hidden.
        qr->foundBarcode("vsn://device?name=Living%20Room&ip=192.168.1.50");
        auto* dialog = page->findChild<QObject*>("deviceInfoDialog");
        QTRY_VERIFY(dialog->property("visible").toBool());
        QCOMPARE(dialog->property("title").toString(), QString("Device Found"));
        QCOMPARE(dialog->findChild<QObject*>("infoName")->property("text").toString(), QString("Device Name: Living Room"));
        QCOMPARE(dialog->findChild<QObject*>("infoIp")->property("text").toString(), QString("IP Address: 192.168.1.50"));
        QVERIFY(!dialog->findChild<QObject*>("infoModel")->property("visible").toBool());
        QVERIFY(!screen.shot("qr_device_found_420x860").isEmpty());
    }

    // A desktop without a camera: the page says the camera is missing, not that a permission is off.
    void qrWithoutCameraSaysSo() {
        Screen screen(QSize(420, 860));
        QQuickItem* page = screen.push("qrc:/Vessany/presentation/screens/devices/QrScannerPage.qml");
        auto* qr = page->property("controller").value<QrScannerController*>();
        qr->setCameraCheck([] { return false; });
        // Called by hand because the camera check could be replaced only after the page was built.
        qr->checkPermissionAndStartScan();
        auto* dialog = page->findChild<QObject*>("cameraPermissionDialog");
        // "opened" turns true once the opening transition is over, later than "visible", so the
        // picture does not catch the dialog half faded in.
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("title").toString(), QString("Camera Unavailable"));
        QVERIFY(dialog->findChild<QObject*>("cameraUnavailableText")->property("text").toString().startsWith("No camera was found"));
        QVERIFY(!screen.shot("qr_no_camera_420x860").isEmpty());
    }

    // The all-in-one category picked, its search shows two players, each as its
    // own model; when nothing answers, the view draws the chosen category.
    void picturesByModel_data() { QmlScreenStage::addDesktopSizes(); }
    void picturesByModel() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Screen screen(size);
        QVERIFY(QTest::qWaitForWindowExposed(screen.window.get()));
        screen.push("qrc:/Vessany/presentation/screens/devices/DeviceModelSelectionPage.qml");
        QVERIFY(QuickItems::pressWhereDrawn(screen.window.get(), "category2"));  // the all-in-one series
        QVERIFY(QuickItems::pressWhereDrawn(screen.window.get(), "nextButton"));
        QTRY_COMPARE(screen.current()->objectName(), QString("deviceSearchPage"));
        QCOMPARE(screen.current()->property("selectedDeviceModel").toString(), QString("VSN-AIO"));
        auto* search = screen.current()->property("controller").value<DeviceSearchController*>();
        // The search runs again over the players the test announces.
        screen.useAnnounced(search);
        search->restartSearch();
        QTRY_VERIFY(search->searching() && screen.clock.activeTimerCount() > 0);

        // A VSN-DMP among the results of a VSN-AIO search: its row must show its own picture and
        // not that of the chosen category.
        ServiceInfo den = fakePlayer("Den", "127.0.0.5", "SN-DEN");
        den.model = "VSN-DMP";
        ServiceInfo kitchen = fakePlayer("Kitchen", "127.0.0.6", "SN-KITCHEN");
        kitchen.model = "VSN-AIO MINI";
        screen.devices = {den, kitchen};
        screen.clock.advance(DeviceSearchController::kFirstCheckMs);
        QTRY_COMPARE(search->count(), 2);
        // Looks the row up again at each call, since the list may rebuild its rows, and gives null
        // while the row or its picture is not visible, so QTRY can poll it.
        const auto picture = [&](const char* row) {
            QQuickItem* item = QuickItems::findVisible(screen.current(), row);
            return item ? QuickItems::findVisible(item, "deviceItemPicture") : nullptr;
        };
        QTRY_VERIFY(picture("deviceItem0") && picture("deviceItem1"));
        QCOMPARE(picture("deviceItem0")->property("source").toUrl().fileName(), QString("player.svg"));
        QCOMPARE(picture("deviceItem1")->property("source").toUrl().fileName(), QString("all_in_one_compact.svg"));
        for (const char* row : {"deviceItem0", "deviceItem1"})
            QTRY_COMPARE(picture(row)->property("status").toInt(), 1);  // Image.Ready, no fallback drawn
        QVERIFY(!screen.shot("search_results_models_" + suffix).isEmpty());

        screen.devices.clear();
        search->restartSearch();
        screen.scanning = false;
        screen.clock.advance(DeviceSearchController::kFirstCheckMs);
        QQuickItem* empty = nullptr;
        // The assignment inside the condition keeps the item from the attempt that found it, for
        // use in the lines that follow.
        QTRY_VERIFY((empty = QuickItems::findVisible(screen.current(), "noDevicesPicture")));
        QCOMPARE(empty->property("source").toUrl().fileName(), QString("all_in_one.svg"));
        QTRY_COMPARE(empty->property("status").toInt(), 1);
        QVERIFY(!screen.shot("search_no_devices_all_in_one_" + suffix).isEmpty());
    }

    // Two players found: the first is picked already, and the keyboard alone picks the
    // other. Tab passes the first card, stops on the second with its ring, and Enter
    // connects to that player, which the other never hears of.
    void theKeyboardPicksTheSecondFoundPlayer_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void theKeyboardPicksTheSecondFoundPlayer() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        // Both servers are declared before the Screen, so they are destroyed after it and the app
        // never outlives the players it talks to.
        FakePlayer den;
        FakePlayer study;
        QVERIFY(den.start());
        QVERIFY(study.start());
        // The two are told apart by address alone, so a shared host would make the request counts
        // at the end meaningless.
        QVERIFY(den.host() != study.host());
        answerAsConnectablePlayer(den, "SN-DEN", "Den");
        answerAsConnectablePlayer(study, "SN-STUDY", "Study");
        // The lookup lets the app treat loopback players as being on its network. connectAnswer
        // stays empty, so the connect really goes out to the fake server.
        Screen screen(size, language, QmlScreenStage::loopbackIsLan());
        DeviceSearchController* search = screen.searchPage();
        screen.devices = {fakePlayer("Den", den.host(), "SN-DEN"), fakePlayer("Study", study.host(), "SN-STUDY")};
        screen.scanning = false;
        screen.clock.advance(DeviceSearchController::kFirstCheckMs);
        QTRY_COMPARE(search->count(), 2);
        QCOMPARE(search->selectedAddress(), den.host());
        QQuickItem* first = nullptr;
        QQuickItem* second = nullptr;
        QTRY_VERIFY((first = QuickItems::findVisible(screen.current(), "deviceItem0")) &&
                    (second = QuickItems::findVisible(screen.current(), "deviceItem1")));
        QVERIFY(QuickItems::waitAtRest(screen.window.get()));

        QStringList passed;
        // Up to twelve Tabs, as other controls may come before the cards; those passed are kept
        // for the failure message. Both cards use the same object name, so the ancestor check
        // tells which one was reached.
        QQuickItem* stop = FocusWalk::tabTo(screen.window.get(), "deviceItemPress", 12, &passed);
        QVERIFY2(stop && first->isAncestorOf(stop), qPrintable("Tab passed " + passed.join(", ")));
        // A limit of one Tab: the second card must be the very next stop after the first.
        QQuickItem* press = FocusWalk::tabTo(screen.window.get(), "deviceItemPress", 1, &passed);
        QVERIFY2(press && second->isAncestorOf(press), qPrintable("Tab passed " + passed.join(", ")));
        // An empty text means that the ring is there. It is retried because the ring may need a
        // frame or more to be drawn.
        QTRY_VERIFY2(FocusWalk::ringMissing(screen.window.get(), press).isEmpty(),
                     qPrintable(FocusWalk::ringMissing(screen.window.get(), press)));
        QVERIFY(!screen.shot("search_second_card_by_keyboard_" + suffix).isEmpty());
        // Past the cards: Rescan, then Connect.
        QStringList after;
        QVERIFY(FocusWalk::tabTo(screen.window.get(), "connectButton", 3, &after));
        // Exactly one stop lies between the second card and Connect.
        QCOMPARE(after, QStringList{"rescanButton"});
        // Two steps back from Connect: first to Rescan, then to the second card.
        QTest::keyClick(screen.window.get(), Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(screen.window.get(), Qt::Key_Tab, Qt::ShiftModifier);
        QTRY_VERIFY(press->hasActiveFocus());

        // One key does both: it moves the selection from Den to Study and starts the connect, with
        // no press on the Connect button.
        QTest::keyClick(screen.window.get(), Qt::Key_Return);
        QTRY_COMPARE(search->selectedAddress(), study.host());
        QVERIFY(study.waitForRequest("/service/connection", 10'000));
        QCOMPARE(study.requests("/service/connection").first().method, QByteArray("GET"));
        // Checked after Study's request has arrived. Den was the selection at the start, so a
        // connect that used the old selection would show up here.
        QCOMPARE(den.requestCount("/service/connection"), 0);
    }

    // A manual connect that succeeds: the tab shell alone on the stack.
    void manualConnectReplacesTheStack() {
        Screen screen(QSize(1180, 820));
        // Makes the stack two pages deep before the connect, so that depth 1 afterwards proves
        // both were replaced.
        screen.push("qrc:/Vessany/presentation/screens/devices/DeviceModelSelectionPage.qml");
        DeviceSearchController* search = screen.searchPage();
        screen.current()->setProperty("homeComponent", screen.window->property("home"));
        screen.connects.connectAnswer = true;
        search->submitManualAddress("127.0.0.9");
        QTRY_COMPARE(screen.current()->objectName(), QString("homePage"));
        QCOMPARE(screen.stack->property("depth").toInt(), 1);
        QCOMPARE(screen.current()->property("initialIndex").toInt(), 0);
    }
};

// The .moc include below has to stay at the end: the Q_OBJECT class is defined in this .cpp, and
// its generated code needs the full definition first.
QTEST_MAIN(TestScreenDevicesSearch)
#include "tst_screen_devices_search.moc"
