/*
 * Decides by the entry's origin: unsupported ones never match, local ones need a current track
 * while no streaming track is set, and streaming ones need a track that their own service claims.
 * For streams, song ids settle the question when both sides have one; title and artist count only
 * when an id is missing.
 */
#include "domain/recent/recent_playback_selection_matcher.h"
#include "data/models/library/music_model.h"
#include "data/models/streaming/third_party_music_info.h"
#include "domain/streaming/streaming_playback_hooks.h"

namespace {

QString recentNormalized(const std::optional<QString>& v) { return v.value_or(QString()).trimmed().toLower(); }

bool matchesThirdPartyMetadata(const MusicModel& candidate, const ThirdPartyMusicInfo& track) {
    const QString title = candidate.displayTitle().trimmed().toLower();
    const QString theirTitle = recentNormalized(track.title);
    if (title.isEmpty() || theirTitle.isEmpty() || title != theirTitle) return false;
    const QString artistText = candidate.artist.value_or(QString());
    // An empty artist is compared as the unknown-artist text, so it matches only a track that
    // reports this same text.
    const QString artist = (artistText.isEmpty() ? QStringLiteral("未知艺术家") : artistText).trimmed().toLower();
    // The album artist stands in only when the track has no artist value at all, not when that
    // value is blank.
    const QString theirArtist = recentNormalized(track.artist ? track.artist : track.albumArtist);
    return !artist.isEmpty() && !theirArtist.isEmpty() && artist == theirArtist;
}

}  // namespace

bool RecentPlaybackSelectionMatcher::matches(const MusicModel* currentTrack,
                                             const ThirdPartyMusicInfo* currentStreamingTrack,
                                             const MusicModel& candidate, const RecentMusicSourceIdentity& identity,
                                             const StreamingPlaybackHookSet& hooks) {
    switch (identity.origin) {
    case RecentMusicOrigin::unsupported: return false;
    case RecentMusicOrigin::local:
        return !currentStreamingTrack && currentTrack && candidate.hasSamePlaybackIdentity(*currentTrack);
    case RecentMusicOrigin::streaming: break;
    }
    const StreamingPlaybackHooks* service = hooks.forValue(identity.service);
    if (!currentStreamingTrack || !service || !service->ownsTrack(*currentStreamingTrack)) return false;
    const QString ours = identity.mediaId.trimmed();
    const QString theirs = identity.thirdPartyMediaId(*currentStreamingTrack, hooks);
    // Different ids are final: "7" against "8" is no match even if title and artist agree.
    if (!ours.isEmpty() && !theirs.isEmpty()) return ours == theirs;
    return matchesThirdPartyMetadata(candidate, *currentStreamingTrack);
}
