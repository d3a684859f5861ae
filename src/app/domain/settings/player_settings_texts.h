#pragma once
#include "app_export.h"
#include "data/models/device/device_display_settings.h"
#include <QString>
#include <optional>

// The value texts of the player settings screen. A text is either shown as
// it stands (what the player sent, units) or is a catalogue key.
struct APP_EXPORT PlayerSettingsTexts {
    struct Text {
        QString text;
        bool isKey = false;
        bool operator==(const Text&) const = default;
        static Text key(const QString& k) { return {k, true}; }
        static Text plain(const QString& t) { return {t, false}; }
    };

    // The limit is an attenuation: 14 and -14 both mean -14 dB.
    static Text maxVolume(const std::optional<QString>& limit, qint64 showMode);
    // "PCM_44100" -> "44.1kHz"; other texts unchanged.
    static Text sampleRate(const std::optional<QString>& rate);
    static Text standbyTime(std::optional<qint64> milliseconds);
    static Text screensaverStyle(std::optional<qint64> style);
    static Text ambientLightSummary(const DeviceDisplaySettings& display);
    static bool ambientLightRowShown(const DeviceDisplaySettings& display);
    static Text otgMode(const QString& mode);
    // The player's date ("2026.3.7") as "2026-03-07" and its time ("9:05:12")
    // as "09:05"; "Unknown" while the player does not know them ("未知" or
    // nothing); any other text as the player wrote it, so the row never stands empty.
    static Text deviceDate(const QString& dataNow);
    static Text deviceTime(const QString& timeNow);
    static Text vuMeterAlgorithm(const std::optional<QString>& algorithm);
    // Upsampling row: value and description from the mode and factor.
    static Text upsamplingValue(const std::optional<QString>& mode, qint64 factor);
    static Text upsamplingDescription(const std::optional<QString>& mode);
};
