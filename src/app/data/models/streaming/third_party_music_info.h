#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// The track a streaming app (or the device's own player) is playing, from the
// flat metadata objects of WebSocket messages and the current-song reply.
// Which service a track is and which song it names is the services' own say
// (`StreamingPlaybackHooks`); the per-service methods below forward to it.
struct APP_EXPORT ThirdPartyMusicInfo {
    using Text = std::optional<QString>;
    using Int = std::optional<qint64>;

    Text title;
    Text artist;
    Text album;
    Text albumArtist;
    Text composer;
    Text genre;
    Int durationMs;
    Text artworkUrl;
    Text artworkThumbnailUrl;
    Text source;
    Text metadataKeySource;
    Text format;  // lower-cased
    std::optional<double> sampleRateKhz;
    Int channels;
    Int bitDepth;
    Int bitRateKbps;
    Text qualityLabel;
    std::optional<bool> collect;
    Text songPath;
    Int trackId;
    Int startOffset;
    Int endOffset;
    std::optional<bool> isAudition;
    std::optional<bool> auditionFinal;
    Int trialBeginMs;
    Int trialEndMs;

    // Accepts any object; never fails.
    static ThirdPartyMusicInfo fromJson(const QJsonObject& json);

    struct Changes {
        Text album, artist;
        std::optional<bool> collect;
        Int durationMs;
        Text metadataKeySource, source, title;
        Int trackId;
    };
    ThirdPartyMusicInfo copyWith(const Changes& c) const;

    Text actualSource() const;
    bool hasDisplayableInfo() const;
    // Kept until its last caller moves to the hooks.
    bool isAppleMusic() const;
    bool isKugouHifi() const;
    bool isCloudMusic() const;
    bool isQqMusic() const;
    Text appleMusicSongId() const;
    Text kugouHifiSongId() const;
    Text cloudMusicSongId() const;
    Text qqMusicSongIdentity() const;
    bool isKugouAudition() const;

    // Kept until its last caller moves to the hooks.
    // The track's QQ Music identity matches the song's mid identity or its
    // numeric-id identity (a track named by mid never matches by numeric id).
    bool matchesQqMusicSong(const Text& songId, const Text& songMid) const;
    // "external_" + app + ":" + the service's song id: how the device names
    // the streaming track; none without a song id.
    Text cloudMusicRemoteSourceId() const;
    Text kugouHifiRemoteSourceId() const;
    Text appleMusicRemoteSourceId() const;
    // The app identifier alone, when the track belongs to that service.
    Text cloudMusicSourcePlatform() const;
    Text kugouHifiSourcePlatform() const;
    Text appleMusicSourcePlatform() const;
    // "mm:ss" with minutes not wrapped at 60; none without a positive duration.
    Text formattedDuration() const;
    // "24bit 1411kbps 96kHz 2ch", skipping absent or non-positive parts.
    QString formattedAudioInfo() const;

    // Kept until its last caller moves to the hooks.
    // Service rules, pure functions of their text.
    static bool isAppleMusicValue(const Text& value);
    static bool isKugouHifiValue(const Text& value);
    static bool isCloudMusicValue(const Text& value);
    static bool isQqMusicValue(const Text& value);
    static bool hasAppleMusicProviderPath(const Text& path);
    static bool hasKugouHifiProviderPath(const Text& path);
    static Text extractAppleMusicSongId(const Text& reference);
    static Text extractKugouHifiSongId(const Text& reference);
    static Text extractCloudMusicSongId(const Text& reference);
    static Text extractQqMusicMediaId(const Text& reference);
    // "qqmusic:song:mid:<mid>" or "qqmusic:song:id:<n>", or none.
    static Text normalizeQqMusicSongIdentity(const Text& reference);
    // The canonical identity of a QQ Music song: by mid when the mid is valid,
    // else by a numeric id of at least 1, else none.
    static Text buildQqMusicSongIdentity(const Text& songId = std::nullopt, const Text& songMid = std::nullopt);
    static Text buildCloudMusicRemoteSourceId(const Text& songId);

    // Equal when all fields match, except genre and offsets (ignored) and the
    // artwork URLs (compared without their query).
    bool operator==(const ThirdPartyMusicInfo& other) const;
};

APP_EXPORT size_t qHash(const ThirdPartyMusicInfo& info, size_t seed = 0);
