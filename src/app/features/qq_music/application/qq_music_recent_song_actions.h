#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"
#include <QJsonObject>
#include <functional>

class QqMusicClient;
class QqMusicSongSheets;
class StreamingPageRoad;

// A recently played QQ Music song opens QQ Music's own song sheet; its album
// and singer pages are not there yet. The now-playing heart of a QQ song goes
// to the player's QQ Music favourite. Every QQ Music row's sheet opens here:
// the row's record is the song as the player named it; a row known to be a
// favourite is not asked about again, and the album or singer chosen opens
// its page.
class APP_EXPORT QqMusicRecentSongActions final : public StreamingSongActions {
public:
    QqMusicRecentSongActions(QqMusicSongSheets& sheets, QqMusicClient& client) : m_sheets(sheets), m_client(client) {}
    void usePages(std::function<StreamingPageRoad*()> pages) { m_pages = std::move(pages); }

    // A QQ Music song as the sheet host takes it. `byIdentity`: the song is named by its id or mid alone
    // (a recent play), and its sheet opens no page.
    static StreamingRow rowFor(const QJsonObject& song, bool favourite, bool byIdentity = false);
    QCoro::Task<Outcome<StreamingSongSheetAnswer>> openSongSheet(QPointer<QObject> page, StreamingRow row,
                                                                StreamingSongSheetPlace place) override;
    QCoro::Task<Outcome<StreamingSongActionStep>> openRecentSong(QPointer<QObject> page, StreamingRecentSong song) override;
    // `songId` is the song's identity text ("qqmusic:song:mid:…" or "qqmusic:song:id:…").
    QCoro::Task<Outcome<bool>> setPlayingSongFavorite(QString songId, bool wanted) override;
    bool setsPlayingSongFavorite() const override { return true; }

private:
    QqMusicSongSheets& m_sheets;
    QqMusicClient& m_client;
    std::function<StreamingPageRoad*()> m_pages;
};
