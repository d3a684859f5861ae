#pragma once
#include "app_export.h"
#include "features/qq_music/data/qq_music_device_control.h"
#include "features/qq_music/data/qq_music_queue_hand_over.h"
#include <functional>

class StreamingPageRoad;

class QqMusicSongSheets;

class QqMusicNowPlaying;

// The search results' hand-over to the player: the hits' queue goes through
// the device control, and a row reads its song against the pending mark and
// what the player reports. The song sheet and the album and singer pages are
// the service's own.
class APP_EXPORT QqMusicPlayerHandOver final : public QqMusicQueueHandOver {
public:
    QqMusicPlayerHandOver(QqMusicDeviceControl& control, const QqMusicNowPlaying* nowPlaying)
        : m_control(control), m_nowPlaying(nowPlaying) {}
    void useNowPlaying(const QqMusicNowPlaying* nowPlaying) { m_nowPlaying = nowPlaying; }
    void useSongSheets(QqMusicSongSheets* sheets) { m_sheets = sheets; }
    // Where the service's pages open (the registry gives the road once the service is added).
    void usePages(std::function<StreamingPageRoad*()> pages) { m_pages = std::move(pages); }

    bool hasPendingPlayback() const override { return m_control.pending(); }
    QString playbackVisualState(const QJsonObject& item) const override;
    QCoro::Task<Outcome<QJsonObject>> playPlaylist(QList<QJsonObject> items, int currentIndex) override;
    QCoro::Task<Outcome<QqMusicSongSheetChoice>> showSongActionSheet(QJsonObject item) override;
    QCoro::Task<Outcome<>> openAlbum(QJsonObject item) override;
    QCoro::Task<Outcome<>> openArtist(QJsonObject artist) override;

    // playing: the player plays the song; preparing: it is the one pending (by any of
    // `pending`, the pending song's identities); paused: the player holds it paused; else idle.
    static QString visualState(const QqMusicItem& item, const QStringList& pending, const QqMusicNowPlaying* nowPlaying);
    // The same against the play path's pending mark; a playing song ends its own mark.
    static QString visualState(const QqMusicItem& item, QqMusicDeviceControl& control,
                               const QqMusicNowPlaying* nowPlaying);

private:
    QqMusicDeviceControl& m_control;
    const QqMusicNowPlaying* m_nowPlaying;
    QqMusicSongSheets* m_sheets = nullptr;
    std::function<StreamingPageRoad*()> m_pages;
};
