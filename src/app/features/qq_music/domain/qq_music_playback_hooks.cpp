#include "features/qq_music/domain/qq_music_playback_hooks.h"

bool QqMusicPlaybackHooks::isOwnValue(const Text& value) const { return ThirdPartyMusicInfo::isQqMusicValue(value); }
bool QqMusicPlaybackHooks::ownsTrack(const ThirdPartyMusicInfo& track) const { return track.isQqMusic(); }
QqMusicPlaybackHooks::Text QqMusicPlaybackHooks::songId(const ThirdPartyMusicInfo& track) const { return track.qqMusicSongIdentity(); }
