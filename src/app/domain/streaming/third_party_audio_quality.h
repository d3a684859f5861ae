#pragma once
#include "app_export.h"
#include "domain/streaming/third_party_quality_icon.h"
#include <QString>

struct ThirdPartyMusicInfo;

// The quality word and badge shown beside a streaming track.
struct APP_EXPORT ThirdPartyAudioQuality {
    QString label;
    ThirdPartyQualityIcon icon = ThirdPartyQualityIcon::standard;

    QString iconAsset() const { return thirdPartyQualityIconAsset(icon); }
    static ThirdPartyAudioQuality resolve(const ThirdPartyMusicInfo& track, qint64 outputSampleRateHz,
                                          bool isAirPlay = false);

    bool operator==(const ThirdPartyAudioQuality&) const = default;
};
