#pragma once
#include "app_export.h"
#include "data/models/streaming/third_party_music_info.h"

// How a track is recognised as NetEase Cloud Music's and which song it is.
namespace NeteaseTrackIdentity {
using Text = std::optional<QString>;
inline constexpr auto kPackage = "com.vessany.vsncloudmusic";

APP_EXPORT bool isOwnValue(const Text& value);
APP_EXPORT Text extractSongId(const Text& reference);
APP_EXPORT bool ownsTrack(const ThirdPartyMusicInfo& track);
APP_EXPORT Text songId(const ThirdPartyMusicInfo& track);
// How the player names a song of this service by its id (trimmed).
APP_EXPORT Text buildRemoteSourceId(const Text& songId);
}  // namespace NeteaseTrackIdentity
