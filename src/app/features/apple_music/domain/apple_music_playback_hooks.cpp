#include "features/apple_music/domain/apple_music_playback_hooks.h"
#include "features/apple_music/domain/apple_music_track_identity.h"
#include "domain/streaming/streaming_song_reference.h"
#include "domain/playback/streaming_song_ids.h"

bool AppleMusicPlaybackHooks::isOwnValue(const Text& value) const { return AppleMusicTrackIdentity::isOwnValue(value); }
bool AppleMusicPlaybackHooks::ownsTrack(const ThirdPartyMusicInfo& track) const {
    return AppleMusicTrackIdentity::ownsTrack(track);
}
AppleMusicPlaybackHooks::Text AppleMusicPlaybackHooks::songId(const ThirdPartyMusicInfo& track) const {
    return AppleMusicTrackIdentity::songId(track);
}

AppleMusicPlaybackHooks::Text AppleMusicPlaybackHooks::controlSongPath(const ThirdPartyMusicInfo& track) const {
    return StreamingSongReference::remoteSourceId(package(), AppleMusicTrackIdentity::songId(track));
}

AppleMusicPlaybackHooks::Text AppleMusicPlaybackHooks::favoriteSongId(const QString& songPath, const QString&) const {
    const QString path = songPath.trimmed();
    return path.isEmpty() ? std::nullopt : StreamingSongIds::inValue(*this, path);
}

QString AppleMusicPlaybackHooks::favoriteSongPath(const QString& songId) const {
    return QStringLiteral("applemusic:song:") + songId;
}

// --- play queue ---
bool AppleMusicPlaybackHooks::playsQueueEntry(const QueueEntry& entry) const {
    return entry.namesService || entry.musicPath.trimmed().startsWith(QLatin1String("applemusic:song:"), Qt::CaseInsensitive);
}

// --- policies ---
bool AppleMusicPlaybackHooks::isManagedSourceName(const QString& value) const {
    for (const char* name : {"com.vessany.vsnapplemusic", "apple_music"})
        if (value == QLatin1String(name)) return true;
    return false;
}

bool AppleMusicPlaybackHooks::isManagedSongPath(const QString& path) const {
    for (const char* prefix : {"external_com.vessany.vsnapplemusic:", "applemusic:song:", "applemusic://song/"})
        if (path.startsWith(QLatin1String(prefix))) return true;
    return false;
}

AppleMusicPlaybackHooks::Text AppleMusicPlaybackHooks::songIdInValue(const QString& value) const {
    if (value.trimmed().isEmpty()) return std::nullopt;
    return AppleMusicTrackIdentity::extractSongId(value);
}

bool AppleMusicPlaybackHooks::isSkipSourceAlias(const QString& value) const {
    for (const char* name : {"com.apple.android.music", "com.apple.android.music.classical"})
        if (value == QLatin1String(name)) return true;
    return false;
}

bool AppleMusicPlaybackHooks::isPlaylistSourceAlias(const QString& value) const {
    return value == QLatin1String("applemusic") || isSkipSourceAlias(value);
}

bool AppleMusicPlaybackHooks::isServiceWord(const QString& word) const {
    for (const char* name : {"apple_music", "applemusic", "apple music"})
        if (word == QLatin1String(name)) return true;
    return false;
}
