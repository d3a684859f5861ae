/*
 * Moves the audio settings between JSON and their struct. Most keys go through a Strict reader
 * whose verdict is taken at the end, while two settings that arrive in several forms have their
 * own lenient readers. toJson writes one fixed form for each of those two.
 */
#include "data/models/device/device_audio_settings.h"
#include "core/json/json_reader.h"
#include <QJsonArray>

std::optional<DeviceAudioSettings> DeviceAudioSettings::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json, QStringLiteral("audio"));
    DeviceAudioSettings r;
    r.mqaUnfoldSupported = s.optionalFlag(QStringLiteral("mqa_unfold_supported"));
    r.mqaUnfoldEnabled = s.optionalFlag(QStringLiteral("mqa_unfold_enabled"));
    // This flag and remember are the only required keys.
    r.jump = s.requiredFlag(QStringLiteral("jump"));
    r.remember = s.requiredFlag(QStringLiteral("remember"));
    r.balance = s.optionalNumber(QStringLiteral("balance"));
    r.addSingleSongToList = s.optionalFlag(QStringLiteral("add_single_song_to_list"));
    r.decoderNumFilterMode = s.optionalText(QStringLiteral("decoder_num_filter_mode"));
    r.jumpWithPlay = s.optionalFlag(QStringLiteral("jump_with_play"));
    r.playListMaxNum = s.optionalText(QStringLiteral("play_list_max_num"));
    // Read from the raw JSON, past the Strict reader, so an odd value here cannot reject the whole
    // section.
    r.digitalSignalOutputVolumeControl = digitalVolumeControlFromJson(json.value(QLatin1String("digital_signal_output_volume_control")));
    // Takes the whole object because the mode may arrive under either of two keys; this too
    // bypasses the Strict reader.
    r.volumeShowMode = readVolumeShowMode(json);
    r.vuMeterAlgorithm = s.optionalText(QStringLiteral("vu_meter_algorithm"));
    r.volumeReset = s.optionalFlag(QStringLiteral("volume_reset"));
    r.decoderVolume = s.optionalText(QStringLiteral("decoder_volume"));
    r.volumeFadeInOutTime = s.optionalText(QStringLiteral("volume_fade_in_out_time"));
    r.maxVolumeLimit = s.optionalText(QStringLiteral("max_volume_limit"));
    return s.result(std::move(r), error);
}

// Absent values become null. The digital volume control is written as 1 or 0 instead of a JSON
// boolean, and digitalVolumeControlFromJson reads both forms back to the same value.
QJsonObject DeviceAudioSettings::toJson() const {
    return {
        {"mqa_unfold_supported", mqaUnfoldSupported ? QJsonValue(*mqaUnfoldSupported) : QJsonValue()},
        {"mqa_unfold_enabled", mqaUnfoldEnabled ? QJsonValue(*mqaUnfoldEnabled) : QJsonValue()},
        {"jump", jump},
        {"remember", remember},
        {"balance", balance ? QJsonValue(*balance) : QJsonValue()},
        {"add_single_song_to_list", addSingleSongToList ? QJsonValue(*addSingleSongToList) : QJsonValue()},
        {"decoder_num_filter_mode", decoderNumFilterMode ? QJsonValue(*decoderNumFilterMode) : QJsonValue()},
        {"jump_with_play", jumpWithPlay ? QJsonValue(*jumpWithPlay) : QJsonValue()},
        {"play_list_max_num", playListMaxNum ? QJsonValue(*playListMaxNum) : QJsonValue()},
        {"digital_signal_output_volume_control", digitalSignalOutputVolumeControl ? QJsonValue(*digitalSignalOutputVolumeControl ? 1 : 0) : QJsonValue()},
        {"volume_show_mode", volumeShowMode ? QJsonValue(*volumeShowMode) : QJsonValue()},
        {"vu_meter_algorithm", vuMeterAlgorithm ? QJsonValue(*vuMeterAlgorithm) : QJsonValue()},
        {"volume_reset", volumeReset ? QJsonValue(*volumeReset) : QJsonValue()},
        {"decoder_volume", decoderVolume ? QJsonValue(*decoderVolume) : QJsonValue()},
        {"volume_fade_in_out_time", volumeFadeInOutTime ? QJsonValue(*volumeFadeInOutTime) : QJsonValue()},
        {"max_volume_limit", maxVolumeLimit ? QJsonValue(*maxVolumeLimit) : QJsonValue()},
    };
}

DeviceAudioSettings DeviceAudioSettings::empty() {
    // Unlike the about section, nothing is filled in here: the struct's own initial values are the
    // defaults.
    DeviceAudioSettings r;
    return r;
}

std::optional<bool> DeviceAudioSettings::digitalVolumeControlFromJson(const QJsonValue& v) {
    // Only null or a missing key means not reported; all other values end as true or false.
    if (v.isNull() || v.isUndefined()) return std::nullopt;
    if (v.isBool()) return v.toBool();
    // Only 1 switches it on: 0 and 2 both give false.
    if (JsonReader::isWholeNumber(v)) return v.toDouble() == 1;
    if (v.isString()) {
        // Text is compared after trimming and lowering, so " TRUE " and "1" are true and "on" is
        // false.
        const QString s = v.toString().trimmed().toLower();
        return s == u"1" || s == u"true";
    }
    // Fractions, arrays and objects end here as false, not as absent.
    return false;
}

std::optional<qint64> DeviceAudioSettings::readVolumeShowMode(const QJsonObject& json) {
    // Both key names are accepted on reading, but toJson writes the mode only as volume_show_mode.
    const QJsonValue v =
        JsonReader::first(json, {QStringLiteral("volume_show_mode"), QStringLiteral("volume_display_mode")});
    if (JsonReader::isWholeNumber(v)) return static_cast<qint64>(v.toDouble());
    // Text holding a whole number is accepted too, so 2 and "2" give the same mode; a boolean,
    // array or object gives none.
    if (v.isString()) return JsonReader::wholeNumber(v);
    return std::nullopt;
}
