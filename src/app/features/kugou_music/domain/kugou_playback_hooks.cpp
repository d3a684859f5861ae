#include "features/kugou_music/domain/kugou_playback_hooks.h"

bool KugouPlaybackHooks::isOwnValue(const Text& value) const { return ThirdPartyMusicInfo::isKugouHifiValue(value); }
bool KugouPlaybackHooks::ownsTrack(const ThirdPartyMusicInfo& track) const { return track.isKugouHifi(); }
KugouPlaybackHooks::Text KugouPlaybackHooks::songId(const ThirdPartyMusicInfo& track) const { return track.kugouHifiSongId(); }
