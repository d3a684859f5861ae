#pragma once
#include "fake_player.h"
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QUrl>
#include <functional>
#include <memory>

class QHttpServer;
class QTcpServer;
class QHttpServerRequest;
class QHttpServerResponder;
class QTemporaryDir;

// A certificate authority made for this test process only: the platforms'
// certificates are issued by it, and a client trusts it alone.
class TlsTestAuthority {
public:
    // Made on first use; lives until the process ends.
    static TlsTestAuthority& shared();

    QSslCertificate certificate() const { return m_certificate; }
    // A leaf certificate for `address` (its subject alternative name), with its key:
    // made once per address and run, since each costs two openssl processes.
    std::pair<QSslCertificate, QSslKey> issue(const QHostAddress& address);
    // The default client configuration with this authority as its only CA.
    QSslConfiguration clientConfiguration() const;

private:
    TlsTestAuthority();
    std::unique_ptr<QTemporaryDir> m_dir;
    QSslCertificate m_certificate;
    int m_issued = 0;
    QHash<QString, std::pair<QSslCertificate, QSslKey>> m_leaves;
};

// A streaming platform's HTTPS host on 127.0.0.N: QHttpServer over TLS with a
// certificate of the run's authority, scripted replies per route (one-shot
// replies first, then the route's own), and a log of every request it read.
// Replies may be delayed, held (Hang), dropped before an answer (Drop), cut
// mid-body (Truncate) or sent in delayed chunks; a route may also stream
// without end.
class FakeTlsPlatform : public QObject {
    Q_OBJECT
public:
    explicit FakeTlsPlatform(QObject* parent = nullptr);
    ~FakeTlsPlatform() override;

    // Binds 127.0.0.`hostOctet` (the first free from 200 up when 0) on `port`
    // (any free one when 0). False when nothing could be bound.
    bool start(int hostOctet = 0, quint16 port = 0);
    QHostAddress address() const { return m_address; }
    quint16 port() const { return m_port; }
    // "https://127.0.0.N:port"
    QUrl baseUrl() const;
    QString hostAndPort() const;
    // What a client must use to trust this host.
    static QSslConfiguration clientConfiguration() { return TlsTestAuthority::shared().clientConfiguration(); }

    // Routes match the method and the decoded path; the query is ignored.
    void setRoute(const QByteArray& method, const QString& path, const FakeReply& reply);
    void setRouteHandler(const QByteArray& method, const QString& path,
                         std::function<FakeReply(const RecordedRequest&)> handler);
    // Answers the next request on the route once, before the route's own reply.
    void queueReply(const QByteArray& method, const QString& path, const FakeReply& reply);
    // A 200 whose chunked body never ends: `piece` again and again, written only as
    // the client drains its socket, until `maxBytes` have gone.
    void setEndlessRoute(const QByteArray& method, const QString& path, const QByteArray& piece,
                         qint64 maxBytes = qint64(256) << 20);
    qint64 endlessBytesSent() const { return m_endlessSent; }
    // What unknown routes get; 404 by default.
    void setDefaultReply(const FakeReply& reply) { m_defaultReply = reply; }
    void clearRoutes();

    QList<RecordedRequest> requests() const { return m_requests; }
    QList<RecordedRequest> requests(const QString& path) const;
    int requestCount(const QString& path) const { return requests(path).size(); }
    void clearLog() { m_requests.clear(); }
    // Spins the event loop until a request to `path` has arrived.
    bool waitForRequest(const QString& path, int timeoutMs = 5000);
    // Answers every held (Hang) reply with `reply`.
    void releaseHeld(const FakeReply& reply);
    int heldCount() const;
    // Closes every connection a request came in on that is still open, as a
    // server ends the keep-alive connections that went quiet.
    void closeIdleConnections();
    // Ends them as a platform past its idle limit does behind a middlebox that
    // tells nobody: the client still holds them open, and a request sent on one
    // is cut before it is read (it never reaches the log).
    void forgetIdleConnections();

signals:
    void requestReceived(const RecordedRequest& request);
    // A piece of a chunked reply went out.
    void chunkSent();

private:
    void handle(const QHttpServerRequest& request, QHttpServerResponder&& responder);
    FakeReply replyFor(const RecordedRequest& request);
    static QByteArray key(const QByteArray& method, const QString& path);

    std::unique_ptr<QHttpServer> m_server;
    QHostAddress m_address;
    quint16 m_port = 0;
    QHash<QByteArray, std::function<FakeReply(const RecordedRequest&)>> m_routes;
    QHash<QByteArray, QList<FakeReply>> m_queued;
    FakeReply m_defaultReply = FakeReply::withStatus(404, R"({"code":404,"msg":"not found"})");
    QList<RecordedRequest> m_requests;
    QList<QPointer<QTcpSocket>> m_connections;
    QList<QPointer<QTcpSocket>> m_forgotten;
    struct Endless {
        QByteArray piece;
        qint64 maxBytes = 0;
    };
    QHash<QByteArray, Endless> m_endless;
    qint64 m_endlessSent = 0;
    void stream(QHttpServerResponder&& responder, const Endless& endless);
    struct Held;
    QList<std::shared_ptr<Held>> m_held;
};

// A host that takes each connection and closes it at once, before any answer
// (a connection cut mid-handshake); it logs how many it took.
class FakeCuttingHost : public QObject {
    Q_OBJECT
public:
    explicit FakeCuttingHost(QObject* parent = nullptr);
    ~FakeCuttingHost() override;
    bool start();
    // "host:port", as the platforms' host settings take it.
    QString hostAndPort() const;
    int accepted() const { return m_accepted; }

private:
    std::unique_ptr<QTcpServer> m_server;
    int m_accepted = 0;
};
