#pragma once
#include "app_export.h"
#include <QAbstractSocket>
#include <QString>
#include <optional>

// Why a WebSocket link could not be opened or broke, in the terms the
// failure classification needs.
struct APP_EXPORT WebSocketConnectionError {
    enum class Kind {
        HandshakeTimeout,  // the opening handshake did not finish in time
        Protocol,          // the upgrade was refused or malformed
        Socket,            // the TCP connection failed
        TooLarge,          // the peer sent a frame or message above the limit
        Other,
    };
    Kind kind = Kind::Other;
    // Operating-system error number, when known (Linux or macOS numbering).
    std::optional<int> errorNumber;
    QString message;

    // From what QWebSocket reports: it gives no error numbers, so the socket
    // errors that have one are given the Linux number.
    static WebSocketConnectionError fromSocketError(QAbstractSocket::SocketError error, const QString& message);
    static WebSocketConnectionError handshakeTimeout();
    static WebSocketConnectionError tooLarge(const QString& message);

    // The message-catalogue key kept in `lastErrorKey` ("wsError...").
    QString describe() const;
    // "timeout", "protocol", "socket" or "other", for log lines.
    QString kindText() const;
};
