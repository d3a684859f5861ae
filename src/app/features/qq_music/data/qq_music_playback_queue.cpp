/*
 * Cuts a tapped list down to the window of sendable songs that goes to the player. The chosen
 * index is translated twice: from the list to the sendable songs, then to the window.
 */
#include "features/qq_music/data/qq_music_playback_queue.h"

bool QqMusicPlaybackQueue::canSubmit(const QqMusicItem& item, bool allowIdentityFallback) {
    if (item.isPlayable()) return true;
    return allowIdentityFallback && (!item.songId.isEmpty() || !item.songMid.isEmpty());
}

std::optional<QqMusicPlaybackQueue> QqMusicPlaybackQueue::build(const QList<QqMusicItem>& items,
                                                                bool allowIdentityFallback, int currentIndex) {
    if (items.isEmpty() || currentIndex < 0 || currentIndex >= items.size()) return std::nullopt;
    if (!canSubmit(items.at(currentIndex), allowIdentityFallback)) return std::nullopt;
    // Only the positions are gathered: a long list is walked once and only the window is copied.
    QList<int> selected;
    selected.reserve(items.size());
    int chosen = -1;
    for (int i = 0; i < items.size(); ++i) {
        if (!canSubmit(items.at(i), allowIdentityFallback)) continue;
        // Skipped songs before the chosen one shift it: index 5 with two unsendable songs ahead
        // becomes 3.
        if (i == currentIndex) chosen = int(selected.size());
        selected.append(i);
    }
    const int n = int(selected.size());
    // With 1200 sendable songs and chosen 700 the window is 450 to 949 and currentIndex 250; with
    // chosen 1100 it is 700 to 1199 and currentIndex 400.
    const int start = windowStart(n, chosen);
    const int end = qMin(start + kMaxTracks, n);
    QqMusicPlaybackQueue queue;
    queue.items.reserve(end - start);
    for (int s = start; s < end; ++s) {
        const QqMusicItem& item = items.at(selected.at(s));
        queue.items.append(item);
        queue.tracks.append(item.toPlaybackJson());
    }
    queue.currentIndex = chosen - start;
    return queue;
}
