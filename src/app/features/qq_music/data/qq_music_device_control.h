#pragma once
#include "app_export.h"
#include "features/qq_music/data/qq_music_client.h"
#include "features/qq_music/data/qq_music_playback_feedback.h"
#include <QCoroTask>
#include <functional>
#include <optional>

// QQ Music's play path: one song or a window of a list handed to the player,
// the tapped song marked preparing until the player plays it. A refusal or a
// missing reply ends the mark that tap set, never a newer one.
class APP_EXPORT QqMusicDeviceControl {
public:
    using Reply = std::optional<QqMusicApi::Result>;  // none: nothing was sent

    QqMusicDeviceControl(QqMusicClient& client, QqMusicPlaybackFeedback& feedback)
        : m_client(client), m_feedback(feedback) {}

    QCoro::Task<Reply> playSingle(QqMusicItem item, bool allowIdentityFallback = false);
    // POST "/qq/music/playlist" with at most 500 tracks around `currentIndex`.
    QCoro::Task<Reply> playPlaylist(QList<QqMusicItem> items, int currentIndex, bool allowIdentityFallback = false);

    // POST "/qq/music/list/add": the submittable songs in order, without a window; no mark.
    QCoro::Task<Reply> addToCurrentPlaylist(QList<QqMusicItem> items, bool allowIdentityFallback = false);
    // A whole singer, album, own playlist or the recent plays, played by the player from
    // `selected` (marked preparing); a selected song without an id, or not playable, sends nothing.
    QCoro::Task<Reply> playArtistSource(QString singerId, QString singerMid, std::optional<QqMusicItem> selected = {});
    QCoro::Task<Reply> playAlbumSource(QString albumId, QString albumMid, std::optional<QqMusicItem> selected = {});
    QCoro::Task<Reply> playPlaylistSource(QString folderId, std::optional<QqMusicItem> selected = {});
    QCoro::Task<Reply> playRecentSource(QqMusicItem item);

    QqMusicPlaybackFeedback& feedback() { return m_feedback; }

private:
    using Send = std::function<QCoro::Task<QqMusicApi::Result>(QJsonObject selectedSong)>;
    QCoro::Task<Reply> playSource(std::optional<QqMusicItem> selected, Send send);
    // Ends the tap's mark unless the player accepted.
    void settle(const QqMusicApi::Result& reply, std::optional<quint64> token, quint64 counterAtTap);

    QqMusicClient& m_client;
    QqMusicPlaybackFeedback& m_feedback;
};
