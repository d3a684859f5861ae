#pragma once
#include "app_export.h"
#include <QString>

class StreamingPlaybackHookSet;
struct MusicModel;
struct ThirdPartyMusicInfo;

// The badge image of the track playing now; a streaming track's service has its say through `hooks`.
APP_EXPORT QString playbackQualityIcon(const StreamingPlaybackHookSet& hooks, bool isAirPlay, const MusicModel* currentTrack,
                                       const ThirdPartyMusicInfo* thirdParty = nullptr, qint64 outputSampleRateHz = 0);
