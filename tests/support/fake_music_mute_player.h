#pragma once
#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

class FakePlayer;

// A fake player's audio status with music mute, and its settings commands:
// "changeMusicMute" is answered with `code` and, with `echoStatus`, the
// status after the change as "data"; with `applies` false the player takes
// the command and keeps its state; with `fails` the request fails. Other
// commands are accepted.
struct FakeMusicMutePlayer {
    QJsonObject status;  // the "data" of "/settings/audio/status"
    int code = 1;
    bool echoStatus = true;
    bool applies = true;
    bool fails = false;     // the mute command is answered with a server error
    int delayMs = 0;        // before the mute answer
    int volumeDelayMs = 0;  // before a volume command's answer
    // Every settings command's "operate" and when it arrived (ms since install).
    QList<QPair<QString, qint64>> arrivals;

    // A player on `output` that can mute it, muted or not.
    explicit FakeMusicMutePlayer(bool muted = false, const QString& output = QStringLiteral("rca"));
    void install(FakePlayer& player);
    // The "muted" values of the mute commands received, in order.
    static QList<bool> muteCommands(const FakePlayer& player);

private:
    QElapsedTimer m_since;
};
