#pragma once
#include "loopback_claim.h"
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QUrlQuery>
#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

// One HTTP request as the fake player received it.
struct RecordedRequest {
    QByteArray method;
    QString path;       // decoded path, without the query
    QByteArray rawTarget;  // request target exactly as sent
    QUrlQuery query;    // the raw query; read values through queryValue()
    QHash<QByteArray, QByteArray> headers;  // names lower-cased
    QByteArray body;
    int connectionId = 0;

    // A query value decoded once, "+" read as a space ("%2B" is "+").
    QString queryValue(const QString& key) const;
    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
};

// What the fake player answers on one route.
struct FakeReply {
    enum class Action {
        Respond,   // status, headers and body
        Drop,      // close the connection without answering
        Hang,      // never answer
        Truncate,  // announce the whole body, send `truncateTo` bytes, close
        Hold,      // answer when the test calls releaseHeld()
    };
    Action action = Action::Respond;
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;
    int delayMs = 0;
    int truncateTo = 0;
    // When set, the body is sent chunked: each piece after its own delay.
    QList<QPair<int, QByteArray>> chunks;

    static FakeReply json(const QByteArray& body, int status = 200) {
        FakeReply r;
        r.status = status;
        r.body = body;
        return r;
    }
    static FakeReply withStatus(int status, const QByteArray& body = {}) { return json(body, status); }
    static FakeReply drop() {
        FakeReply r;
        r.action = Action::Drop;
        return r;
    }
    static FakeReply hold() {
        FakeReply r;
        r.action = Action::Hold;
        return r;
    }
    static FakeReply hang() {
        FakeReply r;
        r.action = Action::Hang;
        return r;
    }
};
Q_DECLARE_METATYPE(FakeReply)

// A player on 127.0.0.N: HTTP on port 5000 and WebSocket on 5100 with
// scripted replies, a log of everything received and frames it can push.
// Each instance takes a loopback address of its own, so tests can run
// several players, and several test processes can run side by side.
class FakePlayer : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 kHttpPort = 5000;
    static constexpr quint16 kWebSocketPort = 5100;
    // Held on a free address the fake took, for as long as the fake lives.
    static constexpr quint16 kClaimPort = LoopbackClaim::kPort;

    explicit FakePlayer(QObject* parent = nullptr);
    ~FakePlayer() override;

    // Binds both ports on 127.0.0.`hostOctet`, or on the first free
    // 127.0.0.N when 0. False when nothing could be bound.
    bool start(int hostOctet = 0);
    // Binds both ports on the first free 127.0.0.N from this process's own
    // first address plus `skip`; answers how many addresses it went past, the
    // bound one included, or 0 when none was free.
    int startOnFreeAddress(int skip);
    // Serve HTTP on `port` instead of 5000 from the next start() on (a player
    // configured with another port).
    void setHttpPort(quint16 port) { m_httpPort = port; }
    quint16 httpPort() const { return m_httpPort; }
    // Binds both ports on an address the test made (a veth address in a
    // namespace of its own).
    bool startAt(const QHostAddress& address);
    void stop();
    // Stops only one side (e.g. to test a refused WebSocket port).
    void stopHttp();
    void stopWebSocket();

    QHostAddress address() const { return m_address; }
    QString host() const { return m_address.toString(); }
    QUrl baseUrl() const;
    QUrl webSocketUrl() const;

    // Routes match the method and the decoded path; the query is ignored.
    void setRoute(const QByteArray& method, const QString& path, const FakeReply& reply);
    void setRouteHandler(const QByteArray& method, const QString& path,
                         std::function<FakeReply(const RecordedRequest&)> handler);
    void clearRoutes();
    // What unknown routes get; 404 by default.
    void setDefaultReply(const FakeReply& reply) { m_defaultReply = reply; }

    QList<RecordedRequest> requests() const { return m_requests; }
    QList<RecordedRequest> requests(const QString& path) const;
    int requestCount(const QString& path) const { return requests(path).size(); }
    // Requests answered FakeReply::hold() so far and not yet released; release answers them all with `reply`.
    int heldCount() const { return int(m_held.size()); }
    // Pieces of chunked replies written so far (FakeReply::chunks), every reply counted.
    int chunksSent() const { return m_chunksSent; }
    void releaseHeld(const FakeReply& reply);
    void clearLog();
    // Spins the event loop until a request to `path` has arrived.
    bool waitForRequest(const QString& path, int timeoutMs = 5000);

    // WebSocket side.
    void pushFrame(const QString& text);
    QStringList framesReceived() const { return m_frames; }
    int webSocketClientCount() const;
    bool waitForWebSocketClient(int timeoutMs = 5000);
    bool waitForFrame(const std::function<bool(const QString&)>& predicate, int timeoutMs = 5000);
    // Answer {"type":"ping"} with {"type":"pong"} (default on).
    void setAnswerPings(bool answer) { m_answerPings = answer; }
    // Ignore incoming frames entirely: no pong, no scripted answers.
    void setSilent(bool silent) { m_silent = silent; }
    void setFrameHandler(std::function<QStringList(const QString& frame)> handler) { m_frameHandler = std::move(handler); }
    // Closes every WebSocket client (peer close) or aborts them (drop).
    void closeWebSocketClients();
    void abortWebSocketClients();

signals:
    void requestReceived(const RecordedRequest& request);
    void frameReceived(const QString& frame);
    void webSocketClientConnected();

private:
    QList<QPointer<QTcpSocket>> m_held;
    int m_chunksSent = 0;
    void onNewHttpConnection();
    void onHttpReadable(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const RecordedRequest& request);
    void send(QTcpSocket* socket, const FakeReply& reply);
    void onNewWebSocket();

    QHostAddress m_address;
    quint16 m_httpPort = kHttpPort;
    QTcpServer* m_http = nullptr;
    QWebSocketServer* m_ws = nullptr;
    std::unique_ptr<QTcpServer> m_claim;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QHash<QTcpSocket*, int> m_connectionIds;
    int m_nextConnectionId = 1;
    QHash<QByteArray, std::function<FakeReply(const RecordedRequest&)>> m_routes;
    FakeReply m_defaultReply = FakeReply::withStatus(404, R"({"code":404,"msg":"not found"})");
    QList<RecordedRequest> m_requests;
    QList<QPointer<QWebSocket>> m_clients;
    QStringList m_frames;
    bool m_answerPings = true;
    bool m_silent = false;
    std::function<QStringList(const QString&)> m_frameHandler;
};
