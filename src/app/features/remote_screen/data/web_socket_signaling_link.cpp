#include "features/remote_screen/data/web_socket_signaling_link.h"
#include "data/services/realtime/web_socket_service.h"

WebSocketSignalingLink::WebSocketSignalingLink(WebSocketService& webSocket, QObject* parent)
    : RemoteSignalingLink(parent), m_webSocket(webSocket), m_lastConnected(webSocket.isConnectedToSessionTarget()) {
    connect(&m_webSocket, &WebSocketService::messageReceived, this, &RemoteSignalingLink::textReceived);
    connect(&m_webSocket, &WebSocketService::statusChanged, this, [this] {
        const bool now = isConnected();
        // Every change is told, and every fresh connection, even to the same state.
        if (now != m_lastConnected || now) emit connectedChanged(now);
        m_lastConnected = now;
    });
}

bool WebSocketSignalingLink::sendText(const QString& text) { return m_webSocket.sendMessage(text); }

bool WebSocketSignalingLink::isConnected() const { return m_webSocket.isConnectedToSessionTarget(); }

std::optional<QString> WebSocketSignalingLink::senderPlatform() const { return m_webSocket.senderPlatform(); }

std::optional<int> WebSocketSignalingLink::mirroringProtocolVersion() const { return m_webSocket.protocolVersion(); }

std::optional<QString> WebSocketSignalingLink::sessionHost() const {
    if (auto target = m_webSocket.sessionTargetHost(); target && !target->isEmpty()) return target;
    return m_webSocket.serverHost();
}

std::optional<QString> WebSocketSignalingLink::receiverLatencyProfile() const { return m_webSocket.receiverLatencyProfile(); }

bool WebSocketSignalingLink::hasProductInfo() const { return m_webSocket.deviceProductInfo().has_value(); }

quint64 WebSocketSignalingLink::connectionGeneration() const { return m_webSocket.transportGeneration(); }

QCoro::Task<> WebSocketSignalingLink::resolveProductInfo() {
    if (m_webSocket.status() != WebSocketConnectionStatus::connected) co_return;
    co_await m_webSocket.resolveDeviceProductInfo();
}
#include "moc_web_socket_signaling_link.cpp"
