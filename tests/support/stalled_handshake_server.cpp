#include "stalled_handshake_server.h"
#include "loopback_claim.h"
#include <QTcpServer>
#include <QTcpSocket>
#include <unistd.h>

StalledHandshakeServer::StalledHandshakeServer(QObject* parent) : QObject(parent) {}

StalledHandshakeServer::~StalledHandshakeServer() = default;

bool StalledHandshakeServer::start(int hostOctet) {
    delete m_server;
    m_server = nullptr;
    m_claim.reset();
    // Counted from the other end of the range than the fake player's, so
    // both fit in one test process.
    const int first = hostOctet > 0 ? hostOctet : 254 - static_cast<int>(::getpid() % 200);
    const int attempts = hostOctet > 0 ? 1 : 253;
    for (int i = 0; i < attempts; ++i) {
        const int octet = hostOctet > 0 ? hostOctet : 2 + ((first - 2 + 253 - i) % 253);
        const QHostAddress address(QStringLiteral("127.0.0.%1").arg(octet));
        // A fake player in another test process may hold this address with
        // its port 5100 closed for a while; it must not reach this server.
        auto claim = LoopbackClaim::take(address);
        if (!claim) continue;
        auto* server = new QTcpServer(this);
        if (!server->listen(address, kPort)) {
            delete server;
            continue;
        }
        m_claim = std::move(claim);
        m_address = address;
        m_server = server;
        connect(m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server->nextPendingConnection()) {
                ++m_connections;
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    if (!socket->readAll().contains("Upgrade")) return;
                    m_sawUpgrade = true;
                    if (!m_response.isEmpty()) socket->write(m_response);
                });
            }
        });
        return true;
    }
    return false;
}

QUrl StalledHandshakeServer::webSocketUrl() const {
    return QUrl(QStringLiteral("ws://%1:%2").arg(host()).arg(kPort));
}
#include "moc_stalled_handshake_server.cpp"
