/*
 * Feeds fixed entries, peers and numbers through the static functions of MultiRoomDeviceMapping
 * and compares the records, text keys and card names that come back. Most checks are table-driven:
 * a slot ending in _data fills the rows, and Qt Test runs the slot of the same name once per row.
 * The last two tables turn to MultiRoomVolumeController, which limits and rounds the level of one
 * volume row. Apart from the constant peer list the slots share no state, so they can run in
 * whatever order.
 */
#include "presentation/screens/devices/multiroom/multi_room_device_mapping.h"
#include "presentation/screens/devices/multiroom/multi_room_volume_controller.h"
#include "test_metatypes.h"
#include <QTest>

using Peer = MultiRoomDeviceMapping::Peer;
using Mode = MultiRoomPrototypeSheetMode;
Q_DECLARE_METATYPE(MultiRoomPrototypeDevice)

namespace {
// The one address fills both address arguments, so the serial is what decides the id in the cases
// below.
ServiceInfo playerEntry(const QString& address, std::optional<QString> sn) {
    return ServiceInfo({}, "Living Room", "_vsnctrl._tcp", address, address, 5000, QString("VSN-DMP"), std::move(sn));
}
// The tests index this list and expect its order in the results, so new peers belong at the end.
// The spaces around the second address make sure the host is recognised by its trimmed address,
// and the blank name of peer-b forces the fallback to its address.
const QList<Peer> kMappedPeers{
    {"peer-a", "Kitchen", "192.168.1.21", true, -30},
    {"peer-self", "Self", " 192.168.1.10 ", true, -10},  // the host listed as its own peer
    {"peer-b", "  ", "192.168.1.22", false, -12},
    {"peer-c", "Study", "192.168.1.23", true, -40},
};
}  // namespace

// How the Devices tab maps its entries and the host's peers for the grouping
// sheet and the group card, and routes its cards while a group is linked.
class TestMultiRoomDeviceMapping : public QObject {
    Q_OBJECT
private slots:
    // The trimmed serial becomes the id. A serial that is missing or only spaces gives way to the
    // address, so the host still has a non-empty id.
    void hostRecord_data() {
        QTest::addColumn<std::optional<QString>>("sn");
        QTest::addColumn<QString>("id");
        QTest::newRow("serial trimmed") << std::optional<QString>(" SN-1 ") << "SN-1";
        QTest::newRow("blank serial") << std::optional<QString>("   ") << "192.168.1.10";
        QTest::newRow("no serial") << std::optional<QString>() << "192.168.1.10";
    }
    void hostRecord() {
        QFETCH(std::optional<QString>, sn);
        QFETCH(QString, id);
        // The level is handed in and must come back unchanged; the host's record is ready although
        // the entry carries no such flag.
        const auto device = MultiRoomDeviceMapping::hostDevice(playerEntry("192.168.1.10", sn), -33);
        QCOMPARE(device, (MultiRoomPrototypeDevice{id, "Living Room", -33, "192.168.1.10", true}));
    }

    void peerRecordFallsBackToItsAddress() {
        QCOMPARE(MultiRoomDeviceMapping::peerDevice(kMappedPeers[2]),
                 (MultiRoomPrototypeDevice{"peer-b", "192.168.1.22", -12, "192.168.1.22", false}));
        QCOMPARE(MultiRoomDeviceMapping::peerDevice(kMappedPeers[0]).name, QString("Kitchen"));
    }

    // The raw level runs from 0 to 64 and maps linearly to -60 to 0 dB: raw / 64 * 60 - 60. For 16
    // that is 15 - 60 = -45. Numbers outside the range are clamped, while text that is no number
    // gives -20 instead of an end of the scale.
    void hostVolume_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("db");
        QTest::newRow("absent") << "" << -20;
        QTest::newRow("not a number") << "loud" << -20;
        QTest::newRow("0") << "0" << -60;
        QTest::newRow("32") << "32" << -30;
        QTest::newRow("64") << "64" << 0;
        QTest::newRow("above the top") << "80" << 0;
        QTest::newRow("below zero") << "-5" << -60;
        QTest::newRow("16") << "16" << -45;
        QTest::newRow("1 -> -59.06") << "1" << -59;
        QTest::newRow("3 -> -57.19") << "3" << -57;
        // A half rounds away from zero, so -52.5 becomes -53 and not -52.
        QTest::newRow("fraction -> -52.5") << "8" << -53;  // 8/64*60-60 = -52.5
    }
    void hostVolume() {
        QFETCH(QString, raw);
        QFETCH(int, db);
        QCOMPARE(MultiRoomDeviceMapping::hostVolumeDb(raw), db);
    }

    // In edit mode the selection keeps the order of the member list, not that of the peers. From
    // peer-c, gone, peer-self, peer-a the second drops out because no peer has that id and the
    // third because it is the host, which leaves peer-c, peer-a. In create mode even a current
    // member starts unselected.
    void snapshot_data() {
        // The mode travels as an int, which needs no metatype declaration for the enum, and is
        // cast back at the call.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("create: nothing preselected") << int(Mode::create) << QStringList{"peer-a"} << QStringList{};
        QTest::newRow("edit: members still offered")
            << int(Mode::edit) << QStringList{"peer-c", "gone", "peer-self", "peer-a"} << QStringList{"peer-c", "peer-a"};
    }
    void snapshot() {
        QFETCH(int, mode);
        QFETCH(QStringList, members);
        QFETCH(QStringList, selected);
        const auto result = MultiRoomDeviceMapping::discoverySnapshot("192.168.1.10", kMappedPeers, members, Mode(mode));
        QStringList ids;
        for (const auto& d : result.devices) ids << d.id;
        QCOMPARE(ids, (QStringList{"peer-a", "peer-b", "peer-c"}));  // the host is never its own candidate
        QCOMPARE(result.selectedDeviceIds, selected);
        // A mapped snapshot carries no message; in the sheet a message would hide the list.
        QVERIFY(!result.message);
    }

    // Readiness matters just for a device that was selected from the start. The last two rows
    // differ in ready alone and share one key.
    void candidateStatus_data() {
        QTest::addColumn<bool>("initiallySelected");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<QString>("key");
        QTest::newRow("member, ready") << true << true << "multiRoomStatusReady";
        QTest::newRow("member, not ready") << true << false << "multiRoomStatusPending";
        QTest::newRow("not a member, ready") << false << true << "multiRoomStatusAvailableToJoin";
        QTest::newRow("not a member") << false << false << "multiRoomStatusAvailableToJoin";
    }
    void candidateStatus() {
        QFETCH(bool, initiallySelected);
        QFETCH(bool, ready);
        QFETCH(QString, key);
        QCOMPARE(MultiRoomDeviceMapping::candidateStatusKey(initiallySelected, ready), key);
    }

    void rowSubtitleDropsABlankAddress() {
        QCOMPARE(MultiRoomDeviceMapping::rowSubtitle("192.168.1.21", "Ready"), QString("192.168.1.21 · Ready"));
        // With a blank address the separator must go too, or the row would begin with a stray dot.
        QCOMPARE(MultiRoomDeviceMapping::rowSubtitle("  ", "Ready"), QString("Ready"));
    }

    // Being a member's host while linked wins over the kind of device: it hides a DAC as well as a
    // player. The live player's card turns into the group card only while linked, and after
    // unlinking a former member falls back to its idle card.
    void routing_data() {
        QTest::addColumn<bool>("dac");
        QTest::addColumn<bool>("live");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<bool>("memberHost");
        QTest::addColumn<QString>("card");
        QTest::newRow("live player, linked") << false << true << true << false << "multiRoomGroup";
        QTest::newRow("live player, not linked") << false << true << false << false << "connectedPlayer";
        QTest::newRow("member player, linked") << false << false << true << true << "hidden";
        QTest::newRow("member player, unlinked comes back") << false << false << false << true << "idlePlayer";
        QTest::newRow("other player, linked") << false << false << true << false << "idlePlayer";
        QTest::newRow("dac, linked") << true << false << true << false << "idleDac";
        QTest::newRow("connected dac, no player online") << true << true << false << false << "connectedDac";
        QTest::newRow("dac at a member address") << true << false << true << true << "hidden";
    }
    void routing() {
        QFETCH(bool, dac);
        QFETCH(bool, live);
        QFETCH(bool, linked);
        QFETCH(bool, memberHost);
        QFETCH(QString, card);
        QCOMPARE(MultiRoomDeviceMapping::cardFor(dac, live, linked, memberHost), card);
    }

    void outcomeToast_data() {
        QTest::addColumn<int>("kind");  // 0 none, 1 saved, 2 unlinked
        QTest::addColumn<int>("mode");
        QTest::addColumn<std::optional<QString>>("key");
        // An empty key means no toast: closing the sheet without a result is not reported,
        // whatever the mode.
        QTest::newRow("closed without a result") << 0 << int(Mode::edit) << std::optional<QString>();
        QTest::newRow("created") << 1 << int(Mode::create) << std::optional<QString>("multiRoomStarted");
        QTest::newRow("edited") << 1 << int(Mode::edit) << std::optional<QString>("multiRoomMembersUpdated");
        QTest::newRow("unlinked") << 2 << int(Mode::edit) << std::optional<QString>("multiRoomUnlinkedSuccess");
    }
    void outcomeToast() {
        QFETCH(int, kind);
        QFETCH(int, mode);
        QFETCH(std::optional<QString>, key);
        // Stays empty for kind 0, which stands for a sheet closed without an outcome.
        std::optional<MultiRoomPrototypeSheetResult> result;
        if (kind == 1) result = MultiRoomPrototypeSheetResult::saved({"peer-a"});
        if (kind == 2) result = MultiRoomPrototypeSheetResult::dissolved();
        QCOMPARE(MultiRoomDeviceMapping::sheetOutcomeKey(result, Mode(mode)), key);
    }

    // A row's scale ends at -64 dB, lower than the -60 dB at which the host's raw level ends, so
    // the two ranges must not be swapped.
    void volumeRow_data() {
        QTest::addColumn<int>("given");
        QTest::addColumn<QString>("text");
        QTest::newRow("above the top") << 5 << "0 dB";
        QTest::newRow("below the bottom") << -80 << "-64 dB";
        QTest::newRow("inside") << -21 << "-21 dB";
    }
    void volumeRow() {
        QFETCH(int, given);
        QFETCH(QString, text);
        MultiRoomVolumeController row;
        row.setVolumeDb(given);
        QCOMPARE(row.valueText(), text);
        QVERIFY(row.shownDb() >= -64 && row.shownDb() <= 0);
    }

    // The slider's fractional position is rounded to whole decibels and kept within -64 to 0.
    // Rounding alone would turn -64.6 into -65 and 0.7 into 1, both off the scale.
    void sliderReports_data() {
        QTest::addColumn<double>("position");
        QTest::addColumn<int>("db");
        QTest::newRow("half away from zero") << -20.5 << -21;
        QTest::newRow("just under half") << -20.49 << -20;
        QTest::newRow("past the top") << 0.7 << 0;
        QTest::newRow("past the bottom") << -64.6 << -64;
        QTest::newRow("top half rounds to zero") << -0.4 << 0;
    }
    void sliderReports() {
        QFETCH(double, position);
        QFETCH(int, db);
        QCOMPARE(MultiRoomVolumeController::reportedDb(position), db);
    }
};

QTEST_GUILESS_MAIN(TestMultiRoomDeviceMapping)
#include "tst_multi_room_device_mapping.moc"
