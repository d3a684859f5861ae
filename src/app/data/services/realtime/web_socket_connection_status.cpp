/*
 * Turns a link status into its log text, using a switch without a default so that a compiler can
 * warn about a status that has no case.
 */
#include "data/services/realtime/web_socket_connection_status.h"

QString webSocketConnectionStatusText(WebSocketConnectionStatus status) {
    // Preset so that a value outside the enum still gives a text.
    const char* name = "disconnected";
    switch (status) {
    case WebSocketConnectionStatus::disconnected: name = "disconnected"; break;
    case WebSocketConnectionStatus::connecting: name = "connecting"; break;
    case WebSocketConnectionStatus::connected: name = "connected"; break;
    case WebSocketConnectionStatus::reconnecting: name = "reconnecting"; break;
    case WebSocketConnectionStatus::failed: name = "failed"; break;
    }
    return QStringLiteral("WebSocketConnectionStatus.") + QLatin1String(name);
}
