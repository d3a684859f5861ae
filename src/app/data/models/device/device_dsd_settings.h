#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QStringList>
#include <optional>

// The "dsd" section of the settings reply. DSD output modes.
// Fields stay mutable: the settings state writes changed values back into them.
struct APP_EXPORT DeviceDsdSettings {
    std::optional<QString> totalDsdMode;  // "total_dsd_mode"
    std::optional<QString> audioCommonUsbDsdOutput;  // "audio_common_usb_dsd_output"
    std::optional<QString> audioOpticalFiberDsdOutput;  // "audio_optical_fiber_dsd_output"
    std::optional<QString> audioHdmiDsdOutput;  // "audio_hdmi_dsd_output"
    std::optional<QString> fixSamplingOutput;  // "fix_sampling_output"

    // Strict per key kind; none with the format error when a rule fails.
    static std::optional<DeviceDsdSettings> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    // Every key; QJsonObject writes them sorted (no reader depends on the order).
    QJsonObject toJson() const;
    // The section filled with the defaults used when the reply lacks it.
    static DeviceDsdSettings empty();
    bool operator==(const DeviceDsdSettings&) const = default;
};
