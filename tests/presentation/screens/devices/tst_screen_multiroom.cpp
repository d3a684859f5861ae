/*
 * Drives the Devices tab in a real QML window against three fake players, from a plain connected
 * card to a linked group and back. Stage builds the whole setup, and its start() must succeed
 * before the other helpers are used, because they read the window and the tab controller that it
 * sets. The test clicks items by object name and then checks three things: the cards, the sheet
 * controller's state and the toasts. Multi-room work is waited for with settle(), which runs on
 * the stage's fake clock, while plain UI changes are waited for with QTRY macros in real time.
 */
#include "data/models/library/music_model.h"
#include "data/repositories/multi_room_repository.h"
#include "data/services/multiroom/multi_room_service.h"
#include "data/services/preferences/preferences_utils.h"
#include "clock_steps.h"
#include "fake_clock.h"
#include "fake_multi_room_host.h"
#include "fake_player.h"
#include "loopback_session.h"
#include "presentation/screens/devices/app_devices_gateway.h"
#include "presentation/screens/devices/device_screen_controller.h"
#include "presentation/screens/devices/multiroom/device_multi_room_controller.h"
#include "presentation/screens/devices/multiroom/multi_room_prototype_sheet_controller.h"
#include "presentation/shell/main_tab_controller.h"
#include "providers/multi_room_provider.h"
#include "providers/music_provider.h"
#include "providers/toast_utils.h"
#include "qml_screen_stage.h"
#include "screen_capture.h"
#include "quick_items.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

namespace {
const QByteArray kDevicesTabWindow = R"(
    import QtQuick
    import QtQuick.Controls
    import QtQuick.Controls.Material
    import Vessany
    ApplicationWindow {
        visible: true
        Material.theme: Material.Dark
        color: ThemeProvider.pageBackgroundColor
        AppStackView {
            objectName: "rootNavigator"
            isRoot: true
            anchors.fill: parent
            initialItem: MainTabView { objectName: "shell"; initialIndex: 2 }
        }
    }
)";

// Searches depth first through the visual children and returns the first visible match. Visibility
// in Qt Quick includes the ancestors, so an item inside a hidden parent is not found. Checks that
// an item is absent therefore also pass when it exists but is not shown. A null root gives null.
QQuickItem* findMultiRoomItem(QQuickItem* root, const QString& name) {
    if (!root) return nullptr;
    if (root->objectName() == name && root->isVisible()) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* hit = findMultiRoomItem(child, name)) return hit;
    return nullptr;
}

// The address must be the host() of a fake player, since row() later finds the device by comparing
// that same string.
QJsonObject savedMultiRoomPlayer(const QString& name, const QString& address, const QString& sn) {
    return {{"name", name}, {"address", address}, {"port", 5000}, {"sn", sn}, {"model", "VSN-DMP"},
            {"lastConnectedTime", "2026-03-01T10:00:00.000"}};
}
}  // namespace

// The group card and the grouping sheet in the real Devices tab, over a fake
// host that leads two fake peers.
class TestScreenMultiRoom : public QObject {
    Q_OBJECT

    struct Stage {
        // Members are built from top to bottom and destroyed in reverse. The service, repository
        // and provider each take a reference to one declared above them, so this order must be
        // kept.
        FakePlayer host, kitchen, study;
        FakeMultiRoomHost multiRoom{host};
        FakeClock clock;  // the multi-room waits run on their own clock
        MultiRoomService service{clock};
        MultiRoomRepository repository{service};
        MultiRoomProvider provider{repository, clock};
        LoopbackSession loopback;
        QmlScreenStage screen;
        QQuickWindow* window = nullptr;
        DeviceScreenController* tab = nullptr;
        AppDevicesGateway::Wiring devices;  // the tab's services over the loopback session and this provider

        bool start(QSize size) {
            if (!host.start(81) || !kitchen.start(82) || !study.start(83)) return false;
            // Routes and peers are set before the window opens and the session connects, so no
            // early request meets a player without answers. Both replies carry the serial SN-LIVE,
            // which is also saved with the recent device, so the live connection and the saved row
            // describe one player.
            host.setRoute("GET", "/service/connection", FakeReply::json(R"({"code":1,"sn":"SN-LIVE","deviceName":"Living Room"})"));
            host.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
            host.setRoute("GET", "/service/capabilities", FakeReply::json(R"({"code":200,"sn":"SN-LIVE","phoneIp":"127.0.0.1"})"));
            multiRoom.peers = {FakeMultiRoomHost::peerOn(kitchen, "peer-k", "Kitchen"),
                               FakeMultiRoomHost::peerOn(study, "peer-s", "Study")};
            // These percentages reappear on the expanded card: 75 as "-16 dB" for Kitchen and 40
            // as "-38 dB" for Study. Change a value here and the label check near the end of the
            // test must change with it.
            multiRoom.peers[0].volumePercent = 75;
            multiRoom.peers[1].volumePercent = 40;
            screen.app().preferences().saveRecentDevices({savedMultiRoomPlayer("Living Room", host.host(), "SN-LIVE"),
                                                           savedMultiRoomPlayer("Kitchen", kitchen.host(), "SN-K"),
                                                           savedMultiRoomPlayer("Study", study.host(), "SN-S")});
            window = screen.show(kDevicesTabWindow, size);
            if (!window) {
                qWarning() << screen.errorString();
                return false;
            }
            // The screen is created inside a stack view and a tab view, so it is polled for up to
            // 3 seconds. The window check above has to come first, because item() dereferences the
            // window.
            if (!QTest::qWaitFor([&] { return item("deviceScreen"); }, 3000)) return false;
            tab = qobject_cast<DeviceScreenController*>(item("deviceScreen")->property("controller").value<QObject*>());
            if (!tab) return false;
            // Replaces just the multi-room part. The tab then works on the same provider that the
            // test binds and inspects, and that provider waits on the stage's clock.
            DevicesServices::Parts overrides;
            overrides.multiRoom = &provider;
            // The loopback session fills three roles here and brings its own clock, separate from
            // the stage's. The result is kept in a member because the tab is given a raw pointer
            // into it on the next step.
            devices = AppDevicesGateway::wire(screen.app(), *loopback.session, *loopback.session,
                *loopback.session, loopback.clock, overrides);
            tab->setServices(devices.services.get());
            qvariant_cast<MainTabController*>(item("shell")->property("controller"))->setSessionObject(loopback.session.get());
            // Called once the services and the shell's session are in place, and before the
            // connection is made, so the tab is already active when the player comes online.
            tab->handleTabBecameVisible();
            return loopback.connect(host);
        }
        QQuickItem* item(const QString& name) const {
            if (QQuickItem* hit = findMultiRoomItem(window->contentItem(), name)) return hit;
            // A second search from the parent reaches items that are siblings of the content item.
            // When there is no parent, the null check in findMultiRoomItem ends the search.
            return findMultiRoomItem(window->contentItem()->parentItem(), name);  // the overlay
        }
        template <typename Pred>
        bool settle(Pred done) {
            // Use this where progress depends on the stage's clock. QTRY macros let real time pass
            // but do not move a fake clock, so a multi-room wait would not end under them.
            return settleOnClock(clock, done);
        }
        int row(const QString& address) const {
            for (int i = 0; i < tab->managedDevices().size(); ++i)
                if (tab->managedDevices()[i].address == address) return i;
            return -1;
        }
        // The index found in managedDevices() is used on the tab's row model, so both must keep
        // the same order. An unknown address gives an empty string, which differs from "hidden",
        // the card of a device that is still listed.
        QString cardOf(const QString& address) const {
            const int r = row(address);
            return r < 0 ? QString() : tab->devices()->rows().at(r).card;
        }
        // Clicks the centre of the item in window coordinates: a 40 by 20 item at (100, 50) is
        // clicked at (120, 60). The result says that a visible item was found, not that anything
        // reacted to the click.
        bool click(const QString& name) {
            QQuickItem* target = item(name);
            if (!target) return false;
            QTest::mouseClick(window, Qt::LeftButton, {}, target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
            return true;
        }
        QString shot(const QString& name) {
            if (!QuickItems::waitAtRest(window)) return {};  // enter transitions
            return ScreenCapture::save(window, name);
        }
    };

private slots:
    void groupCardAndSheet_data() { QmlScreenStage::addWindowSizes(); }
    void groupCardAndSheet() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage stage;
        QVERIFY(stage.start(size));
        QTRY_COMPARE(stage.cardOf(stage.host.host()), QString("connectedPlayer"));
        bool bound = false;
        // The address and references are passed as parameters, not captured, because the temporary
        // lambda is gone after this statement while the coroutine may still be suspended.
        // Parameters live in the coroutine's own frame. The task starts at once, and settle()
        // below moves the clock until it sets the flag.
        auto bind = [](MultiRoomProvider& p, QString address, bool& done) -> QCoro::Task<> {
            co_await p.bindDevice(address);
            done = true;
        }(stage.provider, stage.host.host(), bound);
        QVERIFY(stage.settle([&] { return bound; }));

        // The card's icons say on hover what they do.
        const QList<std::pair<const char*, QString>> tips{{"multi_room_link_button", "^Link "}, {"deviceSettingsButton", "^Device Settings$"}};
        for (const auto& [name, tip] : tips) {
            QQuickItem* icon = stage.item(name);
            QVERIFY2(icon, name);
            QTest::mouseMove(stage.window, icon->mapToScene(QPointF(icon->width() / 2, icon->height() / 2)).toPoint());
            QTRY_VERIFY2(!QuickItems::visibleTexts(stage.window->contentItem(), QRegularExpression(tip)).isEmpty(), name);
            // Parks the pointer in the bottom left corner so that the hover ends. The tip must
            // vanish before the next icon is tried.
            QTest::mouseMove(stage.window, QPoint(2, stage.window->height() - 2));
            QTRY_VERIFY2(QuickItems::visibleTexts(stage.window->contentItem(), QRegularExpression(tip)).isEmpty(), name);
        }

        // The connected card's link button opens the sheet in create mode.
        QVERIFY(stage.click("multi_room_link_button"));
        QTRY_VERIFY(stage.tab->multiRoom()->sheet());
        MultiRoomPrototypeSheetController* sheet = stage.tab->multiRoom()->sheet();
        QVERIFY(!sheet->editMode());
        QVERIFY(stage.settle([&] { return !sheet->discovering(); }));
        QTRY_VERIFY(stage.item("multi_room_candidate_peer-s"));
        QCOMPARE(stage.item("multi_room_confirm_button")->isEnabled(), false);
        QVERIFY(stage.click("multi_room_candidate_peer-k"));
        QVERIFY(stage.click("multi_room_candidate_peer-s"));
        QCOMPARE(sheet->selectedIds(), (QStringList{"peer-k", "peer-s"}));
        QTRY_VERIFY(stage.item("multi_room_confirm_button")->isEnabled());
        QVERIFY(!stage.shot("multiroom_sheet_create_" + suffix).isEmpty());

        QVERIFY(stage.click("multi_room_confirm_button"));
        // The controller's sheet pointer turns null when the sheet closes, so the local pointer
        // must not be used from here until it is fetched again for edit mode.
        QVERIFY(stage.settle([&] { return !stage.tab->multiRoom()->sheet(); }));
        QTRY_VERIFY(stage.screen.app().toasts().messages().contains("Synchronized playback started"));

        // Linked: the current player is the group card and its members leave the list.
        QTRY_COMPARE(stage.cardOf(stage.host.host()), QString("multiRoomGroup"));
        QCOMPARE(stage.cardOf(stage.kitchen.host()), QString("hidden"));
        QCOMPARE(stage.cardOf(stage.study.host()), QString("hidden"));
        QTRY_VERIFY(stage.item("multi_room_group_card"));
        // The track is put straight into the music provider, without player traffic, so this step
        // checks only that the group card follows that provider.
        MusicModel track;
        track.title = "Kind of Blue";
        track.artist = "Miles Davis";
        stage.screen.app().musicProvider().setCurrentPlayingMusic(track);
        stage.screen.app().musicProvider().setPlayingState(true);
        QTRY_COMPARE(stage.item("multi_room_track_title")->property("text").toString(), QString("Kind of Blue"));
        QCOMPARE(stage.item("multi_room_linked_count")->property("text").toString(), QString("2 linked"));
        QCOMPARE(stage.item("multi_room_volume_label_Linked volume")->property("text").toString(),
                 QString("%1 dB").arg(stage.provider.groupVolumeDb()));
        QVERIFY(!stage.item("multi_room_volume_Volume for Kitchen"));
        QVERIFY(!stage.shot("multiroom_group_collapsed_" + suffix).isEmpty());

        QVERIFY(stage.click("multi_room_expand_button"));
        QTRY_VERIFY(stage.provider.isExpanded());
        QTRY_VERIFY(stage.item("multi_room_volume_Volume for Kitchen"));
        QCOMPARE(stage.item("multi_room_volume_label_Volume for Kitchen")->property("text").toString(), QString("-16 dB"));
        QCOMPARE(stage.item("multi_room_volume_label_Volume for Study")->property("text").toString(), QString("-38 dB"));
        QVERIFY(!stage.shot("multiroom_group_expanded_" + suffix).isEmpty());

        // The group card's link button opens the sheet in edit mode with the members chosen.
        QVERIFY(stage.click("multi_room_link_button"));
        QTRY_VERIFY(stage.tab->multiRoom()->sheet());
        sheet = stage.tab->multiRoom()->sheet();
        QVERIFY(sheet->editMode());
        QVERIFY(stage.settle([&] { return !sheet->discovering(); }));
        // Nothing was clicked in this sheet, so the selection must come from the existing group.
        QCOMPARE(sheet->selectedIds(), (QStringList{"peer-k", "peer-s"}));
        QTRY_VERIFY(stage.item("multi_room_unlink_button"));
        QVERIFY(!stage.shot("multiroom_sheet_edit_" + suffix).isEmpty());

        QVERIFY(stage.click("multi_room_unlink_button"));
        QVERIFY(stage.settle([&] { return !stage.tab->multiRoom()->sheet(); }));
        QTRY_VERIFY(stage.screen.app().toasts().messages().contains("All devices have been unlinked"));
        QTRY_COMPARE(stage.cardOf(stage.host.host()), QString("connectedPlayer"));
        QCOMPARE(stage.cardOf(stage.kitchen.host()), QString("idlePlayer"));
    }
};

// Starts a full GUI application, which the window, mouse events and screen captures need.
QTEST_MAIN(TestScreenMultiRoom)
#include "tst_screen_multiroom.moc"
