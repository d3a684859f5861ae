#pragma once
#include "app_export.h"
#include "data/models/streaming/third_party_music_info.h"

// How a track is recognised as Apple Music's and which song it is.
namespace AppleMusicTrackIdentity {
using Text = std::optional<QString>;
inline constexpr auto kPackage = "com.vessany.vsnapplemusic";

APP_EXPORT bool isOwnValue(const Text& value);
APP_EXPORT bool hasProviderPath(const Text& path);
APP_EXPORT Text extractSongId(const Text& reference);
APP_EXPORT bool ownsTrack(const ThirdPartyMusicInfo& track);
APP_EXPORT Text songId(const ThirdPartyMusicInfo& track);
}  // namespace AppleMusicTrackIdentity
