#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>

// Result of logging in to or adding a network server; a malformed reply
// reads as the failure value.
struct APP_EXPORT ServerOperationResponse {
    qint64 code = 0;
    QString message;
    bool data = false;
    bool isSuccess = false;

    static ServerOperationResponse fromJson(const QJsonObject& json);
    static ServerOperationResponse defaultValue();
    QString toString() const;
    bool operator==(const ServerOperationResponse&) const = default;
};
