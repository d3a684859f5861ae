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
    return path.isEmpty() ? std::nullopt : StreamingSongIds::bySource(package(), path);
}

QString AppleMusicPlaybackHooks::favoriteSongPath(const QString& songId) const {
    return QStringLiteral("applemusic:song:") + songId;
}
