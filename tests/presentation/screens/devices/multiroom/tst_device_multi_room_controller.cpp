/*
 * Tests the Devices tab's multi-room controller and its sheet over the real service, repository
 * and provider, with a fake host player at the far end. A typical test starts the stage, binds the
 * provider to the host, opens a sheet and lets it search, then confirms, unlinks or closes.
 * Results are read from the tab, the provider, the toast list and the requests the host recorded.
 * Waits run on a fake clock, which settle() moves on while replies come in.
 */
#include "data/repositories/multi_room_repository.h"
#include "data/services/multiroom/multi_room_service.h"
#include "clock_steps.h"
#include "fake_clock.h"
#include "fake_devices_gateway.h"
#include "fake_player.h"
#include "fake_multi_room_host.h"
#include "presentation/screens/devices/multiroom/device_multi_room_controller.h"
#include "presentation/screens/devices/multiroom/multi_room_prototype_sheet_controller.h"
#include "providers/multi_room_provider.h"
#include <QTest>
#include <memory>

namespace {
// The same refusal serves each route under test, since the toast is expected to name the failed
// action and not the host's message.
FakeReply multiRoomRefusal() { return FakeReply::json(R"({"code":0,"message":"busy"})"); }

// The host leads a running group of these peers.
void leadGroup(FakeMultiRoomHost& host, const QStringList& ids) {
    // Changes the host's own state without any request, so the provider learns of it only with its
    // next read. An empty list dissolves the group.
    for (FakeMultiRoomPeer& p : host.peers) p.selected = p.ready = ids.contains(p.deviceId);
    host.role = ids.isEmpty() ? 0 : 1;
    host.activeSessionId = ids.isEmpty() ? QString() : QStringLiteral("session-1");
}

ServiceInfo hostEntry(const QString& address) {
    return ServiceInfo({}, "Living Room", "_vsnctrl._tcp", address, address, 5000, QString("VSN-DMP"), QString("SN-HOST"));
}
QStringList candidateIds(const MultiRoomPrototypeSheetController& sheet) {
    QStringList out;
    // Keeps the sheet's order, so comparing lists checks sorting as well as content.
    for (const QVariant& v : sheet.candidates()) out << v.toMap().value("id").toString();
    return out;
}
}  // namespace

// The Devices tab's multi-room side over the real state object and a fake host player.
class TestDeviceMultiRoomController : public QObject {
    Q_OBJECT

    struct Stage {
        // The order of these members is a rule: each is built from the ones above it and destroyed
        // before them. The tab comes after the services it points to, so it can still give back
        // its hold on the provider when it goes.
        FakePlayer host;
        FakeMultiRoomHost script{host};
        FakeClock clock;
        MultiRoomService service{clock};
        MultiRoomRepository repository{service};
        MultiRoomProvider provider{repository, clock};
        // Texts are the catalogue's defaults; the host's volume is known.
        struct World : FakeDevicesGateway {
            World() {
                language.clear();
                volume = QStringLiteral("32");
            }
        } world;
        std::unique_ptr<DevicesServices> services;
        DeviceMultiRoomController tab;
        // Another name for the gateway's own list, so clearing it in a test clears what the
        // gateway has collected.
        QStringList& toasts = world.toasts;

        bool start() {
            if (!host.start(71)) return false;
            // Each peer has its part: Kitchen is the plain case, the blank name must be replaced
            // by the address, and the last one is the host itself, its address padded with spaces
            // to show that the comparison ignores them.
            script.peers = {{"peer-k", "Kitchen", "127.0.0.72"},
                            {"peer-s", " ", "127.0.0.73"},
                            {"peer-self", "Living Room", " 127.0.0.71 "}};
            for (FakeMultiRoomPeer& p : script.peers) p.volumePercent = 50;
            DevicesServices::Parts parts;
            parts.multiRoom = &provider;
            services = world.services(clock, parts);
            // The tab gets a plain pointer; the stage keeps ownership of the services.
            tab.setServices(services.get());
            return true;
        }
        // Runs replies and the fake clock's waits until `done` holds.
        template <typename Pred>
        bool settle(Pred done) {
            return settleOnClock(clock, done);
        }
        bool bind() {
            bool bound = false;
            // The coroutine takes all it needs as parameters, which live in its frame, rather than
            // as captures, which live in the lambda object. The address is taken by value so that
            // it survives each suspension.
            auto run = [](MultiRoomProvider& p, QString a, bool& flag) -> QCoro::Task<> {
                co_await p.bindDevice(a);
                flag = true;
            };
            auto task = run(provider, host.host(), bound);
            // Both conditions count: the call has returned, and a state has been read. The task
            // and the flag stay in scope until then.
            return settle([&] { return bound && provider.hasState(); });
        }
        MultiRoomPrototypeSheetController* openAndSearch(bool edit) {
            tab.openSheet(hostEntry(host.host()), edit);
            MultiRoomPrototypeSheetController* sheet = tab.sheet();
            if (!sheet) return nullptr;
            sheet->start();
            // Null stands for a sheet that did not open as well as for a search that did not end.
            // The sheet belongs to the tab, so after a close tests ask tab.sheet() again instead
            // of using the old pointer.
            return settle([&] { return !sheet->discovering(); }) ? sheet : nullptr;
        }
    };

private slots:
    void creatingAGroupFromTheSearch() {
        Stage stage;
        QVERIFY(stage.start());
        QVERIFY(stage.bind());
        MultiRoomPrototypeSheetController* sheet = stage.openAndSearch(false);
        QVERIFY(sheet);
        // One search makes exactly one refresh request, even though the provider was already
        // bound.
        QCOMPARE(stage.host.requestCount("/multiroom/refresh"), 1);
        QCOMPARE(sheet->currentName(), QString("Living Room"));
        QCOMPARE(candidateIds(*sheet), (QStringList{"peer-k", "peer-s"}));  // never the host itself
        QCOMPARE(sheet->candidates()[1].toMap().value("name").toString(), QString("127.0.0.73"));
        QVERIFY(sheet->selectedIds().isEmpty());

        // Chosen in the opposite order to the host's list, to tell the two orders apart below.
        sheet->toggle("peer-s");
        sheet->toggle("peer-k");
        sheet->confirm();
        // A closed sheet is the sign of success; a refusal would leave it open.
        QVERIFY(stage.settle([&] { return !stage.tab.sheet(); }));
        // The request lists the peers in the order they were tapped, peer-s first. The tab's
        // members further down follow the host's list instead, with peer-k first.
        QCOMPARE(QJsonDocument::fromJson(stage.host.requests("/multiroom/members").first().body).object().value("deviceIds"),
                 QJsonValue(QJsonArray{"peer-s", "peer-k"}));
        QCOMPARE(stage.toasts, QStringList{"Synchronized playback started"});
        QVERIFY(stage.tab.linked());
        QVERIFY(stage.tab.isSelectedPeerHost("127.0.0.72"));
        // Counts the linked peers without the host: two peers and the host still read as 2.
        QCOMPARE(stage.tab.memberCountText(), QString("2 linked"));
        const QVariantList members = stage.tab.members();
        QCOMPARE(members.size(), 2);
        QCOMPARE(members[0].toMap().value("id").toString(), QString("peer-k"));
        QCOMPARE(members[0].toMap().value("volumeLabel").toString(), QString("Volume for Kitchen"));
        QCOMPARE(members[1].toMap().value("name").toString(), QString("127.0.0.73"));
    }

    void aSheetOpenedWhileBoundElsewhereStartsEmptyAndBindsOnSearch() {
        Stage stage;
        QVERIFY(stage.start());
        // No bind() came before, so the provider knows nothing of this host and the sheet has no
        // candidates to show.
        stage.tab.openSheet(hostEntry(stage.host.host()), false);
        MultiRoomPrototypeSheetController* sheet = stage.tab.sheet();
        QVERIFY(sheet);
        QVERIFY(sheet->candidates().isEmpty());
        sheet->start();
        QVERIFY(stage.settle([&] { return !sheet->discovering(); }));
        // The search itself has bound the provider to the host the sheet was opened for.
        QCOMPARE(stage.provider.deviceAddress(), stage.host.host());
        QCOMPARE(candidateIds(*sheet), (QStringList{"peer-k", "peer-s"}));
    }

    void editingPreselectsTheMembersAndSavesChanges() {
        Stage stage;
        QVERIFY(stage.start());
        // Set before bind(), so the first state read already contains the group.
        leadGroup(stage.script, {"peer-k"});
        QVERIFY(stage.bind());
        MultiRoomPrototypeSheetController* sheet = stage.openAndSearch(true);
        QVERIFY(sheet);
        QCOMPARE(sheet->selectedIds(), QStringList{"peer-k"});
        sheet->toggle("peer-s");
        sheet->confirm();
        QVERIFY(stage.settle([&] { return !stage.tab.sheet(); }));
        QCOMPARE(stage.toasts, QStringList{"Linked devices updated"});
        // The member that was there stays linked: toggling peer-s adds to the preselection and
        // does not replace it.
        QCOMPARE(stage.provider.selectedPeerIds(), (QStringList{"peer-k", "peer-s"}));
    }

    void anEditSheetReportsAGroupDissolvedElsewhere() {
        Stage stage;
        QVERIFY(stage.start());
        leadGroup(stage.script, {"peer-k"});
        QVERIFY(stage.bind());
        // Opened by hand instead of through openAndSearch(), because the group has to vanish after
        // the sheet opened and before it searches.
        stage.tab.openSheet(hostEntry(stage.host.host()), true);
        MultiRoomPrototypeSheetController* sheet = stage.tab.sheet();
        leadGroup(stage.script, {});  // dissolved by another controller
        sheet->start();
        QVERIFY(stage.settle([&] { return !sheet->discovering(); }));
        QCOMPARE(sheet->discoveryMessage(), QString("The link state changed. Close and try again."));
        // The message stands in the sheet, so there must be no toast for the same event.
        QVERIFY(stage.toasts.isEmpty());
    }

    void refusalsKeepTheSheetOpenWithAToast_data() {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("toast");
        QTest::newRow("members") << false << "Unable to update linked devices";
        QTest::newRow("unlink") << true << "Unable to unlink devices";
    }
    void refusalsKeepTheSheetOpenWithAToast() {
        QFETCH(bool, edit);
        QFETCH(QString, toast);
        Stage stage;
        QVERIFY(stage.start());
        // Unlinking needs a running group, while the other row starts without one.
        if (edit) leadGroup(stage.script, {"peer-k"});
        QVERIFY(stage.bind());
        MultiRoomPrototypeSheetController* sheet = stage.openAndSearch(edit);
        QVERIFY(sheet);
        // Set only after the search, so binding and searching succeed and just the final action is
        // refused. These routes take the place of the script's answers.
        stage.host.setRoute("POST", "/multiroom/members", multiRoomRefusal());
        stage.host.setRoute("POST", "/multiroom/stop", multiRoomRefusal());
        if (edit) {
            sheet->unlinkAll();
        } else {
            sheet->toggle("peer-k");
            sheet->confirm();
        }
        // Waits for the action to finish rather than for the sheet to close, since here it must
        // stay open.
        QVERIFY(stage.settle([&] { return !sheet->busy(); }));
        QCOMPARE(stage.toasts, QStringList{toast});
        // It has to be the same sheet object, not a new one opened in its place.
        QCOMPARE(stage.tab.sheet(), sheet);
        QVERIFY(sheet->isOpen());
    }

    void unlinkingSaysSoAndClosingWithoutSavingSaysNothing() {
        Stage stage;
        QVERIFY(stage.start());
        leadGroup(stage.script, {"peer-k", "peer-s"});
        QVERIFY(stage.bind());
        MultiRoomPrototypeSheetController* sheet = stage.openAndSearch(true);
        QVERIFY(sheet);
        // True means that the sheet agrees to close; the group on the host stays as it is.
        QVERIFY(sheet->requestClose());
        QVERIFY(stage.settle([&] { return !stage.tab.sheet(); }));
        QVERIFY(stage.toasts.isEmpty());

        // A second sheet is needed, as the first one is gone. That it opens for editing again also
        // shows that closing left the tab usable.
        sheet = stage.openAndSearch(true);
        QVERIFY(sheet);
        sheet->unlinkAll();
        QVERIFY(stage.settle([&] { return !stage.tab.sheet(); }));
        QCOMPARE(stage.toasts, QStringList{"All devices have been unlinked"});
        QVERIFY(!stage.tab.linked());
    }

    void volumeRefusalsAreToasted() {
        Stage stage;
        QVERIFY(stage.start());
        leadGroup(stage.script, {"peer-k"});
        QVERIFY(stage.bind());
        stage.host.setRoute("POST", "/multiroom/volume", multiRoomRefusal());
        stage.host.setRoute("POST", "/multiroom/peer-volume", multiRoomRefusal());
        stage.tab.changeGroupVolume(-10);
        // Checked before any reply is handled, so the value comes from the tab's own immediate
        // update and not from the host.
        QCOMPARE(stage.tab.groupVolumeDb(), -10);  // shown at once
        QVERIFY(stage.settle([&] { return !stage.toasts.isEmpty(); }));
        QCOMPARE(stage.toasts, QStringList{"Unable to update linked volume"});
        // Without this the next wait would end at once on the first toast.
        stage.toasts.clear();
        stage.tab.changePeerVolume("peer-k", -40);
        QVERIFY(stage.settle([&] { return !stage.toasts.isEmpty(); }));
        // The toast names the peer by its display name, although the call was made with its id.
        QCOMPARE(stage.toasts, QStringList{"Unable to update volume for Kitchen"});
    }

    void expandingGoesThroughTheStateObject() {
        Stage stage;
        QVERIFY(stage.start());
        leadGroup(stage.script, {"peer-k"});
        QVERIFY(stage.bind());
        // Attached after bind(), so signals from the first state read are not counted and exactly
        // one remains for the expansion.
        QSignalSpy changed(&stage.tab, &DeviceMultiRoomController::changed);
        stage.tab.setExpanded(true);
        QVERIFY(stage.tab.expanded());
        QVERIFY(stage.provider.isExpanded());
        QCOMPARE(changed.size(), 1);
    }

    // The tab holds one use of the poll while it shows, and gives it back
    // when hidden, when its services change and when it goes.
    void theTabHoldsThePollWhileItShows() {
        Stage stage;
        QVERIFY(stage.start());
        QVERIFY(stage.bind());
        // Binding has already read the state, so the poll's first read is measured from this
        // count.
        const int reads = stage.host.requestCount("/multiroom/state");
        stage.tab.setWatching(true);
        // A repeated call with the same value must not take a second hold; otherwise one
        // setWatching(false) would leave the poll running.
        stage.tab.setWatching(true);
        QCOMPARE(stage.provider.watcherCount(), 1);
        QTRY_COMPARE(stage.host.requestCount("/multiroom/state"), reads + 1);  // read at once
        // Without services the hold is released, but the wish to watch is remembered: setting the
        // services again takes the hold back with no new setWatching() call.
        stage.tab.setServices(nullptr);
        QCOMPARE(stage.provider.watcherCount(), 0);
        stage.tab.setServices(stage.services.get());
        QCOMPARE(stage.provider.watcherCount(), 1);
        stage.tab.setWatching(false);
        QCOMPARE(stage.provider.watcherCount(), 0);
        {
            // This tab goes out of scope while still watching, so only its destructor can bring
            // the count back to 0.
            DeviceMultiRoomController other;
            other.setServices(stage.services.get());
            other.setWatching(true);
            QCOMPARE(stage.provider.watcherCount(), 1);
        }
        QCOMPARE(stage.provider.watcherCount(), 0);
    }
};

// No window or QML is involved, so a core application with an event loop is enough.
QTEST_GUILESS_MAIN(TestDeviceMultiRoomController)
#include "tst_device_multi_room_controller.moc"
