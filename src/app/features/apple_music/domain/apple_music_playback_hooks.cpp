#include "features/apple_music/domain/apple_music_playback_hooks.h"

bool AppleMusicPlaybackHooks::isOwnValue(const Text& value) const { return ThirdPartyMusicInfo::isAppleMusicValue(value); }
bool AppleMusicPlaybackHooks::ownsTrack(const ThirdPartyMusicInfo& track) const { return track.isAppleMusic(); }
AppleMusicPlaybackHooks::Text AppleMusicPlaybackHooks::songId(const ThirdPartyMusicInfo& track) const { return track.appleMusicSongId(); }
