#pragma once
#include "app_export.h"
#include "data/services/multiroom/multi_room_peer.h"
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The host's multi-room state, as every reply of its multi-room service
// carries it.
struct APP_EXPORT MultiRoomState {
    enum Role { RoleNone = 0, RoleLeader = 1, RoleFollower = 2 };
    // controlActions bits.
    static constexpr qint64 kDissolveWhileActiveBit = qint64(1) << 0;
    static constexpr qint64 kSetVolumesBit = qint64(1) << 40;

    bool available = false;
    bool featureEnabled = false;
    int role = RoleNone;
    QString activeSessionId;
    int groupVolumePercent = 0;  // 0..100
    qint64 controlActions = 0;
    QList<MultiRoomPeer> peers;

    static MultiRoomState fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

    // The group's members, in list order.
    QList<MultiRoomPeer> selectedPeers() const;
    // Their ids, in list order, without repeats.
    QStringList selectedPeerIds() const;
    bool hasActiveSession() const;
    bool isActiveLeader() const { return hasActiveSession() && role == RoleLeader; }
    bool isActiveFollower() const { return hasActiveSession() && role == RoleFollower; }
    bool canDissolveWhileActive() const { return (controlActions & kDissolveWhileActiveBit) != 0; }
    bool canSetVolumes() const { return (controlActions & kSetVolumesBit) != 0; }
    // The first peer with exactly this id.
    std::optional<MultiRoomPeer> peerById(const QString& deviceId) const;

    bool operator==(const MultiRoomState&) const = default;
};
