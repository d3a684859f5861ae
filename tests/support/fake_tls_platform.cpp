/*
 * Serves scripted HTTPS replies on loopback addresses, with certificates that a per-process
 * authority has the openssl tool make. A request reaches handle(), which logs it, announces it by
 * signal and then picks an endless stream, a queued reply, the route's handler or the default
 * reply, in that order. Answers that cannot be finished at once are kept in m_held as shared Held
 * objects, so that timers, socket signals and releaseHeld() can work on one responder. A second,
 * plain TCP host takes connections and aborts them. Both need a running event loop to answer.
 */
#include "fake_tls_platform.h"
#include <QEventLoop>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QProcess>
#include <QTcpServer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Waits up to 30 seconds. A failed start, a time-out or a non-zero exit code ends the test
// process, so callers read the output files without checking for errors.
void runOpenssl(const QStringList& arguments) {
    QProcess openssl;
    openssl.start("openssl", arguments);
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        qFatal("openssl %s failed: %s", qPrintable(arguments.value(0)), openssl.readAllStandardError().constData());
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

// The name goes into the log and into the route key, so it must match what tests pass to
// setRoute() once that is upper-cased. A method outside the list becomes "UNKNOWN".
QByteArray methodName(QHttpServerRequest::Method method) {
    switch (method) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    default: return "UNKNOWN";
    }
}

}  // namespace

TlsTestAuthority& TlsTestAuthority::shared() {
    // Built on the first call and destroyed at process exit, which also removes the temporary
    // folder with the keys.
    static TlsTestAuthority authority;
    return authority;
}

TlsTestAuthority::TlsTestAuthority() : m_dir(std::make_unique<QTemporaryDir>()) {
    if (!m_dir->isValid()) qFatal("no temporary folder for the test authority");
    const QString key = m_dir->filePath("ca.key"), cert = m_dir->filePath("ca.pem");
    // A self-signed root: CA:TRUE and keyCertSign are what let a client accept it as an issuer.
    // Without -nodes openssl would want a passphrase for the key, and nobody is there to type one.
    runOpenssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key,
                "-out", cert, "-days", "2", "-subj", "/CN=Test run authority", "-addext",
                "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
    m_certificate = QSslCertificate(readFile(cert));
}

std::pair<QSslCertificate, QSslKey> TlsTestAuthority::issue(const QHostAddress& address) {
    if (const auto known = m_leaves.constFind(address.toString()); known != m_leaves.constEnd()) return *known;
    // The running number keeps the files of different leaves apart: leaf1.key, leaf1.csr and so
    // on, then leaf2.key.
    const QString name = QStringLiteral("leaf%1").arg(++m_issued);
    const QString key = m_dir->filePath(name + ".key"), csr = m_dir->filePath(name + ".csr"),
                  cert = m_dir->filePath(name + ".pem"), ext = m_dir->filePath(name + ".ext");
    {
        // The enclosing block matters: its end closes the file and flushes it to disk before
        // openssl reads it below.
        QFile f(ext);
        if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write the extension file");
        // Clients check a bare IP address against an IP entry in the alternative names, so the
        // common name alone would not do.
        f.write("subjectAltName=IP:" + address.toString().toLatin1() +
                "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
    }
    runOpenssl({"req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key,
                "-out", csr, "-subj", "/CN=" + address.toString()});
    // Signing takes the extensions from the file, as the request carries none of them.
    // -CAcreateserial makes the serial number file when it does not exist yet, so the first leaf
    // needs no extra step.
    runOpenssl({"x509", "-req", "-in", csr, "-CA", m_dir->filePath("ca.pem"), "-CAkey", m_dir->filePath("ca.key"),
                "-CAcreateserial", "-out", cert, "-days", "2", "-extfile", ext});
    // Stores the pair and returns a copy of it. The algorithm must fit the EC key made above, or
    // the QSslKey would be null.
    return m_leaves[address.toString()] = {QSslCertificate(readFile(cert)), QSslKey(readFile(key), QSsl::Ec)};
}

QSslConfiguration TlsTestAuthority::clientConfiguration() const {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // Replaces the CA list of this copy instead of adding to it: a certificate from a public CA is
    // refused, and the process-wide default stays as it was.
    configuration.setCaCertificates({m_certificate});
    return configuration;
}

// Keeps a responder alive after handle() has returned, for an answer that comes later or in
// pieces.
struct FakeTlsPlatform::Held {
    QHttpServerResponder responder;
    // Gone once the client hung up (a time-out): nothing is written to it then.
    QPointer<QTcpSocket> socket;
    // The member responder is declared before socket and so is filled first: socket() is asked of
    // the moved-in object, not of the emptied parameter.
    explicit Held(QHttpServerResponder&& r) : responder(std::move(r)), socket(responder.socket()) {}
    // The null test has to come first, since the QPointer clears itself when the socket is
    // deleted. The state test covers a socket that still exists but is closing.
    bool isOpen() const { return socket && socket->state() == QAbstractSocket::ConnectedState; }
};

namespace {

// Leaves the length to the caller, because the replies differ in it: whole and cut ones announce
// Content-Length, chunked ones Transfer-Encoding.
void writeHead(QHttpServerResponder& responder, const FakeReply& reply) {
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    responder.writeHeader("Content-Type", reply.contentType);
    for (const auto& [name, value] : reply.headers) responder.writeHeader(name, value);
}

void writeWhole(QHttpServerResponder& responder, const FakeReply& reply) {
    writeHead(responder, reply);
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    responder.writeBody(reply.body);
}

}  // namespace

FakeTlsPlatform::FakeTlsPlatform(QObject* parent) : QObject(parent) {}

FakeTlsPlatform::~FakeTlsPlatform() {
    // Held answers write into the server's sockets: they go first.
    m_held.clear();
    m_server.reset();
}

bool FakeTlsPlatform::start(int hostOctet, quint16 port) {
    // With hostOctet 0 the loop tries 200 to 254; with 7 it runs from 7 to 7, a single try.
    for (int octet = hostOctet ? hostOctet : 200; octet <= (hostOctet ? hostOctet : 254); ++octet) {
        const QHostAddress address(QStringLiteral("127.0.0.%1").arg(octet));
        // A fresh server per try: one that could not bind is destroyed when the loop goes on.
        auto server = std::make_unique<QHttpServer>();
        const auto [certificate, key] = TlsTestAuthority::shared().issue(address);
        server->sslSetup(certificate, key);
        // No route is registered with QHttpServer itself, so its handler for missing routes
        // receives the requests and handle() does the matching.
        server->setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
            handle(request, std::move(responder));
        });
        // Returns the port really bound, which matters when `port` is 0 and the system picks one.
        // A result of 0 means failure.
        const quint16 bound = server->listen(address, port);
        if (bound == 0) continue;
        m_server = std::move(server);
        m_address = address;
        m_port = bound;
        return true;
    }
    return false;
}

QUrl FakeTlsPlatform::baseUrl() const { return QUrl(QStringLiteral("https://%1").arg(hostAndPort())); }

QString FakeTlsPlatform::hostAndPort() const { return QStringLiteral("%1:%2").arg(m_address.toString()).arg(m_port); }

// Upper-casing makes "get" and "/a" the same key as the recorded "GET /a".
QByteArray FakeTlsPlatform::key(const QByteArray& method, const QString& path) {
    return method.toUpper() + ' ' + path.toUtf8();
}

void FakeTlsPlatform::setRoute(const QByteArray& method, const QString& path, const FakeReply& reply) {
    setRouteHandler(method, path, [reply](const RecordedRequest&) { return reply; });
}

void FakeTlsPlatform::setRouteHandler(const QByteArray& method, const QString& path,
                                      std::function<FakeReply(const RecordedRequest&)> handler) {
    // Replaces an earlier handler of the same key, including one made by setRoute().
    m_routes.insert(key(method, path), std::move(handler));
}

void FakeTlsPlatform::queueReply(const QByteArray& method, const QString& path, const FakeReply& reply) {
    // Appended, so several replies queued on one route go out in the order they were queued.
    m_queued[key(method, path)].append(reply);
}

// The default reply, the request log and the answers still held are left alone.
void FakeTlsPlatform::clearRoutes() {
    m_routes.clear();
    m_queued.clear();
    m_endless.clear();
}

void FakeTlsPlatform::setEndlessRoute(const QByteArray& method, const QString& path, const QByteArray& piece,
                                      qint64 maxBytes) {
    // handle() looks here first, so an endless route hides queued replies and handlers of the same
    // key until clearRoutes().
    m_endless.insert(key(method, path), Endless{piece, maxBytes});
}

void FakeTlsPlatform::stream(QHttpServerResponder&& responder, const Endless& endless) {
    auto held = std::make_shared<Held>(std::move(responder));
    m_held.append(held);
    held->responder.writeStatusLine(QHttpServerResponder::StatusCode::Ok);
    held->responder.writeHeader("Content-Type", "application/json");
    held->responder.writeHeader("Transfer-Encoding", "chunked");
    QTcpSocket* socket = held->responder.socket();
    // One chunk is the size in hex, the piece and line ends: a 4096-byte piece starts with "1000".
    // The piece must not be empty, as a chunk of size 0 marks the end of the body.
    const QByteArray chunk = QByteArray::number(endless.piece.size(), 16) + "\r\n" + endless.piece + "\r\n";
    // Shared, because pump is copied into two connections and the copies must count towards one
    // total.
    auto sent = std::make_shared<qint64>(0);
    // Written as the client drains: the fake holds little, whatever the client does.
    auto pump = [this, socket, chunk, sent, max = endless.maxBytes, weak = std::weak_ptr<Held>(held)] {
        // The weak reference is tested before the raw socket pointer is used.
        if (weak.expired()) return;
        const auto held = weak.lock();
        // A TLS socket keeps what it has not encrypted yet apart from what waits on the wire.
        const auto* tls = qobject_cast<QSslSocket*>(socket);
        const auto pending = [socket, tls] { return socket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0); };
        // Tops the socket up to about 256 KiB waiting. The limit is tested before each write and
        // counts the framing too: a 10-byte piece makes a 15-byte chunk, so a limit of 20 lets two
        // chunks, 30 bytes, go. No closing chunk follows.
        while (socket->state() == QAbstractSocket::ConnectedState && pending() < 256 * 1024 && *sent < max) {
            held->responder.writeBody(chunk);
            *sent += chunk.size();
            m_endlessSent += chunk.size();
        }
    };
    connect(socket, &QTcpSocket::bytesWritten, this, pump);
    // Over TLS the waiting bytes shrink in two places, on encryption and on sending, so both
    // signals refill.
    if (auto* tls = qobject_cast<QSslSocket*>(socket)) connect(tls, &QSslSocket::encryptedBytesWritten, this, pump);
    // This lambda's strong reference keeps the answer alive until the client leaves; then its
    // entry goes too.
    connect(socket, &QTcpSocket::disconnected, this, [this, held] { m_held.removeOne(held); });
    pump();
}

QList<RecordedRequest> FakeTlsPlatform::requests(const QString& path) const {
    QList<RecordedRequest> matching;
    for (const RecordedRequest& r : m_requests)
        if (r.path == path) matching.append(r);
    return matching;
}

bool FakeTlsPlatform::waitForRequest(const QString& path, int timeoutMs) {
    // A request already in the log counts, so call clearLog() first to wait for a new one.
    if (requestCount(path) > 0) return true;
    // Woken by the request itself, not by polling.
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The loop is the context object, so the connection ends with it and the captured references
    // are not used after the return.
    connect(this, &FakeTlsPlatform::requestReceived, &loop, [&](const RecordedRequest& r) {
        if (r.path == path) loop.quit();
    });
    limit.start(timeoutMs);
    loop.exec();
    // Asks the log again, so it does not matter whether the request or the time limit ended the
    // loop.
    return requestCount(path) > 0;
}

void FakeTlsPlatform::releaseHeld(const FakeReply& reply) {
    // The list is emptied before anything is written, so an answer held from now on is not touched
    // by this release.
    const auto held = std::exchange(m_held, {});
    for (const auto& h : held)
        if (h->isOpen()) writeWhole(h->responder, reply);
}

// Delayed, chunked and endless answers under way count as well, since they share the list with the
// hung ones.
int FakeTlsPlatform::heldCount() const { return int(m_held.size()); }

void FakeTlsPlatform::closeIdleConnections() {
    // A connection with an answer still held stays open. It leaves the list like the others, and
    // handle() adds it again on its next request.
    for (const QPointer<QTcpSocket>& socket : std::exchange(m_connections, {}))
        if (socket && socket->state() == QAbstractSocket::ConnectedState &&
            std::none_of(m_held.cbegin(), m_held.cend(), [&](const auto& held) { return held->socket == socket; }))
            socket->disconnectFromHost();
}

void FakeTlsPlatform::forgetIdleConnections() {
    // Nothing is closed here: the socket is just marked, and handle() aborts it when the next
    // request comes in on it.
    for (const QPointer<QTcpSocket>& socket : std::exchange(m_connections, {}))
        if (socket && std::none_of(m_held.cbegin(), m_held.cend(), [&](const auto& held) { return held->socket == socket; }))
            m_forgotten.append(socket);
}

FakeReply FakeTlsPlatform::replyFor(const RecordedRequest& request) {
    const QByteArray k = key(request.method, request.path);
    // With A and B queued on a route that answers C, four requests get A, B, C and C. A used-up
    // queue stays in the hash, hence the test for empty.
    if (auto queued = m_queued.find(k); queued != m_queued.end() && !queued->isEmpty()) return queued->takeFirst();
    if (auto route = m_routes.find(k); route != m_routes.end()) return (*route)(request);
    return m_defaultReply;
}

void FakeTlsPlatform::handle(const QHttpServerRequest& request, QHttpServerResponder&& responder) {
    // Tested before the logging, so the cut request shows up neither in requests() nor as a
    // signal.
    if (m_forgotten.contains(responder.socket())) {
        responder.socket()->abort();
        return;
    }
    RecordedRequest recorded;
    recorded.method = methodName(request.method());
    recorded.path = request.url().path();
    // Keeps the encoded form next to the decoded path: for "/a%20b?x=1" the path is "/a b" and
    // this is "/a%20b?x=1".
    recorded.rawTarget = request.url().toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    recorded.query = request.query();
    // Stored in lower case, so tests look up "content-type" however the client wrote it.
    for (const auto& [name, value] : request.headers()) recorded.headers.insert(name.toLower(), value);
    recorded.body = request.body();
    m_requests.append(recorded);
    if (!m_connections.contains(responder.socket())) m_connections.append(responder.socket());
    // Comes after the logging, so waitForRequest() finds the entry, and before the reply is
    // chosen, so a directly connected slot can still queue the answer to this request.
    emit requestReceived(recorded);

    if (auto endless = m_endless.find(key(recorded.method, recorded.path)); endless != m_endless.end()) {
        stream(std::move(responder), *endless);
        return;
    }
    const FakeReply reply = replyFor(recorded);
    switch (reply.action) {
    // Respond and Hold both go on below the switch, where the delay and the chunks decide how the
    // answer is sent.
    case FakeReply::Action::Respond: break;
    case FakeReply::Action::Hold: break;
    case FakeReply::Action::Hang: m_held.append(std::make_shared<Held>(std::move(responder))); return;
    case FakeReply::Action::Drop: responder.socket()->abort(); return;
    case FakeReply::Action::Truncate: {
        // The whole length announced, a part sent, then the connection closed.
        writeHead(responder, reply);
        responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
        responder.writeBody(reply.body.left(reply.truncateTo));
        QTcpSocket* socket = responder.socket();
        socket->flush();
        // Unlike abort(), this still sends what is waiting: with a body of 100 bytes and
        // truncateTo 40, the client gets 40 bytes and then the close.
        socket->disconnectFromHost();
        return;
    }
    }
    if (reply.chunks.isEmpty() && reply.delayMs == 0) {
        writeWhole(responder, reply);
        return;
    }
    auto held = std::make_shared<Held>(std::move(responder));
    m_held.append(held);
    // Each copy of finish shares ownership, so the responder lasts until the last timer is done,
    // even if releaseHeld() has emptied the list.
    auto finish = [this, held] { m_held.removeOne(held); };
    if (reply.chunks.isEmpty()) {
        QTimer::singleShot(reply.delayMs, this, [held, reply, finish] {
            if (held->isOpen()) writeWhole(held->responder, reply);
            finish();
        });
        return;
    }
    // Each piece after its own delay, as a slow image host sends them.
    QTimer::singleShot(reply.delayMs, this, [this, held, reply, finish] {
        if (!held->isOpen()) return finish();
        writeHead(held->responder, reply);
        held->responder.writeHeader("Transfer-Encoding", "chunked");
        int at = 0;
        for (qsizetype i = 0; i < reply.chunks.size(); ++i) {
            // Delays add up, as the timers are all started together: 100, 50 and 200 ms fire at
            // 100, 150 and 350 ms after the head.
            at += reply.chunks[i].first;
            const QByteArray piece = reply.chunks[i].second;
            const bool last = i + 1 == reply.chunks.size();
            QTimer::singleShot(at, this, [this, held, piece, last, finish] {
                // A client that gave up (its time limit, perhaps ended by the last
                // piece's chunkSent) has closed the socket: nothing more is written.
                if (!held->isOpen()) return finish();
                held->responder.writeBody(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
                emit chunkSent();
                if (last) {
                    // The chunk of size 0 ends the body; without it the client would go on
                    // waiting.
                    held->responder.writeBody("0\r\n\r\n");
                    finish();
                }
            });
        }
    });
}
FakeCuttingHost::FakeCuttingHost(QObject* parent) : QObject(parent), m_server(std::make_unique<QTcpServer>()) {
    connect(m_server.get(), &QTcpServer::newConnection, this, [this] {
        // Takes whatever is pending in one go, before any TLS handshake could be answered.
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            ++m_accepted;
            socket->abort();
            // The server owns its pending sockets, so without this they would pile up until it is
            // destroyed.
            socket->deleteLater();
        }
    });
}

// Defined here because the header just declares QTcpServer, and the unique_ptr needs the full type
// to delete it.
FakeCuttingHost::~FakeCuttingHost() = default;

// Port 0 lets the system choose, so hostAndPort() is of use after this has returned true.
bool FakeCuttingHost::start() { return m_server->listen(QHostAddress::LocalHost, 0); }

QString FakeCuttingHost::hostAndPort() const {
    return m_server->serverAddress().toString() + u':' + QString::number(m_server->serverPort());
}
#include "moc_fake_tls_platform.cpp"
