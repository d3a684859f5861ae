#pragma once
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <memory>

class QTcpServer;
class QTcpSocket;
class QTimer;

// A misbehaving peer on its own 127.0.0.N (ephemeral port), for the
// transport's limits. Every mode that streams writes only as the client
// drains its socket and stops by itself after `maxBytes`, so tests stay
// light whatever the client does.
class HostilePeer : public QObject {
    Q_OBJECT
public:
    enum class Mode {
        EndlessChunkedBody,          // 200, chunked, the body never ends
        EndlessErrorBody,            // 500, chunked, a JSON message that never ends
        LyingContentLength,          // announces 4 GiB, streams
        Drip,                        // 200, chunked, one byte every `dripIntervalMs`
        EndlessHeaders,              // status line, then header lines forever
        EndlessHeaderLine,           // status line, then one header line that never ends
        DeflateBomb,                 // a small compressed body that inflates to 64 MiB of zeros
        WebSocketHugeFrame,          // handshake, then one text frame announcing 1.2 GB
        WebSocketEndlessMessage,     // handshake, then a text message whose fragments never end
        WebSocketHandshakeThenDrop,  // handshake, then the socket closes
    };

    explicit HostilePeer(Mode mode, QObject* parent = nullptr);
    ~HostilePeer() override;

    bool start();
    QUrl httpUrl(const QString& path = QStringLiteral("/")) const;
    QUrl webSocketUrl() const;

    qint64 maxBytes = 512LL * 1024 * 1024;
    // 0: an ephemeral port; a fixed one (80 for a DAC) when the client walks known ports.
    quint16 port = 0;
    int dripIntervalMs = 5;

    qint64 bytesSent() const { return m_bytesSent; }
    int connectionCount() const { return m_connections; }
    int openConnectionCount() const;
    // Spins the event loop until every client connection has closed.
    bool waitForAllClosed(int timeoutMs = 5000);

signals:
    void connectionClosed();

private:
    void onNewConnection();
    void onReadable(QTcpSocket* socket);
    void begin(QTcpSocket* socket, const QByteArray& request);
    void pump(QTcpSocket* socket);
    void write(QTcpSocket* socket, const QByteArray& data);

    Mode m_mode;
    QHostAddress m_address;
    QTcpServer* m_server = nullptr;
    std::unique_ptr<QTcpServer> m_claim;  // only on a fixed port
    QList<QPointer<QTcpSocket>> m_sockets;
    QHash<QTcpSocket*, QByteArray> m_requests;  // sockets whose request is still arriving
    QTimer* m_dripTimer = nullptr;
    qint64 m_bytesSent = 0;
    qint64 m_headerLine = 0;
    int m_connections = 0;
};
