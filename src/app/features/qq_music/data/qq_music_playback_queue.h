#pragma once
#include "app_export.h"
#include "features/qq_music/data/qq_music_item.h"
#include <QJsonArray>
#include <optional>

// The queue handed to the player for a tapped list: at most 500 songs that can
// be sent, the chosen one with up to 250 before it, the window shifted to stay
// 500 long near either end.
struct APP_EXPORT QqMusicPlaybackQueue {
    static constexpr int kMaxTracks = 500;
    QList<QqMusicItem> items;
    QJsonArray tracks;  // one playback map per item
    int currentIndex = 0;

    // A song that can be sent: playable, or with an id or mid when `allowIdentityFallback`.
    static bool canSubmit(const QqMusicItem& item, bool allowIdentityFallback);
    // Where the window of `count` sendable songs starts for the one at `chosen`.
    static int windowStart(int count, int chosen) {
        return count <= kMaxTracks ? 0 : qBound(0, chosen - kMaxTracks / 2, count - kMaxTracks);
    }
    // None when the index is outside the list or the chosen song cannot be sent
    // (it is never replaced by a neighbour).
    static std::optional<QqMusicPlaybackQueue> build(const QList<QqMusicItem>& items, bool allowIdentityFallback,
                                                     int currentIndex);
};
