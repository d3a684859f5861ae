/*
 * Compares two track descriptions by title, artist and duration, treating missing values as
 * compatible. The pending-selection check looks at paths, track numbers and start offsets first
 * and turns to the weak metadata comparison when those do not settle the answer.
 */
#include "domain/playback/local_track_match.h"
#include "domain/playback/local_track_path_utils.h"
#include "data/models/library/music_model.h"
#include "domain/playback/playback_text_rules.h"
#include <cstdlib>

using R = PlaybackTextRules;

namespace {
bool localDurationsClose(const std::optional<qint64>& a, const std::optional<qint64>& b) {
    // Missing, zero and negative durations count as unknown and match anything. This return also
    // guarantees that both optionals hold a value below, where 180000 and 182000 match but 182001
    // does not.
    if (a.value_or(0) < 1 || b.value_or(0) < 1) return true;
    return std::llabs(*a - *b) <= LocalTrackMatch::kDurationToleranceMs;
}

QString localArtistOrUnknown(const std::optional<QString>& artist) {
    const QString a = artist.value_or(QString()).trimmed();
    return a.isEmpty() ? QString::fromUtf8(R::kUnknownArtist) : a;
}
}  // namespace

bool LocalTrackMatch::matchesWeakMetadata(const MusicModel& a, const MusicModel& b) {
    if (!R::equalsIgnoringCase(a.displayTitle(), b.displayTitle())) return false;
    const QString artistA = localArtistOrUnknown(a.artist), artistB = localArtistOrUnknown(b.artist);
    if (!R::equalsIgnoringCase(artistA, artistB) && !R::isUnknownArtistLabel(artistA) && !R::isUnknownArtistLabel(artistB))
        return false;
    return localDurationsClose(a.duration, b.duration);
}

bool LocalTrackMatch::matchesTrackMetadata(const MusicModel& a, const MusicModel& b) {
    if (!R::equalsIgnoringCase(a.displayTitle(), b.displayTitle())) return false;
    const QString artistA = a.artist.value_or(QString()).trimmed(), artistB = b.artist.value_or(QString()).trimmed();
    // Only a blank artist is a wildcard here; unlike in matchesWeakMetadata, an unknown-artist
    // label is compared as ordinary text.
    if (!artistA.isEmpty() && !artistB.isEmpty() && !R::equalsIgnoringCase(artistA, artistB)) return false;
    return localDurationsClose(a.duration, b.duration);
}

bool LocalTrackMatch::matchesPendingSelection(const MusicModel& selection, const MusicModel& incoming) {
    const auto a = LocalTrackPathUtils::parseComparablePlaybackPath(selection.path, selection.trackId);
    const auto b = LocalTrackPathUtils::parseComparablePlaybackPath(incoming.path, incoming.trackId);
    if (R::hasConcreteLocalPath(a.comparablePath) && R::hasConcreteLocalPath(b.comparablePath)) {
        // Two concrete paths that differ rule out a match, however alike the metadata.
        if (a.comparablePath != b.comparablePath) return false;
        // Two valid track numbers decide alone, so differing titles cannot reject the same track
        // of a container file.
        if (a.trackId.value_or(0) >= 1 && b.trackId.value_or(0) >= 1) return a.trackId == b.trackId;
        // Offsets can only reject: equal ones still need the metadata to agree.
        if (selection.startOffset && incoming.startOffset && *selection.startOffset != *incoming.startOffset)
            return false;
    }
    return matchesWeakMetadata(selection, incoming);
}
