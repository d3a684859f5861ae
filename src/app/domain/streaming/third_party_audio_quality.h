#pragma once
#include "app_export.h"
#include "domain/streaming/third_party_quality_icon.h"
#include <QString>

struct ThirdPartyMusicInfo;
class StreamingPlaybackHookSet;

// The quality word and badge shown beside a streaming track.
struct APP_EXPORT ThirdPartyAudioQuality {
    QString label;
    ThirdPartyQualityIcon icon = ThirdPartyQualityIcon::standard;

    QString iconAsset() const { return thirdPartyQualityIconAsset(icon); }
    // The track's service (through its hooks) says which words only name it
    // and whether its badge follows the sample rate alone.
    static ThirdPartyAudioQuality resolve(const StreamingPlaybackHookSet& hooks, const ThirdPartyMusicInfo& track,
                                          qint64 outputSampleRateHz, bool isAirPlay = false);

    bool operator==(const ThirdPartyAudioQuality&) const = default;
};
