#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

enum class PlayerDisplayCommandStatus { applied, submitted, unsupported, failed, unconfirmed };
APP_EXPORT QString textOf(PlayerDisplayCommandStatus status);

// Outcome of a display or VU-style command that the device confirms by
// echoing the request id, target and style.
struct APP_EXPORT PlayerDisplayCommandResult {
    PlayerDisplayCommandStatus status = PlayerDisplayCommandStatus::failed;
    std::optional<QString> errorCode;

    static PlayerDisplayCommandResult fromResponse(const QJsonObject& reply, const QString& requestId,
                                                   const std::optional<QString>& styleId, const QString& target);
    bool operator==(const PlayerDisplayCommandResult&) const = default;
};
