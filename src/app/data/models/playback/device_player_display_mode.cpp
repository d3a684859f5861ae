/*
 * Gives each display mode its text for the device and its name for logs, and sorts modes into two
 * style groups. The two texts differ: playerAlbum is "player_album" for the device and
 * "DevicePlayerDisplayMode.playerAlbum" in logs.
 */
#include "data/models/playback/device_player_display_mode.h"

namespace DevicePlayerDisplayModes {
QString target(DevicePlayerDisplayMode mode) {
    // Has no default branch, so compilers can warn when a new mode isn't handled.
    switch (mode) {
    case DevicePlayerDisplayMode::player: return QStringLiteral("player");
    case DevicePlayerDisplayMode::playerAlbum: return QStringLiteral("player_album");
    case DevicePlayerDisplayMode::playerVinyl: return QStringLiteral("player_vinyl");
    case DevicePlayerDisplayMode::playerEncyclopedia: return QStringLiteral("player_encyclopedia");
    case DevicePlayerDisplayMode::lyrics: return QStringLiteral("lyrics");
    case DevicePlayerDisplayMode::artLyrics: return QStringLiteral("art_lyrics");
    case DevicePlayerDisplayMode::artLyricsFloating: return QStringLiteral("art_lyrics_floating");
    case DevicePlayerDisplayMode::artLyricsSpatial: return QStringLiteral("art_lyrics_spatial");
    case DevicePlayerDisplayMode::spectrum: return QStringLiteral("spectrum");
    case DevicePlayerDisplayMode::vuMeter: return QStringLiteral("vu_meter");
    }
    // Reached only by a number outside the enum, cast to it.
    return QStringLiteral("player");
}

// The plain player page does not count as a style.
bool isPlayerStyle(DevicePlayerDisplayMode mode) {
    return mode == DevicePlayerDisplayMode::playerAlbum || mode == DevicePlayerDisplayMode::playerVinyl ||
           mode == DevicePlayerDisplayMode::playerEncyclopedia;
}

// The plain lyrics page is not included.
bool isArtLyrics(DevicePlayerDisplayMode mode) {
    return mode == DevicePlayerDisplayMode::artLyrics || mode == DevicePlayerDisplayMode::artLyricsFloating ||
           mode == DevicePlayerDisplayMode::artLyricsSpatial;
}
}  // namespace DevicePlayerDisplayModes

QString textOf(DevicePlayerDisplayMode mode) {
    // Indexed by the enum's value, so a mode added or moved there must be added or moved here:
    // vuMeter is 9 and picks the last name.
    static const char* const names[] = {"player",           "playerAlbum",       "playerVinyl", "playerEncyclopedia",
                                        "lyrics",           "artLyrics",         "artLyricsFloating",
                                        "artLyricsSpatial", "spectrum",          "vuMeter"};
    return QStringLiteral("DevicePlayerDisplayMode.") + QLatin1String(names[static_cast<int>(mode)]);
}
