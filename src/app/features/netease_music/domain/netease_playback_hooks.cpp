/*
 * Tells the playback rules whether a track, path, name or queue entry belongs to this service, and
 * which song id it carries. Finding an id inside a value is left to NeteaseTrackIdentity, so list
 * matching, lyrics and songIdInValue read ids by the same rule. The name checks compare with
 * literal lists, case included; those for the source name and song path repeat package() as text,
 * so they have to change together with it.
 */
#include "features/netease_music/domain/netease_playback_hooks.h"
#include "features/netease_music/domain/netease_track_identity.h"
#include "data/models/library/music_model.h"
#include "domain/streaming/streaming_song_reference.h"
#include "domain/playback/streaming_song_ids.h"

bool NeteasePlaybackHooks::isOwnValue(const Text& value) const { return NeteaseTrackIdentity::isOwnValue(value); }
bool NeteasePlaybackHooks::ownsTrack(const ThirdPartyMusicInfo& track) const { return NeteaseTrackIdentity::ownsTrack(track); }
NeteasePlaybackHooks::Text NeteasePlaybackHooks::songId(const ThirdPartyMusicInfo& track) const {
    return NeteaseTrackIdentity::songId(track);
}

NeteasePlaybackHooks::Text NeteasePlaybackHooks::controlSongPath(const ThirdPartyMusicInfo& track) const {
    return StreamingSongReference::remoteSourceId(package(), NeteaseTrackIdentity::songId(track));
}

std::optional<bool> NeteasePlaybackHooks::matchesListTrack(const ThirdPartyMusicInfo& playing,
                                                           const MusicModel& track) const {
    const QString songId = NeteaseTrackIdentity::songId(playing).value_or(QString()).trimmed();
    // None means the playing track gave no id to compare; false means it had one and no field of
    // the list track held it.
    if (songId.isEmpty()) return std::nullopt;
    // The id may sit in any of these fields; a numeric track id is tried as decimal text, 42 as
    // "42".
    const QList<Text> candidates{track.sourceId, track.musicId, track.path,
                                 track.trackId ? Text(QString::number(*track.trackId)) : std::nullopt,
                                 track.platformUrl};
    for (const Text& c : candidates)
        if (NeteaseTrackIdentity::extractSongId(c) == songId) return true;
    return false;
}

NeteasePlaybackHooks::Text NeteasePlaybackHooks::favoriteSongId(const QString& songPath, const QString&) const {
    const QString path = songPath.trimmed();
    // A blank path ends here, before the shared lookup; the second argument plays no part.
    return path.isEmpty() ? std::nullopt : StreamingSongIds::inValue(*this, path);
}

NeteasePlaybackHooks::Text NeteasePlaybackHooks::lyricSongIdFromPath(const QString& path) const {
    const Text id = NeteaseTrackIdentity::extractSongId(path);
    if (!id || id->trimmed().isEmpty()) return std::nullopt;
    return id->trimmed();
}

// --- play queue ---
bool NeteasePlaybackHooks::playsQueueEntry(const QueueEntry& entry) const {
    // Without the service's name on the entry, both other signs are needed: this app's package and
    // the entry's own song id.
    return entry.namesService || (entry.appTrackPackage == package() && entry.hasOwnSongId);
}

// --- policies ---
bool NeteasePlaybackHooks::isManagedSourceName(const QString& value) const {
    for (const char* name : {"com.vessany.vsncloudmusic"})
        if (value == QLatin1String(name)) return true;
    return false;
}

bool NeteasePlaybackHooks::isManagedSongPath(const QString& path) const {
    // Only the prefix is tested, so nothing after the colon is checked. The header's
    // packageOfTrackPath, namesProviderSong and isSourceAppValue rest on this answer.
    for (const char* prefix : {"external_com.vessany.vsncloudmusic:"})
        if (path.startsWith(QLatin1String(prefix))) return true;
    return false;
}

NeteasePlaybackHooks::Text NeteasePlaybackHooks::songIdInValue(const QString& value) const {
    return NeteaseTrackIdentity::extractSongId(value);
}

bool NeteasePlaybackHooks::isSkipSourceAlias(const QString& value) const {
    // A name added here also becomes a playlist source alias and a source app value, since both
    // checks call this one.
    for (const char* name : {"com.netease.cloudmusic.iot"})
        if (value == QLatin1String(name)) return true;
    return false;
}

bool NeteasePlaybackHooks::isPlaylistSourceAlias(const QString& value) const {
    return value == QLatin1String("netease") || isSkipSourceAlias(value);
}

bool NeteasePlaybackHooks::isOwnQualityLevel(const QString& word) const {
    // The word is compared as it comes, hence the two spellings: "hi_res" passes, "Hi_Res" does
    // not.
    for (const char* level : {"standard", "exhigh", "lossless", "hires", "hi_res", "hires2", "hi_res2", "jyeffect"})
        if (word == QLatin1String(level)) return true;
    return false;
}

bool NeteasePlaybackHooks::isServiceWord(const QString& word) const {
    for (const char* name : {"netease", "cloud_music"})
        if (word == QLatin1String(name)) return true;
    return false;
}
