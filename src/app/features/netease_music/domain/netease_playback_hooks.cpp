#include "features/netease_music/domain/netease_playback_hooks.h"
#include "domain/playback/streaming_song_ids.h"

bool NeteasePlaybackHooks::isOwnValue(const Text& value) const { return ThirdPartyMusicInfo::isCloudMusicValue(value); }
bool NeteasePlaybackHooks::ownsTrack(const ThirdPartyMusicInfo& track) const { return track.isCloudMusic(); }
NeteasePlaybackHooks::Text NeteasePlaybackHooks::songId(const ThirdPartyMusicInfo& track) const { return track.cloudMusicSongId(); }

NeteasePlaybackHooks::Text NeteasePlaybackHooks::favoriteSongId(const QString& songPath, const QString&) const {
    const QString path = songPath.trimmed();
    return path.isEmpty() ? std::nullopt : StreamingSongIds::bySource(package(), path);
}

NeteasePlaybackHooks::Text NeteasePlaybackHooks::lyricSongIdFromPath(const QString& path) const {
    const Text id = ThirdPartyMusicInfo::extractCloudMusicSongId(path);
    if (!id || id->trimmed().isEmpty()) return std::nullopt;
    return id->trimmed();
}
