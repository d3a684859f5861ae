#pragma once
#include "app_export.h"
#include "domain/recent/recent_music_source_identity.h"

struct MusicModel;
class StreamingPlaybackHookSet;

// Where a recently played record came from: the device's own media URI
// ("vsnmedia://<app>/<service>/song/<id>") first, then its source platform;
// each registered service's hooks say which of these are its own.
class APP_EXPORT RecentMusicSourceResolver {
public:
    static RecentMusicSourceIdentity resolve(const MusicModel& record, const StreamingPlaybackHookSet& hooks);
};
