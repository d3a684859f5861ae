/*
 * Plays the multi-room service of a host on a FakePlayer, with the group held in plain fields.
 * Each route changes those fields if its refuse flag allows it, then answers with the complete
 * state, so a client can take any successful reply as the new truth. Tests may also set the fields
 * directly between requests. Role, session and the peers' selected flags belong together, and
 * linkAll() keeps them in step.
 */
#pragma once
#include "fake_player.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

// The multi-room service of a fake host player: it knows a few peers, keeps
// its group and answers every request with its state, the way a real host
// does. Tests change `refuse*` to make it say no.
struct MultiRoomHostScript {
    struct Peer {
        QString deviceId;
        QString name;
        QString host;
        // Also reported as ready in state(), so a linked peer is at once a ready one.
        bool selected = false;
        int volumePercent = 50;
    };
    QList<Peer> peers;
    int role = 0;
    QString session;
    int groupVolumePercent = 50;
    // Looked at on each request, so a test can switch a refusal on or off after install().
    bool refuseMembers = false;
    bool refuseVolume = false;
    bool refuseUnlink = false;

    QJsonObject state() const {
        QJsonArray list;
        for (const Peer& p : peers)
            list.append(QJsonObject{{"deviceId", p.deviceId}, {"name", p.name}, {"host", p.host}, {"port", 5000},
                                    {"protocolVersion", 6}, {"selected", p.selected}, {"ready", p.selected},
                                    {"volumePercent", p.volumePercent}, {"lastError", ""}});
        // The shift binds before the or, giving 2^40 + 1 = 1099511627777. That does not fit into
        // 32 bits but is exact as a double, so a client that cuts the mask to an int loses the
        // high bit.
        return {{"available", true}, {"featureEnabled", true}, {"role", role}, {"activeSessionId", session},
                {"groupVolumePercent", groupVolumePercent}, {"controlActions", double(qint64(1) << 40 | 1)},
                {"peers", list}};
    }
    FakeReply reply() const {
        return FakeReply::json(QJsonDocument(QJsonObject{{"code", 200}, {"data", state()}}).toJson(QJsonDocument::Compact));
    }
    // Differs from reply() in the body: code 0 with a message and no data.
    static FakeReply refusal(const char* message) {
        return FakeReply::json(QJsonDocument(QJsonObject{{"code", 0}, {"message", message}}).toJson());
    }
    // Replaces the whole selection: with a and b linked, passing only a unlinks b. An empty list
    // ends the group. Role and session follow the list itself, so an id that matches no peer still
    // makes the host a leader.
    void linkAll(const QStringList& ids) {
        for (Peer& p : peers) p.selected = ids.contains(p.deviceId);
        role = ids.isEmpty() ? 0 : 1;
        session = ids.isEmpty() ? QString() : QStringLiteral("session-1");
    }

    // The handlers keep a pointer to this object, so it must neither move nor go away while the
    // player may still serve requests.
    void install(FakePlayer& player) {
        player.setRouteHandler("GET", "/multiroom/state", [this](const RecordedRequest&) { return reply(); });
        player.setRouteHandler("POST", "/multiroom/refresh", [this](const RecordedRequest&) { return reply(); });
        player.setRouteHandler("POST", "/multiroom/members", [this](const RecordedRequest& r) {
            if (refuseMembers) return refusal("busy");
            QStringList ids;
            for (const QJsonValue& v : QJsonDocument::fromJson(r.body).object().value("deviceIds").toArray())
                ids << v.toString();
            linkAll(ids);
            return reply();
        });
        player.setRouteHandler("POST", "/multiroom/stop", [this](const RecordedRequest&) {
            if (refuseUnlink) return refusal("busy");
            linkAll({});
            return reply();
        });
        player.setRouteHandler("POST", "/multiroom/volume", [this](const RecordedRequest& r) {
            if (refuseVolume) return refusal("busy");
            // A missing or non-numeric value reads as 0, which is then stored as the volume.
            groupVolumePercent = QJsonDocument::fromJson(r.body).object().value("volumePercent").toInt();
            return reply();
        });
        player.setRouteHandler("POST", "/multiroom/peer-volume", [this](const RecordedRequest& r) {
            if (refuseVolume) return refusal("busy");
            const QJsonObject body = QJsonDocument::fromJson(r.body).object();
            // An unknown deviceId changes no peer and still gets the normal state reply.
            for (Peer& p : peers)
                if (p.deviceId == body.value("deviceId").toString()) p.volumePercent = body.value("volumePercent").toInt();
            return reply();
        });
    }
};
