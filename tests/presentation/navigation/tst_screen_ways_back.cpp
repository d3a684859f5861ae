#include "core/net/network_utils.h"
#include "platform/system_ui_stand_in.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/navigation/root_popup_route_provider.h"
#include "presentation/shell/main_tab_controller.h"
#include "qml_screen_stage.h"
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
        AppConfirmationDialog { objectName: "confirmation"; title: "Replace?"; confirmLabel: "Replace" }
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
    if (!item || !item->isVisible()) return nullptr;
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* hit = findVisible(child, name)) return hit;
    return nullptr;
}

enum class Road { FirstRun, ModelSelection, BluetoothSetup, SoundProcessing, AiEncyclopedia };
enum class Leave { BackButton, Escape, MouseBack };
}  // namespace

Q_DECLARE_METATYPE(Road)
Q_DECLARE_METATYPE(Leave)

// Every page a user can reach has a way back, and no back closes the app.
class TestScreenWaysBack : public QObject {
    Q_OBJECT

    struct Stage {
        QmlScreenStage qml;
        QQuickWindow* window = nullptr;
        QQuickItem* root = nullptr;

        bool show(const QByteArray& scene) {
            // Nothing to open on the test machine: no button should promise it.
            qml.app().systemUi().setSettingsOpener([] { return false; }, [] { return false; });
            window = qml.show(scene, QSize(1180, 820));
            if (!window) qWarning() << qml.errorString();
            root = window ? window->findChild<QQuickItem*>(QStringLiteral("rootNavigator")) : nullptr;
            return root;
        }
        QQuickItem* item(const QString& name) const { return findVisible(window->contentItem(), name); }
        int depth() const { return root->property("depth").toInt(); }
        bool settled() { return !qml.app().appNavigator().isTransitionLocked(root); }
        bool click(const QString& name) {
            QQuickItem* target = item(name);
            if (!target) return false;
            const QPoint at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
            QTest::mouseClick(window, Qt::LeftButton, {}, at);
            return true;
        }
        MainTabController* tabs() const {
            auto* shell = window->findChild<QQuickItem*>(QStringLiteral("shell"));
            return shell ? qvariant_cast<MainTabController*>(shell->property("controller")) : nullptr;
        }
    };

private slots:
    void init() { NetworkUtils::resetDeviceHttpHealthClients(); }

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
            int depthAfter;
        };
        const DeadEnd ends[] = {
            {"first-run page", Road::FirstRun, "deviceAddInitialPage", "backButton", 1},
            {"model selection", Road::ModelSelection, "deviceModelSelectionPage", "backButton", 1},
            // No adapter on the test machine: the page opens on its "Bluetooth Not Enabled" dialog.
            {"DAC Bluetooth set-up", Road::BluetoothSetup, "bluetoothOffCancel", "bluetoothOffCancel", 2},
            {"sound processing", Road::SoundProcessing, "sound-overview", "sound-overview-back", 1},
            {"AI encyclopedia", Road::AiEncyclopedia, "music-ai-encyclopedia-screen", "ai-encyclopedia-back-button", 1},
        };
        const std::pair<const char*, Leave> ways[] = {
            {"back button", Leave::BackButton}, {"Escape", Leave::Escape}, {"mouse back", Leave::MouseBack}};
        for (const auto& end : ends)
            for (const auto& [how, leave] : ways)
                QTest::addRow("%s by %s", end.name, how)
                    << end.road << leave << QString(end.page) << QString(end.backButton) << end.depthAfter;
    }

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
        switch (road) {
        case Road::SoundProcessing:
            QVERIFY(navigator.push(shell, QStringLiteral("SoundOptimizationScreen"), {{"rootNavigator", true}}));
            break;
        case Road::AiEncyclopedia:
            QVERIFY(navigator.push(shell, QStringLiteral("MusicAiEncyclopediaScreen"), {{"rootNavigator", true}}));
            break;
        default:
            // "+ Add Device" on a profile that never saw the first-run page.
            QVERIFY(stage.click("addDeviceButton"));
            QTRY_VERIFY(stage.item("deviceAddInitialPage"));
            if (road == Road::FirstRun) break;
            QTRY_VERIFY(stage.settled());
            QVERIFY(stage.click("nextButton"));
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
        QCOMPARE(depthOn, depthAfter + 1);

        switch (leave) {
        case Leave::BackButton:
            QVERIFY2(stage.click(backButton), "the page shows no back button");
            break;
        case Leave::Escape:
            QTest::keyClick(stage.window, Qt::Key_Escape);
            break;
        case Leave::MouseBack: {
            const QPoint centre(stage.window->width() / 2, stage.window->height() / 2);
            QTest::mouseClick(stage.window, Qt::BackButton, {}, centre);
            break;
        }
        }
        QTRY_COMPARE(stage.depth(), depthAfter);
        QTRY_VERIFY(!stage.item(page) || road == Road::BluetoothSetup);
        if (road == Road::BluetoothSetup) QTRY_VERIFY(stage.item("deviceModelSelectionPage"));
        else QCOMPARE(stage.tabs()->currentIndex(), 2);  // back on the Devices tab it came from
        QVERIFY(!stage.qml.app().systemUi().calls().contains(QStringLiteral("closeApp")));
    }

    void escapeClosesTheDialogAndNotTheTabBehindIt() {
        Stage stage;
        QVERIFY(stage.show(kDevicesTabWindow));
        QTRY_VERIFY(stage.item("addDeviceButton"));
        auto* dialog = stage.window->findChild<QObject*>(QStringLiteral("confirmation"));
        QVERIFY(dialog);
        QSignalSpy answered(dialog, SIGNAL(answered(bool)));
        QMetaObject::invokeMethod(dialog, "open");
        QTRY_VERIFY(dialog->property("opened").toBool());
        // The root's own count, the one the shell hides its chrome by.
        RootPopupRouteProvider& popups = stage.qml.app().rootPopupRoutes();
        QTRY_COMPARE(popups.count(), 1);
        QCOMPARE(popups.topPopup(), dialog);
        QCOMPARE(stage.tabs()->rootPopupCount(), 1);

        QTest::keyClick(stage.window, Qt::Key_Escape);
        QTRY_COMPARE(answered.count(), 1);
        QCOMPARE(answered.first().first().toBool(), false);
        QCOMPARE(popups.count(), 0);
        QVERIFY(!popups.topPopup());
        QCOMPARE(stage.tabs()->currentIndex(), 2);
    }

    void escapeOnTheFirstRunPageStays() {
        Stage stage;
        QVERIFY(stage.show(kFirstRunWindow));
        QTRY_VERIFY(stage.item("deviceAddInitialPage"));
        QVERIFY(!stage.item("backButton"));  // nothing is behind it
        QVERIFY(!stage.item("settingsButton"));  // nothing to open on this machine
        QTest::keyClick(stage.window, Qt::Key_Escape);
        QTest::mouseClick(stage.window, Qt::BackButton, {}, QPoint(100, 100));
        QCoreApplication::processEvents();
        QVERIFY(stage.item("deviceAddInitialPage"));
        QCOMPARE(stage.depth(), 1);
        QVERIFY(!stage.qml.app().systemUi().calls().contains(QStringLiteral("closeApp")));
    }
};

QTEST_MAIN(TestScreenWaysBack)
#include "tst_screen_ways_back.moc"
