#include "features/apple_music/domain/apple_music_playback_hooks.h"
#include "domain/playback/streaming_song_ids.h"

bool AppleMusicPlaybackHooks::isOwnValue(const Text& value) const { return ThirdPartyMusicInfo::isAppleMusicValue(value); }
bool AppleMusicPlaybackHooks::ownsTrack(const ThirdPartyMusicInfo& track) const { return track.isAppleMusic(); }
AppleMusicPlaybackHooks::Text AppleMusicPlaybackHooks::songId(const ThirdPartyMusicInfo& track) const { return track.appleMusicSongId(); }

AppleMusicPlaybackHooks::Text AppleMusicPlaybackHooks::favoriteSongId(const QString& songPath, const QString&) const {
    const QString path = songPath.trimmed();
    return path.isEmpty() ? std::nullopt : StreamingSongIds::bySource(package(), path);
}

QString AppleMusicPlaybackHooks::favoriteSongPath(const QString& songId) const {
    return QStringLiteral("applemusic:song:") + songId;
}
