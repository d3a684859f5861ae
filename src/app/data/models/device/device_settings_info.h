#pragma once
#include "data/models/device/device_info_data.h"

// The whole "/settings/get_info" reply.
struct APP_EXPORT DeviceSettingsInfo {
    qint64 code = 0;  // a JSON integer
    QString type;
    DeviceInfoData data = DeviceInfoData::empty();

    // None with the format error when any rule of any section fails; no partial record.
    static std::optional<DeviceSettingsInfo> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;
    bool operator==(const DeviceSettingsInfo&) const = default;
};
