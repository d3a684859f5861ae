#include "domain/recent/recent_playback_selection_matcher.h"
#include "data/models/library/music_model.h"
#include "data/models/streaming/third_party_music_info.h"

namespace {

QString recentNormalized(const std::optional<QString>& v) { return v.value_or(QString()).trimmed().toLower(); }

bool isOfService(RecentMusicOrigin origin, const ThirdPartyMusicInfo& track) {
    switch (origin) {
    case RecentMusicOrigin::appleMusic: return track.isAppleMusic();
    case RecentMusicOrigin::netease: return track.isCloudMusic();
    case RecentMusicOrigin::kugou: return track.isKugouHifi();
    default: return false;
    }
}

bool matchesThirdPartyMetadata(const MusicModel& candidate, const ThirdPartyMusicInfo& track) {
    const QString title = candidate.displayTitle().trimmed().toLower();
    const QString theirTitle = recentNormalized(track.title);
    if (title.isEmpty() || theirTitle.isEmpty() || title != theirTitle) return false;
    const QString artistText = candidate.artist.value_or(QString());
    const QString artist = (artistText.isEmpty() ? QStringLiteral("未知艺术家") : artistText).trimmed().toLower();
    const QString theirArtist = recentNormalized(track.artist ? track.artist : track.albumArtist);
    return !artist.isEmpty() && !theirArtist.isEmpty() && artist == theirArtist;
}

}  // namespace

bool RecentPlaybackSelectionMatcher::matches(const MusicModel* currentTrack,
                                             const ThirdPartyMusicInfo* currentStreamingTrack,
                                             const MusicModel& candidate, const RecentMusicSourceIdentity& identity) {
    switch (identity.origin) {
    case RecentMusicOrigin::unsupported: return false;
    case RecentMusicOrigin::local:
        return !currentStreamingTrack && currentTrack && candidate.hasSamePlaybackIdentity(*currentTrack);
    default: break;
    }
    if (!currentStreamingTrack || !isOfService(identity.origin, *currentStreamingTrack)) return false;
    const QString ours = identity.mediaId.trimmed();
    const QString theirs = RecentMusicSourceIdentity::thirdPartyMediaId(identity.origin, *currentStreamingTrack);
    if (!ours.isEmpty() && !theirs.isEmpty()) return ours == theirs;
    return matchesThirdPartyMetadata(candidate, *currentStreamingTrack);
}
