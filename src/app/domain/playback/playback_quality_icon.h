#pragma once
#include "app_export.h"
#include <QString>

struct MusicModel;
struct ThirdPartyMusicInfo;

// The badge image of the track playing now.
APP_EXPORT QString playbackQualityIcon(bool isAirPlay, const MusicModel* currentTrack,
                                       const ThirdPartyMusicInfo* thirdParty = nullptr, qint64 outputSampleRateHz = 0);
