#pragma once
#include "data/models/device/device_about_settings.h"
#include "data/models/device/device_audio_settings.h"
#include "data/models/device/device_common_settings.h"
#include "data/models/device/device_display_settings.h"
#include "data/models/device/device_dsd_settings.h"
#include "data/models/device/device_in_out_settings.h"
#include "data/models/device/device_net_work_settings.h"

// The seven sections of the settings reply.
struct APP_EXPORT DeviceInfoData {
    DeviceInOutSettings inout;
    DeviceNetWorkSettings network;
    DeviceAudioSettings audio;
    DeviceCommonSettings common;
    DeviceDisplaySettings display;
    DeviceAboutSettings about;
    DeviceDsdSettings dsd;

    // A missing or null section gets its empty(); any other non-object fails.
    static std::optional<DeviceInfoData> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    static DeviceInfoData empty();
    QJsonObject toJson() const;  // for DeviceSettingsInfo's writer
    bool operator==(const DeviceInfoData&) const = default;
};
