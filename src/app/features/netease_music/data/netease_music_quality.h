#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_quality.h"

// NetEase Cloud Music's quality on the now-playing page: its badge from the track's own words and its player quality sheet.
class APP_EXPORT NeteaseMusicQuality final : public StreamingQuality {
public:
    bool isOwnTrack(const ThirdPartyMusicInfo& track) const override;
    QString sheetName() const override { return QStringLiteral("netease"); }
    QString sheetRoute() const override { return QStringLiteral("NetEaseMusicPlayerQualitySheet"); }
    std::optional<StreamingQualityBadge> badge(const ThirdPartyMusicInfo& track, const QString& word,
                                               const QString& askedQuality) const override;
};
