#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// The track a streaming app (or the device's own player) is playing, from the
// flat metadata objects of WebSocket messages and the current-song reply.
// Which service a track is and which song it names is the services' own say
// (`StreamingPlaybackHooks` and each service's track identity).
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
    // "mm:ss" with minutes not wrapped at 60; none without a positive duration.
    Text formattedDuration() const;
    // "24bit 1411kbps 96kHz 2ch", skipping absent or non-positive parts.
    QString formattedAudioInfo() const;

    // Equal when all fields match, except genre and offsets (ignored) and the
    // artwork URLs (compared without their query).
    bool operator==(const ThirdPartyMusicInfo& other) const;
};

APP_EXPORT size_t qHash(const ThirdPartyMusicInfo& info, size_t seed = 0);
