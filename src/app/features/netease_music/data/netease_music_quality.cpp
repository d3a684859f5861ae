#include "features/netease_music/data/netease_music_quality.h"
#include "features/netease_music/domain/netease_track_identity.h"
#include "features/netease_music/domain/netease_quality_badge_policy.h"

bool NeteaseMusicQuality::isOwnTrack(const ThirdPartyMusicInfo& track) const { return NeteaseTrackIdentity::ownsTrack(track); }

std::optional<StreamingQualityBadge> NeteaseMusicQuality::badge(const ThirdPartyMusicInfo& track, const QString& word,
                                                                const QString&) const {
    using P = NeteaseQualityBadgePolicy;
    const auto type = P::resolve({track.qualityLabel.value_or(QString()), track.format.value_or(QString()), word});
    if (!type) return std::nullopt;
    return StreamingQualityBadge{P::name(*type), P::label(*type)};
}
