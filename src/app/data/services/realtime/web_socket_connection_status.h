#pragma once
#include "app_export.h"
#include <QString>

// The state of the one WebSocket link, as published to its listeners.
enum class WebSocketConnectionStatus { disconnected, connecting, connected, reconnecting, failed };

// "WebSocketConnectionStatus.connected" and so on, for log lines.
APP_EXPORT QString webSocketConnectionStatusText(WebSocketConnectionStatus status);
