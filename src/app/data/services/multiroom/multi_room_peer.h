#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>

// One player the host knows on the LAN, as the host's multi-room service
// reports it.
struct APP_EXPORT MultiRoomPeer {
    // The only protocol version the host can link with.
    static constexpr int kUsableProtocolVersion = 6;

    QString deviceId;
    QString name;
    QString host;
    int port = 0;
    int protocolVersion = 0;
    bool selected = false;  // a member of the host's group
    bool ready = false;     // synchronised and playing along
    int volumePercent = -1;  // -1..100; -1: the peer reports no volume
    QString lastError;

    static MultiRoomPeer fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

    // Identified, reachable, on the usable protocol and without an error.
    bool isSelectable() const;
    bool isJoinable() const { return ready && isSelectable(); }

    bool operator==(const MultiRoomPeer&) const = default;
};
