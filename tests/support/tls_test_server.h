#pragma once
#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>

class QTemporaryDir;

// A certificate and its key, made for one test run only.
struct TlsTestIdentity {
    QSslCertificate certificate;
    QSslKey key;

    // Self-signed for `name` (an EC key), written into `dir` by openssl.
    static TlsTestIdentity make(const QTemporaryDir& dir, const QString& name);
    // Writes the certificate as the app's pin file (Base64 DER); its path.
    QString writePinFile(const QTemporaryDir& dir, const QString& name) const;
};

// HTTPS on 127.0.0.1 with one scripted answer for every request; records each
// request it reads, head and body as received.
class TlsTestServer : public QTcpServer {
    Q_OBJECT
public:
    explicit TlsTestServer(TlsTestIdentity identity);
    int status = 200;
    QByteArray body;
    QList<QByteArray> requests;

    // The body of a recorded request (after its head).
    static QByteArray bodyOf(const QByteArray& request);

signals:
    void requestRead();

protected:
    void incomingConnection(qintptr fd) override;

private:
    TlsTestIdentity m_identity;
};
