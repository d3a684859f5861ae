#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QStringList>
#include <optional>

// The "audio" section of the settings reply. Playback and volume behaviour of the player.
// Fields stay mutable: the settings state writes changed values back into them.
struct APP_EXPORT DeviceAudioSettings {
    std::optional<bool> mqaUnfoldSupported;  // "mqa_unfold_supported"
    std::optional<bool> mqaUnfoldEnabled;  // "mqa_unfold_enabled"
    bool jump = false;  // "jump"
    bool remember = false;  // "remember"
    std::optional<qint64> balance;  // "balance"
    std::optional<bool> addSingleSongToList;  // "add_single_song_to_list"
    std::optional<QString> decoderNumFilterMode;  // "decoder_num_filter_mode"
    std::optional<bool> jumpWithPlay;  // "jump_with_play"
    std::optional<QString> playListMaxNum;  // "play_list_max_num"
    std::optional<bool> digitalSignalOutputVolumeControl;  // "digital_signal_output_volume_control"
    std::optional<qint64> volumeShowMode;  // "volume_show_mode"
    std::optional<QString> vuMeterAlgorithm;  // "vu_meter_algorithm"
    std::optional<bool> volumeReset;  // "volume_reset"
    std::optional<QString> decoderVolume;  // "decoder_volume"
    std::optional<QString> volumeFadeInOutTime;  // "volume_fade_in_out_time"
    std::optional<QString> maxVolumeLimit;  // "max_volume_limit"

    // Strict per key kind; none with the format error when a rule fails.
    static std::optional<DeviceAudioSettings> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    // Every key; QJsonObject writes them sorted (no reader depends on the order).
    QJsonObject toJson() const;
    // The section filled with the defaults used when the reply lacks it.
    static DeviceAudioSettings empty();
    // Only true, the integer 1 and the text "1"/"true" are true; other values false; null none.
    static std::optional<bool> digitalVolumeControlFromJson(const QJsonValue& v);
    // "volume_show_mode", else its alias "volume_display_mode".
    static std::optional<qint64> readVolumeShowMode(const QJsonObject& json);
    bool operator==(const DeviceAudioSettings&) const = default;
};
