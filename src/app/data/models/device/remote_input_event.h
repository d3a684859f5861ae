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
    // -1 when the player gave no selection.
    qint64 selectionStart = -1;
    qint64 selectionEnd = -1;
    QString inputType;
    bool multiline = false;
    std::optional<qint64> expiresAt;

    static RemoteInputEvent fromJson(const QJsonObject& json);
    bool isRequest() const { return type == QStringLiteral("remote_input_request"); }
    bool isClose() const { return type == QStringLiteral("remote_input_close"); }
    // The selection the dialog opens with, inside `currentText`: the start
    // limited to 0..length, the end to start..length (no selection: the
    // cursor at the beginning).
    struct Selection {
        qint64 start = 0;
        qint64 end = 0;
        bool operator==(const Selection&) const = default;
    };
    Selection initialSelection() const;
    bool operator==(const RemoteInputEvent&) const = default;
};
