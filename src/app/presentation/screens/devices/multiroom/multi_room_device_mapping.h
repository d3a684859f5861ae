#pragma once
#include "app_export.h"
#include "data/models/device/service_info.h"
#include "presentation/screens/devices/multiroom/multi_room_prototype_discovery_result.h"
#include "presentation/screens/devices/multiroom/multi_room_prototype_sheet_result.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// How the Devices tab turns its entries and the host's peers into the records
// of the grouping sheet and the group card, which card draws an entry while a
// group is linked, and which message reports a sheet's outcome. Pure.
struct APP_EXPORT MultiRoomDeviceMapping {
    // What the tab reads of one peer of the host.
    struct Peer {
        QString deviceId;
        QString name;
        QString host;
        bool ready = false;
        int volumeDb = 0;  // the service's peerVolumeDb of this id
    };

    static constexpr int kUnknownHostVolumeDb = -20;

    // The current player: id its trimmed serial, else its address; always ready.
    static MultiRoomPrototypeDevice hostDevice(const ServiceInfo& entry, int volumeDb);
    // A peer: listed under its host when its name is blank.
    static MultiRoomPrototypeDevice peerDevice(const Peer& peer);
    // The player's raw volume text (0..64) on the -60..0 dB scale; -20 when it is no number.
    static int hostVolumeDb(const QString& rawVolume);
    // The candidates offered for this entry: the selectable peers except the host
    // itself; in edit mode the current members among them are preselected.
    static MultiRoomPrototypeDiscoveryResult discoverySnapshot(const QString& entryAddress,
                                                               const QList<Peer>& availablePeers,
                                                               const QStringList& selectedPeerIds,
                                                               MultiRoomPrototypeSheetMode mode);

    // The catalogue key of a candidate's status; it follows the selection the
    // sheet was given, not the user's picks.
    static QString candidateStatusKey(bool initiallySelected, bool ready);
    // "address · status", or only the status when the address is blank.
    static QString rowSubtitle(const QString& ipAddress, const QString& status);

    // Which card draws a managed entry: "multiRoomGroup" for the live player
    // while a group is linked, "hidden" for an entry that plays in that group,
    // else "connectedPlayer", "idlePlayer", "connectedDac" or "idleDac".
    static QString cardFor(bool isDac, bool isLivePlayer, bool groupLinked, bool isGroupMemberHost);

    // The catalogue key of the toast after the sheet closed; none without a result.
    static std::optional<QString> sheetOutcomeKey(const std::optional<MultiRoomPrototypeSheetResult>& result,
                                                  MultiRoomPrototypeSheetMode mode);
};
