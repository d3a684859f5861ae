#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QStringList>
#include <optional>

// The "common" section of the settings reply. Language, clock, time zone, volume and OTG mode.
// Fields stay mutable: the settings state writes changed values back into them.
struct APP_EXPORT DeviceCommonSettings {
    QString language;  // "language"
    QStringList languageList;  // "language_list"
    std::optional<qint64> autoTime;  // "auto_time"
    QString dataNow;  // "data_now"
    QString timeNow;  // "time_now"
    QString timeZone;  // "time_zone"
    std::optional<QString> timeZoneId;  // "time_zone_id"
    QStringList timeZoneList;  // "time_zone_list"
    QStringList timeZoneIdList;  // "time_zone_id_list"
    std::optional<qint64> volume;  // "volume"
    QString otgmode;  // "otgmode"
    QStringList otgmodeList;  // "otgmode_list"

    // Strict per key kind; none with the format error when a rule fails.
    static std::optional<DeviceCommonSettings> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    // Every key; QJsonObject writes them sorted (no reader depends on the order).
    QJsonObject toJson() const;
    // The section filled with the defaults used when the reply lacks it.
    static DeviceCommonSettings empty();
    bool operator==(const DeviceCommonSettings&) const = default;
};
