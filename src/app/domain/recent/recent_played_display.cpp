/*
 * Builds the short list of recent plays by resolving each record's source for the region filter,
 * lifting the playing song to the front and cutting the list. The cut has to come last, or a
 * playing song below the sixth place would be lost before it could move up.
 */
#include "domain/recent/recent_played_display.h"
#include "domain/recent/recent_music_source_resolver.h"
#include "domain/streaming/streaming_playback_hooks.h"

QList<RecentPlayedRecord> RecentPlayedDisplay::filterByRegion(const QList<RecentPlayedRecord>& records, bool chinaRegion,
                                                               const StreamingPlaybackHookSet& hooks) {
    if (chinaRegion) return records;
    QList<RecentPlayedRecord> kept;
    for (const RecentPlayedRecord& record : records) {
        const RecentMusicSourceIdentity identity = RecentMusicSourceResolver::resolve(record.music, hooks);
        const StreamingPlaybackHooks* service =
            identity.origin == RecentMusicOrigin::streaming ? hooks.forValue(identity.service) : nullptr;
        // Local and unsupported entries, and those whose service has no registered hooks, have a
        // null `service` and are kept.
        if (!service || service->offersRecentPlaysOutsideChina()) kept.append(record);
    }
    return kept;
}

QList<RecentPlayedRecord> RecentPlayedDisplay::forDisplay(const QList<RecentPlayedRecord>& records, bool chinaRegion,
                                                          const std::optional<MusicModel>& currentTrack,
                                                          const StreamingPlaybackHookSet& hooks) {
    QList<RecentPlayedRecord> shown = filterByRegion(records, chinaRegion, hooks);
    if (currentTrack && !currentTrack->displayTitle().trimmed().isEmpty()) {
        const QString playing = currentTrack->playbackIdentity();
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (shown.at(i).music.playbackIdentity() != playing) continue;
            // With A, B, C, B and B playing, the list becomes B, A, C, B: later repeats stay where
            // they are.
            if (i > 0) shown.move(i, 0);
            break;
        }
    }
    return shown.mid(0, kShown);
}
