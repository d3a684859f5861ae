/*
 * Decides whether a song's tags may be edited by ruling out, one after another, blank paths,
 * synthetic paths, track segments, numbered tracks and CUE sheets.
 */
#include "domain/library/song_information_edit_policy.h"
#include "domain/playback/local_track_path_utils.h"
#include "data/models/library/music_model.h"

bool SongInformationEditPolicy::canEdit(const MusicModel& song) {
    if (song.path.trimmed().isEmpty()) return false;
    if (LocalTrackPathUtils::isSyntheticPlaybackPath(song.path)) return false;
    if (song.hasTrackSegment()) return false;
    const auto parsed = LocalTrackPathUtils::parseComparablePlaybackPath(song.path, song.trackId);
    // A missing track id counts as 0 and passes; 1 or more means a single track inside a larger
    // file.
    if (parsed.trackId.value_or(0) >= 1) return false;
    return !parsed.comparablePath.endsWith(QLatin1String(".cue"));
}
