#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// A text field on the player's screen asking this controller to type for it
// (or to close the typing dialog again).
struct APP_EXPORT RemoteInputEvent {
    QString type;
    QString requestId;
    QString fieldToken;
    qint64 fieldRevision = 0;
    QString currentText;
    qint64 selectionStart = 0;
    qint64 selectionEnd = 0;
    QString inputType;
    bool multiline = false;
    std::optional<qint64> expiresAt;

    static RemoteInputEvent fromJson(const QJsonObject& json);
    bool isRequest() const { return type == QStringLiteral("remote_input_request"); }
    bool isClose() const { return type == QStringLiteral("remote_input_close"); }
    bool operator==(const RemoteInputEvent&) const = default;
};
