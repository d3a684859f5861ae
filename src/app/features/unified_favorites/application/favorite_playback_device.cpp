/*
 * Gives the defaults for a device without streaming services: streaming plays fail as unavailable,
 * and no streaming entry counts as selected or waits for confirmation.
 */
#include "features/unified_favorites/application/favorite_playback_device.h"
#include "data/services/streaming/streaming_unavailable.h"

QCoro::Task<Outcome<>> FavoritePlaybackDevice::playStreaming(FavoriteItem, QList<FavoriteItem>) {
    co_return StreamingUnavailable::failure();
}

QString FavoritePlaybackDevice::streamingName(const FavoriteSource&) const { return {}; }

bool FavoritePlaybackDevice::isStreamingSelection(const FavoriteItem&) const { return false; }
bool FavoritePlaybackDevice::confirmsStreamingPlayback(const FavoriteItem&) const { return false; }

// A reported streaming track means no, even when the current track has the same identity.
bool FavoritePlaybackDevice::isLocalTrackPlaying(const MusicModel& track) const {
    const MusicModel* current = currentTrack();
    return !currentStreamingTrack() && current && current->hasSamePlaybackIdentity(track);
}
