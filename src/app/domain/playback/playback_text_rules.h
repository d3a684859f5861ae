#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

class StreamingPlaybackHookSet;

// The text and package rules the playback state compares tracks and sources
// by. Pure functions; packages are compared trimmed and lower-cased.
class APP_EXPORT PlaybackTextRules {
public:
    using Text = std::optional<QString>;

    static constexpr auto kLocalPlayerPackage = "com.vessany.vsnplayer";
    static constexpr auto kAudioEnginePackage = "com.vessany.audioengine";
    static constexpr auto kCdPlayerPackage = "com.vessany.vsncd";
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
    // The path without its track suffix, lower case; a path naming a service's song in that service's form.
    static QString comparablePlaybackPath(const QString& path, const StreamingPlaybackHookSet& hooks);
    static bool hasConcreteLocalPath(const QString& path);
    static Text localFileIdentityPath(const QString& path);

    // Minutes (not wrapped at 60) and seconds, both at least two digits.
    static QString formatTime(double seconds);
};
