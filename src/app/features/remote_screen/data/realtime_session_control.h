#pragma once
#include "app_export.h"
#include <QCoroTask>
#include <QString>

class CurrentDeviceCommands;
class WebSocketService;

// The player's realtime WebSocket session as remote control holds it: asked
// for before the remote screen opens, let go when it closes or a cast fails.
class APP_EXPORT RealtimeSessionControl {
public:
    virtual ~RealtimeSessionControl() = default;
    virtual QCoro::Task<bool> ensureRealtimeSession(QString reason) = 0;
    virtual void releaseRealtimeSession(const QString& reason) = 0;
    virtual bool webSocketConnected() const = 0;
};

// The app's own: the device session and its one WebSocket.
class APP_EXPORT DeviceRealtimeSessionControl final : public RealtimeSessionControl {
public:
    DeviceRealtimeSessionControl(CurrentDeviceCommands& session, WebSocketService& webSocket)
        : m_session(session), m_webSocket(webSocket) {}
    QCoro::Task<bool> ensureRealtimeSession(QString reason) override;
    void releaseRealtimeSession(const QString& reason) override;
    bool webSocketConnected() const override;

private:
    CurrentDeviceCommands& m_session;
    WebSocketService& m_webSocket;
};
