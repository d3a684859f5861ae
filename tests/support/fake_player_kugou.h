#pragma once
#include "fake_player.h"
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The player's Kugou routes ("/kugou/music/*") as a small stateful app:
// credentials encrypted to the key the app sent, its own login, plays that
// go pending → playing after a few result polls (or stay pending), quality.
class FakePlayerKugou {
public:
    // NeverAnswers: a play request is held unanswered (released by FakePlayer::releaseHeld).
    enum class PlayMode { Immediate, PendingThenPlaying, AlwaysPending, NeverAnswers };

    explicit FakePlayerKugou(FakePlayer& player);

    QString pid = QStringLiteral("p1");
    QString pkey = QStringLiteral("k3y");
    qint64 expiresAt = 0;
    QString deviceId = QStringLiteral("dev-kg-1");
    // The player's own login.
    bool loggedIn = true;
    QString userId = QStringLiteral("u-100");
    QString token = QStringLiteral("tok-100");
    qint64 loginExpire = 4'102'444'800;  // 2100-01-01
    PlayMode playMode = PlayMode::PendingThenPlaying;
    // A play is refused at once with this answer, when set.
    std::optional<QJsonObject> playRefusal;
    int pollsBeforePlaying = 1;
    // What a result query answers once the play ended that way instead of playing, when set.
    std::optional<QJsonObject> resultOverride;
    bool refuseAuthApply = false;
    // What "/kugou/music/quality" answers inside its data's "quality".
    QJsonObject qualityState{{"defaultQualityKey", "flac"},
                             {"options", QJsonArray{QJsonObject{{"key", "flac"}, {"label", "无损"}}}}};
    // A quality set (manual or current) of these keys is refused with this reason ("" : code 500 only).
    QHash<QString, QString> refusedQualityKeys;
    // A current-track switch confirms this key instead of the asked one, when set.
    QString confirmedQualityKey;

    // The song id of the last accepted play, empty until one.
    QString playingSongId() const { return m_playingSongId; }
    int playRequests() const { return m_playRequests; }
    // From now on "/music/now_playing/v2" reports this Kugou song playing on the player's app.
    void reportPlaying(const QString& songId, const QString& title, const QString& artist);

private:
    FakePlayer& m_player;
    int m_polls = 0;
    int m_playRequests = 0;
    QString m_pendingSongId;
    QString m_playingSongId;
    int m_nowPlayingRevision = 0;
};
