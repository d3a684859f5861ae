#pragma once
#include "app_export.h"
#include "domain/recent/recent_music_source_identity.h"

struct MusicModel;
struct ThirdPartyMusicInfo;
class StreamingPlaybackHookSet;

// Whether a recently played entry is the track playing now: by playback
// identity for local tracks, by song id (else title and artist) for streams.
class APP_EXPORT RecentPlaybackSelectionMatcher {
public:
    static bool matches(const MusicModel* currentTrack, const ThirdPartyMusicInfo* currentStreamingTrack,
                        const MusicModel& candidate, const RecentMusicSourceIdentity& identity,
                        const StreamingPlaybackHookSet& hooks);
};
