#pragma once
#include "app_export.h"
#include "data/models/streaming/third_party_music_info.h"
#include <QString>
#include <optional>

class StreamingPlaybackHookSet;

// Which side to keep, field by field, when a newer description of the same
// app track meets the current one: a sparse or placeholder-laden update must
// not wipe a known cover, format, quality label or sample rate.
class APP_EXPORT AppTrackPreference {
public:
    using Text = std::optional<QString>;

    // A cover only the device itself could resolve; never loaded by the app.
    static bool isUnreachableExternalCoverArtwork(const Text& url);
    static bool hasUsableArtwork(const Text& url);
    static Text mergeArtworkField(const Text& incoming, const Text& previous, bool preserveArtwork = true);

    static bool isPlaceholderAudioFormat(const Text& format);
    // Whether the path names a streaming service's own song (`hooks` say whose).
    static bool hasProviderSongPath(const Text& songPath, const StreamingPlaybackHookSet& hooks);
    static bool hasReliableAudioMetadata(const ThirdPartyMusicInfo& info, const StreamingPlaybackHookSet& hooks);
    static Text preferAudioFormat(const ThirdPartyMusicInfo& incoming, const std::optional<ThirdPartyMusicInfo>& previous);
    static Text preferQualityLabel(const ThirdPartyMusicInfo& incoming, const std::optional<ThirdPartyMusicInfo>& previous);
    static std::optional<double> preferSampleRateKhz(const ThirdPartyMusicInfo& incoming,
                                                     const std::optional<ThirdPartyMusicInfo>& previous,
                                                     const StreamingPlaybackHookSet& hooks);
};
