/*
 * Compares two snapshots and accepts a skip only from a newer revision of the same service
 * instance that is actually playing.
 */
#include "domain/playback/track_skip_transition_policy.h"
#include "data/models/playback/now_playing_snapshot.h"

bool TrackSkipTransitionPolicy::isObserved(const NowPlayingSnapshot& latest, const NowPlayingSnapshot& baseline) {
    if (!latest.hasActivePlayback || !latest.isPlaying || latest.isBuffering) return false;
    if (latest.serviceInstanceId != baseline.serviceInstanceId) return false;
    if (latest.snapshotRevision <= baseline.snapshotRevision) return false;
    if (latest.timelineId() != baseline.timelineId()) return true;
    // A restart of the same track: from 5,000 ms, 3,999 counts and 4,000 does not.
    return baseline.positionMs >= 1'500 && latest.positionMs + 1'000 < baseline.positionMs;
}
