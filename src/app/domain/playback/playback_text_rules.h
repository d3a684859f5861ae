#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

// The text and package rules the playback state compares tracks and sources
// by. Pure functions; packages are compared trimmed and lower-cased.
class APP_EXPORT PlaybackTextRules {
public:
    using Text = std::optional<QString>;

    static constexpr auto kLocalPlayerPackage = "com.vessany.vsnplayer";
    static constexpr auto kAudioEnginePackage = "com.vessany.audioengine";
    static constexpr auto kCdPlayerPackage = "com.vessany.vsncd";
    static constexpr auto kKugouHifiPackage = "com.vessany.kugouhifi";
    static constexpr auto kCloudMusicPackage = "com.vessany.vsncloudmusic";
    static constexpr auto kAppleMusicPackage = "com.vessany.vsnapplemusic";
    static constexpr auto kKugouHifiPathPrefix = "external_com.vessany.kugouhifi:";
    static constexpr auto kUnknownArtist = "未知艺术家";
    static constexpr auto kUnknownSong = "未知歌曲";

    static bool isBlank(const Text& text);
    static Text trimmedOrNone(const Text& text);
    // Both present and equal after trimming and lower-casing.
    static bool equalsIgnoringCase(const Text& a, const Text& b);
    static QString identifierPart(const Text& text);
    // "B / A" and "a&b" both give "a|b".
    static QString normalizeArtistList(const Text& artist);
    static bool artistsMatchLoosely(const Text& a, const Text& b);
    static bool isUnknownArtistLabel(const QString& artist);

    static bool isLocalPlaybackPackage(const Text& package);
    static bool isInternalPlaybackPackage(const Text& package);
    // A streaming app's package: dotted lower-case name, not one of the device's own players.
    static bool isAppPackage(const Text& package);
    static QString canonicalControlPackage(const QString& package);
    static bool isExplicitNonLocalSource(const Text& sourcePlatform);

    static QString stripTrackSuffix(const QString& path);
    static QString comparablePlaybackPath(const QString& path);
    static bool hasConcreteLocalPath(const QString& path);
    static Text localFileIdentityPath(const QString& path);

    // Minutes (not wrapped at 60) and seconds, both at least two digits.
    static QString formatTime(double seconds);
};
