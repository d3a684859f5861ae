#include "hostile_peer.h"
#include "loopback_claim.h"
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <unistd.h>

namespace {

constexpr qint64 kHostileChunkBytes = 64 * 1024;
constexpr qint64 kHostileWriteAhead = 256 * 1024;

QByteArray chunked(const QByteArray& piece) {
    return QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
}

// A zlib stream of 64 MiB of zeros, built once (about 64 KiB).
const QByteArray& deflateBombBody() {
    static const QByteArray body = [] {
        const QByteArray zeros(64 * 1024 * 1024, '\0');
        return qCompress(zeros, 9).mid(4);  // qCompress leads with a 4-byte length
    }();
    return body;
}

QByteArray webSocketAccept(const QByteArray& request) {
    QByteArray key;
    for (const QByteArray& line : request.split('\n'))
        if (line.toLower().startsWith("sec-websocket-key:")) key = line.mid(18).trimmed();
    return QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1).toBase64();
}

// Header of an unmasked server frame.
QByteArray frameHeader(bool fin, int opcode, quint64 length) {
    QByteArray h;
    h.append(char((fin ? 0x80 : 0) | opcode));
    if (length < 126) {
        h.append(char(length));
    } else if (length <= 0xFFFF) {
        h.append(char(126));
        h.append(char(length >> 8)).append(char(length & 0xFF));
    } else {
        h.append(char(127));
        for (int shift = 56; shift >= 0; shift -= 8) h.append(char((length >> shift) & 0xFF));
    }
    return h;
}

}  // namespace

HostilePeer::HostilePeer(Mode mode, QObject* parent) : QObject(parent), m_mode(mode) {}

HostilePeer::~HostilePeer() {
    for (const auto& socket : std::as_const(m_sockets))
        if (socket) socket->abort();
}

bool HostilePeer::start() {
    const int first = 2 + static_cast<int>((::getpid() + 97) % 200);
    for (int i = 0; i < 253; ++i) {
        const QHostAddress address(QStringLiteral("127.0.0.%1").arg(2 + ((first - 2 + i) % 253)));
        // A fixed port is a device's: a fake player in another test process
        // may hold this address with that port closed for a while.
        auto claim = port ? LoopbackClaim::take(address) : nullptr;
        if (port && !claim) continue;
        auto* server = new QTcpServer(this);
        if (!server->listen(address, port)) {
            delete server;
            continue;
        }
        m_claim = std::move(claim);
        m_address = address;
        m_server = server;
        connect(m_server, &QTcpServer::newConnection, this, &HostilePeer::onNewConnection);
        if (m_mode == Mode::Drip) {
            m_dripTimer = new QTimer(this);
            m_dripTimer->setInterval(dripIntervalMs);
            connect(m_dripTimer, &QTimer::timeout, this, [this] {
                for (const auto& socket : std::as_const(m_sockets))
                    if (socket && !m_requests.contains(socket.data())) write(socket, chunked("x"));
            });
        }
        return true;
    }
    return false;
}

QUrl HostilePeer::httpUrl(const QString& path) const {
    return QUrl(QStringLiteral("http://%1:%2%3").arg(m_address.toString()).arg(m_server->serverPort()).arg(path));
}

QUrl HostilePeer::webSocketUrl() const {
    return QUrl(QStringLiteral("ws://%1:%2").arg(m_address.toString()).arg(m_server->serverPort()));
}

int HostilePeer::openConnectionCount() const {
    int open = 0;
    for (const auto& socket : m_sockets)
        if (socket && socket->state() == QAbstractSocket::ConnectedState) ++open;
    return open;
}

bool HostilePeer::waitForAllClosed(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (openConnectionCount() > 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return openConnectionCount() == 0;
}

void HostilePeer::onNewConnection() {
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        ++m_connections;
        m_sockets.append(socket);
        m_requests.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { pump(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_requests.remove(socket);
            emit connectionClosed();
            socket->deleteLater();
        });
    }
}

void HostilePeer::onReadable(QTcpSocket* socket) {
    const QByteArray data = socket->readAll();
    if (!m_requests.contains(socket)) return;  // the request is in; what follows is ignored
    QByteArray& request = m_requests[socket];
    request += data;
    if (!request.contains("\r\n\r\n")) return;
    const QByteArray whole = request;
    m_requests.remove(socket);
    begin(socket, whole);
}

void HostilePeer::write(QTcpSocket* socket, const QByteArray& data) {
    if (!socket || socket->state() != QAbstractSocket::ConnectedState) return;
    m_bytesSent += data.size();
    socket->write(data);
}

void HostilePeer::begin(QTcpSocket* socket, const QByteArray& request) {
    switch (m_mode) {
    case Mode::EndlessChunkedBody:
    case Mode::Drip:
        write(socket, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
        if (m_mode == Mode::Drip) m_dripTimer->start();
        break;
    case Mode::EndlessErrorBody:
        write(socket, "HTTP/1.1 500 Internal Server Error\r\nContent-Type: application/json\r\n"
                      "Transfer-Encoding: chunked\r\n\r\n" + chunked(R"({"code":500,"message":")"));
        break;
    case Mode::LyingContentLength:
        write(socket, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 4294967296\r\n\r\n");
        break;
    case Mode::EndlessHeaders:
        write(socket, "HTTP/1.1 200 OK\r\n");
        break;
    case Mode::EndlessHeaderLine:
        write(socket, "HTTP/1.1 200 OK\r\nX-Filler: ");
        break;
    case Mode::DeflateBomb:
        write(socket, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Encoding: deflate\r\nContent-Length: " +
                          QByteArray::number(deflateBombBody().size()) + "\r\n\r\n" + deflateBombBody());
        return;
    case Mode::WebSocketHugeFrame:
    case Mode::WebSocketEndlessMessage:
    case Mode::WebSocketHandshakeThenDrop:
        write(socket, "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Accept: " + webSocketAccept(request) + "\r\n\r\n");
        if (m_mode == Mode::WebSocketHandshakeThenDrop) {
            socket->flush();
            socket->disconnectFromHost();
            return;
        }
        if (m_mode == Mode::WebSocketHugeFrame) write(socket, frameHeader(true, 0x1, 1'200'000'000ULL));
        else write(socket, frameHeader(false, 0x1, kHostileChunkBytes) + QByteArray(kHostileChunkBytes, 'a'));
        break;
    }
    pump(socket);
}

void HostilePeer::pump(QTcpSocket* socket) {
    if (!socket || m_requests.contains(socket) || socket->state() != QAbstractSocket::ConnectedState) return;
    if (m_mode == Mode::Drip || m_mode == Mode::DeflateBomb || m_mode == Mode::WebSocketHandshakeThenDrop) return;
    // Write ahead only as the client drains, and stop at the bound.
    while (socket->bytesToWrite() < kHostileWriteAhead && m_bytesSent < maxBytes) {
        switch (m_mode) {
        case Mode::EndlessChunkedBody: write(socket, chunked(QByteArray(kHostileChunkBytes, ' '))); break;
        case Mode::EndlessErrorBody: write(socket, chunked(QByteArray(kHostileChunkBytes, 'x'))); break;
        case Mode::LyingContentLength:
        case Mode::WebSocketHugeFrame: write(socket, QByteArray(kHostileChunkBytes, 'a')); break;
        case Mode::EndlessHeaders:
            for (int i = 0; i < 512; ++i)
                write(socket, "X-Filler-" + QByteArray::number(m_headerLine++) + ": aaaaaaaaaaaaaaaa\r\n");
            break;
        case Mode::EndlessHeaderLine: write(socket, QByteArray(kHostileChunkBytes, 'a')); break;
        case Mode::WebSocketEndlessMessage:
            write(socket, frameHeader(false, 0x0, kHostileChunkBytes) + QByteArray(kHostileChunkBytes, 'a'));
            break;
        default: return;
        }
    }
}
#include "moc_hostile_peer.cpp"
