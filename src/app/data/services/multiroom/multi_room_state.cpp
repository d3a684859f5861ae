#include "data/services/multiroom/multi_room_state.h"
#include "data/services/multiroom/multi_room_json.h"
#include <QJsonArray>
#include <algorithm>
#include <climits>

MultiRoomState MultiRoomState::fromJson(const QJsonObject& json) {
    using namespace MultiRoomJson;
    MultiRoomState s;
    s.available = flag(json.value("available"));
    s.featureEnabled = flag(json.value("featureEnabled"));
    s.role = static_cast<int>(std::clamp<qint64>(integer(json.value("role")), INT_MIN, INT_MAX));
    s.activeSessionId = text(json.value("activeSessionId"));
    s.groupVolumePercent = static_cast<int>(std::clamp<qint64>(integer(json.value("groupVolumePercent")), 0, 100));
    s.controlActions = integer(json.value("controlActions"));
    const QJsonValue peers = json.value("peers");
    if (peers.isArray())
        for (const QJsonValue& p : peers.toArray())
            if (p.isObject()) s.peers.append(MultiRoomPeer::fromJson(p.toObject()));
    return s;
}

QJsonObject MultiRoomState::toJson() const {
    QJsonArray list;
    for (const MultiRoomPeer& p : peers) list.append(p.toJson());
    return {{"available", available},
            {"featureEnabled", featureEnabled},
            {"role", role},
            {"activeSessionId", activeSessionId},
            {"groupVolumePercent", groupVolumePercent},
            {"controlActions", static_cast<double>(controlActions)},
            {"peers", list}};
}

QList<MultiRoomPeer> MultiRoomState::selectedPeers() const {
    QList<MultiRoomPeer> out;
    for (const MultiRoomPeer& p : peers)
        if (p.selected) out.append(p);
    return out;
}

QStringList MultiRoomState::selectedPeerIds() const {
    QStringList ids;
    for (const MultiRoomPeer& p : peers)
        if (p.selected && !ids.contains(p.deviceId)) ids.append(p.deviceId);
    return ids;
}

bool MultiRoomState::hasActiveSession() const { return !activeSessionId.trimmed().isEmpty(); }

std::optional<MultiRoomPeer> MultiRoomState::peerById(const QString& deviceId) const {
    for (const MultiRoomPeer& p : peers)
        if (p.deviceId == deviceId) return p;
    return std::nullopt;
}
