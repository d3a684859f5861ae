#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QStringList>
#include <optional>

// The "about" section of the settings reply. Model, versions and hardware facts.
// Fields stay mutable: the settings state writes changed values back into them.
struct APP_EXPORT DeviceAboutSettings {
    std::optional<QString> deviceModel;  // "device_model"
    QString deviceName;  // "device_name"
    std::optional<QString> androidVersion;  // "android_version"
    std::optional<QString> firmwareVersion;  // "firmware_version"
    std::optional<QString> softwareVersion;  // "software_version"
    std::optional<QString> latestVersion;  // "latest_version"
    std::optional<QString> updateTime;  // "update_time"
    std::optional<QString> deviceBroad;  // "device_broad"
    std::optional<QString> cpu;  // "cpu"
    QString ram;  // "ram"
    std::optional<QString> storage;  // "storage"
    std::optional<QString> totalStorage;  // "total_storage"
    QString useStorage;  // "use_storage"
    std::optional<QString> decoderChip;  // "decoder_chip"
    std::optional<QString> arm;  // "arm"
    std::optional<QString> soundChip;  // "sound_chip"
    std::optional<bool> decoderConnect;  // "decoder_connect"

    // Strict per key kind; none with the format error when a rule fails.
    static std::optional<DeviceAboutSettings> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    // Every key; QJsonObject writes them sorted (no reader depends on the order).
    QJsonObject toJson() const;
    // The section filled with the defaults used when the reply lacks it.
    static DeviceAboutSettings empty();
    bool operator==(const DeviceAboutSettings&) const = default;
};
