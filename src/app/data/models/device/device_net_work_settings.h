#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QStringList>
#include <optional>

// The "network" section of the settings reply. Network addresses of the player (camel-case keys, unlike the other sections).
// Fields stay mutable: the settings state writes changed values back into them.
struct APP_EXPORT DeviceNetWorkSettings {
    QString ipAddress;  // "ipAddress"
    QString ethMacAddress;  // "ethMacAddress"
    bool isWifiConnected = false;  // "isWifiConnected"
    QString wlanMacAddress;  // "wlanMacAddress"

    // Strict per key kind; none with the format error when a rule fails.
    static std::optional<DeviceNetWorkSettings> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    // Every key; QJsonObject writes them sorted (no reader depends on the order).
    QJsonObject toJson() const;
    // The section filled with the defaults used when the reply lacks it.
    static DeviceNetWorkSettings empty();
    bool operator==(const DeviceNetWorkSettings&) const = default;
};
