/*
 * Compares a recent entry with the streaming track now reported, by letting the hooks of the
 * entry's own service read that track's song id.
 */
#include "domain/recent/recent_music_source_identity.h"
#include "data/models/streaming/third_party_music_info.h"
#include "domain/streaming/streaming_playback_hooks.h"

QString RecentMusicSourceIdentity::thirdPartyMediaId(const ThirdPartyMusicInfo& track,
                                                     const StreamingPlaybackHookSet& hooks) const {
    if (origin != RecentMusicOrigin::streaming) return {};
    const StreamingPlaybackHooks* own = hooks.forValue(service);
    if (!own) return {};
    return own->songId(track).value_or(QString()).trimmed();
}

bool RecentMusicSourceIdentity::matchesThirdParty(const ThirdPartyMusicInfo* track,
                                                  const StreamingPlaybackHookSet& hooks) const {
    if (origin != RecentMusicOrigin::streaming || !track) return false;
    const QString theirs = thirdPartyMediaId(*track, hooks);
    // Two missing ids would compare equal, so both must be non-empty. The reported id arrives
    // trimmed, so `mediaId` has to be stored trimmed too.
    return !mediaId.isEmpty() && !theirs.isEmpty() && mediaId == theirs;
}
