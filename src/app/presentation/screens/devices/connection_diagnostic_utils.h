#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

class S;
class WebSocketService;

// The texts of the failed-connection sheet, from the WebSocket client's state.
class APP_EXPORT ConnectionDiagnosticUtils {
public:
    static constexpr int kMaxRetryCount = 3;

    // What the client knows at the moment a connect failed.
    struct ClientState {
        std::optional<QString> serverHost;
        std::optional<bool> lastTcpProbeReachable;
        std::optional<QString> tcpProbeMessage;
        std::optional<QString> lastErrorKey;
        int reconnectAttempts = 0;
    };
    static ClientState stateOf(const WebSocketService& client);

    static QString buildDescription(const S& s, const ClientState& client,
                                    const std::optional<QString>& fallbackReason = std::nullopt);
    static QString buildHttpDescription(const S& s, const std::optional<QString>& address);
    // A key not in the table is a ready message and comes back unchanged.
    static QString translateErrorKey(const S& s, const QString& key);
};
