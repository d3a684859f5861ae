/*
 * Carries the player's connection answer; code starts at -1, outside the accepted values, so
 * defaultValue reads as not accepted, and the four optional fields show what the player left out.
 */
#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// The player's answer to "/service/connection" and "/service/disConnect".
struct APP_EXPORT ConnectionResponse {
    qint64 code = -1;  // 1 or 200: accepted
    std::optional<QString> sn;
    std::optional<qint64> websocketPort;
    std::optional<QString> deviceName;
    std::optional<QString> phoneIp;

    static std::optional<ConnectionResponse> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;
    static ConnectionResponse defaultValue() { return {}; }
    bool operator==(const ConnectionResponse&) const = default;
};
