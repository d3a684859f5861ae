/*
 * Drives the DAC settings page in a real window against a fake DAC and checks both what the page
 * shows and what the DAC is told. Each test builds its own Stage; its start() seeds the DAC's
 * nodes, saves the DAC in the preferences, pushes the page and waits until the page has read the
 * firmware version. From there tests press rows by object name, read text properties, and compare
 * the writes the fake recorded. Nodes needed by the first read must be set before the page is
 * pushed; later changes reach the page through a check, a connection or a queued notification.
 */
#include "data/services/dac/dac_bluetooth_reader.h"
#include "fake_netremote_dac.h"
#include "platform/preferences_plugin.h"
#include "presentation/screens/device/dac_settings_controller.h"
#include "providers/dac_settings_provider.h"
#include "qml_item_search.h"
#include "qml_screen_stage.h"
#include "providers/dac_device_provider.h"
#include "quick_item_lookup.h"
#include "screen_capture.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {
// The stack starts on an empty Item, so the pushed page stands at depth 2 and leaving it is seen
// as a drop to 1. The push is Immediate, so no transition has to be waited for.
const QByteArray kDacWindow = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany
ApplicationWindow {
    visible: true
    color: "#081721"
    Material.theme: Material.Dark
    Material.accent: "#2A73FF"
    function pushPage(url, properties) { return stack.push(url, properties, StackView.Immediate) }
    property alias depth: stack.depth
    StackView { id: stack; anchors.fill: parent; initialItem: Item {} }
    ToastHost {}
}
)";
}  // namespace

// The DAC settings page over the real root and a fake DAC on loopback.
class TestScreenDacSettings : public QObject {
    Q_OBJECT

    struct Stage {
        // Members are destroyed in reverse order, so the window and the app in `screen` go first
        // and the DAC they talk to goes last. Keep this one declared above `screen`.
        FakeNetRemoteDac dac;
        QmlScreenStage screen;
        // These three are borrowed: null until start() has filled them, and not deleted by the
        // Stage. They are of no use once `screen` is gone.
        QQuickWindow* window = nullptr;
        QQuickItem* page = nullptr;
        DacSettingsController* controller = nullptr;

        // Gives false at the first step that fails, so a test must check it before it uses window,
        // page or controller. The values are the typed fragments the DAC answers with.
        bool start(QSize size) {
            if (!dac.start()) return false;
            dac.setNodeValue(DacSettingsProvider::kFirmwareNode, "<c8_array>1.4.2</c8_array>");
            dac.setNodeValue(DacSettingsProvider::kModelNode, "<c8_array>DAC-X1</c8_array>");
            dac.setNodeValue(DacSettingsProvider::kSsidNode, "<c8_array>Home Net</c8_array>");
            dac.setNodeValue(DacSettingsProvider::kIpNode, "<u32>3232235796</u32>");
            dac.setNodeValue(DacSettingsProvider::kMacNode, "<c8_array>00:22:61:0A:0B:0C</c8_array>");
            // The info page grades this value rather than showing it: pagesAndBack expects
            // "Excellent" for it.
            dac.setNodeValue(DacSettingsProvider::kRssiNode, "<u8>85</u8>");
            dac.setNodeValue(DacSettingsProvider::kConnectionStatusNode, "<e8>2</e8>");
            // With this service value, receiver 0 and discoverable 1, the Bluetooth row reads as
            // discoverable from the page's own read. theConnectedDacsReportsShowLive starts from
            // that text and sees it change on connecting.
            dac.setNodeValue(DacSettingsProvider::kBluetoothServiceNode, "<e8>1</e8>");
            dac.setNodeValue(DacBluetoothReader::kReceiverNode, "<e8>0</e8>");
            dac.setNodeValue(DacSettingsProvider::kDiscoverableNode, "<u8>1</u8>");
            // With this state a check ends in the "up to date" message; firmwareUpdateOnOffer
            // replaces it with 2 to get the dialog instead.
            dac.setNodeValue(DacSettingsProvider::kIsuState, "<u8>3</u8>");
            // The saved entry has the same address as the device passed to the page further down.
            // Renaming ends up in this same preference, as an alias next to the name.
            const QJsonObject record{{"name", "DAC-X1 Study"}, {"address", dac.host()}, {"netRemotePort", 80},
                                     {"fsapiPath", "/fsapi"}, {"model", "DAC-X1"}};
            screen.app().preferenceStore().setValue(
                "dac_configured_devices", QString::fromUtf8(QJsonDocument(QJsonArray{record}).toJson(QJsonDocument::Compact)));
            window = screen.show(kDacWindow, size);
            if (!window) return false;
            QVariant pushed;
            const QVariant url = QUrl(QStringLiteral("qrc:/Vessany/presentation/screens/device/DacSettingsScreen.qml"));
            const QVariantMap device{{"name", "DAC-X1 Study"}, {"address", dac.host()}, {"port", 80}, {"model", "DAC-X1"}};
            // A function written in QML takes and returns QVariant, so both arguments are declared
            // as plain QVariant. Passing the QUrl or the map under its own type would not match
            // pushPage, and the call would fail.
            const QVariant properties = QVariantMap{{"device", device}};
            QMetaObject::invokeMethod(window, "pushPage", Q_RETURN_ARG(QVariant, pushed), Q_ARG(QVariant, url),
                                      Q_ARG(QVariant, properties));
            // If the push yields no item the cast gives null, and start() ends here instead of
            // reading a property from nothing.
            page = qobject_cast<QQuickItem*>(pushed.value<QObject*>());
            if (!page) return false;
            controller = qobject_cast<DacSettingsController*>(page->property("controller").value<QObject*>());
            if (!controller) return false;
            // settings() is tested before its state is read, as this runs repeatedly while the
            // page is still loading. The seeded "1.4.2" is expected with a leading V.
            const auto loaded = [&] {
                return controller->settings() && controller->settings()->state().firmwareVersion == u"V1.4.2";
            };
            // The page's first read runs while this same thread compiles and draws
            // the page; on a loaded, sanitized build that can outlast the read's
            // 4 s time-out. Then the test opens the page's read again, as a user would.
            if (QTest::qWaitFor(loaded, 10'000)) return true;
            (void)QTest::qWaitFor([&] { return !controller->loading(); }, 10'000);
            // Reached only if the first read brought no version in time. The wait just before lets
            // a read still under way end; its result is dropped on purpose, because the outcome of
            // this second load decides.
            controller->load(device);
            return QTest::qWaitFor(loaded, 10'000);
        }
        QObject* object(const QString& name) const { return QuickItemLookup::find(window, name); }
        // Gives null for a popup as well as for a name that is not found, since a popup is no
        // QQuickItem. Use object() for the dialog and the sheet.
        QQuickItem* item(const QString& name) const { return qobject_cast<QQuickItem*>(object(name)); }
        bool click(const QString& name) { return QuickItemLookup::click(window, name); }
        QString title() const { return page->property("pageTitle").toString(); }
        QString shot(const QString& name) { return ScreenCapture::save(window, name, 500); }
        // Asks the page to go back, and the page decides what that means: from a sub-page it
        // returns to "main", from "main" it leaves the stack.
        void back() { QMetaObject::invokeMethod(page, "backRequested"); }
    };

private slots:
    // Fills the `size` and `suffix` columns fetched below; the suffix keeps the pictures of
    // different window sizes apart.
    void pagesAndBack_data() { QmlScreenStage::addWindowSizes(); }
    void pagesAndBack() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY2(s.start(size), qPrintable(s.screen.errorString()));
        QTRY_COMPARE(s.title(), QStringLiteral("DAC-X1 Study"));
        QTRY_COMPARE(s.object("dacRow_info_value")->property("text").toString(), QStringLiteral("V1.4.2"));
        QVERIFY(!s.shot("dac_settings_main_" + suffix).isEmpty());

        // Sub-pages are states of the controller, not entries on the stack. The depth taken here
        // must therefore stay the same through every visit in the loop, and fall by one only at
        // the end.
        const int depth = s.window->property("depth").toInt();
        for (const char* sub : {"network", "bluetooth", "info"}) {
            QVERIFY(s.click(QStringLiteral("dacRow_") + sub));
            QCOMPARE(s.controller->page(), QString::fromLatin1(sub));
            QVERIFY(!s.shot(QStringLiteral("dac_settings_%1_%2").arg(sub, suffix)).isEmpty());
            s.back();
            QCOMPARE(s.controller->page(), QStringLiteral("main"));
            QCOMPARE(s.window->property("depth").toInt(), depth);
        }
        QVERIFY(s.click("dacRow_info"));
        QCOMPARE(s.title(), QStringLiteral("Device Info"));
        // The app's own grade is in the user's language; what the DAC reported is not translated.
        QCOMPARE(s.object("dacInfo_signal_value")->property("text").toString(), QStringLiteral("Excellent"));
        QCOMPARE(s.object("dacInfo_model_value")->property("text").toString(), QStringLiteral("DAC-X1"));
        // Pressed straight from Device Info, with no return to the main page between. A single
        // back() then comes before the info row is pressed again.
        QVERIFY(s.click("dacRow_bluetooth"));
        // Not reported by the DAC: the catalogue's "unknown", not the literal.
        QCOMPARE(s.object("dacInfo_bluetoothName_value")->property("text").toString(), QStringLiteral("Unknown"));
        s.back();
        QVERIFY(s.click("dacRow_info"));

        // The check answers "up to date" at once.
        QSignalSpy messages(s.controller, &DacSettingsController::message);
        // The spy is made before the press, because it records only signals emitted after its own
        // construction and the answer may come at once.
        QVERIFY(s.click("dacCheckUpdate"));
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), s.controller->gate(QStringLiteral("当前已是最新固件")));
        // value(0) gives an empty entry if nothing was written, so a missing request fails the
        // comparison instead of reading past the list. A check writes "2"; accepting an update
        // writes "1".
        QCOMPARE(s.dac.sets(DacSettingsProvider::kIsuControl).value(0).values, QStringList{"2"});

        // Back on the main page leaves the screen.
        s.back();
        // The first back() closes Device Info and this one pops the page, for example from depth 2
        // to 1.
        s.back();
        QTRY_COMPARE(s.window->property("depth").toInt(), depth - 1);
    }

    // Answers the same offer in three ways: Enter on Later, Escape, and the update button. The
    // number of writes to the control node tells a mere check from a started update, as each check
    // adds exactly one.
    void firmwareUpdateOnOffer() {
        Stage s;
        QVERIFY2(s.start(QSize(1180, 820)), qPrintable(s.screen.errorString()));
        s.dac.setNodeValue(DacSettingsProvider::kIsuState, "<u8>2</u8>");  // an update, its version not given
        QVERIFY(s.click("dacRow_info"));
        QVERIFY(s.click("dacCheckUpdate"));
        QObject* dialog = s.object("dacFirmwareDialog");
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("title").toString(), s.controller->gate(QStringLiteral("发现新固件")));
        QCOMPARE(dialog->property("version").toString(), QString());
        QVERIFY(!s.shot("dac_settings_firmware_dialog").isEmpty());
        // Its yes restarts the DAC: Later holds the keys, so Enter as it opens starts nothing.
        QTRY_COMPARE(s.window->activeFocusItem(), s.item("dacUpdateLater"));
        QTest::keyClick(s.window, Qt::Key_Return);
        QTRY_VERIFY(!dialog->property("visible").toBool());
        // The one write is the check itself. A second one here would mean that Enter had started
        // the update.
        QCOMPARE(s.dac.sets(DacSettingsProvider::kIsuControl).size(), 1);
        // Dismissed: nothing starts.
        QVERIFY(s.click("dacCheckUpdate"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(s.dac.sets(DacSettingsProvider::kIsuControl).size(), 2);
        // Accepted: the DAC is told to start.
        QSignalSpy messages(s.controller, &DacSettingsController::message);
        QVERIFY(s.click("dacCheckUpdate"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QVERIFY(s.click("dacUpdateNow"));
        QTRY_COMPARE(messages.size(), 1);
        // This is the first message since the spy was made, so the check that opened the dialog
        // sent none of its own.
        QCOMPARE(messages.at(0).at(0).toString(), s.controller->gate(QStringLiteral("设备已进入固件升级流程，即将重启")));
        // The third check wrote just before this, so last() picks the go-ahead and not that check.
        QCOMPARE(s.dac.sets(DacSettingsProvider::kIsuControl).last().values, QStringList{"1"});
    }

    // Once the connected DAC reports its Bluetooth receiver and identity, the
    // page shows those and follows the DAC's notifications, over what its own read found.
    void theConnectedDacsReportsShowLive_data() { QmlScreenStage::addWindowSizes(); }
    void theConnectedDacsReportsShowLive() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY2(s.start(size), qPrintable(s.screen.errorString()));
        const QString discoverable = s.controller->gate(QStringLiteral("可发现"));
        QTRY_COMPARE(s.object("dacRow_bluetooth_value")->property("text").toString(), discoverable);
        // The identity the DAC reports once the app connects differs from the page's read.
        s.dac.setNodeValue(DacSettingsProvider::kFriendlyNameNode, "<c8_array>DAC-X1 Pro V1.5.0</c8_array>");
        // The friendly name set above carries two facts in one text: "DAC-X1 Pro V1.5.0" is later
        // shown as model "DAC-X1 Pro" and firmware "V1.5.0".
        DacDeviceProvider& dacs = s.screen.app().dacDeviceProvider();
        const ServiceInfo entry({}, "DAC-X1 Study", "_vsnctrl._tcp", s.dac.host(), s.dac.host(), 80, QStringLiteral("DAC-X1"));
        // A task that gives no result counts as a failed connection through value_or(false).
        QVERIFY(QmlItemSearch::awaitTask(dacs.connectToDevice(entry)).value_or(false));
        const QString connected = s.controller->gate(QStringLiteral("已连接"));
        const QString notConnected = s.controller->gate(QStringLiteral("未连接"));
        // The receiver node still holds 0. Only the source has changed, from the page's own read
        // to the connected DAC's report, and that is what turns "discoverable" into "not
        // connected".
        QTRY_COMPARE_WITH_TIMEOUT(s.object("dacRow_bluetooth_value")->property("text").toString(), notConnected, 15'000);
        QTRY_COMPARE_WITH_TIMEOUT(s.object("dacRow_info_value")->property("text").toString(), QStringLiteral("V1.5.0"), 15'000);
        // A phone joins the DAC's receiver: the DAC tells, the page follows.
        s.dac.queueNotifies({{DacBluetoothReader::kReceiverNode, "<e8>2</e8>"}});
        QTRY_COMPARE_WITH_TIMEOUT(s.object("dacRow_bluetooth_value")->property("text").toString(), connected, 15'000);
        QVERIFY(s.click("dacRow_bluetooth"));
        QCOMPARE(s.object("dacInfo_bluetoothConnection_value")->property("text").toString(), connected);
        QVERIFY(!s.shot("dac_settings_bluetooth_live_" + suffix).isEmpty());
        // Sent while the Bluetooth sub-page is open, so this checks that the sub-page's own row
        // follows too, not just the row on the main page.
        s.dac.queueNotifies({{DacBluetoothReader::kReceiverNode, "<e8>0</e8>"}});
        QTRY_COMPARE_WITH_TIMEOUT(s.object("dacInfo_bluetoothConnection_value")->property("text").toString(), notConnected, 15'000);
        s.back();
        QVERIFY(s.click("dacRow_info"));
        QCOMPARE(s.object("dacInfo_model_value")->property("text").toString(), QStringLiteral("DAC-X1 Pro"));
        QCOMPARE(s.object("dacInfo_firmware_value")->property("text").toString(), QStringLiteral("V1.5.0"));
        QVERIFY(!s.shot("dac_settings_info_live_" + suffix).isEmpty());
        // Once it is no longer the connected DAC, its reports are not this page's.
        QCoro::waitFor(dacs.disconnectDevice());
        // The friendly name is still set on the fake, so the old model can only return because the
        // page goes back to what its own read found.
        QTRY_COMPARE(s.object("dacInfo_model_value")->property("text").toString(), QStringLiteral("DAC-X1"));
    }

    void renameRefusesABlankName() {
        Stage s;
        QVERIFY2(s.start(QSize(1180, 820)), qPrintable(s.screen.errorString()));
        QVERIFY(s.click("dacRow_rename"));
        QObject* sheet = s.object("dacRenameSheet");
        QTRY_VERIFY(sheet->property("opened").toBool());
        QCOMPARE(s.object("dacNameField")->property("text").toString(), QStringLiteral("DAC-X1 Study"));
        QVERIFY(!s.shot("dac_settings_rename").isEmpty());
        QSignalSpy failures(s.controller, &DacSettingsController::renameFailed);
        // Three spaces are not an empty string, so this passes only if the name is judged without
        // its surrounding blanks.
        s.object("dacNameField")->setProperty("text", "   ");
        QVERIFY(s.click("dacRenameSave"));
        QTRY_COMPARE(failures.size(), 1);
        QCOMPARE(failures.at(0).at(0).toString(), s.controller->gate(QStringLiteral("保存失败")));
        QVERIFY(sheet->property("opened").toBool());

        s.object("dacNameField")->setProperty("text", "Study");
        QVERIFY(s.click("dacRenameSave"));
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QTRY_COMPARE(s.title(), QStringLiteral("Study"));
        // The list is stored as JSON text, so the alias is looked for as text, in the compact form
        // with no space after the colon.
        QVERIFY(s.screen.app().preferenceStore().value("dac_configured_devices").toString().contains("\"displayAlias\":\"Study\""));
    }
};

// The Q_OBJECT class is defined in this .cpp, so its generated meta-object code has to be included
// below. Without that include the program does not link.
QTEST_MAIN(TestScreenDacSettings)
#include "tst_screen_dac_settings.moc"
