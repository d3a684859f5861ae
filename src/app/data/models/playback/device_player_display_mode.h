#pragma once
#include "app_export.h"
#include <QString>

// The page the player's own screen shows.
enum class DevicePlayerDisplayMode {
    player,
    playerAlbum,
    playerVinyl,
    playerEncyclopedia,
    lyrics,
    artLyrics,
    artLyricsFloating,
    artLyricsSpatial,
    spectrum,
    vuMeter,
};

namespace DevicePlayerDisplayModes {
// The target text the device takes ("player_album", "vu_meter", ...).
APP_EXPORT QString target(DevicePlayerDisplayMode mode);
APP_EXPORT bool isPlayerStyle(DevicePlayerDisplayMode mode);
APP_EXPORT bool isArtLyrics(DevicePlayerDisplayMode mode);
}  // namespace DevicePlayerDisplayModes
// "DevicePlayerDisplayMode." + the value's name, for log lines.
APP_EXPORT QString textOf(DevicePlayerDisplayMode mode);
