#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QStringList>
#include <optional>

// The "inout" section of the settings reply. The audio input and output of the player.
// Fields stay mutable: the settings state writes changed values back into them.
struct APP_EXPORT DeviceInOutSettings {
    QString input;  // "input"
    QString output;  // "output"
    std::optional<QStringList> inputList;  // "input_list"
    std::optional<QStringList> outputList;  // "output_list"
    std::optional<bool> decoderConnect;  // "decoder_connect"
    std::optional<bool> canSettingsUsbDacOutput;  // "can_settings_usb_dac_output"
    std::optional<bool> isAudioDirect;  // "isAudioDirect"
    std::optional<bool> canAdjustVolume;  // "canAdjustVolume"
    std::optional<qint64> volumeControlMode;  // "volumeControlMode"
    std::optional<qint64> volumeLockReason;  // "volumeLockReason"
    std::optional<bool> digitalFixedVolumeEnabled;  // "digitalFixedVolumeEnabled"
    std::optional<bool> fixedVolume;  // "fixedVolume"
    std::optional<bool> analogOutput;  // "analogOutput"

    // Strict per key kind; none with the format error when a rule fails.
    static std::optional<DeviceInOutSettings> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    // Every key; QJsonObject writes them sorted (no reader depends on the order).
    QJsonObject toJson() const;
    // The section filled with the defaults used when the reply lacks it.
    static DeviceInOutSettings empty();
    // Tolerant conversions: true/false, numbers, "true"/"false"/"1"/"0" (trimmed, any case).
    static std::optional<bool> boolFromDynamic(const QJsonValue& v);
    // Numbers truncated, decimal text; anything else none.
    static std::optional<qint64> intFromDynamic(const QJsonValue& v);
    bool operator==(const DeviceInOutSettings&) const = default;
};
