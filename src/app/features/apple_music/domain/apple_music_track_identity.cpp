/*
 * Decides whether a track belongs to this service and pulls its song id out of a stored path, a
 * link or a bare id. songId asks ownsTrack first, while extractSongId judges only the form of the
 * text it is given. The block at the end registers the ownership test and the id reader with
 * StreamingTrackIdentities during static initialisation, so no call from here is needed.
 */
#include "features/apple_music/domain/apple_music_track_identity.h"
#include "core/json/json_reader.h"
#include "domain/streaming/streaming_song_reference.h"
#include "domain/streaming/streaming_track_identities.h"
#include <QRegularExpression>

namespace AppleMusicTrackIdentity {
using namespace StreamingSongReference;

namespace {
bool isAppleCandidate(const QString& s) {
    if (!isPlainIdCandidate(s)) return false;
    for (const QChar c : s)
        if (c.isSpace()) return false;
    return true;
}
}  // namespace

bool isOwnValue(const Text& v) {
    return valueIn(v, {"com.vessany.vsnapplemusic", "com.apple.android.music", "com.apple.android.music.classical"});
}

bool hasProviderPath(const Text& p) {
    return pathStartsWith(p, {"external_com.vessany.vsnapplemusic:", "applemusic:song:", "applemusic://song/"});
}

Text extractSongId(const Text& reference) {
    if (!reference) return std::nullopt;
    const QString text = reference->trimmed();
    if (text.isEmpty()) return std::nullopt;
    // The rest may itself be a full reference, so reading starts over:
    // "external_com.vessany.vsnapplemusic:applemusic:song:42" ends as "42".
    if (const auto rest = afterPrefix(text, "external_com.vessany.vsnapplemusic:")) return extractSongId(rest->trimmed());
    for (const char* prefix : {"applemusic:song:", "applemusic://song/"}) {
        if (const auto rest = afterPrefix(text, prefix)) {
            static const QRegularExpression splitter(QStringLiteral("[\\s/?&#]+"));
            // Only the piece before the first separator counts: "applemusic:song:42?l=en" gives
            // "42". A prefixed text is settled here, and a bad piece gives nothing without trying
            // the query parameters below.
            const QString piece = rest->trimmed().split(splitter).value(0).trimmed();
            return isAppleCandidate(piece) ? Text(piece) : std::nullopt;
        }
    }
    if (isAppleCandidate(text)) return text;
    // The name must follow "?" or "&", so "&albumid=7" is not read as an id of 7.
    const auto captured = capturedParameter(
        text, QStringLiteral("(?:[?&](?:i|songId|song_id|songid|mediaId|media_id|id)=)([^&]+)"));
    if (captured && isAppleCandidate(*captured)) return captured;
    // A first match that was no usable id does not end the search; the remaining query values
    // still get their turn.
    for (const auto& value :
         queryValues(text, JsonReader::keys({"i", "songId", "song_id", "songid", "mediaId", "media_id", "id"})))
        if (isAppleCandidate(value.trimmed())) return value.trimmed();
    return std::nullopt;
}

bool ownsTrack(const ThirdPartyMusicInfo& t) {
    // One sign is enough: a path with this service's prefix claims the track even when its source
    // fields name something else.
    return isOwnValue(t.actualSource()) || isOwnValue(t.metadataKeySource) || isOwnValue(t.source) ||
           hasProviderPath(t.songPath);
}

// Ownership comes first because extractSongId accepts a bare id, which says nothing of the service
// it belongs to.
Text songId(const ThirdPartyMusicInfo& t) { return ownsTrack(t) ? extractSongId(t.songPath) : std::nullopt; }

}  // namespace AppleMusicTrackIdentity

namespace {
// How the track record names this service's songs.
[[maybe_unused]] const bool kAppleMusicSongPathRule = StreamingTrackIdentities::add(
    {StreamingTrackIdentities::Rule::Reads::keySourceOrSource, 0, &AppleMusicTrackIdentity::isOwnValue,
     AppleMusicTrackIdentity::kPackage, &AppleMusicTrackIdentity::extractSongId});
}  // namespace
