#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"

class QqMusicClient;
class QqMusicSongSheets;

// A recently played QQ Music song opens QQ Music's own song sheet; its album
// and singer pages are not there yet. The now-playing heart of a QQ song goes
// to the player's QQ Music favourite.
class APP_EXPORT QqMusicRecentSongActions final : public StreamingSongActions {
public:
    QqMusicRecentSongActions(QqMusicSongSheets& sheets, QqMusicClient& client) : m_sheets(sheets), m_client(client) {}
    QCoro::Task<Outcome<StreamingSongActionStep>> openRecentSong(QPointer<QObject> page, StreamingRecentSong song) override;
    // `songId` is the song's identity text ("qqmusic:song:mid:…" or "qqmusic:song:id:…").
    QCoro::Task<Outcome<bool>> setPlayingSongFavorite(QString songId, bool wanted) override;
    bool setsPlayingSongFavorite() const override { return true; }

private:
    QqMusicSongSheets& m_sheets;
    QqMusicClient& m_client;
};
