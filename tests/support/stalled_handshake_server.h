#pragma once
#include <QHostAddress>
#include <QObject>
#include <QUrl>
#include <memory>

class QTcpServer;

// A WebSocket port that accepts TCP connections, reads the opening
// handshake and never answers it (a device whose realtime service hangs),
// or answers it with a refusal of the upgrade. Binds port 5100 on a
// 127.0.0.N of its own, like the fake player.
class StalledHandshakeServer : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 kPort = 5100;

    explicit StalledHandshakeServer(QObject* parent = nullptr);
    ~StalledHandshakeServer() override;

    // On 127.0.0.`hostOctet`, or the first free 127.0.0.N when 0.
    bool start(int hostOctet = 0);
    QString host() const { return m_address.toString(); }
    QUrl webSocketUrl() const;
    // Connections accepted, and whether any sent an upgrade request.
    int connectionCount() const { return m_connections; }
    bool sawUpgradeRequest() const { return m_sawUpgrade; }
    // Answers every upgrade request with `response` (e.g. an HTTP 404).
    void answerUpgradeWith(const QByteArray& response) { m_response = response; }

private:
    QHostAddress m_address;
    QTcpServer* m_server = nullptr;
    std::unique_ptr<QTcpServer> m_claim;
    int m_connections = 0;
    bool m_sawUpgrade = false;
    QByteArray m_response;
};
