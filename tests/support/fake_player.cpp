/*
 * Runs an HTTP and a WebSocket server on one loopback address and answers from a table of scripted
 * replies. Bytes from a socket collect in its own buffer until a whole request is there; the
 * request is then recorded, announced by signal, matched to a route and answered at once, later,
 * in pieces or not at all. Everything is driven by the Qt event loop, so the test has to spin it,
 * as the waiting methods do. Stopping drops the clients, while routes, recorded requests and
 * frames survive into the next start.
 */
#include "fake_player.h"
#include <QCoreApplication>
#include <QFile>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <unistd.h>
#include <utility>

namespace {
// VSN_REQUEST_LOG names a file each request the fake player receives is appended to, one line
// with the test function that sent it, to compare what two builds send.
void logRequest(const RecordedRequest& request) {
    const QString path = qEnvironmentVariable("VSN_REQUEST_LOG");
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::Append)) return;
    // Outside a test function both pointers are null and the tag is just "/"; a test without data
    // rows gives "name/".
    const QByteArray tag = QByteArray(QTest::currentTestFunction()) + '/' + QByteArray(QTest::currentDataTag());
    QByteArray body = request.body;
    // A line feed in the body would split the entry over two lines.
    body.replace('\n', ' ');
    file.write(QCoreApplication::arguments().value(1).toUtf8() + "::" + tag + ' ' + request.method + ' ' + request.rawTarget +
               ' ' + body + '\n');
}
}  // namespace

namespace {

// Registration and lookup both build their key here: "get" and "/a" give "GET /a". The method's
// case is ignored, the path's is not.
QByteArray routeKey(const QByteArray& method, const QString& path) {
    return method.toUpper() + ' ' + path.toUtf8();
}

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// The condition is tested before the deadline, so one that already holds succeeds even with a
// timeout of 0. It runs once per round and must be cheap to repeat.
bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

}  // namespace

// The first matching pair wins: "?a=1&a=2" gives "1" for "a". A missing key and an empty value
// both come back as an empty string.
QString RecordedRequest::queryValue(const QString& key) const {
    // Decoded as a typical device web server does: "+" is a space, so a
    // client that leaves "+" unencoded is caught.
    const int q = rawTarget.indexOf('?');
    if (q < 0) return {};
    for (const QByteArray& pair : rawTarget.mid(q + 1).split('&')) {
        const int eq = pair.indexOf('=');
        // Only the first "=" splits, so "a=b=c" is "a" with the value "b=c"; a pair without "=" is
        // a name with an empty value.
        QByteArray name = eq < 0 ? pair : pair.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        // This has to come before percent-decoding, after which a "+" sent as "%2B" would be
        // turned into a space too.
        name.replace('+', ' ');
        value.replace('+', ' ');
        if (QUrl::fromPercentEncoding(name) == key) return QUrl::fromPercentEncoding(value);
    }
    return {};
}

FakePlayer::FakePlayer(QObject* parent) : QObject(parent) {}

// Stops while the members still exist, because aborting a socket runs the disconnected handler,
// which edits m_buffers and m_connectionIds.
FakePlayer::~FakePlayer() { stop(); }

bool FakePlayer::start(int hostOctet) {
    if (hostOctet > 0) return startAt(QHostAddress(QStringLiteral("127.0.0.%1").arg(hostOctet)));
    return startOnFreeAddress(0) > 0;
}

int FakePlayer::startOnFreeAddress(int skip) {
    // A free address is looked for above 139 only: tests that name their own
    // address keep below it, so two tests side by side never take the same one.
    // No fake takes 127.0.1.x: a test's unreachable peer lives there.
    const int first = static_cast<int>(::getpid() % 115) + skip;
    // Covers 140 to 254 once, wrapping round. With process id 1000 and no skip, first is 80: the
    // search starts at 220, reaches 254 at i = 34 and goes on at 140.
    for (int i = 0; i < 115; ++i) {
        const QHostAddress address(QStringLiteral("127.0.0.%1").arg(140 + (first + i) % 115));
        // The address stays this fake's while it lives, even once a test has
        // stopped both of its ports: another process's fake must not answer
        // in its place.
        const bool held = m_claim && m_claim->serverAddress() == address;
        auto claim = held ? nullptr : LoopbackClaim::take(address);
        if (!held && !claim) continue;
        if (!startAt(address)) continue;
        // Stored only once both ports are bound. When startAt() fails, the new claim ends with the
        // local variable and the search moves on.
        if (claim) m_claim = std::move(claim);
        return i + 1;
    }
    return 0;
}

// Whatever was running is stopped first, so a failed call leaves the fake stopped. The members are
// set only after both ports are bound, so m_http and m_ws are either both set or both null on
// return.
bool FakePlayer::startAt(const QHostAddress& address) {
    stop();
    auto* http = new QTcpServer(this);
    if (!http->listen(address, m_httpPort)) {
        delete http;
        return false;
    }
    auto* ws = new QWebSocketServer(QStringLiteral("fake-player"), QWebSocketServer::NonSecureMode, this);
    if (!ws->listen(address, kWebSocketPort)) {
        delete ws;
        delete http;
        return false;
    }
    if (m_claim && m_claim->serverAddress() != address) m_claim.reset();
    m_address = address;
    m_http = http;
    m_ws = ws;
    connect(m_http, &QTcpServer::newConnection, this, &FakePlayer::onNewHttpConnection);
    connect(m_ws, &QWebSocketServer::newConnection, this, &FakePlayer::onNewWebSocket);
    return true;
}

void FakePlayer::stop() {
    stopHttp();
    stopWebSocket();
}

void FakePlayer::stopHttp() {
    if (!m_http) return;
    // keys() is a copy, which the loop needs: abort() can emit disconnected at once, and that
    // handler removes the socket from m_buffers.
    for (auto* socket : m_buffers.keys()) socket->abort();
    m_buffers.clear();
    m_connectionIds.clear();
    m_http->close();
    // The sockets are children of the server and go with it. The guarded pointers in m_held and in
    // pending timers then turn null, and late replies are skipped.
    delete m_http;
    m_http = nullptr;
}

void FakePlayer::stopWebSocket() {
    if (!m_ws) return;
    abortWebSocketClients();
    m_ws->close();
    delete m_ws;
    m_ws = nullptr;
}

// The address outlives stop(), so a test can still aim at the closed port. setHttpPort() shows
// here at once, before the next start binds it.
QUrl FakePlayer::baseUrl() const {
    return QUrl(QStringLiteral("http://%1:%2").arg(host()).arg(m_httpPort));
}

QUrl FakePlayer::webSocketUrl() const {
    return QUrl(QStringLiteral("ws://%1:%2").arg(host()).arg(kWebSocketPort));
}

// The route keeps its own copy of the reply, so later changes to the caller's object have no
// effect. Setting the same method and path again replaces the route.
void FakePlayer::setRoute(const QByteArray& method, const QString& path, const FakeReply& reply) {
    m_routes.insert(routeKey(method, path), [reply](const RecordedRequest&) { return reply; });
}

// The handler runs anew for each matching request, so its answer can change from call to call.
// Whatever it captures must outlive the route.
void FakePlayer::setRouteHandler(const QByteArray& method, const QString& path,
                                 std::function<FakeReply(const RecordedRequest&)> handler) {
    m_routes.insert(routeKey(method, path), std::move(handler));
}

void FakePlayer::clearRoutes() { m_routes.clear(); }

QList<RecordedRequest> FakePlayer::requests(const QString& path) const {
    QList<RecordedRequest> out;
    for (const auto& r : m_requests)
        if (r.path == path) out.append(r);
    return out;
}

void FakePlayer::clearLog() {
    m_requests.clear();
    m_frames.clear();
}

// A request recorded before the call counts as well; use clearLog() first to wait for a new one.
bool FakePlayer::waitForRequest(const QString& path, int timeoutMs) {
    const int before = requestCount(path);
    if (before > 0) return true;
    return spinUntil([&] { return requestCount(path) > 0; }, timeoutMs);
}

void FakePlayer::onNewHttpConnection() {
    while (QTcpSocket* socket = m_http->nextPendingConnection()) {
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_buffers.insert(socket, {});
        // Ids are not reset by a restart, so two requests with the same id came over one
        // kept-alive connection.
        m_connectionIds.insert(socket, m_nextConnectionId++);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onHttpReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            m_connectionIds.remove(socket);
            socket->deleteLater();
        });
    }
}

void FakePlayer::onHttpReadable(QTcpSocket* socket) {
    if (!m_buffers.contains(socket)) return;
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    // One read may bring part of a request or several at once, so this loops until the buffer
    // holds no complete one.
    for (;;) {
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        // Splitting at the line feed leaves a carriage return on each line, which trimmed()
        // removes. value() gives an empty field where the request line is too short.
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        RecordedRequest request;
        request.method = requestLine.value(0);
        request.rawTarget = requestLine.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const int length = request.headers.value("content-length", "0").toInt();
        // With headerEnd 60 and a length of 10, 74 bytes are needed. Until then nothing is
        // recorded, and the headers are parsed again on the next read.
        if (buffer.size() < headerEnd + 4 + length) return;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);

        // The query is cut off before decoding, so an encoded "?" stays in the path: "/a%3Fb?x=1"
        // has the path "/a?b".
        const int q = request.rawTarget.indexOf('?');
        const QByteArray rawPath = q < 0 ? request.rawTarget : request.rawTarget.left(q);
        request.path = QUrl::fromPercentEncoding(rawPath);
        if (q >= 0) request.query.setQuery(QString::fromUtf8(request.rawTarget.mid(q + 1)));
        request.connectionId = m_connectionIds.value(socket);
        // Recorded before it is answered, so a client that has its reply can count on the request
        // being in the log.
        m_requests.append(request);
        logRequest(request);
        emit requestReceived(request);
        answer(socket, request);
        // Dropping the connection removes its buffer through the disconnected handler, and
        // `buffer` would then refer to a removed entry.
        if (!m_buffers.contains(socket)) return;
    }
}

void FakePlayer::answer(QTcpSocket* socket, const RecordedRequest& request) {
    const auto it = m_routes.constFind(routeKey(request.method, request.path));
    const FakeReply reply = it != m_routes.constEnd() ? (*it)(request) : m_defaultReply;
    // The socket stays open and unanswered, so the client runs into its own timeout. Hang and Hold
    // return before delayMs is looked at; Drop and Truncate do wait for it.
    if (reply.action == FakeReply::Action::Hang) return;
    QPointer<QTcpSocket> guard(socket);
    if (reply.action == FakeReply::Action::Hold) {
        m_held.append(guard);
        return;
    }
    if (reply.delayMs > 0) {
        QTimer::singleShot(reply.delayMs, this, [this, guard, reply] {
            if (guard) send(guard, reply);
        });
    } else {
        send(socket, reply);
    }
}

void FakePlayer::releaseHeld(const FakeReply& reply) {
    // The list is emptied before anything is sent, so a request held in the meantime waits for the
    // next release. The reply goes straight to send(), which does not apply its delayMs.
    const QList<QPointer<QTcpSocket>> held = std::exchange(m_held, {});
    for (const QPointer<QTcpSocket>& socket : held)
        if (socket) send(socket, reply);
}

void FakePlayer::send(QTcpSocket* socket, const FakeReply& reply) {
    if (reply.action == FakeReply::Action::Drop) {
        socket->abort();
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty()) head += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
    // Pieces take precedence over `body` and over Truncate, since this branch returns before
    // either is used.
    if (!reply.chunks.isEmpty()) {
        head += "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
        socket->write(head);
        QPointer<QTcpSocket> guard(socket);
        int at = 0;
        for (qsizetype i = 0; i < reply.chunks.size(); ++i) {
            const auto& [delay, piece] = reply.chunks.at(i);
            // Delays add up: 100, 200 and 50 send the pieces 100, 300 and 350 ms from now.
            at += delay;
            // Precise timers keep their order (coarse ones of 2 s and more may swap), and the
            // body's end goes with the last piece, never before it.
            const bool last = i == reply.chunks.size() - 1;
            QTimer::singleShot(at, Qt::PreciseTimer, this, [this, guard, piece, last] {
                if (!guard) return;
                // The size is in hexadecimal, so 26 bytes are announced as "1a". A piece must not
                // be empty, because a size of 0 ends the body.
                guard->write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
                ++m_chunksSent;
                if (!last) return;
                guard->write("0\r\n\r\n");
                guard->disconnectFromHost();
            });
        }
        return;
    }
    // The length is that of the whole body even when truncating: with 100 bytes and truncateTo 40
    // the client is promised 100, gets 40 and sees the connection close.
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    if (reply.action == FakeReply::Action::Truncate) {
        head += "Connection: close\r\n\r\n";
        socket->write(head + reply.body.left(reply.truncateTo));
        socket->flush();
        socket->disconnectFromHost();
        return;
    }
    head += "Connection: keep-alive\r\n\r\n";
    socket->write(head + reply.body);  // one write: no Nagle stall between head and body
}

void FakePlayer::onNewWebSocket() {
    while (QWebSocket* client = m_ws->nextPendingConnection()) {
        m_clients.append(QPointer<QWebSocket>(client));
        connect(client, &QWebSocket::textMessageReceived, this, [this, client](const QString& frame) {
            // A silent player does not record the frame either, so waitForFrame() will not see it.
            if (m_silent) return;
            m_frames.append(frame);
            emit frameReceived(frame);
            if (m_answerPings) {
                // Text that is not a JSON object parses to an empty one, has no type and goes on
                // to the frame handler. An answered ping does not reach that handler.
                const QJsonObject o = QJsonDocument::fromJson(frame.toUtf8()).object();
                if (o.value(QStringLiteral("type")).toString() == u"ping") {
                    client->sendTextMessage(QStringLiteral(R"({"type":"pong"})"));
                    return;
                }
            }
            if (m_frameHandler)
                for (const QString& answerFrame : m_frameHandler(frame)) client->sendTextMessage(answerFrame);
        });
        connect(client, &QWebSocket::disconnected, client, &QObject::deleteLater);
        emit webSocketClientConnected();
    }
}

// Frames are not queued: without a connected client the text goes nowhere, so wait for the client
// first.
void FakePlayer::pushFrame(const QString& text) {
    for (const auto& c : m_clients)
        if (c && c->state() == QAbstractSocket::ConnectedState) c->sendTextMessage(text);
}

int FakePlayer::webSocketClientCount() const {
    int n = 0;
    for (const auto& c : m_clients)
        if (c && c->state() == QAbstractSocket::ConnectedState) ++n;
    return n;
}

bool FakePlayer::waitForWebSocketClient(int timeoutMs) {
    return spinUntil([this] { return webSocketClientCount() > 0; }, timeoutMs);
}

// Each round scans the whole frame log from its start, including frames from before the call, so
// the predicate sees the same frame many times.
bool FakePlayer::waitForFrame(const std::function<bool(const QString&)>& predicate, int timeoutMs) {
    return spinUntil(
        [&] {
            for (const auto& f : m_frames)
                if (predicate(f)) return true;
            return false;
        },
        timeoutMs);
}

// Entries stay in m_clients and turn null once the client is deleted; webSocketClientCount() skips
// them.
void FakePlayer::closeWebSocketClients() {
    for (const auto& c : m_clients)
        if (c) c->close();
}

void FakePlayer::abortWebSocketClients() {
    // The list can be walked directly, because the disconnected handler only schedules the
    // client's deletion and leaves m_clients alone.
    for (const auto& c : m_clients)
        if (c) c->abort();
    m_clients.clear();
}
#include "moc_fake_player.cpp"
