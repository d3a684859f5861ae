#include "features/qq_music/domain/qq_music_playback_hooks.h"
#include "features/qq_music/domain/qq_music_track_identity.h"

bool QqMusicPlaybackHooks::isOwnValue(const Text& value) const { return QqMusicTrackIdentity::isOwnValue(value); }
bool QqMusicPlaybackHooks::ownsTrack(const ThirdPartyMusicInfo& track) const { return QqMusicTrackIdentity::ownsTrack(track); }
QqMusicPlaybackHooks::Text QqMusicPlaybackHooks::songId(const ThirdPartyMusicInfo& track) const {
    return QqMusicTrackIdentity::songIdentity(track);
}
