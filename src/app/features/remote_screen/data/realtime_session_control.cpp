/*
 * Forwards asking for and releasing the realtime session to the device session object, but answers
 * the connected question from the socket's own status, so any state other than connected reads as
 * false.
 */
#include "features/remote_screen/data/realtime_session_control.h"
#include "data/services/realtime/web_socket_service.h"
#include "data/services/session/current_device_commands.h"

QCoro::Task<bool> DeviceRealtimeSessionControl::ensureRealtimeSession(QString reason) {
    co_return co_await m_session.ensureRealtimeSession(std::move(reason));
}

void DeviceRealtimeSessionControl::releaseRealtimeSession(const QString& reason) {
    m_session.releaseRealtimeSession(reason);
}

bool DeviceRealtimeSessionControl::webSocketConnected() const {
    return m_webSocket.status() == WebSocketConnectionStatus::connected;
}
