/*
 * Turns entries, peers and sheet results into plain records and text keys, with no state and no
 * calls to services. Host and peers end up in the same device record, so the sheet and the group
 * card can treat them alike. The caller looks up the returned keys in the catalogue.
 */
#include "presentation/screens/devices/multiroom/multi_room_device_mapping.h"
#include <QSet>
#include <algorithm>
#include <cmath>

MultiRoomPrototypeDevice MultiRoomDeviceMapping::hostDevice(const ServiceInfo& entry, int volumeDb) {
    const QString serial = DiscoveryKeys::trimmedSerial(entry);
    return {serial.isEmpty() ? entry.address : serial, entry.name, volumeDb, entry.address, true};
}

MultiRoomPrototypeDevice MultiRoomDeviceMapping::peerDevice(const Peer& peer) {
    return {peer.deviceId, peer.name.trimmed().isEmpty() ? peer.host : peer.name, peer.volumeDb, peer.host, peer.ready};
}

int MultiRoomDeviceMapping::hostVolumeDb(const QString& rawVolume) {
    bool ok = false;
    const double raw = rawVolume.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(raw)) return kUnknownHostVolumeDb;
    const double v = std::clamp(raw, 0.0, 64.0);
    // Linear, so 64 gives 0 dB, 32 gives -30, 0 gives -60, and 50 gives -13.125, rounded to -13. A
    // raw 100 was clamped to 64 and also gives 0.
    return int(std::lround(v / 64.0 * 60.0 - 60.0));
}

MultiRoomPrototypeDiscoveryResult MultiRoomDeviceMapping::discoverySnapshot(const QString& entryAddress,
                                                                           const QList<Peer>& availablePeers,
                                                                           const QStringList& selectedPeerIds,
                                                                           MultiRoomPrototypeSheetMode mode) {
    MultiRoomPrototypeDiscoveryResult result;
    const QString host = entryAddress.trimmed();
    QSet<QString> offered;
    for (const Peer& peer : availablePeers) {
        // Compared by address, because the host's id may be its serial and need not match the
        // peer's.
        if (peer.host.trimmed() == host) continue;  // the host never links with itself
        result.devices << peerDevice(peer);
        offered.insert(peer.deviceId);
    }
    // Members not offered and repeated ids are dropped: with B and C offered, a selection of B, B,
    // D preselects only B. The order is that of the selection.
    if (mode == MultiRoomPrototypeSheetMode::edit)
        for (const QString& id : selectedPeerIds)
            if (offered.contains(id) && !result.selectedDeviceIds.contains(id)) result.selectedDeviceIds << id;
    return result;
}

QString MultiRoomDeviceMapping::candidateStatusKey(bool initiallySelected, bool ready) {
    if (!initiallySelected) return QStringLiteral("multiRoomStatusAvailableToJoin");
    return ready ? QStringLiteral("multiRoomStatusReady") : QStringLiteral("multiRoomStatusPending");
}

QString MultiRoomDeviceMapping::rowSubtitle(const QString& ipAddress, const QString& status) {
    if (ipAddress.trimmed().isEmpty()) return status;
    return ipAddress + QStringLiteral(" · ") + status;
}

QString MultiRoomDeviceMapping::cardFor(bool isDac, bool isLivePlayer, bool groupLinked, bool isGroupMemberHost) {
    // The order of tests matters. A live DAC passes both group tests and stays "connectedDac",
    // while an idle entry in the group is hidden before its DAC flag is looked at.
    if (groupLinked && isLivePlayer && !isDac) return QStringLiteral("multiRoomGroup");
    if (groupLinked && !isLivePlayer && isGroupMemberHost) return QStringLiteral("hidden");
    if (isDac) return isLivePlayer ? QStringLiteral("connectedDac") : QStringLiteral("idleDac");
    return isLivePlayer ? QStringLiteral("connectedPlayer") : QStringLiteral("idlePlayer");
}

std::optional<QString> MultiRoomDeviceMapping::sheetOutcomeKey(
    const std::optional<MultiRoomPrototypeSheetResult>& result, MultiRoomPrototypeSheetMode mode) {
    if (!result) return std::nullopt;
    // Tested before the mode, or an unlink from the edit sheet would be reported as updated
    // members.
    if (result->unlinked) return QStringLiteral("multiRoomUnlinkedSuccess");
    return mode == MultiRoomPrototypeSheetMode::edit ? QStringLiteral("multiRoomMembersUpdated")
                                                     : QStringLiteral("multiRoomStarted");
}
