#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// The player's reports that a session must be restarted: its screen capture
// failed, or its encoder asks for the other codec. The session decides.
struct APP_EXPORT RemoteCaptureFailure {
    QString message;
    qint64 retryAfterMs = 0;
    std::optional<QString> sessionId;

    static RemoteCaptureFailure fromMessage(const QJsonObject& message);
};

struct APP_EXPORT RemoteCodecFallbackRequest {
    QString message;
    qint64 retryAfterMs = 0;
    std::optional<QString> sessionId;
    // The codec that failed, as the player named it ("" when it did not).
    QString failedVideoCodec;

    static RemoteCodecFallbackRequest fromMessage(const QJsonObject& message);
};

namespace RemoteSignalFields {
// `retry_after_ms` as a whole number (text and reals too), `absent` when
// missing or unreadable, clamped to 0..10000 ms.
APP_EXPORT qint64 retryAfterMs(const QJsonValue& value, qint64 absent);
// `session_id` trimmed; an empty one is none.
APP_EXPORT std::optional<QString> sessionId(const QJsonObject& message);
}  // namespace RemoteSignalFields
