#pragma once
#include "app_export.h"
#include "features/remote_screen/data/remote_signaling_link.h"

class WebSocketService;

// Remote-screen signalling over the app's one WebSocket to the player.
class APP_EXPORT WebSocketSignalingLink final : public RemoteSignalingLink {
    Q_OBJECT
public:
    explicit WebSocketSignalingLink(WebSocketService& webSocket, QObject* parent = nullptr);

    bool sendText(const QString& text) override;
    bool isConnected() const override;
    std::optional<QString> senderPlatform() const override;
    std::optional<int> mirroringProtocolVersion() const override;
    std::optional<QString> sessionHost() const override;
    std::optional<QString> receiverLatencyProfile() const override;
    bool hasProductInfo() const override;
    quint64 connectionGeneration() const override;
    QCoro::Task<> resolveProductInfo() override;

private:
    WebSocketService& m_webSocket;
    bool m_lastConnected = false;
};
