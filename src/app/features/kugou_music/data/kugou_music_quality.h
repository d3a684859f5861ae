#pragma once
#include "app_export.h"
#include "features/kugou_music/domain/kugou_track_identity.h"
#include "data/services/streaming/capabilities/streaming_quality.h"

// Kugou's quality on the now-playing page: its badge from the track's own words and its player quality sheet.
class APP_EXPORT KugouMusicQuality final : public StreamingQuality {
public:
    bool isOwnTrack(const ThirdPartyMusicInfo& track) const override;
    QString sheetName() const override { return QStringLiteral("kugou"); }
    QString sheetRoute() const override { return QStringLiteral("KugouMusicPlayerQualitySheet"); }
    QString badgeView() const override {
        return QStringLiteral("qrc:/Vessany/features/kugou_music/presentation/KugouPlaybackQualityBadge.qml");
    }
    // A preview clip shows its container word.
    bool showsContainerWord(const ThirdPartyMusicInfo& track) const override { return KugouTrackIdentity::isAudition(track); }
    std::optional<StreamingQualityBadge> badge(const ThirdPartyMusicInfo& track, const QString& word,
                                               const QString& askedQuality) const override;
    // A Kugou key without a badge ("high", "standard") goes by its name.
    std::optional<QString> qualityWord(const ThirdPartyMusicInfo& track, const QString& word) const override;
};
