#pragma once
#include "app_export.h"
#include "domain/device/device_status_message_data.h"
#include "data/services/realtime/web_socket_connection_status.h"
#include <QString>
#include <optional>

class S;

// The line the global connecting dialog shows, from the live state of the
// older device provider and the device session. Never empty: with nothing
// going on it still says "Connecting...".
struct APP_EXPORT DeviceConnectingDialogMessage {
    struct Inputs {
        bool restoring = false;
        std::optional<DeviceStatusMessageData> statusMessage;
        WebSocketConnectionStatus webSocketStatus = WebSocketConnectionStatus::disconnected;
        int reconnectAttempts = 0;
        int maxReconnectAttempts = 0;
        bool sessionConnecting = false;
        bool scanning = false;
    };

    static QString choose(const Inputs& in, const S& s);
};
