/*
 * Serves an audio status and takes settings commands, both working on the same status object, so a
 * mute that was applied shows in the next status read. Handlers read the public switches on each
 * request, which lets a test change them between commands. They capture this object, which must
 * therefore outlive their use.
 */
#include "fake_music_mute_player.h"
#include "fake_player.h"
#include <QJsonDocument>

namespace {
QByteArray compact(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }
}  // namespace

FakeMusicMutePlayer::FakeMusicMutePlayer(bool muted, const QString& output)
    : status{{"currentAudioOutput", output},
             {"currentVolume", "40"},
             {"maxVolumeLimit", "0"},
             {"musicMuteSupported", true},
             {"musicMuted", muted},
             {"musicMuteOutput", output},
             {"canMute", true}} {}

void FakeMusicMutePlayer::install(FakePlayer& player) {
    // The arrival times count from here, so installing again restarts them.
    m_since.start();
    player.setRouteHandler("GET", "/settings/audio/status", [this](const RecordedRequest&) {
        return FakeReply::json(compact({{"code", 200}, {"data", status}}));
    });
    player.setRouteHandler("POST", "/settings/command", [this](const RecordedRequest& r) {
        const QJsonObject command = QJsonDocument::fromJson(r.body).object();
        const QString operate = command.value("operate").toString();
        arrivals.append({operate, m_since.elapsed()});
        // Other commands are logged and accepted but leave the status alone; changeVolume does not
        // move currentVolume.
        if (operate != u"changeMusicMute") {
            FakeReply taken = FakeReply::json(R"({"code":200,"data":true})");
            if (operate == u"changeVolume") taken.delayMs = volumeDelayMs;
            return taken;
        }
        // Comes before the change and the delay: a failing mute keeps the state and is answered
        // without delayMs.
        if (fails) return FakeReply::withStatus(500, R"({"code":0,"message":"busy"})");
        // Done before the reply is built, so the echoed status has the new value, or the old one
        // when applies is false.
        if (applies) status["musicMuted"] = command.value("muted").toBool();
        QJsonObject reply{{"code", code}};
        if (echoStatus) reply["data"] = status;
        FakeReply answer = FakeReply::json(compact(reply));
        answer.delayMs = delayMs;
        return answer;
    });
}

QList<bool> FakeMusicMutePlayer::muteCommands(const FakePlayer& player) {
    QList<bool> out;
    for (const RecordedRequest& r : player.requests(QStringLiteral("/settings/command"))) {
        const QJsonObject command = QJsonDocument::fromJson(r.body).object();
        if (command.value("operate").toString() == u"changeMusicMute") out << command.value("muted").toBool();
    }
    return out;
}
