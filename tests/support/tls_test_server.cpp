/*
 * Gives tests an HTTPS server with a throwaway identity made by the openssl program. Each
 * connection gets its own socket and buffer; once a whole request is in, it is recorded, answered
 * from the current status and body, and the connection is closed. A failure to make the identity
 * or to listen ends the process through qFatal, so callers get no error to check.
 */
#include "tls_test_server.h"
#include <QFile>
#include <QProcess>
#include <QSslSocket>
#include <QTemporaryDir>
#include <memory>

TlsTestIdentity TlsTestIdentity::make(const QTemporaryDir& dir, const QString& name) {
    const QString keyPath = dir.filePath(name + ".key"), certPath = dir.filePath(name + ".pem");
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                              "-keyout", keyPath, "-out", certPath, "-days", "2", "-subj", "/CN=" + name});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) qFatal("openssl failed");
    QFile k(keyPath), c(certPath);
    if (!k.open(QIODevice::ReadOnly) || !c.open(QIODevice::ReadOnly)) qFatal("cannot read test certificate");
    return {QSslCertificate(c.readAll()), QSslKey(k.readAll(), QSsl::Ec)};
}

QString TlsTestIdentity::writePinFile(const QTemporaryDir& dir, const QString& name) const {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write the pin file");
    f.write(certificate.toDer().toBase64() + "\n");
    return path;
}

TlsTestServer::TlsTestServer(TlsTestIdentity identity) : m_identity(std::move(identity)) {
    // Port 0 lets the system pick a free port; serverPort() tells which.
    if (!listen(QHostAddress::LocalHost, 0)) qFatal("listen failed");
}

QByteArray TlsTestServer::bodyOf(const QByteArray& request) { return request.mid(request.indexOf("\r\n\r\n") + 4); }

void TlsTestServer::incomingConnection(qintptr fd) {
    auto* socket = new QSslSocket(this);
    socket->setSocketDescriptor(fd);
    socket->setLocalCertificate(m_identity.certificate);
    socket->setPrivateKey(m_identity.key);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QSslSocket::readyRead, this, [this, socket, buffer] {
        *buffer += socket->readAll();
        const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
        if (headerEnd < 0) return;
        // Without a Content-Length the body counts as empty. With the head ending at 100 and a
        // length of 20, nothing is answered before 124 bytes are in: the head, the four bytes of
        // the blank line and the body.
        qsizetype length = 0;
        for (const QByteArray& line : buffer->left(headerEnd).split('\n'))
            if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
        if (buffer->size() < headerEnd + 4 + length) return;
        requests << *buffer;
        buffer->clear();
        socket->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/json\r\n" +
                      "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
        // Emitted last, so a listener already finds the request in the list.
        emit requestRead();
    });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    // The certificate and key must be set before the handshake starts.
    socket->startServerEncryption();
}
#include "moc_tls_test_server.cpp"
