#include "data/services/multiroom/multi_room_peer.h"
#include "data/services/multiroom/multi_room_json.h"
#include <algorithm>
#include <climits>

MultiRoomPeer MultiRoomPeer::fromJson(const QJsonObject& json) {
    using namespace MultiRoomJson;
    MultiRoomPeer p;
    p.deviceId = text(json.value("deviceId"));
    p.name = text(json.value("name"));
    p.host = text(json.value("host"));
    p.port = static_cast<int>(std::clamp<qint64>(integer(json.value("port")), INT_MIN, INT_MAX));
    p.protocolVersion = static_cast<int>(std::clamp<qint64>(integer(json.value("protocolVersion")), INT_MIN, INT_MAX));
    p.selected = flag(json.value("selected"));
    p.ready = flag(json.value("ready"));
    p.volumePercent = MultiRoomJson::volumePercent(json.value("volumePercent"));
    p.lastError = text(json.value("lastError"));
    return p;
}

QJsonObject MultiRoomPeer::toJson() const {
    return {{"deviceId", deviceId},   {"name", name},         {"host", host},
            {"port", port},           {"protocolVersion", protocolVersion},
            {"selected", selected},   {"ready", ready},       {"volumePercent", volumePercent},
            {"lastError", lastError}};
}

bool MultiRoomPeer::isSelectable() const {
    return !deviceId.trimmed().isEmpty() && !host.trimmed().isEmpty() && port > 0 &&
           protocolVersion == kUsableProtocolVersion && lastError.trimmed().isEmpty();
}
