#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QStringList>
#include <optional>

// The "display" section of the settings reply. Screen, HDMI and ambient light.
// Fields stay mutable: the settings state writes changed values back into them.
struct APP_EXPORT DeviceDisplaySettings {
    std::optional<qint64> brightness;  // "brightness"
    std::optional<qint64> standByTime;  // "stand_by_time"
    std::optional<qint64> screenSaverStyle;  // "screen_saver_style"
    std::optional<QString> currentHdmiResolution;  // "current_hdmi_resolution"
    std::optional<QStringList> hdmiResolutionList;  // "hdmi_resolution_list"
    std::optional<bool> ambientLightSupported;  // "ambient_light_supported"
    std::optional<bool> ambientLightStatus;  // "ambient_light_status"
    std::optional<qint64> ambientLightMode;  // "ambient_light_mode"
    std::optional<qint64> ambientLightRed;  // "ambient_light_red"
    std::optional<qint64> ambientLightGreen;  // "ambient_light_green"
    std::optional<qint64> ambientLightBlue;  // "ambient_light_blue"
    std::optional<qint64> ambientLightBrightness;  // "ambient_light_brightness"

    // Strict per key kind; none with the format error when a rule fails.
    static std::optional<DeviceDisplaySettings> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    // Every key; QJsonObject writes them sorted (no reader depends on the order).
    QJsonObject toJson() const;
    // The section filled with the defaults used when the reply lacks it.
    static DeviceDisplaySettings empty();
    bool operator==(const DeviceDisplaySettings&) const = default;
};
