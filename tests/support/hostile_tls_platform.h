#pragma once
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QUrl>

// A broken or hostile streaming platform over TLS on its own 127.0.0.N, with
// a certificate of the test run's authority: it reads each request and then
// misbehaves as told. Streaming modes write only as the client drains its
// socket and stop by themselves after `maxBytes`.
class HostileTlsPlatform : public QTcpServer {
    Q_OBJECT
public:
    enum class Mode {
        Respond,       // `status`, `headers` and `body`, then close
        Drop,          // close without answering
        Cut,           // announce `body`, send half of it, close
        Silent,        // never answer
        EndlessJson,   // 200, chunked: a JSON list whose items never end
        Drip,          // 200, chunked: a few bytes every `dripIntervalMs`, for ever
        LongPage,      // 200, a JSON object of `maxBytes` (one long list) announced and written as the client drains
    };

    explicit HostileTlsPlatform(Mode mode, QObject* parent = nullptr);
    ~HostileTlsPlatform() override;
    // Binds 127.0.0.`hostOctet` (the first free from 220 up when 0).
    bool start(int hostOctet = 0);
    QUrl url(const QString& path = QStringLiteral("/")) const;

    Mode mode;
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body = "{}";
    qint64 maxBytes = qint64(256) << 20;
    int dripIntervalMs = 20;

    int requestCount() const { return m_requests; }
    // Bytes written in the streaming modes.
    qint64 bytesSent() const { return m_sent; }

signals:
    void requestRead();

protected:
    void incomingConnection(qintptr fd) override;

private:
    void answer(class QSslSocket* socket);
    void pump(QSslSocket* socket);

    QHostAddress m_address;
    int m_requests = 0;
    qint64 m_sent = 0;
};
