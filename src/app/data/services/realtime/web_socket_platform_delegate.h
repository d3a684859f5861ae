#pragma once
#include "app_export.h"
#include <QCoroTask>

// Platform hooks of the WebSocket client: platforms that must keep a
// foreground service alive while the link runs do it here.
class APP_EXPORT WebSocketPlatformDelegate {
public:
    virtual ~WebSocketPlatformDelegate() = default;
    // Awaited before every connection attempt.
    virtual QCoro::Task<> startForegroundService() = 0;
    // Called when the link is closed on request or reconnection gives up.
    virtual void stopForegroundService() = 0;
};

// The desktop needs no foreground service.
class APP_EXPORT DefaultWebSocketPlatformDelegate final : public WebSocketPlatformDelegate {
public:
    QCoro::Task<> startForegroundService() override { co_return; }
    void stopForegroundService() override {}
};
