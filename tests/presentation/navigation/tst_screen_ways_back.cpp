/*
 * Checks ways back by counting pages on the root stack before and after a back button, Escape or
 * the mouse's back button. Two small QML windows provide the start: the shell on the Devices tab,
 * or the first-run page alone. Stage loads one of them, and its show() must succeed before its
 * other methods are used, because they work on the window and root it finds. The tests then push
 * or click their way to a page, wait until the navigator is unlocked, go back once, and look at
 * the depth, the visible items and the system calls that were recorded.
 */
#include "core/net/network_utils.h"
#include "platform/system_ui_stand_in.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/navigation/root_popup_route_provider.h"
#include "presentation/shell/main_tab_controller.h"
#include "qml_screen_stage.h"
#include "screen_capture.h"
#include <QQuickItem>
#include <QSignalSpy>
#include <QQuickWindow>
#include <QTest>

namespace {
// The Devices tab in the shell under the root navigator, with a dialog that
// the test opens over it.
const QByteArray kDevicesTabWindow = R"(
    import QtQuick
    import QtQuick.Controls
    import Vessany
    ApplicationWindow {
        visible: true
        color: ThemeProvider.pageBackgroundColor
        AppStackView {
            objectName: "rootNavigator"
            isRoot: true
            anchors.fill: parent
            initialItem: MainTabView { objectName: "shell"; initialIndex: 2 }
        }
        AppConfirmationDialog { objectName: "confirmation"; title: "Replace?"; confirmLabel: "Replace"; confirmationKind: AppConfirmationDialog.Destructive }
    }
)";

// The first-run page as the splash leaves it: the only page of the root.
const QByteArray kFirstRunWindow = R"(
    import QtQuick
    import QtQuick.Controls
    import Vessany
    ApplicationWindow {
        visible: true
        AppStackView {
            objectName: "rootNavigator"
            isRoot: true
            anchors.fill: parent
            initialItem: DeviceAddInitialPage { exitAppOnBack: true }
        }
    }
)";

// Items made by loaders and repeaters hang in the item tree only.
QQuickItem* findVisible(QQuickItem* item, const QString& name) {
    // An invisible item hides its whole subtree from the search. This matters because pages share
    // names: the first-run page and the model selection both have a nextButton, and only the one
    // on the shown page may be found. The search goes depth first and returns the first match;
    // opacity plays no part in isVisible().
    if (!item || !item->isVisible()) return nullptr;
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* hit = findVisible(child, name)) return hit;
    return nullptr;
}

// The first three roads are stages of one walk that starts at the add button, each going further
// than the one before. The others push their page straight over the shell.
enum class Road { FirstRun, ModelSelection, BluetoothSetup, SoundProcessing, AiEncyclopedia, PlayerSettings, DacSettings,
                  DacPlayer };
enum class Leave { BackButton, Escape, MouseBack };
}  // namespace

// Lets the enums travel as test data columns. The macro has to stand outside any namespace, hence
// after the anonymous one has closed.
Q_DECLARE_METATYPE(Road)
Q_DECLARE_METATYPE(Leave)

// Every page a user can reach has a way back, and no back closes the app.
class TestScreenWaysBack : public QObject {
    Q_OBJECT

    struct Stage {
        // Holds the app and scene that the two pointers below lead into; they are null until
        // show() has found their items.
        QmlScreenStage qml;
        QQuickWindow* window = nullptr;
        QQuickItem* root = nullptr;

        // Returns true only when the window loaded and holds an item named rootNavigator. The
        // settings openers are replaced before the scene is loaded, so its pages find them in
        // place from the start.
        bool show(const QByteArray& scene, QSize size = QSize(1180, 820)) {
            // Nothing to open on the test machine: no button should promise it.
            qml.app().systemUi().setSettingsOpener([] { return false; }, [] { return false; });
            window = qml.show(scene, size);
            if (!window) qWarning() << qml.errorString();
            root = window ? window->findChild<QQuickItem*>(QStringLiteral("rootNavigator")) : nullptr;
            return root;
        }
        QQuickItem* item(const QString& name) const { return findVisible(window->contentItem(), name); }
        // Counts the pages on the root stack with the initial one included: 1 means the shell or
        // the first-run page alone, 2 means one page over it.
        int depth() const { return root->property("depth").toInt(); }
        // A snapshot and not a wait, so callers poll it with QTRY_VERIFY or qWaitFor.
        bool settled() { return !qml.app().appNavigator().isTransitionLocked(root); }
        // Sends a real mouse press to the middle of the item, so whatever lies on top there
        // receives it. True means the item was visible and the click was sent, not that anything
        // reacted.
        bool click(const QString& name) {
            QQuickItem* target = item(name);
            if (!target) return false;
            // For an unscaled item 60 by 20 whose corner is at (100, 40) in the scene, this gives
            // (130, 50).
            const QPoint at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
            QTest::mouseClick(window, Qt::LeftButton, {}, at);
            return true;
        }
        // The player settings page over the Devices tab, through the app's navigator, come to rest.
        bool openPlayerSettings() {
            // Waits for the Devices tab to be drawn before anything is pushed over it.
            if (!QTest::qWaitFor([&] { return item("addDeviceButton") != nullptr; }, 5000)) return false;
            auto* shell = window->findChild<QQuickItem*>(QStringLiteral("shell"));
            // The rootNavigator parameter asks for the navigator over the whole shell, which is
            // the stack that depth() counts; a successful push there makes it 2.
            if (!qml.app().appNavigator().push(shell, QStringLiteral("DmpDeviceSettingsScreen"), {{"rootNavigator", true}}))
                return false;
            // The page can be found while it still slides in, so the lock must be off as well
            // before a caller clicks or measures.
            return QTest::qWaitFor([&] { return item("dmpDeviceSettingsScreen") && settled(); }, 5000);
        }
        // Null when there is no shell, as in the first-run window, so it is meant for the Devices
        // tab window.
        MainTabController* tabs() const {
            auto* shell = window->findChild<QQuickItem*>(QStringLiteral("shell"));
            return shell ? qvariant_cast<MainTabController*>(shell->property("controller")) : nullptr;
        }
    };

private slots:
    // Qt Test runs this before every test function and every data row, so the clients' state does
    // not carry over from one to the next.
    void init() { NetworkUtils::resetDeviceHttpHealthClients(); }

    // Crosses eight pages with three ways of leaving, which makes 24 rows, each on a stage of its
    // own.
    void everyPageLeadsBack_data() {
        QTest::addColumn<Road>("road");
        QTest::addColumn<Leave>("leave");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("backButton");
        QTest::addColumn<int>("depthAfter");
        struct DeadEnd {
            const char* name;
            Road road;
            const char* page;
            const char* backButton;
            // The depth left after one step back. It is 1 when the shell alone remains, and 2 for
            // the Bluetooth set-up, where the model selection stays over the shell.
            int depthAfter;
        };
        // For the Bluetooth row the dialog's cancel button serves both as the sign that the page
        // is there and as its way back.
        const DeadEnd ends[] = {
            {"first-run page", Road::FirstRun, "deviceAddInitialPage", "backButton", 1},
            {"model selection", Road::ModelSelection, "deviceModelSelectionPage", "backButton", 1},
            // No adapter on the test machine: the page opens on its "Bluetooth Unavailable" dialog.
            {"DAC Bluetooth set-up", Road::BluetoothSetup, "bluetoothOffCancel", "bluetoothOffCancel", 2},
            {"sound processing", Road::SoundProcessing, "sound-overview", "sound-overview-back", 1},
            {"AI encyclopedia", Road::AiEncyclopedia, "music-ai-encyclopedia-screen", "ai-encyclopedia-back-button", 1},
            {"player settings", Road::PlayerSettings, "dmpDeviceSettingsScreen", "backButton", 1},
            {"DAC settings", Road::DacSettings, "dacSettingsScreen", "backButton", 1},
            {"DAC player", Road::DacPlayer, "dacPlayerScreen", "dacPlayerBackButton", 1},
        };
        const std::pair<const char*, Leave> ways[] = {
            {"back button", Leave::BackButton}, {"Escape", Leave::Escape}, {"mouse back", Leave::MouseBack}};
        for (const auto& end : ends)
            for (const auto& [how, leave] : ways)
                QTest::addRow("%s by %s", end.name, how)
                    << end.road << leave << QString(end.page) << QString(end.backButton) << end.depthAfter;
    }

    // Follows the road to its page, checks that the page added exactly one level, goes back once,
    // and checks that exactly that level is gone.
    void everyPageLeadsBack() {
        QFETCH(Road, road);
        QFETCH(Leave, leave);
        QFETCH(QString, page);
        QFETCH(QString, backButton);
        QFETCH(int, depthAfter);

        Stage stage;
        QVERIFY(stage.show(kDevicesTabWindow));
        QTRY_VERIFY(stage.item("addDeviceButton"));
        AppNavigator& navigator = stage.qml.app().appNavigator();
        auto* shell = stage.window->findChild<QQuickItem*>(QStringLiteral("shell"));
        // Five roads push directly. The rest share the default branch, which walks on step by step
        // and breaks off at the page the row asks for.
        switch (road) {
        case Road::SoundProcessing:
            QVERIFY(navigator.push(shell, QStringLiteral("SoundOptimizationScreen"), {{"rootNavigator", true}}));
            break;
        case Road::AiEncyclopedia:
            QVERIFY(navigator.push(shell, QStringLiteral("MusicAiEncyclopediaScreen"), {{"rootNavigator", true}}));
            break;
        case Road::PlayerSettings:
            QVERIFY(navigator.push(shell, QStringLiteral("DmpDeviceSettingsScreen"), {{"rootNavigator", true}}));
            break;
        case Road::DacSettings:
            QVERIFY(navigator.push(shell, QStringLiteral("DacSettingsScreen"), {{"rootNavigator", true}}));
            break;
        case Road::DacPlayer:
            QVERIFY(navigator.push(shell, QStringLiteral("DacPlayerScreen"), {{"rootNavigator", true}}));
            break;
        default:
            // "+ Add Device" on a profile that never saw the first-run page.
            QVERIFY(stage.click("addDeviceButton"));
            QTRY_VERIFY(stage.item("deviceAddInitialPage"));
            if (road == Road::FirstRun) break;
            // A page that is still sliding has its button in a place it will leave, so the click
            // waits until the transition is over.
            QTRY_VERIFY(stage.settled());
            QVERIFY(stage.click("nextButton"));
            // Both halves are needed: the next click also looks for nextButton, and while the
            // first-run page is visible the name could still lead to its button.
            QTRY_VERIFY(stage.item("deviceModelSelectionPage") && !stage.item("deviceAddInitialPage"));
            QCOMPARE(stage.depth(), 2);  // the first-run page made way for it
            if (road == Road::ModelSelection) break;
            QTRY_VERIFY(stage.settled());
            QVERIFY(stage.click("category1"));  // the DAC, set up over Bluetooth
            QVERIFY(stage.click("nextButton"));
            break;
        }
        QTRY_VERIFY(stage.item(page));
        QTRY_VERIFY(stage.settled());
        const int depthOn = stage.depth();
        // For the model selection this is 2 = 1 + 1, for the Bluetooth set-up 3 = 2 + 1. A road
        // that stacked a page too many fails here, before the way back is tried.
        QCOMPARE(depthOn, depthAfter + 1);

        switch (leave) {
        case Leave::BackButton:
            QVERIFY2(stage.click(backButton), "the page shows no back button");
            break;
        case Leave::Escape:
            QTest::keyClick(stage.window, Qt::Key_Escape);
            break;
        case Leave::MouseBack: {
            // The place does not matter to the road back, so the middle of the window is used; it
            // is the button that counts.
            const QPoint centre(stage.window->width() / 2, stage.window->height() / 2);
            QTest::mouseClick(stage.window, Qt::BackButton, {}, centre);
            break;
        }
        }
        QTRY_COMPARE(stage.depth(), depthAfter);
        // The Bluetooth row is let off here, and the next line asks instead that the model
        // selection is showing again.
        QTRY_VERIFY(!stage.item(page) || road == Road::BluetoothSetup);
        if (road == Road::BluetoothSetup) QTRY_VERIFY(stage.item("deviceModelSelectionPage"));
        else QCOMPARE(stage.tabs()->currentIndex(), 2);  // back on the Devices tab it came from
        QVERIFY(!stage.qml.app().systemUi().calls().contains(QStringLiteral("closeApp")));
    }

    // The player settings page: its periodic read runs while it is on top
    // and pauses under its sheets; Escape closes a sheet first, then the page.
    void playerSettingsSheetsCloseBeforeThePage_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("USB function") << "row_otg" << "settingsOptionSheet";
        QTest::newRow("brightness") << "row_brightness" << "brightnessSheet";
    }
    // Watches two things together: the page depth, which must stay at 2 while a sheet closes, and
    // the controller's screenOnTop, which must turn false under the sheet and true again after it.
    void playerSettingsSheetsCloseBeforeThePage() {
        QFETCH(QString, row);
        QFETCH(QString, sheet);
        Stage stage;
        QVERIFY(stage.show(kDevicesTabWindow));
        QVERIFY(stage.openPlayerSettings());
        QObject* controller = qvariant_cast<QObject*>(stage.item("dmpDeviceSettingsScreen")->property("controller"));
        QVERIFY(controller);
        QTRY_VERIFY(controller->property("screenOnTop").toBool());

        // Brings the row into the window, as the wheel would.
        QQuickItem* target = stage.item(row);
        QVERIFY(target);
        auto* scroller = stage.window->findChild<QQuickItem*>(QStringLiteral("settingsScroller"));
        QVERIFY(scroller);
        // How far the row's top lies below the middle of the viewport. With a viewport 800 high, a
        // row at 900 gives 500 to scroll, while one at 200 gives -200, which the next line turns
        // into 0 so that the list never moves the other way.
        const qreal into = scroller->mapFromItem(target, QPointF(0, 0)).y() - scroller->height() / 2;
        scroller->setProperty("contentY", scroller->property("contentY").toReal() + std::max<qreal>(0, into));
        // The click goes to the row's centre, so its lower edge has to be inside the window first.
        QTRY_VERIFY(target->mapToScene(QPointF(0, target->height())).y() < stage.window->height());
        QVERIFY(stage.click(row));
        // A Qt Quick Controls popup is not an item, so the item tree search cannot find it; it is
        // looked up among the window's child objects.
        auto* popup = stage.window->findChild<QObject*>(sheet);
        QVERIFY(popup);
        // opened turns true only when the entrance has finished, so the Escape below meets a sheet
        // that is fully up.
        QTRY_VERIFY(popup->property("opened").toBool());
        QTRY_VERIFY(!controller->property("screenOnTop").toBool());

        QTest::keyClick(stage.window, Qt::Key_Escape);
        QTRY_VERIFY(!popup->property("visible").toBool());
        QVERIFY(stage.item("dmpDeviceSettingsScreen"));
        // The first Escape was used up by the sheet: the page is still on the stack.
        QCOMPARE(stage.depth(), 2);
        // Waited for before the second Escape, so that this one meets the page and not a sheet on
        // its way out.
        QTRY_VERIFY(controller->property("screenOnTop").toBool());

        QTest::keyClick(stage.window, Qt::Key_Escape);
        QTRY_COMPARE(stage.depth(), 1);
        QTRY_VERIFY(!stage.item("dmpDeviceSettingsScreen"));
    }

    // Where the player settings' back arrow leads: the Devices tab, drawn whole.
    void playerSettingsBackArrowShot_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1180x820") << QSize(1180, 820);
        QTest::newRow("420x860") << QSize(420, 860);
    }
    // Takes one picture before the back arrow and one after it, in a wide and a narrow window; an
    // empty result from save() fails the test.
    void playerSettingsBackArrowShot() {
        QFETCH(QSize, size);
        Stage stage;
        QVERIFY(stage.show(kDevicesTabWindow, size));
        QVERIFY(stage.openPlayerSettings());
        QVERIFY(!ScreenCapture::save(stage.window, QStringLiteral("device_settings_%1x%2").arg(size.width()).arg(size.height()), 400)
                     .isEmpty());
        QVERIFY(stage.click("backButton"));
        // The depth can drop while the page is still sliding out, so the page's disappearance and
        // the end of the lock are awaited too; otherwise the second picture could catch the
        // transition.
        QTRY_COMPARE(stage.depth(), 1);
        QTRY_VERIFY(!stage.item("dmpDeviceSettingsScreen"));
        QTRY_VERIFY(stage.settled());
        QTRY_VERIFY(stage.item("addDeviceButton"));
        QVERIFY(!ScreenCapture::save(stage.window,
                                     QStringLiteral("device_settings_left_by_back_%1x%2").arg(size.width()).arg(size.height()), 400)
                     .isEmpty());
    }

    void escapeClosesTheDialogAndNotTheTabBehindIt() {
        Stage stage;
        QVERIFY(stage.show(kDevicesTabWindow));
        QTRY_VERIFY(stage.item("addDeviceButton"));
        auto* dialog = stage.window->findChild<QObject*>(QStringLiteral("confirmation"));
        QVERIFY(dialog);
        // Listens from before the dialog opens, so no answer can be missed. The signal is named as
        // text because the dialog is known here only as a QObject.
        QSignalSpy answered(dialog, SIGNAL(answered(bool)));
        QMetaObject::invokeMethod(dialog, "open");
        QTRY_VERIFY(dialog->property("opened").toBool());
        // The root's own list, by which Escape closes the popup on top. A dialog in the
        // window's middle is not counted for hiding the chrome: its veil darkens it.
        RootPopupRouteProvider& popups = stage.qml.app().rootPopupRoutes();
        QTRY_COMPARE(popups.topPopup(), dialog);
        QCOMPARE(popups.count(), 0);
        QCOMPARE(stage.tabs()->rootPopupCount(), 0);

        QTest::keyClick(stage.window, Qt::Key_Escape);
        // Escape must give exactly one answer, and that answer is false: closing the dialog this
        // way counts as declining and not as leaving the question open.
        QTRY_COMPARE(answered.count(), 1);
        QCOMPARE(answered.first().first().toBool(), false);
        QCOMPARE(popups.count(), 0);
        QVERIFY(!popups.topPopup());
        // Had the same key press gone through to the shell behind the dialog, the tab could have
        // changed; it must still be the Devices tab set by initialIndex.
        QCOMPARE(stage.tabs()->currentIndex(), 2);
    }

    // The root holds a single page here, so a back has nothing to uncover. The page sets
    // exitAppOnBack, yet neither Escape nor the mouse may lead to a closeApp call.
    void escapeOnTheFirstRunPageStays() {
        Stage stage;
        QVERIFY(stage.show(kFirstRunWindow));
        QTRY_VERIFY(stage.item("deviceAddInitialPage"));
        QVERIFY(!stage.item("backButton"));  // nothing is behind it
        QVERIFY(!stage.item("settingsButton"));  // nothing to open on this machine
        QTest::keyClick(stage.window, Qt::Key_Escape);
        QTest::mouseClick(stage.window, Qt::BackButton, {}, QPoint(100, 100));
        // Nothing is expected to happen, so there is no change to wait for; pending events are run
        // once so that a queued reaction can take effect before the checks.
        QCoreApplication::processEvents();
        QVERIFY(stage.item("deviceAddInitialPage"));
        QCOMPARE(stage.depth(), 1);
        QVERIFY(!stage.qml.app().systemUi().calls().contains(QStringLiteral("closeApp")));
    }
};

QTEST_MAIN(TestScreenWaysBack)
#include "tst_screen_ways_back.moc"
