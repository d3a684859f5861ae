#pragma once
#include "app_export.h"
#include "data/models/streaming/third_party_music_info.h"

// How a track is recognised as Kugou HiFi's and which song it is.
namespace KugouTrackIdentity {
using Text = std::optional<QString>;
inline constexpr auto kPackage = "com.vessany.kugouhifi";
inline constexpr auto kPathPrefix = "external_com.vessany.kugouhifi:";

APP_EXPORT bool isOwnValue(const Text& value);
APP_EXPORT bool hasProviderPath(const Text& path);
APP_EXPORT Text extractSongId(const Text& reference);
APP_EXPORT bool ownsTrack(const ThirdPartyMusicInfo& track);
APP_EXPORT Text songId(const ThirdPartyMusicInfo& track);
// The track plays Kugou's preview window.
APP_EXPORT bool isAudition(const ThirdPartyMusicInfo& track);
}  // namespace KugouTrackIdentity
