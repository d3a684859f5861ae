/*
 * Gives the shared playback code its answers about this service's songs: who owns a track, which
 * song a path or row names, and whether a queue entry is the one being played. Most methods pass
 * on to the track identity rules. The favourite and karaoke lookups share qqIdentity and differ in
 * which sources they try and in what order.
 */
#include "features/qq_music/domain/qq_music_playback_hooks.h"
#include "data/models/playback/current_playlist_item.h"
#include "data/models/playback/now_playing_snapshot.h"
#include "features/qq_music/domain/qq_music_row_record.h"
#include "features/qq_music/domain/qq_music_track_identity.h"

bool QqMusicPlaybackHooks::isOwnValue(const Text& value) const { return QqMusicTrackIdentity::isOwnValue(value); }
bool QqMusicPlaybackHooks::ownsTrack(const ThirdPartyMusicInfo& track) const { return QqMusicTrackIdentity::ownsTrack(track); }
QqMusicPlaybackHooks::Text QqMusicPlaybackHooks::songId(const ThirdPartyMusicInfo& track) const {
    return QqMusicTrackIdentity::songIdentity(track);
}

QStringList QqMusicPlaybackHooks::songKeys(const ThirdPartyMusicInfo& track) const {
    return QqMusicTrackIdentity::songKeys(track);
}

QStringList QqMusicPlaybackHooks::rowSongKeys(const QVariant& record) const {
    // Blank ids become none here, so itemKeys is never handed an empty text as if it were an id.
    const auto text = [](const QString& raw) -> Text {
        const QString value = raw.trimmed();
        return value.isEmpty() ? std::nullopt : Text(value);
    };
    // Every QQ Music row carries the typed record; anything else names no song.
    if (record.metaType() != QMetaType::fromType<QqMusicRowRecord>()) return {};
    const auto song = record.value<QqMusicRowRecord>();
    return QqMusicTrackIdentity::itemKeys(text(song.songId), text(song.songMid));
}

namespace {
// Reads a reference in two steps: first as a song identity, then as a media id from which an
// identity is built. The result is trimmed and never blank, which lets callers use a plain test to
// move on to their next source.
QqMusicPlaybackHooks::Text qqIdentity(const QqMusicPlaybackHooks::Text& reference) {
    auto id = QqMusicTrackIdentity::normalizeSongIdentity(reference);
    // A frame that named the song by its media id alone has the path "qqmusic:song:" + that id.
    if (!id) id = QqMusicTrackIdentity::buildSongIdentity(std::nullopt, QqMusicTrackIdentity::extractMediaId(reference));
    if (!id || id->trimmed().isEmpty()) return std::nullopt;
    return id->trimmed();
}
}  // namespace

QqMusicPlaybackHooks::Text QqMusicPlaybackHooks::favoriteSongId(const QString& songPath,
                                                                const QString& mediaIdentity) const {
    // The path wins whenever it yields an identity; mediaIdentity is read only when it does not.
    if (auto id = qqIdentity(songPath.trimmed())) return id;
    return qqIdentity(mediaIdentity);
}

QqMusicPlaybackHooks::Text QqMusicPlaybackHooks::karaokeSongId(const std::optional<ThirdPartyMusicInfo>& track,
                                                               const QString& songPath) const {
    // The track's own path is used only if the track belongs to this service. A foreign track, or
    // an own one whose path yields nothing, falls through to songPath.
    if (track && ownsTrack(*track))
        if (auto id = qqIdentity(track->songPath)) return id;
    return qqIdentity(songPath);
}

// --- now-playing sample ---
bool QqMusicPlaybackHooks::isSampleEntry(const NowPlayingSnapshot& sample, const CurrentPlaylistItem& entry) const {
    // Both sides must name this service before any path is compared; letter case is ignored on
    // both.
    if (sample.packageName.toLower() != package() || entry.sourcePlatform.trimmed().toLower() != package()) return false;
    const QString path = entry.musicPath.trimmed();
    // The empty check has to come first, because an empty entry path would equal an empty media id
    // or song path in the sample. Matching either one of the two is enough.
    if (path.isEmpty() || (path != sample.mediaId.trimmed() && path != sample.songPath.trimmed())) return false;
    // A shared path is not sufficient alone: the sample must also agree with the entry.
    return sample.agreesWithEntry(entry, true);
}

// --- play queue ---
QqMusicPlaybackHooks::Text QqMusicPlaybackHooks::queueEntrySongId(const QString& value) const {
    if (value.isEmpty()) return std::nullopt;
    return QqMusicTrackIdentity::extractMediaId(value);
}

// --- policies ---
bool QqMusicPlaybackHooks::isManagedSourceName(const QString& value) const {
    // Names are compared whole and case-sensitively, so "QQ_Music" is not accepted.
    for (const char* name : {"com.vessany.qqmusic", "qq_music"})
        if (value == QLatin1String(name)) return true;
    return false;
}

bool QqMusicPlaybackHooks::isManagedSongPath(const QString& path) const {
    // The bare name counts only as the whole path. Longer paths need the colon after it, so a name
    // that merely begins the same way is not taken as managed.
    if (path == QLatin1String("external_com.vessany.qqmusic")) return true;
    for (const char* prefix : {"external_com.vessany.qqmusic:", "qqmusic:song:", "qqmusic://song/"})
        if (path.startsWith(QLatin1String(prefix))) return true;
    return false;
}

QqMusicPlaybackHooks::Text QqMusicPlaybackHooks::songIdInValue(const QString& value) const {
    // Returns the normalised song identity, unlike queueEntrySongId, which returns the extracted
    // media id.
    return QqMusicTrackIdentity::normalizeSongIdentity(value);
}
