#pragma once
#include "app_export.h"
#include "features/qq_music/data/qq_music_device_control.h"
#include "features/qq_music/data/qq_music_queue_hand_over.h"

class QqMusicSongSheets;

class QqMusicNowPlaying;

// The search results' hand-over to the player: the hits' queue goes through
// the device control, and a row reads its song against the pending mark and
// what the player reports. The song sheet is the service's own; the album
// and artist pages stay "not available" until the service's pages land.
class APP_EXPORT QqMusicPlayerHandOver final : public QqMusicQueueHandOver {
public:
    QqMusicPlayerHandOver(QqMusicDeviceControl& control, const QqMusicNowPlaying* nowPlaying)
        : m_control(control), m_nowPlaying(nowPlaying) {}
    void useNowPlaying(const QqMusicNowPlaying* nowPlaying) { m_nowPlaying = nowPlaying; }
    void useSongSheets(QqMusicSongSheets* sheets) { m_sheets = sheets; }

    bool hasPendingPlayback() const override { return m_control.feedback().pending().has_value(); }
    QString playbackVisualState(const QJsonObject& item) const override;
    QCoro::Task<Outcome<QJsonObject>> playPlaylist(QList<QJsonObject> items, int currentIndex) override;
    QCoro::Task<Outcome<QqMusicSongSheetChoice>> showSongActionSheet(QJsonObject item) override;

    // playing: the player plays the song; preparing: it is marked; paused: the
    // player holds it paused; else idle. A playing song ends its own mark.
    static QString visualState(const QqMusicItem& item, QqMusicPlaybackFeedback& feedback,
                               const QqMusicNowPlaying* nowPlaying);

private:
    QqMusicDeviceControl& m_control;
    const QqMusicNowPlaying* m_nowPlaying;
    QqMusicSongSheets* m_sheets = nullptr;
};
