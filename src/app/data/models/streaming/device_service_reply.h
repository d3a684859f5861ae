#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// A streaming-service route's answer as the player sent it: the envelope
// (`code` or `status`, `message`, `data`) read out, the whole object kept,
// since each service's data layer reads its own fields from it.
struct APP_EXPORT DeviceServiceReply {
    std::optional<qint64> code;  // "code", else "status", as a number or text
    QString message;
    QJsonValue data;
    QJsonObject raw;

    // `code` is 1 or 200.
    bool isSuccess() const { return code && (*code == 1 || *code == 200); }

    static DeviceServiceReply fromJson(const QJsonObject& json);
    QJsonObject toJson() const { return raw; }
};
