/*
 * Turns the ways a link can fail into one record, and that record into a message key. The
 * factories fix the kind, and fromSocketError() also attaches a Linux error number to some of the
 * Qt errors. describe() decides by kind first, then by error number, and last by searching the
 * message text, so a more exact clue wins over a vaguer one.
 */
#include "data/services/realtime/web_socket_connection_error.h"

WebSocketConnectionError WebSocketConnectionError::handshakeTimeout() {
    return {Kind::HandshakeTimeout, std::nullopt, QStringLiteral("WebSocket handshake timed out")};
}

WebSocketConnectionError WebSocketConnectionError::tooLarge(const QString& message) {
    return {Kind::TooLarge, std::nullopt, message};
}

WebSocketConnectionError WebSocketConnectionError::fromSocketError(QAbstractSocket::SocketError error,
                                                                   const QString& message) {
    using SE = QAbstractSocket::SocketError;
    // QWebSocket reports a refused or malformed upgrade as ConnectionRefusedError
    // with its own message; a refused TCP connection says "Connection refused".
    if (error == SE::ConnectionRefusedError && !message.contains(u"connection refused", Qt::CaseInsensitive))
        return {Kind::Protocol, std::nullopt, message};
    // A ConnectionRefusedError that gets this far is a real TCP refusal.
    switch (error) {
    case SE::ConnectionRefusedError: return {Kind::Socket, 111, message};
    case SE::RemoteHostClosedError: return {Kind::Socket, 104, message};
    case SE::SocketTimeoutError: return {Kind::Socket, 110, message};
    case SE::AddressInUseError: return {Kind::Socket, 98, message};
    case SE::SocketAddressNotAvailableError: return {Kind::Socket, 99, message};
    // These get no number, so describe() has to go by the message.
    case SE::HostNotFoundError:
    case SE::NetworkError:
    case SE::SocketAccessError:
    case SE::SocketResourceError:
    case SE::TemporaryError:
    case SE::UnfinishedSocketOperationError:
    case SE::UnknownSocketError: return {Kind::Socket, std::nullopt, message};
    // Errors outside the plain socket group, such as TLS or proxy ones, end as Other and get the
    // general connection-failed key.
    default: return {Kind::Other, std::nullopt, message};
    }
}

QString WebSocketConnectionError::describe() const {
    switch (kind) {
    case Kind::HandshakeTimeout: return QStringLiteral("wsErrorConnectionTimeout");
    case Kind::Protocol:
        return message.contains(u"connection refused", Qt::CaseInsensitive)
                   ? QStringLiteral("wsErrorDeviceServiceNotStarted")
                   : QStringLiteral("wsErrorDeviceServiceAbnormal");
    case Kind::TooLarge: return QStringLiteral("wsErrorDeviceServiceAbnormal");
    case Kind::Other: return QStringLiteral("wsErrorConnectionFailed");
    // Only the socket kind goes on to the number and text tests below.
    case Kind::Socket: break;
    }
    if (errorNumber) {
        // Where two cases share a key, the lower number is the macOS one and the higher the Linux
        // one: 61 and 111 both mean a refused connection.
        switch (*errorNumber) {
        case 32: return QStringLiteral("wsErrorConnectionDisconnected");
        case 51:
        case 101: return QStringLiteral("wsErrorNetworkUnreachable");
        case 54:
        case 104: return QStringLiteral("wsErrorConnectionInterrupted");
        case 60:
        case 110: return QStringLiteral("wsErrorConnectionTimeout");
        case 61:
        case 111: return QStringLiteral("wsErrorDeviceServiceNotStarted");
        case 65:
        case 113: return QStringLiteral("wsErrorDeviceUnreachable");
        case 98: return QStringLiteral("wsErrorNetworkResourceConflict");
        case 99: return QStringLiteral("wsErrorNetworkConfigAbnormal");
        // A number not listed is no dead end: the message text is tried next.
        default: break;
        }
    }
    // Lowered once because the searches below are case-sensitive: "Connection reset" has to match
    // "connection reset".
    const QString m = message.toLower();
    if (m.contains(u"connection refused")) return QStringLiteral("wsErrorDeviceServiceNotStarted");
    if (m.contains(u"timed out") || m.contains(u"timeout")) return QStringLiteral("wsErrorConnectionTimeout");
    if (m.contains(u"host unreachable") || m.contains(u"no route")) return QStringLiteral("wsErrorDeviceUnreachable");
    if (m.contains(u"network unreachable")) return QStringLiteral("wsErrorNetworkUnreachable");
    if (m.contains(u"connection reset")) return QStringLiteral("wsErrorConnectionInterrupted");
    // A HostNotFoundError with the message "Host not found" matches none of the tests and ends
    // here.
    return QStringLiteral("wsErrorNetworkError");
}

QString WebSocketConnectionError::kindText() const {
    switch (kind) {
    case Kind::HandshakeTimeout: return QStringLiteral("timeout");
    case Kind::Protocol: return QStringLiteral("protocol");
    case Kind::Socket: return QStringLiteral("socket");
    case Kind::TooLarge: return QStringLiteral("tooLarge");
    case Kind::Other: break;
    }
    return QStringLiteral("other");
}
