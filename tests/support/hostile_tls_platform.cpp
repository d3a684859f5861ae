#include "hostile_tls_platform.h"
#include "fake_tls_platform.h"
#include <QPointer>
#include <QSslSocket>
#include <QTimer>
#include <memory>

HostileTlsPlatform::HostileTlsPlatform(Mode m, QObject* parent) : QTcpServer(parent), mode(m) {}

HostileTlsPlatform::~HostileTlsPlatform() = default;

bool HostileTlsPlatform::start(int hostOctet) {
    for (int octet = hostOctet ? hostOctet : 220; octet < (hostOctet ? hostOctet + 1 : 254); ++octet) {
        const QHostAddress address(QStringLiteral("127.0.0.%1").arg(octet));
        if (listen(address, 0)) {
            m_address = address;
            return true;
        }
    }
    return false;
}

QUrl HostileTlsPlatform::url(const QString& path) const {
    return QUrl(QStringLiteral("https://%1:%2%3").arg(m_address.toString()).arg(serverPort()).arg(path));
}

void HostileTlsPlatform::incomingConnection(qintptr fd) {
    auto* socket = new QSslSocket(this);
    socket->setSocketDescriptor(fd);
    const auto [certificate, key] = TlsTestAuthority::shared().issue(m_address);
    socket->setLocalCertificate(certificate);
    socket->setPrivateKey(key);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    auto buffer = std::make_shared<QByteArray>();
    auto answered = std::make_shared<bool>(false);
    connect(socket, &QSslSocket::readyRead, this, [this, socket, buffer, answered] {
        *buffer += socket->readAll();
        if (*answered || buffer->indexOf("\r\n\r\n") < 0) return;
        *answered = true;
        ++m_requests;
        emit requestRead();
        answer(socket);
    });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    socket->startServerEncryption();
}

void HostileTlsPlatform::answer(QSslSocket* socket) {
    auto head = [this](const QByteArray& extra) {
        QByteArray h = "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/json\r\n";
        for (const auto& [name, value] : headers) h += name + ": " + value + "\r\n";
        return h + extra + "\r\n";
    };
    switch (mode) {
    case Mode::Respond:
        socket->write(head("Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n") + body);
        socket->disconnectFromHost();
        return;
    case Mode::Drop: socket->abort(); return;
    case Mode::Cut:
        socket->write(head("Content-Length: " + QByteArray::number(body.size()) + "\r\n") + body.left(body.size() / 2));
        socket->flush();
        QTimer::singleShot(50, socket, [socket] { socket->abort(); });
        return;
    case Mode::Silent: return;
    case Mode::LongPage:
        socket->write(head("Content-Length: " + QByteArray::number(maxBytes) + "\r\nConnection: close\r\n"));
        pump(socket);
        return;
    case Mode::EndlessJson:
    case Mode::Drip:
        socket->write(head("Transfer-Encoding: chunked\r\n"));
        pump(socket);
        return;
    }
}

void HostileTlsPlatform::pump(QSslSocket* socket) {
    auto chunk = [](const QByteArray& data) { return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n"; };
    QPointer<QSslSocket> s(socket);
    if (mode == Mode::Drip) {
        auto timer = new QTimer(socket);
        timer->setInterval(dripIntervalMs);
        auto first = std::make_shared<bool>(true);
        connect(timer, &QTimer::timeout, socket, [this, s, chunk, first] {
            if (!s || s->state() != QAbstractSocket::ConnectedState || m_sent > maxBytes) return;
            const QByteArray data = *first ? QByteArray("[1") : QByteArray(",1");
            *first = false;
            m_sent += data.size();
            s->write(chunk(data));
        });
        timer->start();
        return;
    }
    // Endless valid JSON, or a long page of it, written only as the client drains what it was sent.
    auto started = std::make_shared<bool>(false);
    auto more = [this, s, chunk, started] {
        if (!s || s->state() != QAbstractSocket::ConnectedState) return;
        while (s->encryptedBytesToWrite() + s->bytesToWrite() < (256 << 10) && m_sent < maxBytes) {
            QByteArray data = *started ? QByteArray() : mode == Mode::LongPage ? QByteArray("{\"data\":[") : QByteArray("[");
            *started = true;
            const QByteArray item = "{\"id\":1,\"name\":\"endless song\"},";
            if (mode != Mode::LongPage) {
                for (int i = 0; i < 512; ++i) data += item;
                m_sent += data.size();
                s->write(chunk(data));
                continue;
            }
            // The page ends at its announced length: a last item closes the list, spaces pad it.
            const QByteArray last = "{\"id\":1}]}";
            while (data.size() < (16 << 10) && m_sent + data.size() + item.size() + last.size() <= maxBytes) data += item;
            if (m_sent + data.size() + item.size() + last.size() > maxBytes) {
                data += last;
                data.append(QByteArray(qMax<qint64>(0, maxBytes - m_sent - data.size()), ' '));
            }
            m_sent += data.size();
            s->write(data);
        }
        if (mode == Mode::LongPage && m_sent >= maxBytes) s->disconnectFromHost();
    };
    connect(socket, &QSslSocket::encryptedBytesWritten, socket, more);
    more();
}
#include "moc_hostile_tls_platform.cpp"
