/*
 * Acts as a CD drive behind three routes of a FakePlayer: track list, play command and now-playing
 * snapshot. An accepted play sets the track and raises the revision, which the next now-playing
 * request reports. The handlers capture this object and read its members at each request, so it
 * must outlive the routes, and a test can change its public members after install().
 */
#include "fake_player_cd.h"
#include "fake_player.h"
#include <QJsonDocument>
#include <QJsonObject>

QByteArray FakePlayerCd::tracksReply() {
    // Each request uses up one state until the last, which then repeats: A, B answers A, B, B.
    const QByteArray data = states.size() > 1 ? states.takeFirst() : states.value(0, R"({"state":"no_disc"})");
    return R"({"code":200,"message":"ok","data":)" + data + "}";
}

QByteArray FakePlayerCd::nowPlaying() const {
    QJsonObject snapshot{{"code", 1}, {"serviceInstanceId", "svc"}, {"snapshotRevision", m_revision}};
    // Before the first accepted play the snapshot has no track, source or playback.
    if (m_playedTrack > 0) {
        snapshot.insert("controlContextId", "cd-ctx");
        snapshot.insert("active", true);
        snapshot.insert("source", QJsonObject{{"packageName", "com.vessany.vsncd"}, {"kind", "cd"}});
        snapshot.insert("track", QJsonObject{{"title", QStringLiteral("Track %1").arg(m_playedTrack)},
                                             {"mediaId", QStringLiteral("cd://%1/track/%2").arg(mediaDiscId).arg(m_playedTrack)}});
        snapshot.insert("playback", QJsonObject{{"isPlaying", playing}, {"positionMs", 1000}, {"durationMs", 200000}});
    }
    return QJsonDocument(snapshot).toJson(QJsonDocument::Compact);
}

void FakePlayerCd::install(FakePlayer& player) {
    player.setRouteHandler("GET", QStringLiteral("/music/cd/current-tracks"),
                           [this](const RecordedRequest&) { return FakeReply::json(tracksReply()); });
    player.setRouteHandler("POST", QStringLiteral("/music/cd/play"), [this](const RecordedRequest& r) {
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        // The scripted reply decides: unless its data.accepted is true, track and revision stay as
        // they were.
        if (QJsonDocument::fromJson(playReply).object().value("data").toObject().value("accepted").toBool()) {
            m_playedTrack = body.value("trackNumber").toInt();
            ++m_revision;
        }
        return FakeReply::json(playReply);
    });
    player.setRouteHandler("GET", QStringLiteral("/music/now_playing/v2"),
                           [this](const RecordedRequest&) { return FakeReply::json(nowPlaying()); });
}
