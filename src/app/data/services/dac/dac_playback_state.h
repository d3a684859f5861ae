#pragma once
#include "app_export.h"
#include "data/services/dac/dac_audio_format_info.h"
#include "data/services/dac/dac_device_identity.h"
#include "data/services/dac/dac_output_port.h"
#include <QString>
#include <optional>

// What the connected DAC is playing and how it is set: every DAC surface
// reads this one value; a change replaces it whole.
struct APP_EXPORT DacPlaybackState {
    std::optional<QString> title, text, artist, album, description, artworkUrl, providerName;
    std::optional<qint64> playStatus;  // 2 and 4 are playing
    std::optional<qint64> caps;        // 4 next, 8 previous, 256 seek
    std::optional<qint64> positionMs, durationMs;
    std::optional<int> volumeRaw;  // 0 loudest … 600 silent
    bool muted = false;
    std::optional<qint64> sourceId;
    std::optional<QString> sourceLabel;
    std::optional<DacDeviceIdentity> identity;
    std::optional<DacAudioFormatInfo> audioInfo;
    std::optional<DacOutputPort> outputPort;
    bool operator==(const DacPlaybackState&) const = default;

    static constexpr qint64 kCapNext = 4, kCapPrevious = 8, kCapSeek = 256;

    std::optional<QString> displayTitle() const;
    std::optional<QString> displayArtist() const;
    bool hasMedia() const;
    bool isPlaying() const { return playStatus == 2 || playStatus == 4; }
    bool can(qint64 cap) const { return (caps.value_or(0) & cap) != 0; }
    double progress() const;
    // 1 the loudest; one half while the DAC has reported no volume.
    double volumePercent() const;
    QString volumeDbLabel() const;
    // -raw/10 with one decimal only when needed: 300 → "-30 dB", 255 → "-25.5 dB".
    static QString dbLabel(int raw);
    // "netRemote.play.info.duration": from 20000 milliseconds, from 1 to 19999 seconds.
    static qint64 durationFromNode(qint64 value);
    // Whether `b` still shows the item of `a`: the same title, and the same
    // artist unless either has none (compared trimmed, lower-cased).
    static bool isSamePlaybackItem(const DacPlaybackState& a, const DacPlaybackState& b);
    // Track texts, artwork, position and duration cleared; the format kept but marked stale.
    DacPlaybackState withoutTrack() const;
};
