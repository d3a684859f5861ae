/*
 * Answers the "/multiroom/..." requests of one fake player from public fields that a test may set
 * at any time. A POST other than refresh wraps its change in a closure for command(), which runs
 * it, stages it or drops it, and then replies with envelope(); the reply to a staged command
 * therefore still shows the old state. Reading the state first calls applyDue(), which is what
 * lets staged changes through. The installed handlers capture this object, so it must stay alive
 * for as long as the player can be asked.
 */
#include "fake_multi_room_host.h"
#include "fake_player.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

// A negative volumePercent means no volume is known and goes out as null, not as a number.
QJsonObject FakeMultiRoomPeer::toJson() const {
    return {{"deviceId", deviceId},
            {"name", name},
            {"host", host},
            {"port", port},
            {"protocolVersion", protocolVersion},
            {"selected", selected},
            {"ready", ready},
            {"volumePercent", volumePercent < 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(volumePercent)},
            {"lastError", lastError},
            {"lastSeenElapsedMs", 120},
            {"clockOffsetNs", 0},
            {"roundTripNs", 350000},
            {"driftMs", 0.5}};
}

FakeMultiRoomHost::FakeMultiRoomHost(FakePlayer& host, QObject* parent) : QObject(parent) { install(host); }

FakeMultiRoomPeer FakeMultiRoomHost::peerOn(const FakePlayer& player, const QString& deviceId, const QString& name) {
    FakeMultiRoomPeer p;
    p.deviceId = deviceId;
    p.name = name;
    p.host = player.host();
    p.port = player.httpPort();
    return p;
}

// The first match wins. The pointer goes into the list's own storage, so use it at once: appending
// to peers may move the entries.
FakeMultiRoomPeer* FakeMultiRoomHost::peer(const QString& deviceId) {
    for (FakeMultiRoomPeer& p : peers)
        if (p.deviceId == deviceId) return &p;
    return nullptr;
}

QJsonObject FakeMultiRoomHost::stateJson() const {
    QJsonArray list;
    for (const FakeMultiRoomPeer& p : peers) list.append(p.toJson());
    // controlActions has bit 40 set by default, too large for an int; a double holds such a value
    // (1099511627777) exactly.
    return {{"available", available},
            {"featureEnabled", featureEnabled},
            {"role", role},
            {"activeSessionId", activeSessionId},
            {"groupVolumePercent", groupVolumePercent},
            {"controlActions", static_cast<double>(controlActions)},
            {"leaderName", "Fake host"},
            {"currentTrackTitle", ""},
            {"statusMessage", ""},
            {"peers", list}};
}

QByteArray FakeMultiRoomHost::envelope() const {
    return QJsonDocument(QJsonObject{{"code", 200}, {"message", "success"}, {"data", stateJson()}})
        .toJson(QJsonDocument::Compact);
}

// ignoreCommands is looked at on arrival, so changes staged earlier still apply. With
// readsBeforeApplied at 2, the next state read counts down to 1 and shows the old state, and the
// one after it applies the change and shows it.
void FakeMultiRoomHost::command(std::function<void()> change) {
    if (ignoreCommands) return;
    if (readsBeforeApplied <= 0)
        change();
    else
        m_staged.append({readsBeforeApplied, std::move(change)});
}

// Every counter goes down, but changes leave only from the front, so they apply in the order they
// arrived. With counts 3 and 1, the second waits for the first.
void FakeMultiRoomHost::applyDue() {
    for (Staged& s : m_staged) --s.readsLeft;
    while (!m_staged.isEmpty() && m_staged.first().readsLeft <= 0) m_staged.takeFirst().change();
}

void FakeMultiRoomHost::install(FakePlayer& host) {
    auto body = [](const RecordedRequest& r) { return QJsonDocument::fromJson(r.body).object(); };
    host.setRouteHandler("GET", "/multiroom/state", [this](const RecordedRequest&) {
        applyDue();
        return FakeReply::json(envelope());
    });
    host.setRouteHandler("POST", "/multiroom/refresh", [this](const RecordedRequest&) {
        // A peer already listed keeps its entry with its selection and volume. Refresh does not go
        // through command(), so neither the delay nor ignoreCommands holds it back.
        for (const FakeMultiRoomPeer& found : std::as_const(peersFoundOnSearch))
            if (!peer(found.deviceId)) peers.append(found);
        peersFoundOnSearch.clear();
        return FakeReply::json(envelope());
    });
    host.setRouteHandler("POST", "/multiroom/members", [this, body](const RecordedRequest& r) {
        // The ids are copied out of the request because a staged change runs later, during some
        // state read.
        QStringList ids;
        for (const QJsonValue& v : body(r).value("deviceIds").toArray()) ids.append(v.toString());
        command([this, ids] {
            for (FakeMultiRoomPeer& p : peers) {
                // The ids are the whole group, not an addition: a peer left out is deselected.
                p.selected = ids.contains(p.deviceId);
                p.ready = p.selected;
                if (p.selected && p.volumePercent < 0) p.volumePercent = groupVolumePercent;
            }
            // An empty list deselects everyone but leaves role and session alone; only stop resets
            // those. A running session keeps its id.
            if (leadOnMembers && !ids.isEmpty()) {
                role = 1;
                if (activeSessionId.isEmpty()) activeSessionId = QStringLiteral("fake-session-1");
            }
        });
        return FakeReply::json(envelope());
    });
    host.setRouteHandler("POST", "/multiroom/volume", [this, body](const RecordedRequest& r) {
        const int percent = body(r).value("volumePercent").toInt();
        command([this, percent] {
            // Taken before the group volume is overwritten, and only when the change runs, so
            // staged volume changes add up correctly. From 50 to 70 the step is 20: peers at 30
            // and 90 go to 50 and 100.
            const int step = percent - groupVolumePercent;
            groupVolumePercent = percent;
            for (FakeMultiRoomPeer& p : peers)
                if (p.selected && p.volumePercent >= 0) p.volumePercent = std::clamp(p.volumePercent + step, 0, 100);
        });
        return FakeReply::json(envelope());
    });
    host.setRouteHandler("POST", "/multiroom/peer-volume", [this, body](const RecordedRequest& r) {
        const QJsonObject o = body(r);
        const QString id = o.value("deviceId").toString();
        const int percent = o.value("volumePercent").toInt();
        // The peer is looked up when the change runs, since the list may have grown meanwhile; an
        // unknown id changes nothing.
        command([this, id, percent] {
            if (FakeMultiRoomPeer* p = peer(id)) p->volumePercent = percent;
        });
        return FakeReply::json(envelope());
    });
    host.setRouteHandler("POST", "/multiroom/stop", [this](const RecordedRequest&) {
        // Volumes stay as they were, so a peer selected again later returns with its old one.
        command([this] {
            for (FakeMultiRoomPeer& p : peers) p.selected = p.ready = false;
            role = 0;
            activeSessionId.clear();
        });
        return FakeReply::json(envelope());
    });
}
#include "moc_fake_multi_room_host.cpp"
