#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

class FakePlayer;

// The player's CD drive: the drive states it reports in turn on
// "/music/cd/current-tracks" (the last one stays; the test moves on by
// appending), the plays it takes on "/music/cd/play", and its now playing v2,
// which names a taken track as the CD player app's, playing or paused.
class FakePlayerCd {
public:
    // Each the "data" object of one answer, e.g. {"state":"reading"}.
    QList<QByteArray> states;
    QByteArray playReply = R"({"code":200,"message":"ok","data":{"accepted":true}})";
    // Now playing names the taken track in the host form "cd://<discId>/track/<n>".
    QString mediaDiscId;
    bool playing = true;

    void install(FakePlayer& player);
    // Nothing plays any more (a newer now-playing revision says so).
    void stopPlayback() {
        m_playedTrack = 0;
        ++m_revision;
    }
    QByteArray tracksReply();
    QByteArray nowPlaying() const;

private:
    int m_playedTrack = 0;
    int m_revision = 1;
};
