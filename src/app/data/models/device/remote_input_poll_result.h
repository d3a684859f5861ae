#pragma once
#include "app_export.h"
#include "data/models/device/remote_input_event.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// One poll of the player's remote input queue.
struct APP_EXPORT RemoteInputPollResult {
    qint64 code = -1;  // -1 when the reply has none
    qint64 cursor = 0;
    QString message;
    std::optional<QString> errorCode;
    std::optional<RemoteInputEvent> event;

    static RemoteInputPollResult fromJson(const QJsonObject& json);
    bool isAccepted() const { return code == 1 || code == 200; }
    // The player no longer knows this controller: register again, then poll.
    bool needsConnectionRegistration() const {
        return errorCode == QStringLiteral("phone_not_connected") || message == QStringLiteral("当前手机未连接设备");
    }
    bool operator==(const RemoteInputPollResult&) const = default;
};
