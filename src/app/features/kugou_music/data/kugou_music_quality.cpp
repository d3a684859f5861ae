#include "features/kugou_music/data/kugou_music_quality.h"
#include "features/kugou_music/domain/kugou_track_identity.h"
#include "features/kugou_music/domain/kugou_quality_badge_policy.h"

bool KugouMusicQuality::isOwnTrack(const ThirdPartyMusicInfo& track) const { return KugouTrackIdentity::ownsTrack(track); }

std::optional<StreamingQualityBadge> KugouMusicQuality::badge(const ThirdPartyMusicInfo& track, const QString& word,
                                                              const QString&) const {
    using P = KugouQualityBadgePolicy;
    const auto type = P::resolve({word, track.qualityLabel.value_or(QString()), track.format.value_or(QString())});
    if (!type) return std::nullopt;
    return StreamingQualityBadge{P::name(*type), P::label(*type)};
}

std::optional<QString> KugouMusicQuality::qualityWord(const ThirdPartyMusicInfo&, const QString& word) const {
    return KugouQualityBadgePolicy::keyName(word);
}
