/*
 * Recognises this service's tracks and pulls the song id out of the many shapes a reference can
 * take. extractSongId looks only at the text, while songId first asks ownsTrack. A static
 * initialiser at the end registers the value test, the package and the extraction with
 * StreamingTrackIdentities before any function here needs to be called.
 */
#include "features/netease_music/domain/netease_track_identity.h"
#include "core/json/json_reader.h"
#include "domain/streaming/streaming_song_reference.h"
#include "domain/streaming/streaming_track_identities.h"

namespace NeteaseTrackIdentity {
using namespace StreamingSongReference;

namespace {
bool isCloudCandidate(const QString& s) { return isPlainIdCandidate(s) && hasOnlyIdChars(s.trimmed()); }
}  // namespace

bool isOwnValue(const Text& v) { return valueIn(v, {"com.vessany.vsncloudmusic", "com.netease.cloudmusic.iot"}); }

Text extractSongId(const Text& reference) {
    if (!reference) return std::nullopt;
    const QString text = reference->trimmed();
    if (text.isEmpty()) return std::nullopt;
    // A reference with this prefix is decided here: if what follows is no usable id the result is
    // empty, and the looser forms below are not tried.
    if (const auto rest = afterPrefix(text, "external_com.vessany.vsncloudmusic:")) {
        const QString id = cutToIdChars(rest->trimmed());
        return isCloudCandidate(id) ? Text(id) : std::nullopt;
    }
    if (isCloudCandidate(text)) return text;
    // The group captures up to the next "&", so in "songId=12&x=1" it holds 12.
    const auto captured =
        capturedParameter(text, QStringLiteral("(?:songId|song_id|songid|id|mediaId|media_id)=([^&]+)"));
    if (captured && isCloudCandidate(*captured)) return captured;
    // Reached when the capture found nothing or no valid id; the first valid value wins.
    for (const auto& value :
         queryValues(text, JsonReader::keys({"songId", "song_id", "songid", "id", "mediaId", "media_id"})))
        if (isCloudCandidate(value.trimmed())) return value.trimmed();
    const QString last = lastPathSegment(text);
    return isCloudCandidate(last) ? Text(last) : std::nullopt;
}

bool ownsTrack(const ThirdPartyMusicInfo& t) {
    return isOwnValue(t.actualSource()) || isOwnValue(t.metadataKeySource) || isOwnValue(t.source) ||
           pathStartsWith(t.songPath, {"external_com.vessany.vsncloudmusic:"});
}

// A bare id names no service, so ownership is checked first; otherwise another service's id would
// be taken for one of this service's songs.
Text songId(const ThirdPartyMusicInfo& t) { return ownsTrack(t) ? extractSongId(t.songPath) : std::nullopt; }

Text buildRemoteSourceId(const Text& id) {
    return remoteSourceId(QLatin1String(kPackage), id ? Text(id->trimmed()) : std::nullopt);
}

}  // namespace NeteaseTrackIdentity

namespace {
// How the track record names this service's songs.
[[maybe_unused]] const bool kNeteaseSongPathRule = StreamingTrackIdentities::add(
    {StreamingTrackIdentities::Rule::Reads::keySource, 1, &NeteaseTrackIdentity::isOwnValue,
     NeteaseTrackIdentity::kPackage, &NeteaseTrackIdentity::extractSongId});
}  // namespace
