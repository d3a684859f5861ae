#pragma once
#include "app_export.h"
#include "features/qq_music/data/qq_music_client.h"
#include "features/qq_music/data/qq_music_playback_feedback.h"
#include <QCoroTask>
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

    QqMusicPlaybackFeedback& feedback() { return m_feedback; }

private:
    // Ends the tap's mark unless the player accepted.
    void settle(const QqMusicApi::Result& reply, std::optional<quint64> token, quint64 counterAtTap);

    QqMusicClient& m_client;
    QqMusicPlaybackFeedback& m_feedback;
};
