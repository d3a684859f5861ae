#pragma once
#include "app_export.h"
#include "data/models/device/audio_processing_state.h"
#include "data/models/library/music_model.h"
#include "data/models/playback/mqa_playback_status.h"
#include "data/models/streaming/third_party_music_info.h"
#include <QString>
#include <optional>

class StreamingPlaybackHookSet;
class StreamingPlaybackHooks;
#include <variant>

// The format word and parameter badges under the player's title. Chinese
// words come back as written; the caller shows them through the UI text gate.
class APP_EXPORT AudioQualityLabelPolicy {
public:
    using Track = std::variant<MusicModel, ThirdPartyMusicInfo>;

    // What the playback state says about the current playback and the output.
    struct Playback {
        bool isAirPlaySource = false;
        bool isLocalSource = true;
        bool httpNowPlayingV2Enabled = false;
        bool hasActivePlayback = false;
        std::optional<qint64> nowPlayingSourceBitDepth;
        QString activePlaybackPackageName;
        QString controlMetadataKeySource;
        std::optional<ThirdPartyMusicInfo> thirdPartyMusicInfo;
        int outputSampleRate = 0;  // Hz
        int outputChannels = 0;
        int outputBitDepth = 0;
        QString outputFormat;  // upper case
        std::optional<AudioProcessingState> audioProcessing;
        std::optional<MqaPlaybackStatus> mqaStatus;
    };

    // The device's output route and DSD settings.
    struct DeviceAudio {
        QString currentAudioOutput;
        std::optional<QString> dsdOutputMode;  // "0" native, "1" D2P, "2" DoP
        std::optional<bool> digitalFixedVolumeEnabled;
        // The settings' digital output volume control; none while not given.
        std::optional<std::optional<bool>> digitalSignalOutputVolumeControl;
    };

    static std::optional<double> sampleRateKhz(const Track& track);
    // "DSD64" … "DSD512" for the DSD rates; any other rate "DSD64" only with a DSD format hint.
    static std::optional<QString> dsdFormatString(std::optional<double> khz, const std::optional<QString>& hint);
    static std::optional<QString> sampleRateQualityWordForKhz(std::optional<double> khz);
    static std::optional<QString> sampleRateQualityWord(const Track& track);
    // The services' hooks say whose song it is and whether its word is its sample rate's.
    static bool shouldUseSampleRateQualityBadge(const StreamingPlaybackHookSet& hooks, const MusicModel& track,
                                                const Playback& playback);
    static bool isNonDisplayableThirdPartyFormat(const QString& text);
    // The shown word of a format the player names; the services' hooks say which words name them.
    static std::optional<QString> thirdPartyFormatDisplayName(const StreamingPlaybackHookSet& hooks, const QString& text);
    static std::optional<QString> thirdPartyContainerFormatDisplayName(const std::optional<QString>& text);
    static std::optional<QString> currentMusicFormatLabel(const StreamingPlaybackHookSet& hooks, const MusicModel& track,
                                                          const DeviceAudio& device, const Playback& playback);
    // Gold for 44.1 kHz or more.
    static bool usesGoldQualityStyle(const Track& track);
    static bool isMqaActive(const std::optional<MqaPlaybackStatus>& status);
    static bool isLimitedDigitalDsdOutput(const QString& route);
    static std::optional<int> effectiveDsdOutputMode(const DeviceAudio& device);
    static std::optional<double> dsdDigitalOutputSampleRateKhz(const Track& track, const DeviceAudio& device);
    static std::optional<QString> dsdDigitalOutputText(const Track& track, const DeviceAudio& device);
    static QString formatOutputSampleRate(qint64 hz);
    static std::optional<qint64> displayedSourceBitDepth(const Track& track, const Playback& playback);
    static QString audioInfoText(const Track& track, const Playback& playback);
    static QString hardwareOutputAudioInfoText(const Playback& playback, const Track& track);
    // The parameter badges' text, blank-separated.
    static QString outputAwareAudioInfoText(const Track& track, const DeviceAudio& device, const Playback& playback);
    // "SDM", or "SRC " + factor + "×".
    static QString upsamplingBadgeLabel(const AudioProcessingState& state);
    // The badge text split at blanks.
    static QStringList parameterBadges(const QString& text);
    // Whether the playback is the service's app on the player.
    static bool isCurrentServicePlayback(const StreamingPlaybackHookSet& hooks, const StreamingPlaybackHooks& service,
                                         const Playback& playback, const MusicModel& track);
    // The package of the service whose app the track names; "" when none.
    static QString musicModelSource(const StreamingPlaybackHookSet& hooks, const MusicModel& track);
    static bool looksLikeRemoteAudioUrl(const QString& text);
    static bool looksLikeLocalAudioFilePath(const QString& text);
};
