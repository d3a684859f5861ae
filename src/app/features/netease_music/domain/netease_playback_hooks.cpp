#include "features/netease_music/domain/netease_playback_hooks.h"

bool NeteasePlaybackHooks::isOwnValue(const Text& value) const { return ThirdPartyMusicInfo::isCloudMusicValue(value); }
bool NeteasePlaybackHooks::ownsTrack(const ThirdPartyMusicInfo& track) const { return track.isCloudMusic(); }
NeteasePlaybackHooks::Text NeteasePlaybackHooks::songId(const ThirdPartyMusicInfo& track) const { return track.cloudMusicSongId(); }
